#include "app/tracory.h"

#include "core/failures/errorcontextscope.h"
#include "windows/main/loadedfilebinding.h"
#include "windows/main/modelbinding.h"
#include "app/settingsbinding.h"
#include "app/startup.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaypaths.h"
#include "windows/main/plotscope.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/picturebox.h"
#include "ui/textviewer.h"
#include "windows/browser/tracorydir.h"
#include "core/files/volumes.h"
#include "windows/main/capturecontrol.h"
#include "link/qtserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/messenger.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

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
        m_services.makeDir = [](TracoryModel &model, const Volumes &volumes, SharedZoom &zoom, Messenger &messenger,
                                TextFileShower &textFiles) {
            return std::make_unique<TracoryDir>(model, volumes, zoom, messenger, textFiles);
        };
    }
    m_main = std::make_unique<TracoryMain>(m_zoom);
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
    if (m_dir)
        return true;
    m_dir = m_services.makeDir(m_model, *m_volumes, m_zoom, m_services.messenger, *m_textViewer);
    if (!m_dir)
        return false;
    wireDir();
    return true;
}

void Tracory::wireDir()
{
    connect(m_dir.get(), &TracoryDir::failed, this, &Tracory::reportFailure);
    connect(m_dir.get(), &TracoryDir::opening, this, [this] { m_main->controls().Picture1->repaint(); });
    connect(m_dir.get(), &TracoryDir::exited, this, [this] {
        m_main->repaint();
        m_main->raise();
        m_main->activateWindow();
    });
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

void Tracory::wireMainWindow()
{
    MainControls &ui = m_main->controls();
    // First, so that every handler below finds the model up to date.
    bindMainControls(m_model, ui);
    bindLoadedFile(m_model, ui);
    m_points.changeReg = [this] { m_model.ChangeReg(); };
    m_spectrum = std::make_unique<SpectrumDisplay>(m_model, ui);
    m_points.setupFFT = [this] { m_spectrum->SetupFFT(); };
    m_digital = std::make_unique<DigitalDisplay>(
        m_model, ui, [this] { return SaveSettings(); },
        [this](const Failure &failure) { reportSettingsFailure(failure); });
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
    capture.plotScope = [this] { PlotScope(m_model, m_main->controls()); };
    capture.analysis = [this] { m_spectrum->Analysis(); };
    capture.plotDigital = [this] { m_digital->PlotDigital(); };
    m_capture = std::make_unique<CaptureControl>(m_model, ui, std::move(capture));

    // After capture control, whose grid timing handler sets what the start
    // slider's range is computed from.
    DisplayPathServices paths;
    paths.changeReg = [this] { m_model.ChangeReg(); };
    paths.plotScope = [this] { PlotScope(m_model, m_main->controls()); };
    paths.drawTicks = [this] { m_spectrum->drawTicks(); };
    paths.plotDigital = [this] { m_digital->PlotDigital(); };
    m_displayPaths = std::make_unique<DisplayPaths>(m_model, ui, std::move(paths));

    // ---- Interim: the browser's request to draw again, in today's drawing steps. ----
    // To be replaced by the display dispatcher, which follows redrawRequested
    // itself; until then this one connection keeps EXIT drawing as before.
    connect(&m_model, &TracoryModel::redrawRequested, this, [this] {
        const DisplayPathKind path = m_state.DisplayPath;
        if (path == DisplayPathKind::Scope || path == DisplayPathKind::Spectrum) {
            m_spectrum->Analysis();
            PlotScope(m_model, m_main->controls());
        } else if (path == DisplayPathKind::Digital) {
            m_digital->PlotDigital();
        }
    });
    // ---- end of the interim drawing connection ----

    connect(ui.SpecialNote, &QPushButton::clicked, this, &Tracory::SpecialNote_Click);
    connect(ui.Calib, &QPushButton::clicked, this, &Tracory::Calib_Click);
    connect(ui.ToolBox, &QPushButton::clicked, this, &Tracory::ToolBox_Click);
    connect(ui.DirRoute, &QPushButton::clicked, this, [this] {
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
    MainControls &ui = m_main->controls();
    m_state.ScaleCalib[m_state.Mode] = m_model.WidthScroll();
    ui.Label8->setText(QString::number(m_model.WidthScroll()));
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
