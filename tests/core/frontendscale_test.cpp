// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/scopetrace.h"
#include "core/files/settingsfile.h"
#include "core/unit/gridtiming.h"
#include "core/units/frontendscale.h"
#include "core/units/sampletiming.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tracory;

namespace {

const SettingsRecord kDefaults;

ChannelScale defaultScale(GainStep step, bool attenuated, BiasRange range = BiasRange::PlusMinus5V,
                          int channel = 0)
{
    return channelScale(channelSetupOf(false, attenuated, step, range, channel, kDefaults.GainValue,
                                       kDefaults.BiasValue));
}

} // namespace

// The picture's own axis: the grid's labels run +5V at the top (count 0) to
// -5V at the bottom edge, 0 V on the middle line, at a gain of exactly 1
// without the attenuator. The x1 pot setting 128 is a gain of 127/128, so its
// labels read 128/127 of the caption.
TEST(FrontEndScale, GridLabelsAtUnityGain)
{
    const ChannelScale exact = channelScale({false, false, 128, 63});
    EXPECT_DOUBLE_EQ(exact.zeroCount, 128);
    EXPECT_DOUBLE_EQ(exact.voltsPerCount, 128.0 / 127 / 25.6);
    const ChannelScale scale = defaultScale(GainStep::X1, false);
    EXPECT_EQ(scale, exact);
    const struct
    {
        double count;
        double label;
    } lines[] = {{0, 5}, {25.6, 4}, {102.4, 1}, {128, 0}, {204.8, -3}, {256, -5}};
    for (const auto &line : lines) {
        SCOPED_TRACE(line.label);
        EXPECT_NEAR(countToVolts(scale, line.count), line.label * 128 / 127, 1e-12);
        EXPECT_NEAR(countToVolts(scale, line.count), line.label, 0.05);
    }
}

// Each gain step of the default calibration against its pot setting's
// amplifier gain worked out by hand; the steps run from the finest scale to
// the coarsest, as the options do.
TEST(FrontEndScale, GainStepsOfTheDefaultCalibration)
{
    const struct
    {
        GainStep step;
        int pot;
        double gain;    // (255 - pot) / pot
        double nominal; // what the option's caption says
    } cases[] = {
        {GainStep::X10, 22, 233.0 / 22, 10},   {GainStep::X5, 42, 213.0 / 42, 5},
        {GainStep::X2, 85, 2.0, 2},            {GainStep::X1, 128, 127.0 / 128, 1},
        {GainStep::Div2, 171, 84.0 / 171, 0.5}, {GainStep::Div5, 207, 48.0 / 207, 0.2},
        {GainStep::Div10, 232, 23.0 / 232, 0.1},
    };
    double previous = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(gainStepCaption(c.step));
        EXPECT_EQ(channelSetupOf(false, false, c.step, BiasRange::PlusMinus5V, 0, kDefaults.GainValue,
                                 kDefaults.BiasValue).gainPot, c.pot);
        const ChannelScale plain = defaultScale(c.step, false);
        const ChannelScale divided = defaultScale(c.step, true);
        EXPECT_NEAR(plain.voltsPerCount, 1 / (25.6 * c.gain), 1e-12);
        EXPECT_NEAR(divided.voltsPerCount, 10 / (25.6 * c.gain), 1e-12);
        // Near the caption's factor: the default table is a rough calibration (its /5 is 0.23).
        EXPECT_NEAR(plain.voltsPerCount * 25.6 * c.nominal, 1.0, 0.15);
        EXPECT_GT(plain.voltsPerCount, previous);
        previous = plain.voltsPerCount;
        // The attenuator changes the span, never where 0 V sits.
        EXPECT_DOUBLE_EQ(divided.zeroCount, plain.zeroCount);
    }
}

