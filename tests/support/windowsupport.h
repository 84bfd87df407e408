#pragma once

#include "app/tracory.h"
#include "coresupport.h"
#include "fixedclock.h"
#include "recordingmessenger.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;

namespace tracory {

// The application with recorders in place of the message boxes and the clock.
struct AppHarness
{
    RecordingMessenger messenger;
    FixedClock clock{QDateTime(QDate(2007, 7, 7), QTime(14, 3, 59))};
    FakeVolumes volumes{{QStringLiteral("/")}};
    HalvoSerial *serial = nullptr; // null: the real serial ports
    std::unique_ptr<Tracory> app;

    AppHarness();
    // Builds the application (once) with the given window builders, then runs start-up.
    Tracory::LoadOutcome load();
    Tracory &make();

    HalvoSerial *toolBoxSerial = nullptr;
    std::function<std::unique_ptr<TracoryToolBox>(AppState &, SharedZoom &, ToolBoxServices)> makeToolBox;
    std::function<std::unique_ptr<TracoryDir>(TracoryModel &, const Volumes &, SharedZoom &, Messenger &, TextFileShower &)> makeDir;
};

// Types into the combo box's text as a user does, replacing what it held.
void typeText(QComboBox &combo, const QString &text);

} // namespace tracory
