// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settingsfile.h"

#include "core/files/textfile.h"
#include "core/model/colours.h"
#include "core/model/tracorymodel.h"
#include "core/unit/unitspeeds.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tracory {

namespace {

// Turns a settings record into the lines of a text file and back, both driven by the table
// kSettingLines. Writing walks the rows, fetches each value through the row's fromRecord and
// formats it. Parsing walks the same rows, checks each line by the row's type and range, and
// stores good values through toRecord in a copy of the record in force; the others are listed with
// a reason, which further functions word for the user. Row order is file order, so where two rows
// share a field the later one has the last word.
constexpr int kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr int kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

QByteArray formatNumber(double value)
{
    // The size test keeps the cast within long long, which ends near 9.2e18. It also keeps an
    // infinity out, since an infinity equals its own floor. So 9600.0 is written as 9600, and 0.5
    // takes the other path.
    if (value == std::floor(value) && std::abs(value) < 1e18)
        return QByteArray::number(static_cast<long long>(value));
    // The shortest digits that read back as the same double, and never an
    // exponent, which the reader does not take.
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

// Whole-number fields take the rounded value, and fail as the classic
// run-time did when it does not fit the field.
MaybeFailure toWhole(double value, double min, double max, double &out)
{
    const double rounded = roundHalfEven(value);
    // The range is tested after rounding: for 16 bits, 32767.4 becomes 32767 and fits, while
    // 32767.5 goes to the even 32768 and fails. A NaN compares false with both bounds, so it needs
    // the isfinite test. On failure out is left as it was.
    if (!std::isfinite(rounded) || rounded < min || rounded > max)
        return failureOf(FailureNumber::kOverflow);
    out = rounded;
    return std::nullopt;
}

MaybeFailure toSpeed(double value, double &out)
{
    // Tested first so that a number too large to hold is reported as an overflow and not as a
    // speed the unit lacks.
    if (!std::isfinite(value))
        return failureOf(FailureNumber::kOverflow);
    // 0 (a line without a number) or a speed the unit does not have would
    // open the port at no speed the unit can answer at.
    if (!isUnitLineSpeed(value))
        return Failure{FailureNumber::kInvalidValue,
                       QStringLiteral("no speed the unit offers: 9600, 19200, 38400, 57600 or 115200")};
    out = value;
    return std::nullopt;
}

MaybeFailure toNumber(SettingType type, double value, double &out)
{
    switch (type) {
    case SettingType::Speed: return toSpeed(value, out);
    case SettingType::Whole16: return toWhole(value, kInt16Min, kInt16Max, out);
    case SettingType::Whole32: return toWhole(value, kInt32Min, kInt32Max, out);
    case SettingType::Channels:
        if (auto failure = toWhole(value, kInt16Min, kInt16Max, out))
            return failure;
        // The test follows the rounding, so 0.4 becomes 1 as well, and so does a line with no
        // number, which leadingNumber reads as 0.
        if (out == 0)
            out = 1;
        return std::nullopt;
    case SettingType::Text: break;
    }
    return failureOf(FailureNumber::kInvalidValue);
}

// The value of one line as the reader takes it.
MaybeFailure readLine(const SettingLine &setting, const QByteArray &text, SettingValue &out)
{
    // A text line cannot be rejected, not even an empty one. Latin-1 maps each byte to one
    // character, so the bytes come back unchanged when writtenLine converts the text again.
    if (setting.type == SettingType::Text) {
        out = QString::fromLatin1(text);
        return std::nullopt;
    }
    double number = 0;
    if (auto failure = toNumber(setting.type, leadingNumber(text), number))
        return failure;
    // A value that picks a control state must be one the control has.
    const SettingRange &range = setting.range;
    // The bounds apply to the rounded number: for the port, 1.4 is taken as 1, while 2.6 becomes 3
    // and is rejected. Only Reject rows are checked; a Clamp row's number passes through as it is.
    if (range.rule == SettingRange::Rule::Reject && (number < range.low || number > range.high))
        return failureOf(FailureNumber::kInvalidValue);
    out = number;
    return std::nullopt;
}

QByteArray writtenLine(const SettingLine &setting, const SettingValue &value)
{
    if (const QString *text = std::get_if<QString>(&value))
        return text->toLatin1();
    // The TAB ends the number for leadingNumber, so a label may hold digits or signs without
    // changing the value: a line of 22, TAB and "gain value 0 x10" reads as 22.
    return formatNumber(std::get<double>(value)) + '\t' + setting.label;
}

// --- The settings table -------------------------------------------------
// A row names its record field by member and index, and the model value by
// the model's getter and setter with the same index; the templates below
// turn those into the row's place.

template<typename T>
SettingValue asValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return SettingValue(std::in_place_type<QString>, value);
    else if constexpr (std::is_same_v<T, bool>)
        return value ? 1.0 : 0.0;
    else
        return static_cast<double>(value);
}

// A record holds a check box as 0 or 1 and the model as a tick: only 1 ticks.
template<typename T>
T valueAs(const SettingValue &value)
{
    // std::get throws when the variant holds the other alternative, so a row must have type Text
    // exactly when its field is a QString. The compiler does not catch a mismatch; it shows when
    // toRecord first runs, which is as soon as a SettingsRecord is constructed.
    if constexpr (std::is_same_v<T, QString>)
        return std::get<QString>(value);
    else if constexpr (std::is_same_v<T, bool>)
        return std::get<double>(value) == 1;
    else
        return static_cast<T>(std::get<double>(value));
}

// Ends the recursion of the overload below: with no index left, the field itself is the place. It
// returns a reference, so toRecord can assign through it.
template<typename T>
auto &element(T &field)
{
    return field;
}

// Uses up one index per call. For BiasValue with the indexes 1, 2 it steps into BiasValue[1], then
// into BiasValue[1][2], and stops there.
template<typename T, typename... Rest>
auto &element(T &array, int index, Rest... rest)
{
    return element(array[static_cast<std::size_t>(index)], rest...);
}

// The member and its indexes are template arguments, so each row gets a function of its own that a
// plain function pointer can hold, with no state to carry along.
template<auto Field, int... Index>
SettingValue fromRecord(const SettingsRecord &record)
{
    return asValue(element(record.*Field, Index...));
}

template<auto Field, int... Index>
void toRecord(SettingsRecord &record, const SettingValue &value)
{
    auto &field = element(record.*Field, Index...);
    field = valueAs<std::remove_cvref_t<decltype(field)>>(value);
}

template<auto Get, int... Index>
SettingValue fromModel(const TracoryModel &model)
{
    return asValue((model.*Get)(Index...));
}

// The type the getter returns decides how the number is converted, and the setter takes the same
// indexes ahead of the value. A getter and setter named in one row must therefore agree in both.
template<auto Get, auto Set, int... Index>
void toModel(TracoryModel &model, const SettingValue &value)
{
    using T = std::remove_cvref_t<decltype((model.*Get)(Index...))>;
    (model.*Set)(Index..., valueAs<T>(value));
}

// One list of indexes serves the record and the model alike, so a row cannot read one element and
// set another.
template<auto Field, auto Get, auto Set, int... Index>
constexpr SettingPlace place()
{
    return {&fromRecord<Field, Index...>, &toRecord<Field, Index...>, &fromModel<Get, Index...>,
            &toModel<Get, Set, Index...>};
}

constexpr SettingRange states(int low, int high)
{
    return {SettingRange::Rule::Reject, low, high};
}

// The bounds are only noted in the row here. parseSettings stores such a number as read, so a
// width of 150 stands as 150 in the record.
constexpr SettingRange clampedTo(int low, int high)
{
    return {SettingRange::Rule::Clamp, low, high};
}

using R = SettingsRecord;
using M = TracoryModel;
using T = SettingType;

constexpr SettingLine kSettingLines[] = {
    {1, "Baudrate", T::Speed, 9600, nullptr, {}, place<&R::Baudrate, &M::Baudrate, &M::setBaudrate>()},
    // The port picks one of the tool box's two port options; any other
    // number would stop every later start at the port selection.
    {2, "Comport val + 1", T::Whole16, 2, nullptr, states(1, 2), place<&R::ComPort, &M::ComPort, &M::setComPort>()},
    {3, "AC/DC 1", T::Whole16, 0, nullptr, states(0, 1), place<&R::AC, &M::AC, &M::setAC, 0>()},
    {4, "AC/DC 2", T::Whole16, 0, nullptr, states(0, 1), place<&R::AC, &M::AC, &M::setAC, 1>()},
    {5, "atn 1/10 1", T::Whole16, 0, nullptr, states(0, 1), place<&R::ATN, &M::ATN, &M::setATN, 0>()},
    {6, "atn 1/10 2", T::Whole16, 0, nullptr, states(0, 1), place<&R::ATN, &M::ATN, &M::setATN, 1>()},
    {7, "gain 1", T::Whole16, 128, nullptr, {}, place<&R::ChanGain, &M::ChanGain, &M::setChanGain, 0>()},
    {8, "gain 2", T::Whole16, 128, nullptr, {}, place<&R::ChanGain, &M::ChanGain, &M::setChanGain, 1>()},
    {9, "bias 1", T::Whole16, 63, nullptr, {}, place<&R::ChanBias, &M::ChanBias, &M::setChanBias, 0>()},
    {10, "bias 2", T::Whole16, 63, nullptr, {}, place<&R::ChanBias, &M::ChanBias, &M::setChanBias, 1>()},
    {11, "digital pot gain multiplier 0", T::Whole16, 22, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 0>()},
    {12, "digital pot gain multiplier 1", T::Whole16, 42, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 1>()},
    {13, "digital pot gain multiplier 2", T::Whole16, 85, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 2>()},
    {14, "digital pot gain multiplier 3", T::Whole16, 128, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 3>()},
    {15, "digital pot gain multiplier 4", T::Whole16, 171, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 4>()},
    {16, "digital pot gain multiplier 5", T::Whole16, 207, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 5>()},
    {17, "digital pot gain multiplier 6", T::Whole16, 232, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 6>()},
    {18, " waveform colour1", T::Whole32, kDefaultTraceColour, nullptr, {}, place<&R::ChanColour, &M::ChanColour, &M::setChanColour, 0>()},
    {19, " waveform colour2", T::Whole32, kDefaultTraceColour, nullptr, {}, place<&R::ChanColour, &M::ChanColour, &M::setChanColour, 1>()},
    {20, " screen colour", T::Whole32, kDefaultScreenColour, nullptr, {}, place<&R::ChanColour, &M::ChanColour, &M::setChanColour, 2>()},
    {21, "gain value 0 x10", T::Whole16, 22, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 0>()},
    {22, "gain value 1 x5", T::Whole16, 42, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 1>()},
    {23, "gain value 2 x2", T::Whole16, 85, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 2>()},
    {24, "gain value 3 x1", T::Whole16, 128, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 3>()},
    {25, "gain value 4 /2", T::Whole16, 171, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 4>()},
    {26, "gain value 5 /5", T::Whole16, 207, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 5>()},
    {27, "gain value 6 /10", T::Whole16, 232, nullptr, {}, place<&R::GainValue, &M::GainValue, &M::setGainValue, 6>()},
    {28, "bias value 0 5V", T::Whole16, 127, nullptr, {}, place<&R::BiasValue, &M::BiasValue, &M::setBiasValue, 0, 1>()},
    {29, "bias value 0 +/-5V", T::Whole16, 63, nullptr, {}, place<&R::BiasValue, &M::BiasValue, &M::setBiasValue, 1, 1>()},
    {30, "bias value 1 5V", T::Whole16, 127, nullptr, {}, place<&R::BiasValue, &M::BiasValue, &M::setBiasValue, 0, 2>()},
    {31, "bias value 1 +/-5V", T::Whole16, 63, nullptr, {}, place<&R::BiasValue, &M::BiasValue, &M::setBiasValue, 1, 2>()},
    {32, "", T::Text, 0, &text1DesignText, {}, place<&R::Text1, &M::Text1, &M::setText1>()},
    {33, "", T::Text, 0, &text4DesignText, {}, place<&R::Text4, &M::Text4, &M::setText4>()},
    // The width calibrations are taken as read; the width slider has a
    // narrower range, which a complete read brings them into.
    {34, "scale calib value 0", T::Whole16, 100, nullptr, clampedTo(kWidthMin, kWidthMax), place<&R::ScaleCalib, &M::ScaleCalib, &M::setScaleCalib, 0>()},
    {35, "scale calib value 1", T::Whole16, 100, nullptr, clampedTo(kWidthMin, kWidthMax), place<&R::ScaleCalib, &M::ScaleCalib, &M::setScaleCalib, 1>()},
    {36, "scale calib value 2", T::Whole16, 100, nullptr, clampedTo(kWidthMin, kWidthMax), place<&R::ScaleCalib, &M::ScaleCalib, &M::setScaleCalib, 2>()},
    {37, "chans needed on", T::Channels, 127, nullptr, {}, place<&R::ChansOn, &M::ChansOn, &M::setChansOn>()},
};

// Runs at compile time. A missing, doubled or swapped row stops the build: with rows 1, 2, 4 the
// third one meets 4 where 3 is due. parseSettings relies on this order, and firstRunValue on text
// rows alone having a firstRunText.
constexpr bool linesInFileOrder()
{
    int line = 0;
    for (const SettingLine &setting : kSettingLines)
        if (setting.line != ++line || (setting.type == T::Text) != (setting.firstRunText != nullptr))
            return false;
    return line == kSettingsLineCount;
}
static_assert(linesInFileOrder(), "the settings table holds each line of the file once, in order, "
                                  "and a text line's default as a text");

} // namespace

