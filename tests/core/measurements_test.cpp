// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/units/measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace tracory;

namespace {

constexpr double kFiveMicroseconds = 5e-6; // 200 kHz
const ChannelScale kUnity{1 / 25.6, 128};  // x1, no attenuator, 0 V mid-screen

std::vector<std::uint8_t> samplesOf(int count, const std::function<double(int)> &countAt)
{
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        samples[std::size_t(n)] = std::uint8_t(std::clamp(std::lround(countAt(n)), 0L, 255L));
    return samples;
}

std::vector<std::uint8_t> sine(int count, double periodSamples, double amplitudeCounts, double phase = 0.3)
{
    return samplesOf(count, [=](int n) {
        return 128 - amplitudeCounts * std::sin(2 * std::numbers::pi * n / periodSamples + phase);
    });
}

// High volts (low counts) for `highSamples` of every `period`, starting some way into a period.
std::vector<std::uint8_t> square(int count, int period, int highSamples, int offset = 7)
{
    return samplesOf(count, [=](int n) { return (n + offset) % period < highSamples ? 20.0 : 230.0; });
}

// The same noise on every run: a small linear congruential sequence, -amplitude..amplitude.
std::function<double(int)> noise(int amplitude)
{
    return [amplitude](int n) {
        const std::uint32_t x = std::uint32_t(n) * 1103515245u + 12345u;
        return double(int((x >> 16) % std::uint32_t(2 * amplitude + 1)) - amplitude);
    };
}

} // namespace

// A 1 kHz sine at 200 kHz: frequency, period, duty, and the volts readings
// against the sine's own amplitude of 51 counts (about 2 V).
TEST(Measurements, SineOfKnownFrequencyAndAmplitude)
{
    const auto samples = sine(2048, 200, 51);
    const ChannelMeasurements m = measureChannel(samples, kUnity, kFiveMicroseconds);
    ASSERT_TRUE(m.frequencyHz && m.periodSeconds && m.dutyCycle);
    EXPECT_NEAR(*m.frequencyHz, 1000, 10);
    EXPECT_NEAR(*m.periodSeconds, 1e-3, 1e-5);
    EXPECT_NEAR(*m.dutyCycle, 0.5, 1.0 / 200);
    EXPECT_NEAR(m.maxVolts, 51 / 25.6, 1e-9);
    EXPECT_NEAR(m.minVolts, -51 / 25.6, 1e-9);
    EXPECT_NEAR(m.pkPkVolts, 102 / 25.6, 1e-9);
    EXPECT_EQ(m.maxCount, 128 - 51);
    EXPECT_EQ(m.minCount, 128 + 51);
    // 2048 samples are 10.24 periods: the unfinished period moves the mean a little.
    EXPECT_NEAR(m.meanVolts, 0, 0.05);
    EXPECT_NEAR(m.rmsVolts, 51 / 25.6 / std::sqrt(2.0), 0.03);
}

// Other frequencies, and a time scale of 4 us per sample.
TEST(Measurements, FrequencyOverSeveralPeriodsAndClocks)
{
    const struct
    {
        double periodSamples;
        double secondsPerSample;
        double hz;
    } cases[] = {
        {50, 5e-6, 4000}, {500, 5e-6, 400}, {37.5, 4e-6, 1.0 / (37.5 * 4e-6)}, {1000, 4e-6, 250},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.periodSamples);
        const ChannelMeasurements m = measureChannel(sine(4096, c.periodSamples, 90), kUnity, c.secondsPerSample);
        ASSERT_TRUE(m.frequencyHz);
        EXPECT_NEAR(*m.frequencyHz, c.hz, c.hz * 0.01);
        EXPECT_NEAR(*m.periodSeconds * *m.frequencyHz, 1.0, 1e-12);
    }
}

