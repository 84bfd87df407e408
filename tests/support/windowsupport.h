// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/tracory.h"
#include "core/model/appstate.h"
#include "coresupport.h"
#include "fixedclock.h"
#include "recordingmessenger.h"

#include <QString>

#include <memory>

#include <gtest/gtest.h>

class QComboBox;
class QWidget;

namespace tracory {

// The program's own windows, less those a test says cannot be loaded.
class UnloadableWindows : public DefaultWindows
{
public:
    bool toolBox = false; // the tool box cannot be loaded
    bool dir = false;     // the browser cannot be loaded

    std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                Messenger &messenger, SharedZoom &zoom) override;
    std::unique_ptr<TracoryDir> makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                        Messenger &messenger, TextFileShower &textFiles) override;
};

// The application with recorders in place of the message boxes and the clock.
struct AppHarness
{
    RecordingMessenger messenger;
    FixedClock clock{QDateTime(QDate(2007, 7, 7), QTime(14, 3, 59))};
    FakeVolumes volumes{{defaultDriveRoot()}}; // the one volume: "/", or "C:/" on Windows
    HalvoSerial *serial = nullptr; // null: the real serial ports
    HalvoSerial *toolBoxSerial = nullptr;
    UnloadableWindows unloadable;         // the program's windows, less those a test marks
    WindowFactory *windows = &unloadable; // or a test's own, which outlives the application
    PortDevices ports;                    // devices named for ports, as tracory --com1/--com2 name them
    std::unique_ptr<Tracory> app;

    AppHarness();
    // Builds the application (once) with the given windows, then runs start-up.
    Tracory::LoadOutcome load();
    // A later run's start-up in the folder on the scripted unit, the main
    // window shown and active, as keys and the clipboard need it.
    ::testing::AssertionResult startShownAndActive(const CurrentFolder &folder, HalvoSerial &unit);
    Tracory &make();
};

// Types into the combo box's text as a user does, replacing what it held.
void typeText(QComboBox &combo, const QString &text);
// Chooses an entry of the list the way a user does: open it, click the entry.
void chooseEntry(QComboBox &combo, int index);
// A click in the middle of the control as the desktop hands it on: to the
// window first, which finds the control under the pointer.
void clickOnDesktop(QWidget &control);

} // namespace tracory
