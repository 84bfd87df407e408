#pragma once

#include "coresupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tracory {

// A program run to its end: its exit code and what it wrote.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program found on the PATH, or tracory-export itself for "tracory-export".
ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder = QString());

// Whether the program is on the PATH.
bool haveTool(const QString &program);

// A recording of `records` captures from the emulated unit, made in the
// folder by tracory-capture on the path chosen (0 Scope, 2 Digital). Its
// path, or empty when the capture failed.
QString recordFromEmulator(const CurrentFolder &folder, int path, int records);

// The sample bytes of a recording's records, the CR LF left out.
QByteArray samplesOf(const QByteArray &recording);

} // namespace tracory
