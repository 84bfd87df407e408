// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the simulated signals by measuring captures rather than comparing them with stored data.
// settingsFor builds the unit settings, makeCapture turns them into bytes, and the helpers reduce
// those bytes to means, peaks, crossings, tone strengths, run lengths or decoded text. The
// analogue tests view a capture as two channel halves, while the digital ones read it as one
// stream of eight logic lines. Comparisons between settings use the same capture number, so both
// sides have the same phase and differ just by the setting under test.
struct Stats
{
    double mean;
    int low;
    int high;
    int peakToPeak() const { return high - low; }
};

// Needs at least one sample: minmax_element gives end iterators for an empty span, and these are
// dereferenced here.
Stats stats(std::span<const std::uint8_t> samples)
{
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    return { sum / samples.size(), *low, *high };
}

// The channels lie one after the other, not interleaved. The span borrows from `capture`, which
// must outlive it.
std::span<const std::uint8_t> channel(const Bytes &capture, int c)
{
    return std::span<const std::uint8_t>(capture).subspan(c * kChannelBytes, kChannelBytes);
}

// Pot bytes from pot settings, as the front end sends them.
UnitSettings settingsFor(std::uint8_t reg, int gain1, int bias1, int gain2, int bias2,
                         std::uint8_t mode = kModeScope)
{
    UnitSettings s;
    s.reg = reg;
    // Pot bytes run opposite to the settings: a gain setting of 22 is sent as 233, and a bias
    // setting of 0 as 255.
    s.pots = { std::uint8_t(255 - gain1), std::uint8_t(255 - bias1), std::uint8_t(255 - gain2),
               std::uint8_t(255 - bias2) };
    s.mode = mode;
    return s;
}

// The capture can be local because Stats holds plain numbers and no view of the samples.
Stats channelStats(const UnitSettings &settings, int c)
{
    const Bytes capture = makeCapture(settings, 0);
    return stats(channel(capture, c));
}

// Counts the changes of side between neighbouring samples. A sample equal to the mean counts as
// above it, so touching the mean from above adds no crossing.
int meanCrossings(std::span<const std::uint8_t> samples)
{
    const double mean = stats(samples).mean;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < mean) != (samples[i] < mean);
    return crossings;
}

// Hann-windowed magnitude at one frequency over the first 1024 samples, as the spectrum sees it.
double magnitudeAt(std::span<const std::uint8_t> samples, double hz)
{
    constexpr int kN = 1024;
    std::complex<double> sum;
    for (int n = 0; n < kN; ++n) {
        // The window fades the block out at both ends, which keeps a tone that does not fit a
        // whole number of periods from spreading over distant frequencies. The span must hold at
        // least 1024 samples.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kN);
        sum += window * samples[n] * std::polar(1.0, -2 * std::numbers::pi * hz * n / kSampleRateHz);
    }
    return std::abs(sum);
}

bool bit(std::uint8_t byte, int b)
{
    return (byte >> b) & 1;
}

// Lengths of the runs of equal level of one logic line, the first and last (cut) runs left out.
std::vector<int> innerRuns(const Bytes &capture, int b)
{
    // For the levels 0 0 1 1 1 0 the loop stores 2 and 3, and the last run is never stored because
    // no change follows it. Erasing the first leaves {3}.
    std::vector<int> runs;
    int length = 1;
    for (std::size_t i = 1; i < capture.size(); ++i) {
        if (bit(capture[i], b) == bit(capture[i - 1], b)) {
            ++length;
            continue;
        }
        runs.push_back(length);
        length = 1;
    }
    if (!runs.empty())
        runs.erase(runs.begin());
    return runs;
}

