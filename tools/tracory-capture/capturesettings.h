// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tracory {

struct CaptureRequest;
class TracoryModel;

struct SettingsOutcome
{
    QStringList notes;  // worth telling, not in the way of the run
    QString error;      // the run cannot go on
    QString device;     // the device --port names, empty when it names a port (ComN)
};

// Puts in force, as the window would start with them, the settings file of
// the request's folder (the program's defaults when there is none), then
// what the command line sets over them: port, speed, mode, coupling,
// attenuator, gain and bias. Recording is on. The file is only read.
// --port ComN names port n for any n from 1: a COMn link in the settings
// folder, else the system's n-th port (COMn on Windows, /dev/ttyS{n-1}).
SettingsOutcome applySettings(const CaptureRequest &request, TracoryModel &model);

} // namespace tracory