// Duty cycles of squares, within one sample of the period; "high" is high in
// volts, which is the low counts of the inverting input.
TEST(Measurements, SquareDutyWithinOneSample)
{
    const struct
    {
        int period;
        int high;
    } cases[] = {{50, 25}, {200, 5}, {200, 195}, {400, 200}, {120, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << " of " << c.period);
        const ChannelMeasurements m = measureChannel(square(4096, c.period, c.high), kUnity, kFiveMicroseconds);
        ASSERT_TRUE(m.dutyCycle && m.frequencyHz);
        EXPECT_NEAR(*m.dutyCycle * c.period, c.high, 1.0);
        EXPECT_NEAR(*m.frequencyHz, 1 / (c.period * kFiveMicroseconds), 0.01 / (c.period * kFiveMicroseconds));
        EXPECT_EQ(m.maxCount, 20);
        EXPECT_EQ(m.minCount, 230);
        const double expectedMean = ((128 - 20) * c.high + (128 - 230) * (c.period - c.high)) / 25.6 / c.period;
        EXPECT_NEAR(m.meanVolts, expectedMean, 0.2);
    }
}

// With a scale that does not invert (negative volts per count) high counts
// are high volts, and the duty is read the other way up.
TEST(Measurements, NonInvertingScaleReadsTheOtherLevelAsHigh)
{
    const ChannelScale upright{-1 / 25.6, 128};
    const ChannelMeasurements m = measureChannel(square(2000, 200, 50), upright, kFiveMicroseconds);
    ASSERT_TRUE(m.dutyCycle);
    EXPECT_NEAR(*m.dutyCycle * 200, 150, 1.0);
    EXPECT_EQ(m.maxCount, 230);
    EXPECT_NEAR(m.maxVolts, (230 - 128) / 25.6, 1e-9);
}

TEST(Measurements, FlatLineHasNoPeriod)
{
    const std::vector<std::uint8_t> flat(2048, 77);
    const ChannelMeasurements m = measureChannel(flat, kUnity, kFiveMicroseconds);
    EXPECT_FALSE(m.frequencyHz);
    EXPECT_FALSE(m.periodSeconds);
    EXPECT_FALSE(m.dutyCycle);
    EXPECT_NEAR(m.meanVolts, (128 - 77) / 25.6, 1e-9);
    EXPECT_NEAR(m.rmsVolts, (128 - 77) / 25.6, 1e-9);
    EXPECT_EQ(m.maxCount, 77);
    EXPECT_EQ(m.minCount, 77);
    EXPECT_EQ(m.pkPkVolts, 0);
}

// One step, and one full swing and back: crossings, but no two of one direction.
TEST(Measurements, SingleCrossingsHaveNoPeriod)
{
    const auto step = samplesOf(2048, [](int n) { return n < 900 ? 200.0 : 40.0; });
    const auto pulse = samplesOf(2048, [](int n) { return n >= 500 && n < 700 ? 40.0 : 200.0; });
    for (const auto *samples : {&step, &pulse}) {
        const ChannelMeasurements m = measureChannel(*samples, kUnity, kFiveMicroseconds);
        EXPECT_FALSE(m.frequencyHz);
        EXPECT_FALSE(m.dutyCycle);
        EXPECT_NEAR(m.pkPkVolts, 160 / 25.6, 1e-9);
    }
    // Two pulses are one period.
    const auto twoPulses = samplesOf(2048, [](int n) { return n % 1000 < 100 ? 40.0 : 200.0; });
    const ChannelMeasurements m = measureChannel(twoPulses, kUnity, kFiveMicroseconds);
    ASSERT_TRUE(m.frequencyHz);
    EXPECT_NEAR(*m.frequencyHz, 200, 2);
}

