// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "coresupport.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tracory {

// A program run to its end: its exit code and what it wrote.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // tracory-export's standard error less the lines that say where the
    // rate and the volts of what it wrote came from (and that a Scope VCD is
    // not for sigrok), which the tests of the units check.
    QByteArray errBeyondUnits() const;
};

// How a program is run, beyond its arguments.
struct ToolSetting
{
    QString folder;                  // where it runs; empty: here
    QStringList environment;         // NAME=VALUE set for it
    QStringList unset;               // names taken out of its environment
    QString standardOutputFile;      // where its standard output goes; empty: read into ToolRun::out
};

// Runs a program found on the PATH, or tracory-export itself for "tracory-export".
class TracoryMain;

// What the main window shows of a display path's drawing (0 Scope, 1
// Spectrum, 2 Digital), as the export's pictures frame it.
QImage grabPath(TracoryMain &main, int path);

// The tool under test: the one built beside these tests, or another build of it
// that TRACORY_EXPORT_TOOL names (the Windows program, through a Wine wrapper).
QString exportTool();
// TRACORY_EXPORT_TOOL_OS=windows: that tool is the Windows build, where POSIX
// signals, FIFOs, symbolic links and file-size limits mean nothing.
bool exportToolIsWindows();

ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder = QString());
ToolRun runTool(const QString &program, const QStringList &arguments, const ToolSetting &setting);

// Runs a shell command line (sh -c), with $EXPORT standing for tracory-export.
ToolRun runShell(const QString &commandLine, const QString &folder = QString());

// The samples sigrok-cli reads from a file, as raw logic bytes (its binary
// output, without the line of meta data it puts first for some inputs);
// empty when it fails, *err holding what it said.
QByteArray sigrokSamples(const QStringList &input, QByteArray *err);

// Whether the program is on the PATH.
bool haveTool(const QString &program);

// A recording of `records` captures from the emulated unit, made in the
// folder by tracory-capture on the path chosen (0 Scope, 2 Digital), with
// more of its options. Its path, or empty when the capture failed.
QString recordFromEmulator(const CurrentFolder &folder, int path, int records, const QStringList &more = {});

// The sample bytes of a recording's records, the CR LF left out.
QByteArray samplesOf(const QByteArray &recording);

// Two small recordings of two records each, one of each kind, under the
// program's names for them.
inline const QString kDigitalRecording = QStringLiteral("D070707143007B.TRX");
inline const QString kScopeRecording = QStringLiteral("S070707143005B.TRX");
void writeTwoRecordings(const CurrentFolder &folder);

} // namespace tracory
