// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/displaypathkind.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tracory {

// The program's channel buffers, ChanData(0..32).
using ChannelBuffers = std::array<QByteArray, 33>;

// The program-wide variables, one instance for the whole run, owned by the
// application and handed to every window and procedure by reference.
//
// Every field starts zero or empty, as at process start; start-up assigns the
// start-up values (assignStartupDefaults below, plus the control-related steps
// of start-up). The persistent subset takes the first run's values of the
// settings table, then what the settings file holds.
//
// Field names are the system's own names, so that the code reads like the
// procedures that use them.
struct AppState
{
    // --- Persistent preferences (the settings file) ---

    double Baudrate = 0;                 // bits per second; the tool box offers 115200..9600
    int ComPort = 0;                     // 1 = Com1, 2 = Com2
    std::array<int, 2> ChanGain{};       // gain pot setting in force, channel 1 (0) and 2 (1)
    std::array<int, 2> ChanBias{};       // bias pot setting in force
    std::array<int, 7> GainValue{};      // pot value per gain step: x10, x5, x2, x1, /2, /5, /10
    // Bias pot value per range (0 = "+5V", 1 = "+/-5V") and channel. The
    // channel index runs 1..2 here, unlike every other per-channel array;
    // column 0 is never used, so that the code can keep the natural indices.
    std::array<std::array<int, 3>, 2> BiasValue{};
    std::array<std::int32_t, 3> ChanColour{}; // 0x00BBGGRR: channel 1, channel 2, screen
    std::array<int, 3> ScaleCalib{};     // width calibration per display path, 80..120
    int ChansOn = 0;                     // bit 0 = channel 1 shown, bit 1 = channel 2; 128 in Digital

    // --- Run-time state ---

    std::int32_t ScreenColour = 0;       // background in force for the trace pictures
    std::array<int, 2> PCOffset{};       // Offset slider value minus 128, per channel
    int SyncChan = 0;                    // channel the trigger search uses
    DisplayPathKind DisplayPath = DisplayPathKind::Scope; // display path selected
    DisplayPathKind Mode = DisplayPathKind::Scope; // display path as sent to the unit
    bool RegChanged = false;             // the front-end settings must be sent before the next fetch
    std::array<int, 1> PCBReg{};         // front-end register byte (coupling and attenuator bits)
    std::array<int, 4> Pot{};            // pot bytes sent to the unit: 255 minus the settings
    int PicRate = 0;                     // grid timing code: 1, 2, 5, 10, 20 or 50
    bool SaveFlag = false;               // captures are recorded to file
    double TraceStart = 0;               // working start of the plotted window
    ChannelBuffers ChanData;             // sample buffers; 0 = channel 1 or logic lines, 1 = channel 2
    std::array<double, 2049> SpecInput{};// spectrum input, positions 1..2048
    int FFTSize = 0;
    int FileSlot = 0;
    std::optional<int> PrevFileSlot;     // the slot shown at the browser's last opening; none before

    static constexpr int kHistoryCapacity = 100;
    std::array<QString, kHistoryCapacity + 1> History; // entries 1..HistoryCount; entry 0 stays empty
    int HistoryCount = 0;

    QString DefaultDrive;
    QString BrowsePath;
    QString ErrorContext;
    QString ErrText;
};

namespace StartupText {
inline const QString kUnknownProblem =
    QStringLiteral("An unknown problem exists right at the start of loading Tracory Main Program.");
inline const QString kGenericAdvice =
    QStringLiteral("This error has been intercepted by the PC System, not by Tracory. ")
    + QStringLiteral("If the problem persists please report its details and circumstances of it "
                     "occurring to Orlevan at Halvo");
} // namespace StartupText

// The default (hard) drive: the root of the system volume on this platform.
QString defaultDriveRoot();

// The start-up values of the fields that start-up assigns without touching a
// control (its "defaults" step), except those the settings file holds, whose
// first-run values the settings table gives. Controls and their handlers are
// start-up's own business.
void assignStartupDefaults(AppState &state);

} // namespace tracory
