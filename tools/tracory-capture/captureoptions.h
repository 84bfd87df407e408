#pragma once

#include "core/export/export.h"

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
    std::array<std::optional<bool>, 2> dcCoupled;   // per channel
    std::array<std::optional<bool>, 2> attenuated;  // divided by 10
    std::array<std::optional<int>, 2> gainStep;     // 0 "x10" to 6 "/10"
    std::array<std::optional<int>, 2> biasRange;    // 0 "+5V", 1 "+/-5V"
    std::optional<qint64> count;      // captures to record
    std::optional<double> duration;   // seconds to capture for
    QString output;                   // empty: the program's recording name, in the current folder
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

} // namespace tracory