// Noise around the level: a line dithering a count either way has no period,
// and noise on a sine does not add crossings.
TEST(Measurements, NoiseAroundTheLevel)
{
    const auto dither = samplesOf(2048, [n = noise(1)](int i) { return 128 + n(i); });
    EXPECT_FALSE(measureChannel(dither, kUnity, kFiveMicroseconds).frequencyHz);

    const auto noisy = samplesOf(4096, [n = noise(6)](int i) {
        return 128 - 50 * std::sin(2 * std::numbers::pi * i / 400.0) + n(i);
    });
    const ChannelMeasurements m = measureChannel(noisy, kUnity, kFiveMicroseconds);
    ASSERT_TRUE(m.frequencyHz);
    EXPECT_NEAR(*m.frequencyHz, 500, 5);
    EXPECT_NEAR(*m.dutyCycle, 0.5, 2.0 / 400);

    const auto noisySquare = samplesOf(4096, [n = noise(8)](int i) { return (i % 100 < 30 ? 60.0 : 190.0) + n(i); });
    const ChannelMeasurements s = measureChannel(noisySquare, kUnity, kFiveMicroseconds);
    ASSERT_TRUE(s.dutyCycle);
    EXPECT_NEAR(*s.frequencyHz, 2000, 20);
    EXPECT_NEAR(*s.dutyCycle * 100, 30, 1.0);
}

// A buffer that ends before the window does: what is there is measured.
TEST(Measurements, BufferShorterThanTheWindow)
{
    const auto whole = sine(2048, 200, 51);
    const QByteArray buffer(reinterpret_cast<const char *>(whole.data()), 150);
    const std::span<const std::uint8_t> window = drawnWindow(buffer, 1, 2000);
    ASSERT_EQ(window.size(), 150u);
    EXPECT_EQ(window.data(), reinterpret_cast<const std::uint8_t *>(buffer.constData()));
    const ChannelMeasurements m = measureChannel(window, kUnity, kFiveMicroseconds);
    EXPECT_FALSE(m.frequencyHz); // three quarters of a period
    EXPECT_NEAR(m.maxVolts, 51 / 25.6, 0.05);

    EXPECT_EQ(drawnWindow(buffer, 101, 2000).size(), 50u);
    EXPECT_EQ(drawnWindow(buffer, 101, 2000).data(), window.data() + 100);
    EXPECT_EQ(drawnWindow(buffer, 11, 20).size(), 20u);
    EXPECT_TRUE(drawnWindow(buffer, 151, 10).empty());
    EXPECT_TRUE(drawnWindow(buffer, 1, 0).empty());
    EXPECT_TRUE(drawnWindow(QByteArray(), 1, 100).empty());

    const ChannelMeasurements none = measureChannel({}, kUnity, kFiveMicroseconds);
    EXPECT_FALSE(none.frequencyHz || none.periodSeconds || none.dutyCycle);
    EXPECT_EQ(none.meanVolts, 0);
    EXPECT_EQ(none.rmsVolts, 0);
    EXPECT_EQ(none.pkPkVolts, 0);
}

// Without a grid option there is no clock: no frequency or period, but the
// duty needs none.
TEST(Measurements, NoClockNoFrequency)
{
    const ChannelMeasurements m = measureChannel(square(2048, 100, 25), kUnity, 0);
    EXPECT_FALSE(m.frequencyHz);
    EXPECT_FALSE(m.periodSeconds);
    ASSERT_TRUE(m.dutyCycle);
    EXPECT_NEAR(*m.dutyCycle, 0.25, 0.01);
}

// The attenuator's scale carries into every volts reading.
TEST(Measurements, VoltsFollowTheScale)
{
    const auto samples = sine(2048, 200, 51);
    const ChannelScale divided = channelScale({false, true, 128, 63});
    const ChannelMeasurements plain = measureChannel(samples, channelScale({false, false, 128, 63}), kFiveMicroseconds);
    const ChannelMeasurements tenfold = measureChannel(samples, divided, kFiveMicroseconds);
    EXPECT_NEAR(tenfold.pkPkVolts, 10 * plain.pkPkVolts, 1e-9);
    EXPECT_NEAR(tenfold.rmsVolts, 10 * plain.rmsVolts, 1e-9);
    EXPECT_NEAR(tenfold.maxVolts, 10 * plain.maxVolts, 1e-9);
    EXPECT_EQ(*tenfold.frequencyHz, *plain.frequencyHz);
}
