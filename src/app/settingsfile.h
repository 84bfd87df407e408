#pragma once

#include "app/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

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
    std::array<std::int32_t, 3> ChanColour{0, 0, 16777215};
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

// The outcome of reading: the record with every item read (the items after a
// failing line keep the values in force that the reader was given), how many
// lines were applied, and the failure that stopped reading, if any.
struct SettingsParse
{
    SettingsRecord record;
    int linesApplied = 0;
    MaybeFailure failure;
};

// Applies the lines in order to a copy of inForce. A missing line (the file
// ends early), a number too large for its field, or a value that its control
// cannot take (a check box state other than 0 or 1, a port other than 1 or 2)
// stops reading at that line.
SettingsParse parseSettings(const QList<QByteArray> &lines, const SettingsRecord &inForce);

// The number at the start of a value line: leading blanks and tabs skipped,
// then an optional sign, digits and one decimal point up to the first
// character that cannot continue the number; no number gives 0.
double leadingNumber(QByteArrayView line);

// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double value);

// A width calibration brought into the width slider's range.
int clampScaleCalib(int value);
inline constexpr int kWidthMin = 80;
inline constexpr int kWidthMax = 120;
