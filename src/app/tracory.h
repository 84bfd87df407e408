// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/appstate.h"
#include "core/failures/failure.h"
#include "core/files/openfiles.h"
#include "core/files/recordingmender.h"
#include "core/model/tracorymodel.h"
#include "core/unit/halvoserial.h"
#include "app/windowfactory.h"
#include "windows/startup/startup.h"
#include "windows/startup/startuphost.h"
#include "ui/twips.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tracory {

class CaptureControl;
class CaptureEngine;
class DisplayDispatcher;
class DisplayPaths;
class RecordStepping;
class TraceCursors;
class SpectrumDisplay;
class DigitalDisplay;
class Clock;
class Messenger;
class TracoryDir;
class TracoryMain;
class TracoryShowError;
class TracoryToolBox;
class TextFileShower;
class TextFileViewer;
class UnitLink;
class Volumes;

// What the application needs from its surroundings. Tests hand in recorders
// and fakes; their own window factory lets a test make a window that cannot
// be loaded.
struct TracoryServices
{
    Messenger &messenger;
    Clock &clock;
    const Volumes *volumes = nullptr; // null: this machine's volumes
    HalvoSerial *serial = nullptr;    // null: the serial ports of this machine
    HalvoSerial *toolBoxSerial = nullptr; // null: the serial ports of this machine
    WindowFactory *windows = nullptr; // null: the program's own windows
    PortDevices ports;                // devices named for ports, for the serial ports of this machine
};

// The application: the state, the four windows, start-up and the program's
// end. It owns everything; windows and handlers get references.
class Tracory : public QObject, public StartupHost
{
    Q_OBJECT
public:
    explicit Tracory(TracoryServices services);
    ~Tracory() override;

    using LoadOutcome = tracory::LoadOutcome;
    // Start-up; Ended when a failure ended the program.
    LoadOutcome load();

    TracoryModel &model() override { return m_model; }
    const AppState &state() const { return m_model.state(); }
    TracoryMain &main() override { return *m_main; }
    DisplayDispatcher &display() override { return *m_display; }
    TracoryToolBox *toolBox() override { return m_toolBox.get(); }
    TracoryDir *dir() override { return m_dir.get(); }
    TracoryShowError &showError() { return *m_showError; }
    OpenFiles &openFiles() { return m_openFiles; }
    Messenger &messenger() override { return m_services.messenger; }
    Clock &clock() override { return m_services.clock; }
    const Volumes &volumes() const { return *m_volumes; }
    SharedZoom &zoom() { return m_zoom; }
    CaptureControl &capture() { return *m_capture; }
    CaptureEngine &captureEngine() { return *m_engine; }
    DisplayPaths &displayPaths() { return *m_displayPaths; }
    RecordStepping &recordStepping() { return *m_stepping; }
    TraceCursors &cursors() { return *m_cursors; }
    SpectrumDisplay &spectrum() override { return *m_spectrum; }
    DigitalDisplay &digital() { return *m_digital; }
    HalvoSerial &serial() { return *m_serial; }
    // The main line as the tool box reaches it.
    UnitLink &unitLink() { return *m_unitLink; }
    // Mends recordings torn by a crash once start-up has finished.
    RecordingMender &recordingMender() override { return m_recordingMender; }

    // Loads the secondary windows; false when one cannot be loaded.
    bool loadToolBox() override;
    bool loadDir() override;

    // Writes the whole settings file from the values in force.
    MaybeFailure SaveSettings() override;

    // Shows the message window for a failure and fills it (WaitResponse).
    void reportFailure(const Failure &failure);
    // A settings write that failed in a handler with no error handling of its
    // own: reported in the message window, nothing stops.
    void reportSettingsFailure(const Failure &failure);

    // Ends the program at once: every window closes, every file is closed,
    // nothing is saved.
    void unload() override;
    bool hasEnded() const { return m_ended; }

Q_SIGNALS:
    void programEnded();

private:
    void wireMainWindow();
    void wireDir();
    void ToolBox_Click();

    TracoryServices m_services;
    DefaultWindows m_defaultWindows;
    WindowFactory *m_windows = nullptr;
    std::unique_ptr<Volumes> m_ownVolumes;
    const Volumes *m_volumes = nullptr;
    TracoryModel m_model;
    OpenFiles m_openFiles;
    RecordingMender m_recordingMender;
    SharedZoom m_zoom;
    std::unique_ptr<TracoryMain> m_main;
    std::unique_ptr<TracoryShowError> m_showError;
    std::unique_ptr<TracoryToolBox> m_toolBox;
    std::unique_ptr<TracoryDir> m_dir;
    std::unique_ptr<TextFileViewer> m_textViewer;
    std::unique_ptr<HalvoSerial> m_ownSerial;
    HalvoSerial *m_serial = nullptr;
    std::unique_ptr<HalvoSerial> m_ownToolBoxSerial;
    HalvoSerial *m_toolBoxSerial = nullptr;
    std::unique_ptr<SpectrumDisplay> m_spectrum;
    std::unique_ptr<DigitalDisplay> m_digital;
    std::unique_ptr<DisplayDispatcher> m_display;
    std::unique_ptr<CaptureEngine> m_engine;
    std::unique_ptr<CaptureControl> m_capture;
    std::unique_ptr<UnitLink> m_unitLink;
    std::unique_ptr<DisplayPaths> m_displayPaths;
    std::unique_ptr<RecordStepping> m_stepping;
    std::unique_ptr<TraceCursors> m_cursors;
    bool m_ended = false;
};

} // namespace tracory
