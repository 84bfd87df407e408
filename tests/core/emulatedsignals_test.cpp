// SPDX-License-Identifier: GPL-3.0-or-later
// The volts and the readings against the emulated unit: its input stage
// model and its test signals, whose frequencies and amplitudes are known.
#include "core/units/frontendscale.h"
#include "core/units/measurements.h"
#include "core/units/sampletiming.h"
#include "core/unit/gridtiming.h"

#include "signalmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace {

using tracory::ChannelMeasurements;
using tracory::ChannelScale;
using tracory::ChannelSetup;

// What the front end sends for a channel setup, as the emulator decodes it.
UnitSettings settingsFor(const ChannelSetup &setup, std::uint8_t mode = kModeScope)
{
    UnitSettings settings;
    settings.reg = (setup.dcCoupled ? kRegDcCoupled1 | kRegDcCoupled2 : 0)
                   | (setup.attenuated ? kRegAttenuator1 | kRegAttenuator2 : 0);
    const auto gain = std::uint8_t(255 - setup.gainPot);
    const auto bias = std::uint8_t(255 - setup.biasPot);
    settings.pots = {gain, bias, gain, bias};
    settings.mode = mode;
    return settings;
}

std::span<const std::uint8_t> channel(const std::vector<std::uint8_t> &capture, int index)
{
    return std::span<const std::uint8_t>(capture).subspan(std::size_t(index) * kChannelBytes, kChannelBytes);
}

// The emulated unit samples at 200 kHz: the display's clock at "1ms".
const double kSeconds = tracory::secondsPerSample(tracory::kStartupGridOption);

} // namespace

// Every gain step, attenuator setting and bias range of the default
// calibration: a voltage put through the emulator's input stage reads back as
// that voltage, to within half a count, wherever the count is on the screen.
TEST(EmulatedUnit, CountsReadBackAsTheInputVolts)
{
    const std::array<int, 7> gainValue{22, 42, 85, 128, 171, 207, 232};
    const std::array<std::array<int, 3>, 2> biasValue{{{0, 127, 127}, {0, 63, 63}}};
    for (int step = 0; step < tracory::kGainSteps; ++step) {
        for (bool attenuated : {false, true}) {
            for (int range = 0; range < tracory::kBiasRanges; ++range) {
                const ChannelSetup setup = tracory::channelSetupOf(
                        true, attenuated, tracory::GainStep(step), tracory::BiasRange(range), 0, gainValue, biasValue);
                const ChannelScale scale = tracory::channelScale(setup);
                const ChannelFrontEnd frontEnd{true, attenuated, setup.gainPot, setup.biasPot};
                SCOPED_TRACE(testing::Message() << tracory::gainStepCaption(tracory::GainStep(step))
                                                << (attenuated ? " /10" : "") << " range " << range);
                for (double fraction = -1; fraction <= 1; fraction += 0.125) {
                    const double volts = fraction * 300 * scale.voltsPerCount;
                    const int count = analogueSample(frontEnd, volts, 0);
                    if (count == 0 || count == 255)
                        continue; // off the screen
                    EXPECT_NEAR(tracory::countToVolts(scale, count), volts, scale.voltsPerCount * 0.5 + 1e-12);
                }
            }
        }
    }
}

// Channel 1's 1 kHz sine and channel 2's 400 Hz triangle, both 2 V in
// amplitude, AC coupled at x1: the start-up settings.
TEST(EmulatedUnit, SineAndTriangleAtStartUp)
{
    const ChannelSetup setup; // AC, gain pot 128, bias pot 63
    const ChannelScale scale = tracory::channelScale(setup);
    for (std::uint64_t capture : {0u, 1u, 7u}) {
        SCOPED_TRACE(capture);
        const auto bytes = makeCapture(settingsFor(setup), capture);

        const ChannelMeasurements sine = tracory::measureChannel(channel(bytes, 0), scale, kSeconds);
        ASSERT_TRUE(sine.frequencyHz);
        EXPECT_NEAR(*sine.frequencyHz, kChannel1SineHz, kChannel1SineHz * 0.01);
        EXPECT_NEAR(*sine.dutyCycle, 0.5, 1.0 / 200);
        EXPECT_NEAR(sine.maxVolts, 2.0, 0.06);
        EXPECT_NEAR(sine.minVolts, -2.0, 0.06);
        EXPECT_NEAR(sine.pkPkVolts, 4.0, 0.1);
        EXPECT_NEAR(sine.meanVolts, 0, 0.07);
        EXPECT_NEAR(sine.rmsVolts, 2.0 / std::sqrt(2.0), 0.04);

        const ChannelMeasurements triangle = tracory::measureChannel(channel(bytes, 1), scale, kSeconds);
        ASSERT_TRUE(triangle.frequencyHz);
        EXPECT_NEAR(*triangle.frequencyHz, kChannel2TriangleHz, kChannel2TriangleHz * 0.01);
        EXPECT_NEAR(*triangle.dutyCycle, 0.5, 1.0 / 500);
        EXPECT_NEAR(triangle.pkPkVolts, 4.0, 0.1);
        // 4.096 periods: the unfinished period shifts the averages a little.
        EXPECT_NEAR(triangle.meanVolts, 0, 0.1);
        EXPECT_NEAR(triangle.rmsVolts, 2.0 / std::sqrt(3.0), 0.08);
    }
}

