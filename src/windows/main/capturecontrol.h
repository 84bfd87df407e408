#pragma once

#include "core/failures/failure.h"
#include "core/files/capturefile.h"

#include <QMetaObject>

#include <array>
#include <functional>

namespace tracory {

class Clock;
class HalvoSerial;
class Messenger;
class OpenFiles;
struct AppState;
struct MainControls;
class TracoryModel;

// What capture control needs from the rest of the program.
struct CaptureServices
{
    Messenger &messenger;
    Clock &clock;
    HalvoSerial &serial;
    OpenFiles &openFiles;
    std::function<MaybeFailure()> saveSettings;
    // A settings write that failed, reported without stopping anything.
    std::function<void(const Failure &)> reportSettingsFailure;
    // A failure for the message window, with ErrorContext already set.
    std::function<void(const Failure &)> reportFailure;
    std::function<void()> changeReg;
    // Baudrate was set from here: the tool box shows the new speed.
    std::function<void()> speedChosen;
    // The drawing after each capture: the scope always, then the path's own.
    std::function<void()> plotScope;
    std::function<void()> analysis;
    std::function<void()> plotDigital;
};

// Live capturing: Start and Stop, the port, the capture timer with its
// configuration exchange and sample fetch, recording, the Save Mode toggle
// and the grid timing options.
class CaptureControl
{
public:
    CaptureControl(TracoryModel &model, MainControls &controls, CaptureServices services);
    ~CaptureControl();

    bool isCapturing() const;

    void StartIt_Click();
    void Start();
    void Stop();
    MaybeFailure OpenPort();
    void ClosePort();
    void Timer1_Timer();
    void SaveMode_Click();
    void picrate_Click(int index);

    // The configuration exchange, and one capture cycle.
    void SendData2();
    void GetPICdata();

    // 1 after a failed configuration exchange, 0 once an exchange begins.
    int LinkFailed = 0;

    const RecordingFile &recording() const { return m_recording; }

private:
    void linkLost(const Failure &failure);
    void goBackToUnitStartSpeed();
    // Opens the recording at its first record, then appends; what to tell
    // the user when that failed, else nothing.
    QString recordCapture(const QByteArray &capture);
    void closeRecording();
    void showSaveFlag();
    void showCapturing();

    TracoryModel &m_model;
    AppState &m_state;
    MainControls &m_ui;
    CaptureServices m_services;
    RecordingFile m_recording;
    QString m_recordingName;
    QString m_recordingPath;
    bool m_inTick = false;
    std::array<QMetaObject::Connection, 3> m_modelViews; // ended with this object
};

} // namespace tracory