// The blanks count, those at the end included: the text is written and read as a whole line, with
// nothing trimmed.
QString text1DesignText()
{
    return QStringLiteral("0       5kHz   10kHz                20kHz              30kHz            40kHz")
        + QString(64, QLatin1Char(' ')) + QStringLiteral("|  ");
}

QString text4DesignText()
{
    return QStringLiteral("|         |            |                          |                        |")
        + QStringLiteral("                     |") + QString(72, QLatin1Char(' ')) + QStringLiteral("|");
}

SettingsRecord::SettingsRecord()
{
    // Uses the same setters as a read of the file. Elements that no row names, such as column 0 of
    // BiasValue, keep the zero of their declaration.
    for (const SettingLine &setting : kSettingLines)
        setting.place.toRecord(*this, setting.firstRunValue());
}

SettingValue SettingLine::firstRunValue() const
{
    // The presence of the function decides, not the type, so the number in a text row is ignored.
    if (firstRunText)
        return SettingValue(std::in_place_type<QString>, firstRunText());
    return firstRun;
}

std::span<const SettingLine> settingLines()
{
    return kSettingLines;
}

QByteArray formatSettings(const SettingsRecord &record)
{
    QByteArray out;
    // Two rows that share a field write the same number, so after a save both sets of gain lines
    // agree.
    for (const SettingLine &setting : kSettingLines)
        out += writtenLine(setting, setting.place.fromRecord(record)) + kLineEnd;
    return out;
}

