// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/units/scaletables.h"

#include "core/drawing/digitaltrace.h"
#include "core/unit/gridtiming.h"
#include "core/units/frontendscale.h"
#include "core/units/sampletiming.h"

namespace tracory {

namespace {

// Four significant figures: enough to tell the calibration's steps apart.
QString volts(double value)
{
    return QString::number(value, 'g', 4) + QStringLiteral(" V");
}

QString signedVolts(double value)
{
    // Negative values bring their own minus from QString::number, and zero stays without a sign.
    return (value > 0 ? QStringLiteral("+") : QString()) + volts(value);
}

QString row(const QStringList &cells)
{
    // Cells go in as they are, so a '|' inside one would split it into two columns.
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

QString separator(int columns)
{
    // The count must match the header row's cells, or Markdown does not take the lines as a table;
    // 3 gives "|---|---|---|".
    QStringList cells;
    for (int i = 0; i < columns; ++i)
        cells << QStringLiteral("---");
    return QStringLiteral("|") + cells.join(QStringLiteral("|")) + QStringLiteral("|");
}

QString seconds(double value)
{
    // Values under a millisecond go in microseconds: 0.00005 reads "50 µs" and 0.0025 reads "2.5
    // ms".
    if (value < 1e-3)
        return QString::number(value * 1e6, 'g', 4) + QStringLiteral(" µs");
    return QString::number(value * 1e3, 'g', 4) + QStringLiteral(" ms");
}

// Indexed by grid option, so the order must follow the option numbers. A larger kGridTimingOptions
// would leave null captions at the end, a smaller one would not compile.
const char *const kGridCaptions[kGridTimingOptions] = {"50us", "0.1ms", "0.2ms", "0.5ms", "1ms", "2ms"};

} // namespace

QStringList voltsPerCountTable(const std::array<int, 7> &gainValue)
{
    QStringList lines{
        row({QStringLiteral("gain step"), QStringLiteral("gain pot"), QStringLiteral("amplifier gain"),
             QStringLiteral("volts per count"), QStringLiteral("grid height (256 counts)"),
             QStringLiteral("volts per count, IN/10"), QStringLiteral("grid height, IN/10")}),
        separator(7)};
    // The step indexes both gainValue and the captions, so kGainSteps must not exceed the array's
    // seven entries.
    for (int step = 0; step < kGainSteps; ++step) {
        const int pot = gainValue[std::size_t(step)];
        // The two scales differ only in the attenuator flag. The bias pot is held at 63 because
        // only voltsPerCount is read from them.
        const ChannelScale plain = channelScale({false, false, pot, 63});
        const ChannelScale divided = channelScale({false, true, pot, 63});
        lines << row({QString::fromLatin1(gainStepCaption(GainStep(step))), QString::number(pot),
                      QString::number(amplifierGain(pot), 'g', 4), volts(plain.voltsPerCount),
                      volts(256 * plain.voltsPerCount), volts(divided.voltsPerCount),
                      volts(256 * divided.voltsPerCount)});
    }
    return lines;
}

QStringList zeroCountTable(const std::array<std::array<int, 3>, 2> &biasValue)
{
    // The order must match the outer index of biasValue, since the same range number picks both
    // the caption and the pots.
    static const char *const kRanges[kBiasRanges] = {"+5V", "+/-5V"};
    QStringList lines{row({QStringLiteral("bias range"), QStringLiteral("channel"), QStringLiteral("bias pot"),
                           QStringLiteral("0 V at count"), QStringLiteral("grid top .. bottom at x1")}),
                      separator(5)};
    for (int range = 0; range < kBiasRanges; ++range) {
        for (int channel = 0; channel < 2; ++channel) {
            // Element 0 of each inner array is passed over: channel 0 reads element 1 and is shown
            // as channel 1, channel 1 reads element 2.
            const int pot = biasValue[std::size_t(range)][std::size_t(channel + 1)];
            // The gain pot is held at 128, the x1 of the heading, so that the rows differ by bias
            // alone.
            const ChannelScale scale = channelScale({false, false, 128, pot});
            // Count 0 is the grid's top edge. The bottom is taken at 256, one past the largest
            // 8-bit count, so that the span matches the 256-count grid height of the gain table.
            lines << row({QString::fromLatin1(kRanges[range]), QString::number(channel + 1), QString::number(pot),
                          QString::number(scale.zeroCount),
                          signedVolts(countToVolts(scale, 0)) + QStringLiteral(" .. ")
                                  + signedVolts(countToVolts(scale, 256))});
        }
    }
    return lines;
}

QStringList sampleTimingTable()
{
    QStringList lines{row({QStringLiteral("grid option"), QStringLiteral("PicRate"),
                           QStringLiteral("samples on the Scope grid"), QStringLiteral("time per sample"),
                           QStringLiteral("sample rate"), QStringLiteral("Digital window")}),
                      separator(6)};
    for (int option = 0; option < kGridTimingOptions; ++option) {
        // The Digital window has its own number of samples per PicRate but uses the Scope grid's
        // time per sample, so its duration below is the product of the two.
        const int digitalSamples = kDigSamplesPerPicRate * picRateForOption(option);
        // The rate is divided as an integer, which drops any part of a kilohertz: 12345 Hz would
        // read "12 kHz".
        lines << row({QString::fromLatin1(kGridCaptions[option]), QString::number(picRateForOption(option)),
                      QString::number(gridSamples(option)), seconds(secondsPerSample(option)),
                      QString::number(sampleRateHzRounded(option) / 1000) + QStringLiteral(" kHz"),
                      QString::number(digitalSamples) + QStringLiteral(" samples, ")
                              + seconds(digitalSamples * secondsPerSample(option))});
    }
    return lines;
}

} // namespace tracory