// Reads bit 7 as an 8N1 line of kSerialBitSamples samples per bit.
std::string decodeSerial(const Bytes &capture)
{
    std::string text;
    std::size_t i = 1;
    // A whole character takes ten bit times (start, eight data, stop), so the scan ends when less
    // than that remains.
    while (i + 10 * kSerialBitSamples < capture.size()) {
        // A fall from high to low marks the start bit. The scan begins at index 1 because it looks
        // at the sample before.
        if (!(bit(capture[i - 1], 7) && !bit(capture[i], 7))) {
            ++i;
            continue;
        }
        char c = 0;
        // Each data bit is read at its middle, least significant first: bit 0 lies 1.5 bit times
        // after the falling edge and bit 7 lies 8.5 after it.
        for (int b = 0; b < 8; ++b)
            c |= bit(capture[i + (b + 1) * kSerialBitSamples + kSerialBitSamples / 2], 7) << b;
        text += c;
        // Moves to the beginning of the stop bit. That bit is high, so the next fall can be the
        // start of the following character, even without a pause between them.
        i += 9 * kSerialBitSamples;
    }
    return text;
}

// Gain settings run downwards: a smaller setting amplifies more. The names follow the nominal
// steps tested below, and kMid puts zero volts at count 128.
constexpr int kX1 = 128;
constexpr int kX2 = 85;
constexpr int kX10 = 22;
constexpr int kMid = 63;

} // namespace

TEST(SignalModel, DecodesRegisterBitsAndPotBytesPerChannel)
{
    struct Case
    {
        std::uint8_t reg;
        bool dc1, att1, dc2, att2;
    };
    // Single bits show which flag each one drives; 10 is 2 + 8, so it must give DC coupling on
    // channel one and the attenuator on channel two.
    const Case cases[] = {
        { 0, false, false, false, false }, { 1, false, true, false, false },
        { 2, true, false, false, false },  { 4, false, false, true, false },
        { 8, false, false, false, true },  { 10, true, false, false, true },
        { 15, true, true, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("register " + std::to_string(c.reg));
        const UnitSettings settings = settingsFor(c.reg, 22, 127, 232, 0);
        const ChannelFrontEnd one = channelFrontEnd(settings, 0);
        const ChannelFrontEnd two = channelFrontEnd(settings, 1);
        EXPECT_EQ(one.dcCoupled, c.dc1);
        EXPECT_EQ(one.attenuated, c.att1);
        EXPECT_EQ(two.dcCoupled, c.dc2);
        EXPECT_EQ(two.attenuated, c.att2);
        EXPECT_EQ(one.gainSetting, 22);
        EXPECT_EQ(one.biasSetting, 127);
        EXPECT_EQ(two.gainSetting, 232);
        EXPECT_EQ(two.biasSetting, 0);
    }
}

TEST(SignalModel, GainStepsGiveTheirNominalFactors)
{
    struct Case
    {
        int setting;
        double nominal;
    };
    // The front end's default gain steps x10, x5, x2, x1, /2, /5, /10.
    const Case cases[] = { { 22, 10 }, { 42, 5 }, { 85, 2 }, { 128, 1 },
                           { 171, 0.5 }, { 207, 0.2 }, { 232, 0.1 } };
    // The ratio allows 20 percent either way, so the nominal x10 step may give a factor from 8 to
    // 12.
    for (const Case &c : cases)
        EXPECT_NEAR(gainFactor(c.setting) / c.nominal, 1.0, 0.2) << "setting " << c.setting;
    // The two ends of the pot: setting 0 must not give an infinite gain, and setting 255 lets
    // nothing through.
    EXPECT_TRUE(std::isfinite(gainFactor(0)));
    EXPECT_EQ(gainFactor(255), 0.0);
}

TEST(SignalModel, BiasPlacesZeroVolts)
{
    EXPECT_EQ(zeroLevel(63), 128.0);  // the "+/-5V" range: mid-scale
    EXPECT_GE(zeroLevel(127), 255.0); // the "+5V" range: the bottom edge
    EXPECT_LT(zeroLevel(0), zeroLevel(1));
}

TEST(SignalModel, AcCouplingRemovesTheDcPart)
{
    struct Case
    {
        int channel;
        std::uint8_t dcBit;
        double dcVolts;
    };
    const Case cases[] = { { 0, kRegDcCoupled1, kChannel1DcVolts },
                           { 1, kRegDcCoupled2, kChannel2DcVolts } };
    for (const Case &c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel + 1));
        // With AC coupling the mean must sit at the zero-volt level, whatever DC part the signal
        // has.
        const Stats ac = channelStats(settingsFor(0, kX1, kMid, kX1, kMid), c.channel);
        const Stats dc = channelStats(settingsFor(c.dcBit, kX1, kMid, kX1, kMid), c.channel);
        EXPECT_NEAR(ac.mean, zeroLevel(kMid), 2.0);
        // Inverting stage: a positive DC part moves the trace to smaller counts.
        EXPECT_NEAR(ac.mean - dc.mean, gainFactor(kX1) * kCountsPerVolt * c.dcVolts, 2.0);
        // Coupling may move the trace but not change its height; one count is left for rounding.
        EXPECT_NEAR(ac.peakToPeak(), dc.peakToPeak(), 1);
    }
}

