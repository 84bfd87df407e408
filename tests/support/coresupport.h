// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/volumes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tracory {

// A fresh temporary folder that is the current folder while the object lives.
class CurrentFolder
{
public:
    CurrentFolder();
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

    // Where names ignore case (Windows) the program keeps paths in upper
    // case: the folder is named so here, which names the same folder.
    QString path() const;
    QString file(const QString &name) const { return path() + QLatin1Char('/') + name; }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// While it lives, no file this process writes may grow beyond the given
// size: a full disk, without needing a small one.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    bool m_active = false;
    std::uint64_t m_savedLimit = 0;
    void (*m_savedHandler)(int) = nullptr;
};

// The process runs as root, which reads and writes any file: the tests of
// what permissions refuse skip then. Never so on Windows.
bool runsAsRoot();

// The bytes this process has read from files so far (Linux; empty elsewhere).
std::optional<qint64> bytesReadSoFar();

// Why a FileSizeLimit cannot stand for a full disk here, or nothing when it
// can; a test that needs one skips with the reason:
//     if (const auto reason = fileSizeLimitSkip()) GTEST_SKIP() << *reason;
std::optional<std::string> fileSizeLimitSkip();

// Volumes that a test chooses; a path lies on the longest root it starts with.
class FakeVolumes final : public Volumes
{
public:
    explicit FakeVolumes(QStringList roots) : m_roots(std::move(roots)) {}
    QStringList roots() const override { return m_roots; }
    QString rootOf(const QString &path) const override;

private:
    QStringList m_roots;
};

// Sample buffers that own exactly their bytes and nothing after them (a
// QByteArray of its own keeps a terminator past its end), so that under the
// address sanitizer a read past the end is reported, not silently answered.
using Wave = std::function<int(int position)>; // the sample at a position counted from 1
class ExactBuffers
{
public:
    QByteArray make(int length, const Wave &wave);

private:
    std::vector<std::unique_ptr<char[]>> m_store;
};

// The default settings file, byte for byte.
QByteArray defaultSettingsFile();

// The default settings file with some of its 37 lines (numbered from 1) replaced.
QByteArray settingsFileWith(const std::map<int, QByteArray> &lines);

} // namespace tracory
