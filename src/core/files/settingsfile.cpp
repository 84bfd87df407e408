// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settingsfile.h"

#include "core/files/textfile.h"
#include "core/unit/unitspeeds.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cfenv>
#include <cstdint>
#include <limits>

namespace tracory {

namespace {

constexpr int kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr int kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

QByteArray formatNumber(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e18)
        return QByteArray::number(static_cast<long long>(value));
    // The shortest digits that read back as the same double, and never an
    // exponent, which the reader does not take.
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

// The label of each value line; the reader ignores them. Lines 32 and 33 hold
// texts and have no label.
QByteArray labelOf(int line)
{
    static const char *const kGainSteps[7] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
    if (line >= 11 && line <= 17)
        return "digital pot gain multiplier " + QByteArray::number(line - 11);
    if (line >= 21 && line <= 27)
        return "gain value " + QByteArray::number(line - 21) + ' ' + kGainSteps[line - 21];
    if (line >= 34 && line <= 36)
        return "scale calib value " + QByteArray::number(line - 34);
    switch (line) {
    case 1: return "Baudrate";
    case 2: return "Comport val + 1";
    case 3: return "AC/DC 1";
    case 4: return "AC/DC 2";
    case 5: return "atn 1/10 1";
    case 6: return "atn 1/10 2";
    case 7: return "gain 1";
    case 8: return "gain 2";
    case 9: return "bias 1";
    case 10: return "bias 2";
    case 18: return " waveform colour1";
    case 19: return " waveform colour2";
    case 20: return " screen colour";
    case 28: return "bias value 0 5V";
    case 29: return "bias value 0 +/-5V";
    case 30: return "bias value 1 5V";
    case 31: return "bias value 1 +/-5V";
    case 37: return "chans needed on";
    default: return {};
    }
}

// The number of a value line; the value lines, in file order, as references
// into the record. Lines 11 to 17 and 21 to 27 both hold GainValue.
double valueOf(const SettingsRecord &r, int line)
{
    if (line >= 11 && line <= 17)
        return r.GainValue[line - 11];
    if (line >= 21 && line <= 27)
        return r.GainValue[line - 21];
    if (line >= 34 && line <= 36)
        return r.ScaleCalib[line - 34];
    switch (line) {
    case 1: return r.Baudrate;
    case 2: return r.ComPort;
    case 3: return r.AC[0];
    case 4: return r.AC[1];
    case 5: return r.ATN[0];
    case 6: return r.ATN[1];
    case 7: return r.ChanGain[0];
    case 8: return r.ChanGain[1];
    case 9: return r.ChanBias[0];
    case 10: return r.ChanBias[1];
    case 18: return r.ChanColour[0];
    case 19: return r.ChanColour[1];
    case 20: return r.ChanColour[2];
    case 28: return r.BiasValue[0][1];
    case 29: return r.BiasValue[1][1];
    case 30: return r.BiasValue[0][2];
    case 31: return r.BiasValue[1][2];
    case 37: return r.ChansOn;
    default: return 0;
    }
}

// Whole-number fields take the rounded value, and fail as the classic
// run-time did when it does not fit the field.
MaybeFailure toInt(double value, double min, double max, int &out)
{
    const double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < min || rounded > max)
        return failureOf(FailureNumber::kOverflow);
    out = static_cast<int>(rounded);
    return std::nullopt;
}

MaybeFailure toInt16(double value, int &out)
{
    return toInt(value, kInt16Min, kInt16Max, out);
}

MaybeFailure toColour(double value, std::int32_t &out)
{
    int v = 0;
    if (auto failure = toInt(value, kInt32Min, kInt32Max, v))
        return failure;
    out = v;
    return std::nullopt;
}

// A value that picks a control state: it must be one the control has.
MaybeFailure toChoice(double value, int first, int last, int &out)
{
    int v = 0;
    if (auto failure = toInt16(value, v))
        return failure;
    if (v < first || v > last)
        return failureOf(FailureNumber::kInvalidValue);
    out = v;
    return std::nullopt;
}

MaybeFailure applyLine(SettingsRecord &r, int line, const QByteArray &text)
{
    if (line == 32) {
        r.Text1 = QString::fromLatin1(text);
        return std::nullopt;
    }
    if (line == 33) {
        r.Text4 = QString::fromLatin1(text);
        return std::nullopt;
    }
    const double v = leadingNumber(text);
    if (line >= 11 && line <= 17)
        return toInt16(v, r.GainValue[line - 11]);
    if (line >= 21 && line <= 27)
        return toInt16(v, r.GainValue[line - 21]);
    if (line >= 34 && line <= 36)
        return toInt16(v, r.ScaleCalib[line - 34]);
    switch (line) {
    case 1:
        if (!std::isfinite(v))
            return failureOf(FailureNumber::kOverflow);
        // 0 (a line without a number) or a speed the unit does not have
        // would open the port at no speed the unit can answer at.
        if (!isUnitLineSpeed(v))
            return Failure{FailureNumber::kInvalidValue,
                           QStringLiteral("no speed the unit offers: 9600, 19200, 38400, 57600 or 115200")};
        r.Baudrate = v;
        return std::nullopt;
    // The port picks one of the tool box's two port options; any other
    // number would stop every later start at the port selection.
    case 2: return toChoice(v, 1, 2, r.ComPort);
    case 3: return toChoice(v, 0, 1, r.AC[0]);
    case 4: return toChoice(v, 0, 1, r.AC[1]);
    case 5: return toChoice(v, 0, 1, r.ATN[0]);
    case 6: return toChoice(v, 0, 1, r.ATN[1]);
    case 7: return toInt16(v, r.ChanGain[0]);
    case 8: return toInt16(v, r.ChanGain[1]);
    case 9: return toInt16(v, r.ChanBias[0]);
    case 10: return toInt16(v, r.ChanBias[1]);
    case 18: return toColour(v, r.ChanColour[0]);
    case 19: return toColour(v, r.ChanColour[1]);
    case 20: return toColour(v, r.ChanColour[2]);
    case 28: return toInt16(v, r.BiasValue[0][1]);
    case 29: return toInt16(v, r.BiasValue[1][1]);
    case 30: return toInt16(v, r.BiasValue[0][2]);
    case 31: return toInt16(v, r.BiasValue[1][2]);
    case 37: {
        int chans = 0;
        if (auto failure = toInt16(v, chans))
            return failure;
        r.ChansOn = chans == 0 ? 1 : chans;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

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

QByteArray formatSettings(const SettingsRecord &record)
{
    QByteArray out;
    for (int line = 1; line <= kSettingsLineCount; ++line) {
        if (line == 32)
            out += record.Text1.toLatin1();
        else if (line == 33)
            out += record.Text4.toLatin1();
        else
            out += formatNumber(valueOf(record, line)) + '\t' + labelOf(line);
        out += kLineEnd;
    }
    return out;
}

SettingsParse parseSettings(const QList<QByteArray> &lines, const SettingsRecord &inForce)
{
    SettingsParse parse{inForce, {}};
    for (int line = 1; line <= kSettingsLineCount; ++line) {
        if (line > lines.size()) {
            parse.rejected.append({line, failureOf(FailureNumber::kPastEndOfFile)});
            continue;
        }
        // A field is set only when its line reads well as a whole.
        SettingsRecord next = parse.record;
        if (auto failure = applyLine(next, line, lines[line - 1]))
            parse.rejected.append({line, *failure});
        else
            parse.record = next;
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
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype last = i;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1)
            ++last;
        if (last - i >= 2)
            runs.append(QStringLiteral("%1 to %2").arg(lines[i]).arg(lines[last]));
        else
            for (qsizetype k = i; k <= last; ++k)
                runs.append(QString::number(lines[k]));
        i = last + 1;
    }
    const bool several = lines.size() > 1;
    QString text = several ? QStringLiteral("lines ") : QStringLiteral("line ");
    if (runs.size() == 1)
        return text + runs.front();
    return text + QStringList(runs.mid(0, runs.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + runs.back();
}

QString settingsBackupName(int attempt)
{
    const QString first = kSettingsFileName + QStringLiteral(".bak");
    return attempt <= 1 ? first : first + QString::number(attempt);
}

QString rejectedSettingsNotice(const QList<RejectedLine> &rejected, const std::optional<QString> &backupName)
{
    // One clause per reason, in the order the reasons first appear.
    QStringList reasons;
    QList<QList<int>> linesByReason;
    for (const RejectedLine &r : rejected) {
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

double roundHalfEven(double value)
{
    // nearbyint rounds in the current mode; the default mode is to nearest,
    // halves to even, but make no assumption about what a library left set.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

int clampScaleCalib(int value)
{
    return std::clamp(value, kWidthMin, kWidthMax);
}

} // namespace tracory
