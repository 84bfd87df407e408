#pragma once

#include "app/failure.h"

#include <functional>

class HalvoSerial;
class Messenger;
struct MainControls;

// What the tool box needs from the rest of the program.
struct ToolBoxServices
{
    Messenger *messenger = nullptr;
    HalvoSerial *serial = nullptr;  // the tool box's own serial control, for the unit's baud change
    MainControls *main = nullptr;   // the main window, whose colours the palette sets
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
