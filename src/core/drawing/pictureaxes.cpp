// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/pictureaxes.h"

#include "core/unit/gridtiming.h"
#include "core/units/sampletiming.h"

#include <cmath>

namespace tracory {

namespace {

// Turns the notes on a record into heading lines, axis marks and axis titles. scopeAxes extends
// headingOnly with a time axis and a volts axis per channel; digitalAxes takes just the first
// heading line, a shorter time axis and the names of the logic lines. Time and volts axes carry
// eleven marks, one at each end and nine between. frontEndWords stands apart and puts one
// channel's settings into words.
constexpr int kDivisions = 10;
// The digital strips show a fifth of the scope grid's samples.
constexpr int kDigitalShare = 5;

// Indexed by gain step and bias range; the bounds 7 and 2 in frontEndWords must match these
// lengths.
const char *const kGainNames[] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
const char *const kBiasNames[] = {"+5V", "+/-5V"};

// Seconds in the unit that suits a span: the unit's name and its size.
struct TimeUnit
{
    const char *name;
    double seconds;
};

TimeUnit unitFor(double span)
{
    // The whole span picks the unit, so marks in us or ms stay below 1000; exactly 1 ms already
    // counts as ms.
    if (span < 1e-3)
        return {"us", 1e-6};
    if (span < 1)
        return {"ms", 1e-3};
    return {"s", 1};
}

// As few decimals as tell the marks apart.
QString numberText(double value, double step)
{
    int decimals = 0;
    // A step of 0.25 stops at two decimals. The tolerance absorbs binary rounding, and the limit
    // of six ends the loop for steps such as 1/3.
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals);
}

void timeAxis(const PictureNotes &notes, int samples, PictureAxes &axes)
{
    // Without a rate or samples the time axis keeps neither marks nor title, and the divisions
    // below never meet a zero rate.
    if (notes.rateHz <= 0 || samples <= 0)
        return;
    const double span = double(samples) / double(notes.rateHz);
    const TimeUnit unit = unitFor(span);
    // 1000 samples at 50000 Hz span 0.02 s, so the unit is ms and the step 2.
    const double step = span / kDivisions / unit.seconds;
    for (int k = 0; k <= kDivisions; ++k)
        axes.bottom.push_back({double(k) / kDivisions, numberText(k * step, step)});
    // Goes into the title only; the marks count from 0 in every record.
    const double start = double(notes.samplesBefore) / double(notes.rateHz);
    axes.bottomTitle = notes.record > 0
        ? QStringLiteral("%1 from the start of record %2 (%3 s into the recording), %4 Hz")
              .arg(QLatin1String(unit.name))
              .arg(notes.record)
              .arg(QString::number(start, 'g', 6))
              .arg(notes.rateHz)
        : QStringLiteral("%1 from the capture's start, %2 Hz").arg(QLatin1String(unit.name)).arg(notes.rateHz);
}

// The volts of the counts at the grid's lines: ten divisions of the 256
// counts, count 0 at the top.
std::vector<AxisMark> voltsAxis(const ChannelScale &scale)
{
    std::vector<AxisMark> marks;
    const double countsPerDivision = 256.0 / kDivisions;
    // At 0.01953125 V a count a division is 0.5 V, a tenth of it 0.05, and the marks get two
    // decimals. A step that is not positive has no usable logarithm and gets two as well.
    const double step = countsPerDivision * scale.voltsPerCount;
    // Decimals enough for a tenth of a division.
    const int decimals = step > 0 ? std::max(0, int(std::ceil(-std::log10(step / 10)))) : 2;
    for (int k = 0; k <= kDivisions; ++k) {
        double volts = countToVolts(scale, k * countsPerDivision);
        // Keeps a tiny negative remainder from being written as -0.00.
        if (std::fabs(volts) < 0.5 * std::pow(10.0, -decimals))
            volts = 0;
        marks.push_back({double(k) / kDivisions, QString::number(volts, 'f', std::min(decimals, 6))});
    }
    return marks;
}

QString headingLine(const PictureNotes &notes)
{
    const QString what = notes.fileName.isEmpty() ? QStringLiteral("live capture") : notes.fileName;
    return notes.record > 0 ? QStringLiteral("%1, record %2").arg(what).arg(notes.record) : what;
}

} // namespace

PictureAxes headingOnly(const PictureNotes &notes)
{
    PictureAxes axes;
    axes.heading << headingLine(notes);
    axes.heading << QStringLiteral("ch1: %1").arg(notes.frontEnd[0]) << QStringLiteral("ch2: %1").arg(notes.frontEnd[1]);
    return axes;
}

PictureAxes scopeAxes(const PictureNotes &notes)
{
    PictureAxes axes = headingOnly(notes);
    timeAxis(notes, gridSamples(notes.gridOption), axes);
    axes.left = voltsAxis(notes.scales[0]);
    axes.leftTitle = QStringLiteral("ch1 V");
    axes.right = voltsAxis(notes.scales[1]);
    axes.rightTitle = QStringLiteral("ch2 V");
    return axes;
}

PictureAxes digitalAxes(const PictureNotes &notes, const std::array<double, 8> &lineAt)
{
    PictureAxes axes;
    axes.heading << headingLine(notes);
    // The scope trace spans 100 x PicRate samples and the strips 20 x; the divisor must follow if
    // either changes.
    timeAxis(notes, gridSamples(notes.gridOption) / kDigitalShare, axes);
    for (int b = 0; b < 8; ++b)
        axes.left.push_back({lineAt[std::size_t(b)], QStringLiteral("D%1").arg(b)});
    return axes;
}

QString frontEndWords(const ChannelSetup &setup, int gainStep, int biasRange, const ChannelScale &scale)
{
    // A step outside the table is told by its pot alone, which also keeps the index in range.
    const QString gain = gainStep >= 0 && gainStep < 7
        ? QStringLiteral("gain %1 (pot %2)").arg(QLatin1String(kGainNames[gainStep])).arg(setup.gainPot)
        : QStringLiteral("gain pot %1").arg(setup.gainPot);
    const QString bias = biasRange >= 0 && biasRange < 2
        ? QStringLiteral("bias %1 (pot %2)").arg(QLatin1String(kBiasNames[biasRange])).arg(setup.biasPot)
        : QStringLiteral("bias pot %1").arg(setup.biasPot);
    // The first call fills %1 to %4 together; the two numbers then take %5 and %6 in order.
    return QStringLiteral("%1, %2, %3, %4, %5 V a count, 0 V at count %6")
        .arg(setup.dcCoupled ? QStringLiteral("DC") : QStringLiteral("AC"),
             setup.attenuated ? QStringLiteral("1/10") : QStringLiteral("1/1"), gain, bias)
        .arg(scale.voltsPerCount, 0, 'g', 4)
        .arg(scale.zeroCount);
}

} // namespace tracory