// Where 0 V sits for each bias range and channel of the default calibration,
// and the column the table keeps each channel in (column 0 is never used).
TEST(FrontEndScale, BiasPlacesZeroVolts)
{
    EXPECT_DOUBLE_EQ(defaultScale(GainStep::X1, false, BiasRange::PlusMinus5V, 0).zeroCount, 128);
    EXPECT_DOUBLE_EQ(defaultScale(GainStep::X1, false, BiasRange::PlusMinus5V, 1).zeroCount, 128);
    EXPECT_DOUBLE_EQ(defaultScale(GainStep::X1, false, BiasRange::Plus5V, 0).zeroCount, 256);
    EXPECT_DOUBLE_EQ(defaultScale(GainStep::X1, false, BiasRange::Plus5V, 1).zeroCount, 256);

    const std::array<std::array<int, 3>, 2> bias{{{999, 10, 20}, {998, 30, 40}}};
    const std::array<int, 7> gain{1, 2, 3, 4, 5, 6, 7};
    const ChannelSetup second = channelSetupOf(true, true, GainStep::Div5, BiasRange::PlusMinus5V, 1, gain, bias);
    EXPECT_EQ(second, (ChannelSetup{true, true, 6, 40}));
    const ChannelSetup first = channelSetupOf(false, false, GainStep::X10, BiasRange::Plus5V, 0, gain, bias);
    EXPECT_EQ(first, (ChannelSetup{false, false, 1, 10}));

    EXPECT_DOUBLE_EQ(zeroCountOf(0), 2);
    EXPECT_DOUBLE_EQ(zeroCountOf(100), 202);
}

// AC coupling takes the DC away in the unit; the counts mean the same volts.
TEST(FrontEndScale, CouplingDoesNotChangeTheScale)
{
    for (bool attenuated : {false, true}) {
        EXPECT_EQ(channelScale({true, attenuated, 85, 40}), channelScale({false, attenuated, 85, 40}));
    }
}

// A hand-edited settings file can put the pots anywhere; every scale stays a
// finite, positive number of volts per count.
TEST(FrontEndScale, PotSettingsAtAndBeyondTheEnds)
{
    for (int pot : {-40, 0, 1, 254, 255, 400}) {
        SCOPED_TRACE(pot);
        const ChannelScale scale = channelScale({false, false, pot, pot});
        EXPECT_TRUE(std::isfinite(scale.voltsPerCount));
        EXPECT_GT(scale.voltsPerCount, 0);
        EXPECT_TRUE(std::isfinite(countToVolts(scale, 255)));
    }
    EXPECT_DOUBLE_EQ(amplifierGain(0), amplifierGain(1));
    EXPECT_DOUBLE_EQ(amplifierGain(255), amplifierGain(254));
    EXPECT_DOUBLE_EQ(zeroCountOf(-3), 2);
    EXPECT_DOUBLE_EQ(zeroCountOf(300), 512);
}

// The timing rule per grid option: 100 x PicRate samples over ten divisions.
TEST(SampleTiming, EachGridOption)
{
    const struct
    {
        int option;
        const char *caption;
        int gridSamples;
        double secondsPerSample;
        std::int64_t rateHz;
    } cases[] = {
        {0, "50us", 100, 5e-6, 200000},   {1, "0.1ms", 200, 5e-6, 200000},
        {2, "0.2ms", 500, 4e-6, 250000},  {3, "0.5ms", 1000, 5e-6, 200000},
        {4, "1ms", 2000, 5e-6, 200000},   {5, "2ms", 5000, 4e-6, 250000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(gridSamples(c.option), c.gridSamples);
        EXPECT_EQ(gridSamples(c.option), kScopeSamplesPerPicRate * picRateForOption(c.option));
        EXPECT_NEAR(secondsPerSample(c.option), c.secondsPerSample, 1e-15);
        EXPECT_NEAR(sampleRateHz(c.option), double(c.rateHz), 1e-6);
        EXPECT_EQ(sampleRateHzRounded(c.option), c.rateHz);
        // The samples the grid shows fill its ten divisions exactly.
        EXPECT_NEAR(gridSamples(c.option) * secondsPerSample(c.option),
                    kGridDivisions * gridDivisionMicroseconds(c.option) * 1e-6, 1e-12);
    }
    EXPECT_EQ(sampleRateHzRounded(kStartupGridOption), 200000);
}

TEST(SampleTiming, NoOptionHasNoClock)
{
    for (int option : {-1, kGridTimingOptions, 99}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(secondsPerSample(option), 0);
        EXPECT_EQ(sampleRateHz(option), 0);
        EXPECT_EQ(sampleRateHzRounded(option), 0);
        EXPECT_EQ(gridSamples(option), 0);
    }
}
