// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

namespace tracory {

class Clock;
class DisplayDispatcher;
class Messenger;
class RecordingMender;
class SpectrumDisplay;
class TracoryDir;
class TracoryMain;
class TracoryModel;
class TracoryToolBox;

// What start-up needs of the program that runs it: the model, the windows
// and their parts, and the program's own steps (loading a secondary window,
// saving the settings, ending). The application is one; a test may hand in
// another.
class StartupHost
{
public:
    virtual ~StartupHost() = default;

    virtual TracoryModel &model() = 0;
    virtual TracoryMain &main() = 0;
    virtual DisplayDispatcher &display() = 0;
    virtual SpectrumDisplay &spectrum() = 0;
    virtual Messenger &messenger() = 0;
    virtual Clock &clock() = 0;
    virtual RecordingMender &recordingMender() = 0;

    // The secondary windows, built once; false when one cannot be loaded,
    // and null until it has been.
    virtual bool loadToolBox() = 0;
    virtual TracoryToolBox *toolBox() = 0;
    virtual bool loadDir() = 0;
    virtual TracoryDir *dir() = 0;

    // Writes the whole settings file from the values in force.
    virtual MaybeFailure SaveSettings() = 0;
    // Ends the program at once.
    virtual void unload() = 0;
};

} // namespace tracory
