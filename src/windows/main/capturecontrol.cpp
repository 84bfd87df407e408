// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/capturecontrol.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "core/failures/errorcontextscope.h"
#include "windows/main/maincontrols.h"
#include "windows/main/mainlayout.h"
#include "core/files/capturefile.h"
#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "core/unit/halvoserial.h"
#include "core/unit/protocol.h"
#include "core/unit/unitspeeds.h"
#include "core/files/clock.h"
#include "link/captureengine.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/messenger.h"
#include "ui/picturebox.h"
#include "ui/progressfill.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace tracory {

CaptureControl::CaptureControl(TracoryModel &model, MainControls &controls, CaptureEngine &engine,
                               Messenger &messenger, Clock &clock)
    : m_model(model), m_state(model.state()), m_ui(controls), m_engine(engine), m_messenger(messenger), m_clock(clock),
      m_inputHold(controls.StartIt), m_fetchProgress(new ProgressFill(controls.RecordingText, kFetchProgressColour))
{
    m_modelViews = {
        QObject::connect(&model, &TracoryModel::capturingChanged, controls.StartIt, [this] { showCapturing(); }),
        QObject::connect(&model, &TracoryModel::SaveFlagChanged, controls.SaveMode, [this] { showSaveFlag(); }),
        QObject::connect(&model, &TracoryModel::picrateChanged, controls.Frame2,
                         [this](int option) { picrate_Click(option); }),
    };
    QObject::connect(controls.StartIt, &QPushButton::clicked, controls.StartIt, [this] { StartIt_Click(); });
    QObject::connect(controls.SaveMode, &QPushButton::clicked, controls.SaveMode, [this] { SaveMode_Click(); });
    QObject::connect(controls.Timer1, &QTimer::timeout, controls.Timer1, [this] { Timer1_Timer(); });
    QObject::connect(controls.SpecialNote, &QPushButton::clicked, controls.SpecialNote,
                     [this] { SpecialNote_Click(); });
    QObject::connect(&engine, &CaptureEngine::fetching, controls.RecordingText, [this] {
        m_ui.RecordingText->setText(QStringLiteral("Inputting data"));
        m_ui.RecordingText->repaint();
    });
    QObject::connect(&engine, &CaptureEngine::blockFetched, controls.RecordingText,
                     [this](int blocks) { showFetchProgress(blocks); });
    QObject::connect(&engine, &CaptureEngine::recordingOpened, controls.surface,
                     [this](const QString &name, const QString &wantedName) { showRecordingName(name, wantedName); });
    // Only a press during a fetch comes here; it takes effect between blocks.
    QObject::connect(&m_inputHold, &InputHold::buttonPressed, &engine, &CaptureEngine::requestStop);
}

CaptureControl::~CaptureControl()
{
    for (const QMetaObject::Connection &view : m_modelViews)
        QObject::disconnect(view);
    m_engine.closeRecording();
}

