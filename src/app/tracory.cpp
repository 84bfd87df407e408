#include "app/tracory.h"

#include "app/settingsbinding.h"
#include "app/startup.h"
#include "app/textfile.h"
#include "app/tracorymain.h"
#include "app/tracoryshowerror.h"
#include "display/plotscope.h"
#include "files/tracorydir.h"
#include "files/volumes.h"
#include "link/capturecontrol.h"
#include "link/frontendcontrols.h"
#include "link/qtserial.h"
#include "toolbox/tracorytoolbox.h"
#include "ui/messenger.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

Tracory::Tracory(TracoryServices services) : m_services(std::move(services))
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
    if (!m_services.makeToolBox) {
        m_services.makeToolBox = [](AppState &state, SharedZoom &zoom) {
            return std::make_unique<TracoryToolBox>(state, zoom);
        };
    }
    if (!m_services.makeDir) {
        m_services.makeDir = [](const Volumes &volumes, SharedZoom &zoom) {
            return std::make_unique<TracoryDir>(volumes, zoom);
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
    if (!m_toolBox)
        m_toolBox = m_services.makeToolBox(m_state, m_zoom);
    return m_toolBox != nullptr;
}

bool Tracory::loadDir()
{
    if (!m_dir)
        m_dir = m_services.makeDir(*m_volumes, m_zoom);
    return m_dir != nullptr;
}

void Tracory::wireMainWindow()
{
    MainControls &ui = m_main->controls();
    m_frontEnd = std::make_unique<FrontEndControls>(m_state, ui);
    m_points.changeReg = [this] { m_frontEnd->ChangeReg(); };
    CaptureServices capture{m_services.messenger, m_services.clock, *m_serial, m_openFiles, {}, {}, {}, {}, {}, {}, {}};
    capture.saveSettings = [this] { return SaveSettings(); };
    capture.reportSettingsFailure = [this](const Failure &failure) { reportSettingsFailure(failure); };
    capture.reportFailure = [this](const Failure &failure) { reportFailure(failure); };
    capture.changeReg = [this] { m_frontEnd->ChangeReg(); };
    capture.plotScope = [this] { PlotScope(m_state, m_main->controls()); };
    m_capture = std::make_unique<CaptureControl>(m_state, ui, std::move(capture));
    connect(ui.SpecialNote, &QPushButton::clicked, this, &Tracory::SpecialNote_Click);
    connect(ui.Calib, &QPushButton::clicked, this, &Tracory::Calib_Click);
    connect(m_main.get(), &TracoryMain::unloading, this, &Tracory::unload);
}

MaybeFailure Tracory::SaveSettings()
{
    const SettingsRecord record = settingsInForce(m_state, m_main->controls());
    return replaceFile(QDir::current().filePath(kSettingsFileName), formatSettings(record));
}

void Tracory::reportFailure(const Failure &failure)
{
    m_showError->present();
    WaitResponse(failure, m_state, *m_showError, m_openFiles, m_services.messenger);
}

void Tracory::reportSettingsFailure(const Failure &failure)
{
    m_state.ErrorContext = QStringLiteral("Cannot save the settings to ") + kSettingsFileName;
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
    m_state.ScaleCalib[m_state.Mode] = ui.WidthScroll->value();
    ui.Label8->setText(QString::number(ui.WidthScroll->value()));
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
