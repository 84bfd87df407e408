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
    QString device;     // the device --port names, empty when it names Com1 or Com2
};

// Puts in force, as the window would start with them, the settings file of
// the request's folder (the program's defaults when there is none), then
// what the command line sets over them: port, speed, mode, coupling,
// attenuator, gain and bias. Recording is on. The file is only read.
SettingsOutcome applySettings(const CaptureRequest &request, TracoryModel &model);

} // namespace tracory