const RecordingFile &CaptureControl::recording() const
{
    return m_engine.recording();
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
    const QString recordingName = recordingFileName(m_clock.now(), m_model.Mode());
    const QString recordingPath = QDir::current().filePath(recordingName);
    m_engine.setRecording(recordingName, recordingPath);
    m_engine.notes().setProgram(QStringLiteral("Tracory"), {});
    if (m_model.SaveFlag()) {
        if (auto failure = checkRecordingPlace(recordingPath)) {
            Stop();
            m_messenger.showMessage(MessageIcon::Exclamation,
                                    recordingNotStartedMessage(recordingName, QDir::currentPath(), *failure));
            return;
        }
    }

    m_model.setRegChanged(true);
    m_model.ChangeReg();
    m_ui.RecordingText->setText(QStringLiteral("Waiting data"));
    m_ui.RecordingText->show();
    m_ui.RecordingText->repaint();

    if (auto failure = OpenPort()) {
        Stop();
        m_messenger.showMessage(
            MessageIcon::Exclamation,
            failure->description
                + (failure->number == FailureNumber::kPermissionDenied
                       ? QStringLiteral(". End that program, or choose another port in the Tool Box. ")
                       : QStringLiteral(". Check that the unit is connected, or choose its port in the Tool Box. "))
                + QStringLiteral("Capturing has not started."));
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
    if (auto failure = m_engine.openPort())
        return failure;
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
    m_ui.SaveMode->show();
    if (m_model.DisplayPath() == DisplayPathKind::Scope)
        m_ui.ToolBox->show();
    m_engine.closePort();
    m_ui.surface->window()->setWindowTitle(kMainCaption);
}

void CaptureControl::showRecordingName(const QString &name, const QString &wantedName)
{
    // The window's caption stays as it is unless the captures go into
    // another file than the one its Start named, because another program was
    // writing that one: then it tells which file holds them, until Stop.
    if (name == wantedName)
        return;
    m_ui.surface->window()->setWindowTitle(
        kMainCaption + QStringLiteral(" - recording into %1 (%2 is being written by another program)").arg(name, wantedName));
}

void CaptureControl::Timer1_Timer()
{
    GetPICdata();
}

void CaptureControl::SendData2()
{
    LinkFailed = false;
    saveSettings();

    const ConfigurationOutcome outcome = m_engine.sendConfiguration();
    if (outcome.ok)
        return;
    if (outcome.linkFailure) {
        LinkFailed = true;
        linkLost(*outcome.linkFailure);
        return;
    }
    m_messenger.beep();
    const QString message = configurationFailureMessage(outcome);
    const double lineSpeed = m_engine.lineSpeed();
    if (outcome.reply.isEmpty() && lineSpeed != kUnitStartSpeed) {
        if (m_messenger.askYesNo(MessageIcon::Information, message + speedMismatchQuestion(lineSpeed)))
            goBackToUnitStartSpeed();
    } else {
        m_messenger.showMessage(MessageIcon::Information, message);
    }
    m_ui.Timer1->stop();
    LinkFailed = true;
    if (isCapturing())
        Stop();
}

void CaptureControl::goBackToUnitStartSpeed()
{
    // As the tool box's speed list does; the unit is not told, it is there already.
    m_model.setBaudrate(kUnitStartSpeed);
    saveSettings();
}

void CaptureControl::saveSettings()
{
    if (auto failure = m_model.SaveSettings())
        Q_EMIT settingsWriteFailed(*failure);
}

void CaptureControl::GetPICdata()
{
    // A message box shown inside a cycle runs its own event loop, in which
    // the timer keeps firing, and so does a fetch while it waits on the line;
    // cycles never overlap.
    if (m_inCycle)
        return;
    const QScopedValueRollback inCycle(m_inCycle, true);
    if (m_state.RegChanged) {
        SendData2();
        m_model.setRegChanged(false);
    }
    if (LinkFailed)
        return;

    endFetch(fetchHoldingInput());
    // What the user did meanwhile, now that the fetch is over.
    m_inputHold.handOn();
}

void CaptureControl::endFetch(const FetchResult &fetch)
{
    switch (fetch.status) {
    case FetchStatus::LinkFailed:
        linkLost(*fetch.linkFailure);
        return;
    case FetchStatus::NotReady:
        m_messenger.beep();
        break;
    case FetchStatus::BadBlock:
    case FetchStatus::Stopped:
        break;
    case FetchStatus::Captured:
        // The capture is drawn by now; a recording that failed stops what follows.
        if (!fetch.recordingProblem.isEmpty()) {
            Stop();
            m_messenger.showMessage(MessageIcon::Exclamation, fetch.recordingProblem);
            return;
        }
        break;
    }
    // As the click would have done, had it not waited for the fetch.
    if (m_inputHold.buttonWasPressed() && isCapturing())
        Stop();
}

FetchResult CaptureControl::fetchHoldingInput()
{
    m_inputHold.begin();
    const FetchResult fetch = m_engine.fetch(this);
    m_inputHold.end();
    // The fill shows a fetch under way; between fetches the label looks as it always does.
    m_fetchProgress->setShare(0);
    return fetch;
}

void CaptureControl::waiting()
{
    m_inputHold.serviceWindows();
}

void CaptureControl::showFetchProgress(int blocks)
{
    // Painted when the fetch next lets the window paint, with whatever else is due.
    m_fetchProgress->setShare(double(blocks) / kBlockCount);
}

void CaptureControl::linkLost(const Failure &failure)
{
    Stop();
    const ErrorContextScope context(
        m_model, QStringLiteral("Capturing from the unit on %1 has stopped").arg(portName(m_state.ComPort)));
    Q_EMIT failed(failure);
}

void CaptureControl::SaveMode_Click()
{
    m_model.setSaveFlag(!m_model.SaveFlag());
}

void CaptureControl::showSaveFlag()
{
    const bool on = m_model.SaveFlag();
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

void CaptureControl::SpecialNote_Click()
{
    m_messenger.showMessage(
        MessageIcon::Exclamation,
        QStringLiteral("Beware when sampling higher frequency waveforms that you do not sample at "
                       "'Sub-Harmonic' rates,")
            + QStringLiteral(" which will give erroneous results."));
}

void CaptureControl::picrate_Click(int index)
{
    // Only the plots' time axis follows; the unit is not told.
    m_model.setPicRate(picRateForOption(index));
}

} // namespace tracory
