// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tracory.h"

#include "core/failures/errorcontextscope.h"
#include "app/capturelink.h"
#include "windows/startup/startup.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/displaypaths.h"
#include "windows/main/recordstepping.h"
#include "windows/main/cursors.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/picturebox.h"
#include "ui/textviewer.h"
#include "windows/browser/tracorydir.h"
#include "core/files/volumes.h"
#include "windows/main/capturecontrol.h"
#include "link/captureengine.h"
#include "link/qtserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/messenger.h"

#include <QCoreApplication>
#include <QDir>

namespace tracory {

// Builds the application's long-lived objects, connects them and carries failures and the
// program's end between them. The constructor settles each service first, handed in or its own,
// then makes the main and message windows, and wires last because wiring uses both the main window
// and the serial line. Start-up runs later, through load(). Failure signals from the parts meet in
// reportFailure, settings failures by way of reportSettingsFailure, and unload runs its steps
// once, guarded by m_ended.
Tracory::Tracory(TracoryServices services)
    : m_services(std::move(services)), m_textViewer(std::make_unique<TextFileViewer>())
{
    // The raw pointer is the one used afterwards; the owning one is filled only for the fallback.
    // A service handed in is not owned here and must outlive this object.
    if (m_services.volumes) {
        m_volumes = m_services.volumes;
    } else {
        m_ownVolumes = std::make_unique<SystemVolumes>(defaultDriveRoot());
        m_volumes = m_ownVolumes.get();
    }
    if (m_services.serial) {
        m_serial = m_services.serial;
    } else {
        m_ownSerial = std::make_unique<QtSerial>(QDir::currentPath(), m_services.ports);
        m_serial = m_ownSerial.get();
    }
    // The tool box gets a serial object separate from the main line, which it reaches through
    // m_unitLink instead.
    if (m_services.toolBoxSerial) {
        m_toolBoxSerial = m_services.toolBoxSerial;
    } else {
        m_ownToolBoxSerial = std::make_unique<QtSerial>(QDir::currentPath(), m_services.ports);
        m_toolBoxSerial = m_ownToolBoxSerial.get();
    }
    m_windows = m_services.windows ? m_services.windows : &m_defaultWindows;
    m_main = std::make_unique<TracoryMain>(m_model, m_zoom);
    m_showError = std::make_unique<TracoryShowError>(m_zoom);
    wireMainWindow();
}

// Defined here because the header only forward-declares the types its unique_ptrs delete. Members
// go in reverse order of declaration, so m_cursors, m_capture and m_engine are gone before the
// m_main and m_model they refer to.
Tracory::~Tracory() = default;

Tracory::LoadOutcome Tracory::load()
{
    return Startup(*this).run();
}

// On closing, the pointer is released before deleteLater, so toolBox() is null at once while the
// window outlives its own signal. A null from the factory leaves m_toolBox empty, and the next
// call tries again.
bool Tracory::loadToolBox()
{
    if (m_toolBox)
        return true;
    m_toolBox = m_windows->makeToolBox(m_model, *m_unitLink, *m_toolBoxSerial, m_services.messenger, m_zoom);
    if (!m_toolBox)
        return false;
    // Exit or closing discards the window; the next opening builds it afresh.
    connect(m_toolBox.get(), &TracoryToolBox::closed, this, [this] { m_toolBox.release()->deleteLater(); });
    connect(m_toolBox.get(), &TracoryToolBox::settingsWriteFailed, this, &Tracory::reportSettingsFailure);
    return true;
}

void Tracory::ToolBox_Click()
{
    if (loadToolBox())
        m_toolBox->open();
}

bool Tracory::loadDir()
{
    // Unlike the tool box, this window is kept after it exits, so wireDir runs once per window and
    // its handlers are not connected twice.
    if (m_dir)
        return true;
    m_dir = m_windows->makeDir(m_model, *m_volumes, m_zoom, m_services.messenger, *m_textViewer);
    if (!m_dir)
        return false;
    wireDir();
    return true;
}

void Tracory::wireDir()
{
    connect(m_dir.get(), &TracoryDir::failed, this, &Tracory::reportFailure);
    connect(m_dir.get(), &TracoryDir::opening, this, [this] { m_main->repaintTraceArea(); });
    connect(m_dir.get(), &TracoryDir::exited, this, [this] {
        m_main->repaint();
        m_main->raise();
        m_main->activateWindow();
    });
}

// The order follows the references: the engine before the capture control that takes it, both
// display parts before the cursors.
void Tracory::wireMainWindow()
{
    // Every picture reaches the screen through the dispatcher: a capture from
    // the unit once the model has stored it, a loaded file when EXIT asks.
    DisplayParts parts = makeDisplayParts(*m_main);
    m_spectrum = std::move(parts.spectrum);
    m_digital = std::move(parts.digital);
    m_display = std::move(parts.display);
    connect(m_digital.get(), &DigitalDisplay::settingsWriteFailed, this, &Tracory::reportSettingsFailure);

    m_engine = std::make_unique<CaptureEngine>(m_model, *m_serial, m_openFiles);
    connect(m_engine.get(), &CaptureEngine::captureReady, &m_model, &TracoryModel::storeCapture);
    m_capture = m_main->makePart<CaptureControl>(*m_engine, m_services.messenger, m_services.clock);
    connect(m_capture.get(), &CaptureControl::failed, this, &Tracory::reportFailure);
    connect(m_capture.get(), &CaptureControl::settingsWriteFailed, this, &Tracory::reportSettingsFailure);
    m_unitLink = std::make_unique<CaptureLink>(*m_capture, *m_serial);

    // After capture control, whose grid timing handler sets what the start
    // slider's range is computed from.
    m_displayPaths = m_main->makePart<DisplayPaths>(*m_display);
    m_stepping = m_main->makePart<RecordStepping>();
    connect(m_stepping.get(), &RecordStepping::failed, this, &Tracory::reportFailure);
    m_cursors = m_main->makePart<TraceCursors>(*m_display, *m_spectrum);
    connect(m_main.get(), &TracoryMain::settingsWriteFailed, this, &Tracory::reportSettingsFailure);
    connect(m_main.get(), &TracoryMain::toolBoxClicked, this, &Tracory::ToolBox_Click);
    connect(m_main.get(), &TracoryMain::dirRouteClicked, this, [this] {
        if (loadDir())
            m_dir->DirRoute_Click();
    });
    connect(m_main.get(), &TracoryMain::unloading, this, &Tracory::unload);
}

MaybeFailure Tracory::SaveSettings()
{
    return m_model.SaveSettings();
}

// The window is presented first, then WaitResponse fills it.
void Tracory::reportFailure(const Failure &failure)
{
    m_showError->present();
    WaitResponse(failure, m_model, *m_showError, m_openFiles, m_services.messenger);
}

void Tracory::reportSettingsFailure(const Failure &failure)
{
    // A named local, so that the context lasts until reportFailure has returned.
    const ErrorContextScope context(m_model, QStringLiteral("Cannot save the settings to ") + kSettingsFileName);
    reportFailure(failure);
}

void Tracory::unload()
{
    if (m_ended)
        return;
    // Set before anything is closed, so that a second call arriving during the steps below returns
    // at once.
    m_ended = true;
    m_capture->ClosePort();
    // With no recording marked as running, the next call has none to spare and closes that file
    // too.
    m_openFiles.setRunningRecording(nullptr);
    m_openFiles.closeAllButRunningRecording();
    // The tool box and directory windows may never have been loaded, hence the null test. Windows
    // are only hidden here; their owners delete them later.
    for (QWidget *window : {static_cast<QWidget *>(m_toolBox.get()), static_cast<QWidget *>(m_dir.get()),
                            static_cast<QWidget *>(m_showError.get()), static_cast<QWidget *>(m_main.get())}) {
        if (window)
            window->hide();
    }
    // Sent before quit(), which does nothing when no event loop is running.
    Q_EMIT programEnded();
    QCoreApplication::quit();
}

} // namespace tracory
