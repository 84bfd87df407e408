#include "windows/main/capturecontrol.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "core/failures/errorcontextscope.h"
#include "windows/main/maincontrols.h"
#include "core/files/openfiles.h"
#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "core/unit/halvoserial.h"
#include "core/unit/protocol.h"
#include "core/files/clock.h"
#include "ui/formbuilder.h"
#include "ui/messenger.h"
#include "ui/picturebox.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tracory {

CaptureControl::CaptureControl(TracoryModel &model, MainControls &controls, CaptureServices services)
    : m_model(model), m_state(model.state()), m_ui(controls), m_services(std::move(services))
{
    m_modelViews = {
        QObject::connect(&model, &TracoryModel::capturingChanged, controls.StartIt, [this] { showCapturing(); }),
        QObject::connect(&model, &TracoryModel::SaveFlagChanged, controls.SaveMode, [this] { showSaveFlag(); }),
        QObject::connect(&model, &TracoryModel::picrateChanged, controls.Frame2,
                         [this](int option) {
                             if (option >= 0)
                                 picrate_Click(option);
                         }),
    };
    QObject::connect(controls.StartIt, &QPushButton::clicked, controls.StartIt, [this] { StartIt_Click(); });
    QObject::connect(controls.SaveMode, &QPushButton::clicked, controls.SaveMode, [this] { SaveMode_Click(); });
    QObject::connect(controls.Timer1, &QTimer::timeout, controls.Timer1, [this] { Timer1_Timer(); });
}

CaptureControl::~CaptureControl()
{
    for (const QMetaObject::Connection &view : m_modelViews)
        QObject::disconnect(view);
    closeRecording();
}

bool CaptureControl::isCapturing() const
{
    return m_model.capturing();
}

void CaptureControl::StartIt_Click()
{
    if (isCapturing())
        Stop();
    else
        Start();
}

void CaptureControl::Start()
{
    m_model.setCapturing(true);
    m_model.setRefreshIt(false);
    m_ui.FileClass->hide();
    m_ui.DirRoute->hide();
    for (int c = 0; c < 2; ++c) {
        m_ui.Max[c]->setText(QStringLiteral("0"));
        m_ui.Min[c]->setText(QStringLiteral("0"));
        m_ui.Peak[c]->setText(QStringLiteral("0"));
    }
    for (PictureBox *strip : m_ui.Picture4)
        strip->cls();
    m_ui.Frame2->hide();
    m_ui.ToolBox->hide();
    m_ui.Picture1->setScaleHeight(256);
    m_ui.Picture1->cls();
    m_ui.Picture3->cls();

    // The file itself is made at the first record, so that a run that
    // records nothing (a port that does not open, a silent unit) leaves none;
    // a place where no recording can be made stops the Start at once.
    m_recordingName = recordingFileName(m_services.clock.now(), m_state.Mode);
    m_recordingPath = QDir::current().filePath(m_recordingName);
    if (m_model.SaveFlag() == 1) {
        if (auto failure = checkRecordingPlace(m_recordingPath)) {
            Stop();
            m_services.messenger.showMessage(
                MessageIcon::Exclamation,
                QStringLiteral("The recording file %1 cannot be created in %2: %3. Capturing has not started.")
                    .arg(m_recordingName, QDir::toNativeSeparators(QDir::currentPath()), failure->description));
            return;
        }
    }

    m_state.RegChanged = 1;
    if (m_services.changeReg)
        m_services.changeReg();
    m_ui.RecordingText->setText(QStringLiteral("Waiting data"));
    m_ui.RecordingText->show();
    m_ui.RecordingText->repaint();

    if (auto failure = OpenPort()) {
        Stop();
        m_services.messenger.showMessage(
            MessageIcon::Exclamation,
            failure->description
                + QStringLiteral(". Check that the unit is connected, or choose its port in the Tool Box. "
                                 "Capturing has not started."));
        return;
    }
    m_ui.Timer1->start();
}

void CaptureControl::Stop()
{
    ClosePort();
    if (!m_model.LoadedFile().isEmpty())
        m_model.setRefreshIt(true);
    m_ui.DirRoute->show();
}

MaybeFailure CaptureControl::OpenPort()
{
    HalvoSerial &serial = m_services.serial;
    serial.ReadCount = 1;
    serial.Preset = 1;
    serial.PortNumber = m_state.ComPort;
    if (isUnitLineSpeed(m_state.Baudrate))
        serial.LineSpeed = m_state.Baudrate;
    serial.DataBits = 8;
    serial.LineOptionA = 3;
    serial.LineOptionB = 1;
    serial.LineSwitch = false;
    serial.BlockRead = false;
    serial.ReadTimeLimit = 10;
    if (auto failure = serial.setPortOpen(true))
        return failure;
    serial.ClearInput();
    m_ui.SaveMode->hide();
    return std::nullopt;
}

void CaptureControl::ClosePort()
{
    m_model.setCapturing(false);
    m_ui.FileClass->hide();
    m_ui.RecordingText->hide();
    m_ui.Frame2->show();
    m_ui.Timer1->stop();
    closeRecording();
    m_ui.SaveMode->show();
    if (m_state.DisplayPath == DisplayPathKind::Scope)
        m_ui.ToolBox->show();
    m_services.serial.setPortOpen(false);
}

void CaptureControl::closeRecording()
{
    if (!m_recording.isOpen())
        return;
    m_services.openFiles.setRunningRecording(nullptr);
    m_services.openFiles.untrack(m_recording.device());
    m_recording.close();
}

