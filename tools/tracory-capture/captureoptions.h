// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/export.h"
#include "core/options/frontendoptions.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tracory {

// What the command line asks for. A front-end choice left unset keeps what
// the settings file holds, as the window starts with it.
struct CaptureRequest
{
    QString port;                 // a device path, or "Com1"/"Com2"; empty: the settings file's port
    std::optional<int> speed;     // baud; empty: the settings file's Baudrate
    int mode = 0;                 // 0 scope, 1 spectrum, 2 digital: the mode byte
    QString settingsDir = QStringLiteral("."); // the settings file and the COMn links
    bool settingsDirGiven = false;
    FrontEndChoices frontEnd;         // coupling, attenuator, gain step and bias range per channel
    std::int64_t rateHz = 0;          // the sample rate the captures are taken at; 0: the grid's
    std::optional<qint64> count;      // captures to record
    std::optional<double> duration;   // seconds to capture for
    QString output;                   // empty: the program's recording name, in the current folder
    // The -o name as given, when the kind's letter was put before it (see
    // withKindLetter); empty when output is as given.
    QString outputAsGiven;
    bool force = false;               // an existing output is replaced
    // Written straight into this format (not PNG) instead of a recording:
    // from --format, or from the output's extension when it is no .TRX.
    std::optional<ExportFormat> exportFormat;
    int retries = 3;                  // captures in a row that may fail before the run gives up
    bool progress = false;            // progress even when standard error is no terminal
};

struct ParsedRequest
{
    CaptureRequest request;
    QString error; // why the command line was not understood; empty when it was
    bool help = false;
    bool version = false;
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
ParsedRequest parseRequest(const QStringList &arguments);

// The --help text: the options, the exit codes, examples.
QString usageText();

// A recording's name tells its kind by its first letter, in any case: S for
// Scope and Spectrum (modes 0 and 1), D for Digital (mode 2); tracory-export
// and the window read it so. A .TRX name that does not begin with the
// letter of the run's mode gets it put before it, in the same folder:
// "bench1.TRX" on Scope is "Sbench1.TRX", "sig.TRX" on Digital "Dsig.TRX".
// Any other name is returned as it is.
QString withKindLetter(const QString &output, int mode);

// Why the command line (as main got it, the program first) cannot be used
// as Qt reads it: an argument whose bytes are no UTF-8 would be handed on
// with them replaced, and so name another file than the one meant. Empty
// when every argument reads as given.
QString unreadableArgument(int argc, const char *const *argv);

} // namespace tracory