TEST(SignalModel, AttenuatorDividesByTen)
{
    struct Case
    {
        int channel;
        std::uint8_t attBit;
    };
    for (const Case &c : { Case { 0, kRegAttenuator1 }, Case { 1, kRegAttenuator2 } }) {
        SCOPED_TRACE("channel " + std::to_string(c.channel + 1));
        const Stats full = channelStats(settingsFor(0, kX1, kMid, kX1, kMid), c.channel);
        const Stats divided = channelStats(settingsFor(c.attBit, kX1, kMid, kX1, kMid), c.channel);
        // Ensures a usable swing first: a tenth of more than 80 counts is over 8, well beyond the
        // 1.5 allowed below, so a flat trace cannot pass.
        EXPECT_GT(full.peakToPeak(), 80);
        EXPECT_NEAR(divided.peakToPeak(), full.peakToPeak() / 10.0, 1.5);
        // The other channel is left alone.
        const Stats other = channelStats(settingsFor(c.attBit, kX1, kMid, kX1, kMid), 1 - c.channel);
        EXPECT_GT(other.peakToPeak(), 80);
    }
}

TEST(SignalModel, GainPotScalesAndClipsAtTheRails)
{
    for (int c : { 0, 1 }) {
        SCOPED_TRACE("channel " + std::to_string(c + 1));
        const Stats x1 = channelStats(settingsFor(0, kX1, kMid, kX1, kMid), c);
        const Stats x2 = channelStats(settingsFor(0, kX2, kMid, kX2, kMid), c);
        const Stats x10 = channelStats(settingsFor(0, kX10, kMid, kX10, kMid), c);
        // Compared with the ratio of the modelled factors rather than exactly 2, since the steps
        // are only near their nominal values.
        EXPECT_NEAR(double(x2.peakToPeak()) / x1.peakToPeak(), gainFactor(kX2) / gainFactor(kX1), 0.05);
        // At this gain the signal exceeds the range both ways, so it must stop at 0 and 255
        // instead of wrapping round.
        EXPECT_EQ(x10.low, 0);
        EXPECT_EQ(x10.high, 255);
    }
}

TEST(SignalModel, BiasPotShiftsTheTrace)
{
    for (int c : { 0, 1 }) {
        SCOPED_TRACE("channel " + std::to_string(c + 1));
        const Stats mid = channelStats(settingsFor(0, kX1, kMid, kX1, kMid), c);
        const Stats lower = channelStats(settingsFor(0, kX1, kMid + 10, kX1, kMid + 10), c);
        // Ten bias steps move the trace by about 20 counts, or two counts per step. The height
        // must match exactly, so the shift may neither clip the signal nor alter its rounding.
        EXPECT_NEAR(lower.mean - mid.mean, 20.0, 1.0);
        EXPECT_EQ(lower.peakToPeak(), mid.peakToPeak());
    }
}

TEST(SignalModel, ChannelsCarryDistinctWaveforms)
{
    const Bytes capture = makeCapture(settingsFor(0, kX1, kMid, kX1, kMid), 0);
    const double seconds = kChannelBytes / kSampleRateHz;
    // A periodic wave crosses its mean twice per period, so ten periods give about 20 crossings.
    // The tolerance covers a period cut off at either end.
    EXPECT_NEAR(meanCrossings(channel(capture, 0)), 2 * kChannel1SineHz * seconds, 1.5);
    EXPECT_NEAR(meanCrossings(channel(capture, 1)), 2 * kChannel2TriangleHz * seconds, 1.5);
}

