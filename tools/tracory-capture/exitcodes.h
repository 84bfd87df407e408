// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// What tracory-capture ends with; --help, the manual page and the README
// list them, scripts rely on them.
enum ExitCode : int {
    kExitDone = 0,               // the count or the time was reached, or Ctrl+C ended the run
    kExitUsage = 2,              // the command line, or the settings file it names, cannot be used
    kExitPortUnavailable = 3,    // the port cannot be opened
    kExitConfigurationFailed = 4, // the unit did not echo the configuration exchange
    kExitLinkLost = 5,           // the port failed under the run (a hang-up, an adapter pulled out)
    kExitNoCapture = 6,          // the unit gave no whole capture, --retries times over
    kExitRecordingFailed = 7,    // the recording cannot be made or added to (a full disk), or the output is no file
    kExitExportFailed = 8,       // the captures could not be written in the format asked for
    kExitStandardOutputFailed = 9, // the path of the file written could not be written to standard output
};

} // namespace tracory
