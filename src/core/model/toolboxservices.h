#pragma once

#include "core/failures/failure.h"

#include <functional>

namespace tracory {

class HalvoSerial;
class Messenger;
class TracoryModel;

// The tool box's program-wide variables. They outlive the window, which is
// discarded at every closing and built afresh at the next opening.
struct ToolBoxState
{
    int ToolTarget = 0; // colour target: 0 channel 1, 1 channel 2, 2 the screen
    int BiasRange = 0;  // the BiasValue row the bias slider edits: 0 "+5V", 1 "+/-5V"
    int BaudCode = 0;   // code byte of the last speed found for the unit's baud change
};

// What the tool box needs from the rest of the program.
struct ToolBoxServices
{
    Messenger *messenger = nullptr;
    HalvoSerial *serial = nullptr;  // the tool box's own serial control, for the unit's baud change
    // The main window's serial control, to tell which port a running capture
    // holds. Null: a capture is taken to hold the port in ComPort.
    const HalvoSerial *mainSerial = nullptr;
    ToolBoxState *toolState = nullptr; // null: the window keeps its own, lost when it is discarded
    TracoryModel *model = nullptr;  // where the palette's colours go; the main window shows them
    std::function<MaybeFailure()> saveSettings;
    std::function<void(const Failure &)> reportSettingsFailure;
    std::function<void()> changeReg;  // register and pot bytes from the main window's controls
    std::function<void()> changePots; // pot bytes alone
    // The main window's port and configuration exchange (capture control).
    std::function<MaybeFailure()> openPort;
    std::function<void()> closePort;
    std::function<void()> sendData2;
    std::function<bool()> isCapturing;
};

} // namespace tracory
