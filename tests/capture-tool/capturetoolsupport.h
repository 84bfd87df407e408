// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulatorprocess.h"
#include "unitsettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a run of tracory-capture ended.
struct ToolRun
{
    std::optional<int> exitCode; // nothing when it did not end in time or crashed
    QString out;
    QString err;
};

// Runs tracory-capture in `folder` and waits for its end (bounded).
ToolRun runTool(const QString &folder, const QStringList &arguments, int limitMs = 60000);
// The same with standard output going to that file (a device such as /dev/full).
ToolRun runToolInto(const QString &folder, const QStringList &arguments, const QString &standardOutput);
// Runs a program other than the tool (tracory-export, sh) in `folder`, the same way.
ToolRun runProgram(const QString &program, const QString &folder, const QStringList &arguments,
                   int limitMs = 60000);

// A temporary folder holding the emulated unit's link, where the tool runs.
class UnitFolder
{
public:
    UnitFolder() = default;
    // Starts the emulator with its link (COM2 unless given) in the folder, unpaced unless
    // the arguments say otherwise. Returns false when it did not come up.
    bool startUnit(std::vector<std::string> arguments = {}, const std::string &link = "COM2", bool paced = false);

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    // The .TRX files the folder holds.
    QStringList recordings() const;
    // The hidden .tracory-capture-XXXXXX folders it holds.
    QStringList scratchFolders() const;
    const EmulatorProcess *unit() const { return m_unit.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<EmulatorProcess> m_unit;
};

// What the front end sends on the wire, as the unit keeps it: the register byte, the pot bytes
// (255 minus each setting) and the mode. The defaults are those of a settings file's defaults.
UnitSettings unitSettings(std::uint8_t reg, std::array<std::uint8_t, 4> pots, std::uint8_t mode);

// One record as a recording holds it: the emulator's capture number `index` (from 0) of a unit
// configured so, then CR LF.
QByteArray expectedRecord(const UnitSettings &settings, std::uint64_t index);

// The whole records of a recording; an incomplete tail, if any, is left out.
std::vector<QByteArray> recordsOf(const QByteArray &recording);

// The text on one logic line of a digital capture, read as an idle-high 8N1 serial line of
// `bitSamples` samples per bit, as a receiver does that takes the first falling edge from
// `from` on as a start bit. A capture may begin in the middle of a character, and a receiver
// that starts there can stay out of step; one that starts at a true start bit stays in step.
std::string serialText(const QByteArray &capture, int line, int bitSamples, qsizetype from);

// Whether the text stands on the line for a receiver started at any of the falling edges
// within the first `frameSamples` samples.
bool serialLineCarries(const QByteArray &capture, int line, int bitSamples, int frameSamples,
                       const std::string &text);

// Peak to peak of the samples in [from, from + count).
int peakToPeak(const QByteArray &samples, int from, int count);
