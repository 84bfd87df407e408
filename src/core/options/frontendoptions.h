// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <span>

class QCommandLineParser;

namespace tracory {

// A word of the command line and what it stands for.
struct OptionWord
{
    const char *word;
    int value;
};

// The value of the word given (any case), or nothing.
std::optional<int> chooseWord(const QString &text, std::span<const OptionWord> words);
// "x10, x5, x2 or x1".
QString listOfWords(std::span<const OptionWord> words);

// The front-end choices of a command line, per channel; unset keeps what
// else sets them (the settings file, a recording's note).
struct FrontEndChoices
{
    std::array<std::optional<bool>, 2> dcCoupled;
    std::array<std::optional<bool>, 2> attenuated;
    std::array<std::optional<int>, 2> gainStep;  // 0 "x10" .. 6 "/10"
    std::array<std::optional<int>, 2> biasRange; // 0 "+5V", 1 "+/-5V"

    bool any() const;
    // "--gain1 x2, --bias2 +5V", as the options were given.
    QString describe() const;
};

// --coupling1/2 AC|DC, --attenuator1/2 1/1|1/10, --gain1/2 x10../10 and
// --bias1/2 +5V|+/-5V, as tracory-capture and tracory-export take them; the
// gain and bias options take their pot settings from `calibration`, which
// their help names.
QList<QCommandLineOption> frontEndOptions(const QString &calibration);

// The choices the parser holds; what is wrong with one of them, or nothing.
QString takeFrontEndChoices(const QCommandLineParser &parser, FrontEndChoices &into);

} // namespace tracory
