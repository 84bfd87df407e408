// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <variant>
#include <cstdint>

namespace tracory {

class TracoryModel;

// Everything the settings file holds, in plain values. The file is written
// whole from one record and read back into one. A record made by its
// default constructor holds what a first run writes: each field the default
// of its line in the settings table below.
struct SettingsRecord
{
    SettingsRecord();

    double Baudrate = 0;
    int ComPort = 0;
    std::array<int, 2> AC{};   // check box states: 0 unticked, 1 ticked
    std::array<int, 2> ATN{};
    std::array<int, 2> ChanGain{};
    std::array<int, 2> ChanBias{};
    std::array<int, 7> GainValue{};
    std::array<std::int32_t, 3> ChanColour{};
    std::array<std::array<int, 3>, 2> BiasValue{}; // [range][channel 1..2]; column 0 is no line of the file
    QString Text1;
    QString Text4;
    std::array<int, 3> ScaleCalib{};
    int ChansOn = 0;

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;
};

inline const QString kSettingsFileName = QStringLiteral("TracorySettings.txt");
inline constexpr int kSettingsLineCount = 37;

// What a line of the settings file holds, and so how the reader takes it.
enum class SettingType
{
    Speed,    // a speed the unit offers
    Whole16,  // a whole number of 16 bits
    Whole32,  // a whole number of 32 bits (the colours, 0x00BBGGRR)
    Channels, // the channels shown: a whole number of 16 bits, 0 taken as 1
    Text,     // the whole line, with no TAB and no label
};

// The numbers a line may hold. Reject: the reader takes no number outside
// them (a control state the control does not have). Clamp: the reader takes
// any, and a complete read brings the value in force into them.
struct SettingRange
{
    enum class Rule { None, Reject, Clamp };
    Rule rule = Rule::None;
    int low = 0;
    int high = 0;
};

// A line's value: a number, or the text of a text line.
using SettingValue = std::variant<double, QString>;

// Where a line's value lives: its field of the record and the model value it
// feeds, each to be read and set.
struct SettingPlace
{
    SettingValue (*fromRecord)(const SettingsRecord &) = nullptr;
    void (*toRecord)(SettingsRecord &, const SettingValue &) = nullptr;
    SettingValue (*fromModel)(const TracoryModel &) = nullptr;
    void (*toModel)(TracoryModel &, const SettingValue &) = nullptr;
};

// One line of the settings file. Lines 11 to 17 and 21 to 27 both hold the
// gain values: both are written, and on reading the later line wins.
struct SettingLine
{
    int line = 0;                        // 1 to kSettingsLineCount
    const char *label = "";              // after the TAB; a text line has none
    SettingType type = SettingType::Whole16;
    double firstRun = 0;                 // the value of a first run
    QString (*firstRunText)() = nullptr; // the same, for a text line
    SettingRange range;
    SettingPlace place;

    // The value of a first run, as the line's value.
    SettingValue firstRunValue() const;
};

// The settings file, line by line in file order: reading, writing, the
// defaults of a first run and the model's record all follow it.
std::span<const SettingLine> settingLines();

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

// The width slider's range, which the width calibrations are brought into.
inline constexpr int kWidthMin = 80;
inline constexpr int kWidthMax = 120;

} // namespace tracory