void CaptureControl::Timer1_Timer()
{
    // A message box shown inside a cycle runs its own event loop, in which
    // the timer keeps firing; cycles never overlap.
    if (m_inTick)
        return;
    m_inTick = true;
    GetPICdata();
    m_inTick = false;
}

void CaptureControl::SendData2()
{
    LinkFailed = 0;
    if (auto failure = m_services.saveSettings())
        m_services.reportSettingsFailure(*failure);

    HalvoSerial &serial = m_services.serial;
    serial.PortNumber = m_state.ComPort;
    const ConfigurationOutcome outcome =
        sendConfiguration(serial, {m_state.PCBReg[0], m_state.Pot, m_state.Mode});
    if (outcome.ok)
        return;
    if (outcome.linkFailure) {
        LinkFailed = 1;
        linkLost(*outcome.linkFailure);
        return;
    }
    m_services.messenger.beep();
    const QString message = configurationFailureMessage(outcome);
    if (outcome.reply.isEmpty() && serial.LineSpeed != kUnitStartSpeed) {
        if (m_services.messenger.askYesNo(MessageIcon::Information, message + speedMismatchQuestion(serial.LineSpeed)))
            goBackToUnitStartSpeed();
    } else {
        m_services.messenger.showMessage(MessageIcon::Information, message);
    }
    m_ui.Timer1->stop();
    LinkFailed = 1;
    if (isCapturing())
        Stop();
}

void CaptureControl::goBackToUnitStartSpeed()
{
    // As the tool box's speed list does; the unit is not told, it is there already.
    m_state.Baudrate = kUnitStartSpeed;
    if (auto failure = m_services.saveSettings())
        m_services.reportSettingsFailure(*failure);
    if (m_services.speedChosen)
        m_services.speedChosen();
}

void CaptureControl::GetPICdata()
{
    if (m_state.RegChanged == 1) {
        SendData2();
        m_state.RegChanged = 0;
    }
    if (LinkFailed == 1)
        return;

    const FetchOutcome fetch = fetchCapture(m_services.serial, [this] {
        m_ui.RecordingText->setText(QStringLiteral("Inputting data"));
        m_ui.RecordingText->repaint();
    });
    switch (fetch.status) {
    case FetchStatus::LinkFailed:
        linkLost(*fetch.linkFailure);
        return;
    case FetchStatus::NotReady:
        m_services.messenger.beep();
        return;
    case FetchStatus::BadBlock:
        return;
    case FetchStatus::Captured:
        break;
    }

    const QString recordingProblem = m_model.SaveFlag() == 1 ? recordCapture(fetch.capture) : QString();

    const CaptureChannels buffers = splitCapture(fetch.capture, m_state.Mode);
    m_state.ChanData[0] = buffers.first;
    m_state.ChanData[1] = buffers.second;
    if (m_services.plotScope)
        m_services.plotScope();
    if (m_state.DisplayPath == DisplayPathKind::Spectrum && m_services.analysis)
        m_services.analysis();
    if (m_state.DisplayPath == DisplayPathKind::Digital && m_services.plotDigital)
        m_services.plotDigital();

    if (!recordingProblem.isEmpty()) {
        Stop();
        m_services.messenger.showMessage(MessageIcon::Exclamation, recordingProblem);
    }
}

QString CaptureControl::recordCapture(const QByteArray &capture)
{
    if (!m_recording.isOpen()) {
        if (auto failure = m_recording.open(m_recordingPath)) {
            return QStringLiteral("The recording file %1 cannot be opened in %2: %3. Capturing has stopped.")
                .arg(m_recordingName, QDir::toNativeSeparators(QFileInfo(m_recordingPath).absolutePath()),
                     failure->description);
        }
        m_services.openFiles.track(m_recording.device());
        m_services.openFiles.setRunningRecording(m_recording.device());
    }
    const MaybeFailure failure = m_recording.append(capture);
    if (!failure)
        return {};
    return QStringLiteral("The last capture could not be added to the recording file %1: %2. The recording keeps "
                          "the %3 whole captures before it. Capturing has stopped.")
        .arg(m_recordingName, failure->description)
        .arg(m_recording.recordsInFile());
}

void CaptureControl::linkLost(const Failure &failure)
{
    Stop();
    const ErrorContextScope context(
        m_state, QStringLiteral("Capturing from the unit on %1 has stopped").arg(portName(m_state.ComPort)));
    m_services.reportFailure(failure);
}

void CaptureControl::SaveMode_Click()
{
    m_model.setSaveFlag(m_model.SaveFlag() == 0 ? 1 : 0);
}

void CaptureControl::showSaveFlag()
{
    const bool on = m_model.SaveFlag() == 1;
    setBackColour(m_ui.SaveMode, on ? kSaveFlagOnColour : kSaveFlagOffColour);
    setBackColour(m_ui.Label9, on ? kSaveFlagOnColour : kSaveFlagOffColour);
    m_ui.Label9->setText(on ? QStringLiteral("Save Flag On") : QStringLiteral("Save Flag Off"));
}

void CaptureControl::showCapturing()
{
    const bool running = m_model.capturing();
    setBackColour(m_ui.StartIt, running ? kStopButtonColour : kStartButtonColour);
    m_ui.StartIt->setText(running ? QStringLiteral("Stop") : QStringLiteral("Start"));
}

void CaptureControl::picrate_Click(int index)
{
    // Only the plots' time axis follows; the unit is not told.
    m_state.PicRate = picRateForOption(index);
}

} // namespace tracory
