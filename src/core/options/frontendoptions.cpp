// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/options/frontendoptions.h"

#include <QCommandLineParser>
#include <QStringList>

#include <span>

namespace tracory {

namespace {

using Choice = OptionWord;

// The value 1 stands for true in the two switch tables, as takeChannelSwitch compares with it;
// here true means DC coupled.
constexpr Choice kCouplings[] = {{"AC", 0}, {"DC", 1}};
// Order matters: wordOf returns the first word with a value, so describe writes 0 as "1/1" and 1
// as "1/10". The short forms "1" and "10" are only further spellings for input.
constexpr Choice kAttenuators[] = {{"1/1", 0}, {"1/10", 1}, {"1", 0}, {"10", 1}};
// The captions of the main window's gain and bias options, top to bottom.
constexpr Choice kGainSteps[] = {{"x10", 0}, {"x5", 1}, {"x2", 2}, {"x1", 3}, {"/2", 4}, {"/5", 5}, {"/10", 6}};
constexpr Choice kBiasRanges[] = {{"+5V", 0}, {"+/-5V", 1}};

// The inverse of chooseWord. A value that the table lacks gives an empty word, not an error.
const char *wordOf(int value, std::span<const Choice> choices)
{
    for (const Choice &choice : choices) {
        if (choice.value == value)
            return choice.word;
    }
    return "";
}

// Takes the per-channel choices of one kind: --NAME1 and --NAME2.
QString takeChannelChoice(const QCommandLineParser &parser, const QString &name, std::span<const Choice> choices,
                          std::array<std::optional<int>, 2> &into)
{
    for (int c = 0; c < 2; ++c) {
        const QString option = name + QString::number(c + 1);
        // An option that was not given leaves its slot untouched, so an empty slot keeps meaning
        // "not chosen".
        if (!parser.isSet(option))
            continue;
        const QString given = parser.value(option);
        // Stored before it is checked: a wrong word empties the slot, and an error on channel 2
        // leaves channel 1's choice in place.
        into[std::size_t(c)] = chooseWord(given, choices);
        // Reads, for example, "--coupling1 takes AC or DC, not 'XY'". The three texts go in with
        // one arg call, so a percent sign typed by the user is not taken for a placeholder.
        if (!into[std::size_t(c)])
            return QStringLiteral("--%1 takes %2, not '%3'").arg(option, listOfWords(choices), given);
    }
    return {};
}

QString takeChannelSwitch(const QCommandLineParser &parser, const QString &name, std::span<const Choice> choices,
                          std::array<std::optional<bool>, 2> &into)
{
    // Collected apart from the result, so that into changes only once both channels have been read
    // without error.
    std::array<std::optional<int>, 2> chosen;
    if (QString error = takeChannelChoice(parser, name, choices, chosen); !error.isEmpty())
        return error;
    for (std::size_t c = 0; c < 2; ++c) {
        // "--coupling1 AC" stores false, which differs from the empty slot of an option not given.
        if (chosen[c])
            into[c] = *chosen[c] == 1;
    }
    return {};
}

} // namespace

// The whole word must match, in either case: "dc" gives 1 from the couplings, "d" gives nothing.
// Nothing is distinct from 0, which is a valid choice.
std::optional<int> chooseWord(const QString &text, std::span<const OptionWord> words)
{
    for (const OptionWord &choice : words) {
        if (text.compare(QLatin1String(choice.word), Qt::CaseInsensitive) == 0)
            return choice.value;
    }
    return std::nullopt;
}

QString listOfWords(std::span<const OptionWord> words)
{
    QStringList listed;
    for (const OptionWord &choice : words)
        listed << QLatin1String(choice.word);
    // The last word is taken off to follow "or": AC and DC give "AC or DC". The list must not be
    // empty, and the sentence needs at least two words to read properly.
    const QString last = listed.takeLast();
    return listed.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

bool FrontEndChoices::any() const
{
    for (std::size_t c = 0; c < 2; ++c) {
        // These test whether a choice is present, not its value, so an explicit AC coupling
        // (false) counts as well.
        if (dcCoupled[c] || attenuated[c] || gainStep[c] || biasRange[c])
            return true;
    }
    return false;
}

// Writes the choices back as options, channel 1 before channel 2, such as "--coupling1 DC, --gain1
// x2, --bias2 +5V". The text is empty exactly when any() is false.
QString FrontEndChoices::describe() const
{
    QStringList given;
    for (std::size_t c = 0; c < 2; ++c) {
        const QString n = QString::number(c + 1);
        if (dcCoupled[c])
            given << QStringLiteral("--coupling%1 %2").arg(n, QLatin1String(wordOf(*dcCoupled[c] ? 1 : 0, kCouplings)));
        if (attenuated[c])
            given << QStringLiteral("--attenuator%1 %2").arg(n, QLatin1String(wordOf(*attenuated[c] ? 1 : 0, kAttenuators)));
        if (gainStep[c])
            given << QStringLiteral("--gain%1 %2").arg(n, QLatin1String(wordOf(*gainStep[c], kGainSteps)));
        if (biasRange[c])
            given << QStringLiteral("--bias%1 %2").arg(n, QLatin1String(wordOf(*biasRange[c], kBiasRanges)));
    }
    return given.join(QStringLiteral(", "));
}

// The names must match those takeChannelChoice builds from a base name and 1 or 2. calibration
// only fills in the help texts.
QList<QCommandLineOption> frontEndOptions(const QString &calibration)
{
    using O = QCommandLineOption;
    return {
        O(QStringLiteral("coupling1"), QStringLiteral("Channel 1 coupling: AC or DC."), QStringLiteral("AC|DC")),
        O(QStringLiteral("coupling2"), QStringLiteral("Channel 2 coupling."), QStringLiteral("AC|DC")),
        O(QStringLiteral("attenuator1"), QStringLiteral("Channel 1 input attenuator: 1/1 or 1/10."),
          QStringLiteral("1/1|1/10")),
        O(QStringLiteral("attenuator2"), QStringLiteral("Channel 2 input attenuator."), QStringLiteral("1/1|1/10")),
        O(QStringLiteral("gain1"),
          QStringLiteral("Channel 1 gain step: x10, x5, x2, x1, /2, /5 or /10 (the gain calibration of %1).")
              .arg(calibration),
          QStringLiteral("STEP")),
        O(QStringLiteral("gain2"), QStringLiteral("Channel 2 gain step."), QStringLiteral("STEP")),
        O(QStringLiteral("bias1"),
          QStringLiteral("Channel 1 bias range: +5V or +/-5V (the bias calibration of %1).").arg(calibration),
          QStringLiteral("RANGE")),
        O(QStringLiteral("bias2"), QStringLiteral("Channel 2 bias range."), QStringLiteral("RANGE")),
    };
}

QString takeFrontEndChoices(const QCommandLineParser &parser, FrontEndChoices &into)
{
    // All four calls run, in this order, before the loop looks at a result. Later kinds are
    // therefore stored even when an earlier one failed, and the first error in the order is the
    // one returned.
    for (const QString &error : {takeChannelSwitch(parser, QStringLiteral("coupling"), kCouplings, into.dcCoupled),
                                 takeChannelSwitch(parser, QStringLiteral("attenuator"), kAttenuators, into.attenuated),
                                 takeChannelChoice(parser, QStringLiteral("gain"), kGainSteps, into.gainStep),
                                 takeChannelChoice(parser, QStringLiteral("bias"), kBiasRanges, into.biasRange)}) {
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace tracory