// DC coupled the channels keep their DC parts; at x2 the volts are the same
// volts, over twice the counts.
TEST(EmulatedUnit, DcCouplingAndGain)
{
    const ChannelSetup dc{true, false, 128, 63};
    const ChannelScale scale = tracory::channelScale(dc);
    const auto bytes = makeCapture(settingsFor(dc), 3);
    const ChannelMeasurements sine = tracory::measureChannel(channel(bytes, 0), scale, kSeconds);
    EXPECT_NEAR(sine.meanVolts, kChannel1DcVolts, 0.07);
    EXPECT_NEAR(sine.maxVolts, kChannel1DcVolts + 2.0, 0.04);
    EXPECT_NEAR(sine.minVolts, kChannel1DcVolts - 2.0, 0.04);
    ASSERT_TRUE(sine.frequencyHz);
    EXPECT_NEAR(*sine.frequencyHz, kChannel1SineHz, kChannel1SineHz * 0.01);

    const ChannelMeasurements triangle = tracory::measureChannel(channel(bytes, 1), scale, kSeconds);
    EXPECT_NEAR(triangle.maxVolts, kChannel2DcVolts + 2.0, 0.04);
    EXPECT_NEAR(triangle.minVolts, kChannel2DcVolts - 2.0, 0.04);

    const ChannelSetup x2{false, false, 85, 63};
    const ChannelScale doubled = tracory::channelScale(x2);
    const ChannelMeasurements fine = tracory::measureChannel(channel(makeCapture(settingsFor(x2), 3), 0), doubled,
                                                             kSeconds);
    EXPECT_NEAR(fine.maxVolts, 2.0, 0.02);
    EXPECT_NEAR(fine.minVolts, -2.0, 0.02);
    EXPECT_NEAR(fine.maxCount, 128 - 2 * 2 * 25.6, 1.0);
    EXPECT_NEAR(fine.minCount, 128 + 2 * 2 * 25.6, 1.0);
}

// The logic lines of the digital mode are squares of known periods and
// widths: each bit taken as a channel of full-scale counts.
TEST(EmulatedUnit, DigitalSquares)
{
    const auto bytes = makeCapture(settingsFor(ChannelSetup{}, kModeDigital), 2);
    const struct
    {
        int bit;
        int period;
        int high;
    } lines[] = {
        {4, kClockPeriod, kClockPeriod / 2},
        {5, kSlowClockPeriod, kSlowClockPeriod / 2},
        {6, kStrobePeriod, kStrobeWidth},
        {3, 16, 8},
    };
    const ChannelScale upright{-5.0 / 255, 0}; // a set bit is the higher level
    for (const auto &line : lines) {
        SCOPED_TRACE(line.bit);
        std::vector<std::uint8_t> levels;
        for (std::uint8_t byte : bytes)
            levels.push_back((byte >> line.bit) & 1 ? 255 : 0);
        const ChannelMeasurements m = tracory::measureChannel(levels, upright, kSeconds);
        ASSERT_TRUE(m.frequencyHz && m.dutyCycle);
        const double hz = kSampleRateHz / line.period;
        EXPECT_NEAR(*m.frequencyHz, hz, hz * 0.01);
        EXPECT_NEAR(*m.dutyCycle * line.period, line.high, 1.0);
        EXPECT_NEAR(m.maxVolts, 5.0, 1e-9);
        EXPECT_NEAR(m.minVolts, 0.0, 1e-9);
    }
}
