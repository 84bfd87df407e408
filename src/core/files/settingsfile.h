// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/colours.h"
#include "core/failures/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <cstdint>

namespace tracory {

// Everything the settings file holds, in plain values. The file is written
// whole from one record and read back into one.
struct SettingsRecord
{
    double Baudrate = 9600;
    int ComPort = 2;
    std::array<int, 2> AC{};   // check box states: 0 unticked, 1 ticked
    std::array<int, 2> ATN{};
    std::array<int, 2> ChanGain{128, 128};
    std::array<int, 2> ChanBias{63, 63};
    std::array<int, 7> GainValue{22, 42, 85, 128, 171, 207, 232};
    std::array<std::int32_t, 3> ChanColour{kDefaultTraceColour, kDefaultTraceColour, kDefaultScreenColour};
    std::array<std::array<int, 3>, 2> BiasValue{{{0, 127, 127}, {0, 63, 63}}}; // [range][channel 1..2]
    QString Text1;
    QString Text4;
    std::array<int, 3> ScaleCalib{100, 100, 100};
    int ChansOn = 127;

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;
};

inline const QString kSettingsFileName = QStringLiteral("TracorySettings.txt");
inline constexpr int kSettingsLineCount = 37;

// The design texts of the two spectrum caption lines, which the settings file
// stores as whole lines.
QString text1DesignText();
QString text4DesignText();

// The 37 lines of the file, each ending in CR LF.
QByteArray formatSettings(const SettingsRecord &record);

// A line of the file that was not accepted, and why.
struct RejectedLine
{
    int line = 0; // 1 to 37
    Failure failure;

    friend bool operator==(const RejectedLine &, const RejectedLine &) = default;
};

// The outcome of reading: every line that reads well is in the record; a
// line that does not (and every line past the end of a short file) keeps the
// value in force that the reader was given, and is listed in rejected, in
// line order.
struct SettingsParse
{
    SettingsRecord record;
    QList<RejectedLine> rejected;

    // The failure of the first rejected line, if any.
    MaybeFailure failure() const;
};

// Applies the lines in order to a copy of inForce. A line is rejected when it
// is missing (the file ends early), when its number is too large for its field
// or for a number at all, when its value is one that its control cannot take
// (a check box state other than 0 or 1, a port other than 1 or 2), or, for the
// speed, when it is no speed the unit offers. A rejected line leaves the
// other lines as they read.
SettingsParse parseSettings(const QList<QByteArray> &lines, const SettingsRecord &inForce);

// "line 7", "lines 2 and 7", "lines 2, 7 and 31 to 37", for messages.
QString describeLines(const QList<int> &lines);

// The name the user's file is kept under before a rejected line makes
// start-up rewrite it: attempt 1 is "TracorySettings.txt.bak", later attempts
// (when that name is taken) add their number.
QString settingsBackupName(int attempt);

// What the user is told, once, when lines were rejected; backupName is where
// the file as it was is kept, or nothing when it could not be copied.
QString rejectedSettingsNotice(const QList<RejectedLine> &rejected, const std::optional<QString> &backupName);

// The number at the start of a value line: leading blanks and tabs skipped,
// then an optional sign, digits and one decimal point up to the first
// character that cannot continue the number; no number gives 0. A number too
// large for a double is no number at all: it gives an infinity, which no
// field takes.
double leadingNumber(QByteArrayView line);

// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double value);

// A width calibration brought into the width slider's range.
int clampScaleCalib(int value);
inline constexpr int kWidthMin = 80;
inline constexpr int kWidthMax = 120;

} // namespace tracory
