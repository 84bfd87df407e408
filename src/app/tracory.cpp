#include "app/tracory.h"

#include "core/failures/errorcontextscope.h"
#include "app/startup.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaypaths.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/textviewer.h"
#include "windows/browser/tracorydir.h"
#include "core/files/volumes.h"
#include "windows/main/capturecontrol.h"
#include "link/qtserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/messenger.h"

#include <QCoreApplication>
#include <QDir>

namespace tracory {

Tracory::Tracory(TracoryServices services)
    : m_services(std::move(services)), m_textViewer(std::make_unique<TextFileViewer>())
{
    if (m_services.volumes) {
        m_volumes = m_services.volumes;
    } else {
        m_ownVolumes = std::make_unique<SystemVolumes>(defaultDriveRoot());
        m_volumes = m_ownVolumes.get();
    }
    if (m_services.serial) {
        m_serial = m_services.serial;
    } else {
        m_ownSerial = std::make_unique<QtSerial>(QDir::currentPath());
        m_serial = m_ownSerial.get();
    }
    if (m_services.toolBoxSerial) {
        m_toolBoxSerial = m_services.toolBoxSerial;
    } else {
        m_ownToolBoxSerial = std::make_unique<QtSerial>(QDir::currentPath());
        m_toolBoxSerial = m_ownToolBoxSerial.get();
    }
    if (!m_services.makeToolBox) {
        m_services.makeToolBox = [](AppState &state, SharedZoom &zoom, ToolBoxServices services) {
            return std::make_unique<TracoryToolBox>(state, zoom, std::move(services));
        };
    }
    if (!m_services.makeDir) {
        m_services.makeDir = [](AppState &state, const Volumes &volumes, SharedZoom &zoom, BrowserServices services) {
            return std::make_unique<TracoryDir>(state, volumes, zoom, std::move(services));
        };
    }
    m_main = std::make_unique<TracoryMain>(m_model, m_zoom);
    m_showError = std::make_unique<TracoryShowError>(m_zoom);
    wireMainWindow();
}

Tracory::~Tracory() = default;

Tracory::LoadOutcome Tracory::load()
{
    return Startup(*this).run();
}

bool Tracory::loadToolBox()
{
    if (m_toolBox)
        return true;
    m_toolBox = m_services.makeToolBox(m_state, m_zoom, toolBoxServices());
    if (!m_toolBox)
        return false;
    // Exit or closing discards the window; the next opening builds it afresh.
    connect(m_toolBox.get(), &TracoryToolBox::closed, this, [this] { m_toolBox.release()->deleteLater(); });
    return true;
}

void Tracory::ToolBox_Click()
{
    if (loadToolBox())
        m_toolBox->open();
}

bool Tracory::loadDir()
{
    if (!m_dir)
        m_dir = m_services.makeDir(m_state, *m_volumes, m_zoom, browserServices());
    return m_dir != nullptr;
}

ToolBoxServices Tracory::toolBoxServices()
{
    ToolBoxServices s;
    s.messenger = &m_services.messenger;
    s.serial = m_toolBoxSerial;
    s.mainSerial = m_serial;
    s.toolState = &m_toolBoxState;
    s.model = &m_model;
    s.saveSettings = [this] { return SaveSettings(); };
    s.reportSettingsFailure = [this](const Failure &failure) { reportSettingsFailure(failure); };
    s.changeReg = [this] { m_model.ChangeReg(); };
    s.changePots = [this] { m_model.ChangePots(); };
    s.openPort = [this] { return m_capture->OpenPort(); };
    s.closePort = [this] { m_capture->ClosePort(); };
    s.sendData2 = [this] { m_capture->SendData2(); };
    s.isCapturing = [this] { return m_capture->isCapturing(); };
    return s;
}

BrowserServices Tracory::browserServices()
{
    BrowserServices s;
    s.messenger = &m_services.messenger;
    s.main = &m_main->controls();
    s.openFiles = &m_openFiles;
    s.reportFailure = [this](const Failure &failure) { reportFailure(failure); };
    s.plotScope = [this] { m_main->PlotScope(); };
    s.analysis = [this] { m_spectrum->Analysis(); };
    s.plotDigital = [this] { m_digital->PlotDigital(); };
    s.showTextFile = [this](const QString &file) { return m_textViewer->show(file); };
    return s;
}

void Tracory::wireMainWindow()
{
    m_spectrum = m_main->makePart<SpectrumDisplay>();
    m_digital = m_main->makePart<DigitalDisplay>(
        [this] { return SaveSettings(); }, [this](const Failure &failure) { reportSettingsFailure(failure); });
    CaptureServices capture{m_services.messenger, m_services.clock, *m_serial, m_openFiles,
                            {}, {}, {}, {}, {}, {}, {}, {}};
    capture.saveSettings = [this] { return SaveSettings(); };
    capture.reportSettingsFailure = [this](const Failure &failure) { reportSettingsFailure(failure); };
    capture.reportFailure = [this](const Failure &failure) { reportFailure(failure); };
    capture.changeReg = [this] { m_model.ChangeReg(); };
    capture.speedChosen = [this] {
        if (m_toolBox)
            m_toolBox->showSpeed();
    };
    capture.plotScope = [this] { m_main->PlotScope(); };
    capture.analysis = [this] { m_spectrum->Analysis(); };
    capture.plotDigital = [this] { m_digital->PlotDigital(); };
    m_capture = m_main->makePart<CaptureControl>(std::move(capture));

    // After capture control, whose grid timing handler sets what the start
    // slider's range is computed from.
    DisplayPathServices paths;
    paths.changeReg = [this] { m_model.ChangeReg(); };
    paths.plotScope = [this] { m_main->PlotScope(); };
    paths.drawTicks = [this] { m_spectrum->drawTicks(); };
    paths.plotDigital = [this] { m_digital->PlotDigital(); };
    m_displayPaths = m_main->makePart<DisplayPaths>(std::move(paths));
    connect(m_main.get(), &TracoryMain::specialNoteClicked, this, &Tracory::SpecialNote_Click);
    connect(m_main.get(), &TracoryMain::calibClicked, this, &Tracory::Calib_Click);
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

void Tracory::reportFailure(const Failure &failure)
{
    m_showError->present();
    WaitResponse(failure, m_state, *m_showError, m_openFiles, m_services.messenger);
}

void Tracory::reportSettingsFailure(const Failure &failure)
{
    const ErrorContextScope context(m_state, QStringLiteral("Cannot save the settings to ") + kSettingsFileName);
    reportFailure(failure);
}

void Tracory::SpecialNote_Click()
{
    m_services.messenger.showMessage(
        MessageIcon::Exclamation,
        QStringLiteral("Beware when sampling higher frequency waveforms that you do not sample at "
                       "'Sub-Harmonic' rates,")
            + QStringLiteral(" which will give erroneous results."));
}

void Tracory::Calib_Click()
{
    m_state.ScaleCalib[m_state.Mode] = m_model.WidthScroll();
    m_main->showWidthSetting();
    if (auto failure = SaveSettings())
        reportSettingsFailure(*failure);
}

void Tracory::unload()
{
    if (m_ended)
        return;
    m_ended = true;
    m_capture->ClosePort();
    m_openFiles.setRunningRecording(nullptr);
    m_openFiles.closeAllButRunningRecording();
    for (QWidget *window : {static_cast<QWidget *>(m_toolBox.get()), static_cast<QWidget *>(m_dir.get()),
                            static_cast<QWidget *>(m_showError.get()), static_cast<QWidget *>(m_main.get())}) {
        if (window)
            window->hide();
    }
    Q_EMIT programEnded();
    QCoreApplication::quit();
}

} // namespace tracory