SettingsParse parseSettings(const QList<QByteArray> &lines, const SettingsRecord &inForce)
{
    // Starting from the record in force is what lets a rejected line keep its value: nothing has
    // to be restored later.
    SettingsParse parse{inForce, {}};
    for (const SettingLine &setting : kSettingLines) {
        // Goes on instead of stopping, so that each absent line is listed: a file of 30 lines
        // gives rejections for 31 to 37. Lines beyond the last row are not looked at.
        if (setting.line > lines.size()) {
            parse.rejected.append({setting.line, failureOf(FailureNumber::kPastEndOfFile)});
            continue;
        }
        // A field is set only when its line reads well as a whole.
        SettingValue value;
        if (auto failure = readLine(setting, lines[setting.line - 1], value))
            parse.rejected.append({setting.line, *failure});
        else
            setting.place.toRecord(parse.record, value);
    }
    return parse;
}

MaybeFailure SettingsParse::failure() const
{
    if (rejected.isEmpty())
        return std::nullopt;
    return rejected.front().failure;
}

QString describeLines(const QList<int> &lines)
{
    // Runs of consecutive lines, as "first to last".
    QStringList runs;
    // Each pass takes one run, from i to last, and then jumps behind it. The numbers must be in
    // ascending order for neighbours to be found.
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype last = i;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1)
            ++last;
        // Only three or more lines make a range: 2, 3, 4 become "2 to 4", while 6, 7 stay two
        // separate entries.
        if (last - i >= 2)
            runs.append(QStringLiteral("%1 to %2").arg(lines[i]).arg(lines[last]));
        else
            for (qsizetype k = i; k <= last; ++k)
                runs.append(QString::number(lines[k]));
        i = last + 1;
    }
    // Counts lines, not runs, so the single run "2 to 4" still gets the plural.
    const bool several = lines.size() > 1;
    QString text = several ? QStringLiteral("lines ") : QStringLiteral("line ");
    if (runs.size() == 1)
        return text + runs.front();
    // Needs at least one run, so lines must not be empty. The notice below keeps to this, as each
    // of its lists starts with a line.
    return text + QStringList(runs.mid(0, runs.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + runs.back();
}

QString settingsBackupName(int attempt)
{
    const QString first = kSettingsFileName + QStringLiteral(".bak");
    // An attempt of 0 or less gives the plain name too; attempt 2 gives the ending ".bak2".
    return attempt <= 1 ? first : first + QString::number(attempt);
}

QString rejectedSettingsNotice(const QList<RejectedLine> &rejected, const std::optional<QString> &backupName)
{
    // One clause per reason, in the order the reasons first appear.
    QStringList reasons;
    QList<QList<int>> linesByReason;
    for (const RejectedLine &r : rejected) {
        // Grouped by the wording, not the failure number, so a bad speed and a bad check box
        // state, both kInvalidValue, get clauses of their own. reasons and linesByReason grow
        // together and share their index.
        const qsizetype at = reasons.indexOf(r.failure.description);
        if (at < 0) {
            reasons.append(r.failure.description);
            linesByReason.append(QList<int>{r.line});
        } else {
            linesByReason[at].append(r.line);
        }
    }
    QStringList clauses;
    for (qsizetype i = 0; i < reasons.size(); ++i)
        clauses.append(describeLines(linesByReason[i]) + QStringLiteral(" (") + reasons[i] + QLatin1Char(')'));

    const bool one = rejected.size() == 1;
    QString text = QStringLiteral("Tracory could not accept ") + clauses.join(QStringLiteral("; "))
        + QStringLiteral(" of ") + kSettingsFileName + QStringLiteral(". ")
        + (one ? QStringLiteral("That setting takes its default value") : QStringLiteral("Those settings take their default values"))
        + QStringLiteral("; every other setting is used as saved.");
    if (backupName)
        text += QStringLiteral("\r\rYour file as it was is kept as ") + *backupName + QLatin1Char('.');
    else
        text += QStringLiteral("\r\rYour file could not be copied aside, so it is left as it is until the settings are next saved.");
    return text;
}

double leadingNumber(QByteArrayView line)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    QByteArray number;
    if (i < n && (line[i] == '+' || line[i] == '-'))
        number += line[i++];
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number += c;
    }
    // Covers an empty line, a lone sign and a lone point. Whether the 0 is then accepted is up to
    // the field.
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok); // the C locale's point, whatever the user's locale
    if (ok)
        return value;
    // The text is a well-formed number, so only its size can fail it: with a
    // digit other than 0 before the point it is too large (an infinity, which
    // no field takes), else too small (0).
    const qsizetype point = number.indexOf('.');
    const QByteArray whole = point < 0 ? number : number.left(point);
    const bool tooLarge = std::any_of(whole.begin(), whole.end(), [](char c) { return c >= '1' && c <= '9'; });
    if (!tooLarge)
        return 0;
    return number.startsWith('-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// Halves go to the even side: 0.5 gives 0, 1.5 and 2.5 both give 2. NaN and infinities pass
// through, which is why toWhole tests the result.
double roundHalfEven(double value)
{
    // nearbyint rounds in the current mode; the default mode is to nearest,
    // halves to even, but make no assumption about what a library left set.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    // The mode belongs to the whole thread, so it is put back for the code that runs after this.
    std::fesetround(previous);
    return rounded;
}

} // namespace tracory
