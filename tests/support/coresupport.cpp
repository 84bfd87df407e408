// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"

#include "core/files/textfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tracory {

// The old folder is noted in the initialiser, before the body changes it; the destructor needs it
// to go back.
CurrentFolder::CurrentFolder() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(path());
}

QString CurrentFolder::path() const
{
#ifdef Q_OS_WIN
    return m_dir.path().toUpper();
#else
    return m_dir.path();
#endif
}

CurrentFolder::~CurrentFolder()
{
    // Members are destroyed after this body, so the process has left the temporary folder by the
    // time m_dir removes it. Windows does not remove a folder that is still current.
    QDir::setCurrent(m_previous);
}

void CurrentFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir.filePath(name));
    // ASSERT_TRUE leaves only this function: the failure is recorded, but the calling test goes
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

QByteArray CurrentFolder::read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    // A missing file and an empty one both read as empty; exists() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CurrentFolder::exists(const QString &name) const
{
    return QFile::exists(m_dir.filePath(name));
}

#ifdef Q_OS_UNIX
FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedLimit = limit.rlim_cur;
    // Writing past the limit raises a signal that ends the process; ignored,
    // the write fails as on a full disk.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without being root.
    limit.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = m_savedLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The handler comes back only after the limit has been raised, so no write can meet the low
    // limit while the signal would end the process.
    std::signal(SIGXFSZ, m_savedHandler);
}
#else
// Windows has no limit on the size of a process's files: inactive, and the
// tests that need it skip (fileSizeLimitSkip).
FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;
#endif

// The count is for the whole process and only grows, so a test compares two readings. From a line
// "rchar: 1234", mid(6) drops the name with its colon and trimmed() the space, which leaves 1234.
std::optional<qint64> bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

std::optional<std::string> fileSizeLimitSkip()
{
#ifdef Q_OS_UNIX
    return std::nullopt;
#else
    return "this system has no file size limit to stand for a full disk";
#endif
}

QString FakeVolumes::rootOf(const QString &path) const
{
    // With the roots "/" and "/media/usb/", the path "/media/usb/a.txt" starts with both and the
    // longer one wins, whatever their order. A path under no root gives an empty string.
    QString best;
    for (const QString &root : m_roots) {
        if (path.startsWith(root) && root.size() > best.size())
            best = root;
    }
    return best;
}

QByteArray ExactBuffers::make(int length, const Wave &wave)
{
    if (length == 0)
        return {};
    // The store owns each buffer through a pointer, so when the vector grows only pointers move
    // and arrays handed out earlier stay valid.
    auto &bytes = m_store.emplace_back(std::make_unique<char[]>(length));
    for (int p = 1; p <= length; ++p)
        bytes[p - 1] = char(wave(p));
    // fromRawData does not copy: the array may be read only while this ExactBuffers lives.
    return QByteArray::fromRawData(bytes.get(), length);
}

QByteArray defaultSettingsFile()
{
    QFile file(QStringLiteral(TRACORY_TEST_DATA "/default-settings.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray settingsFileWith(const std::map<int, QByteArray> &lines)
{
    QList<QByteArray> all = splitLines(defaultSettingsFile());
    for (const auto &[number, text] : lines)
        all[number - 1] = text;
    return all.join("\r\n") + "\r\n";
}

} // namespace tracory