TEST(SignalModel, SpectrumModeShowsDistinctPeaksOnChannelOne)
{
    const Bytes spectrum = makeCapture(settingsFor(0, kX1, kMid, kX1, kMid, kModeSpectrum), 0);
    const Bytes scope = makeCapture(settingsFor(0, kX1, kMid, kX1, kMid, kModeScope), 0);
    // Frequencies away from the tones; the strongest of the three serves as the background level
    // that a peak must exceed twentyfold.
    const double between[] = { 8750.0, 21250.0, 40000.0 };
    double floor = 0;
    for (double hz : between)
        floor = std::max(floor, magnitudeAt(channel(spectrum, 0), hz));
    for (double hz : kSpectrumToneHz) {
        EXPECT_GT(magnitudeAt(channel(spectrum, 0), hz), 20 * floor) << hz << " Hz";
        // The same limit applied to the scope mode shows that the tones come from the spectrum
        // mode and not from channel one's usual signal.
        EXPECT_LT(magnitudeAt(channel(scope, 0), hz), 20 * floor) << hz << " Hz in the scope mode";
    }
    EXPECT_EQ(channel(spectrum, 1).size(), kChannelBytes);
    EXPECT_TRUE(std::ranges::equal(channel(spectrum, 1), channel(scope, 1)));
}

TEST(SignalModel, DigitalModeHasRecognisableLogicLines)
{
    const Bytes capture = makeCapture(settingsFor(0, kX1, kMid, kX1, kMid, kModeDigital), 3);
    ASSERT_EQ(capture.size(), std::size_t(kCaptureBytes));
    // The low four bits count up by one per sample and wrap from 15 to 0, without a break where
    // the analogue modes change channel.
    for (std::size_t i = 1; i < capture.size(); ++i)
        ASSERT_EQ(capture[i] & 0x0F, (capture[i - 1] + 1) & 0x0F) << "counter at " << i;

    struct Line
    {
        int bit;
        std::vector<int> runLengths; // the only lengths its runs may have
    };
    const Line lines[] = {
        { 4, { kClockPeriod / 2 } },
        { 5, { kSlowClockPeriod / 2 } },
        { 6, { kStrobeWidth, kStrobePeriod - kStrobeWidth } },
    };
    for (const Line &line : lines) {
        const std::vector<int> runs = innerRuns(capture, line.bit);
        // Without enough runs the loop below would check little or nothing and still pass.
        EXPECT_GE(runs.size(), 8u) << "bit " << line.bit;
        for (int run : runs)
            EXPECT_TRUE(std::ranges::count(line.runLengths, run)) << "bit " << line.bit << " run " << run;
    }
    // Searches for the word instead of comparing the whole text, because a capture may begin in
    // the middle of a character.
    EXPECT_NE(decodeSerial(capture).find("TRACORY"), std::string::npos) << decodeSerial(capture);
}

TEST(SignalModel, DigitalModeIgnoresTheAnalogueSettings)
{
    // The second settings change the register, gains and biases, yet the two captures must be
    // equal byte for byte.
    EXPECT_EQ(makeCapture(settingsFor(0, kX1, kMid, kX1, kMid, kModeDigital), 0),
              makeCapture(settingsFor(15, kX10, 127, 232, 0, kModeDigital), 0));
}

TEST(SignalModel, SuccessiveCapturesCatchOtherPhases)
{
    for (std::uint8_t mode : { kModeScope, kModeSpectrum, kModeDigital }) {
        const UnitSettings settings = settingsFor(0, kX1, kMid, kX1, kMid, mode);
        // The settings stay the same and just the capture number changes, so a difference can come
        // from nothing else.
        EXPECT_NE(makeCapture(settings, 0), makeCapture(settings, 1)) << "mode " << int(mode);
    }
}
