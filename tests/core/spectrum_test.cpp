// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"
#include "core/drawing/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using namespace tracory;

namespace {


// A cosine of 64 periods per 1024 samples around 128, amplitude 100.
int cosine64(int p)
{
    const int n = p - 1;
    return int(std::lround(128 + 100 * std::cos(2 * std::numbers::pi * 64 * n / 1024)));
}

// Deterministic noise over the whole byte range: every bin carries energy.
int noise(int p)
{
    std::uint32_t x = std::uint32_t(p) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    return int(x >> 24);
}

int ramp(int p)
{
    return p % 256;
}

// The magnitudes |Re| + |Im| of bins 0..N - 2 of a direct DFT of the
// Hann-weighted first N positions, computed without the tables.
std::vector<double> referenceMagnitudes(const QByteArray &channel1)
{
    const int n = kFFTSize;
    std::vector<double> x(n, 0.0);
    for (int k = 1; k <= n; ++k) {
        const double sample = k <= channel1.size() ? static_cast<unsigned char>(channel1[k - 1]) : 0;
        x[k - 1] = (1 - std::cos(k * kTwoPi / n)) * sample / 2;
    }
    std::vector<double> cosines(n), sines(n);
    for (int m = 0; m < n; ++m) {
        cosines[m] = std::cos(2 * std::numbers::pi * m / n);
        sines[m] = std::sin(2 * std::numbers::pi * m / n);
    }
    std::vector<double> magnitudes(n - 1);
    for (int f = 0; f < n - 1; ++f) {
        double re = 0;
        double im = 0;
        for (int t = 0; t < n; ++t) {
            const int m = (f * t) % n;
            re += x[t] * cosines[m];
            im -= x[t] * sines[m];
        }
        magnitudes[f] = std::abs(re) + std::abs(im);
    }
    return magnitudes;
}

FFTWork spectrumOf(const FFTTables &tables, const QByteArray &channel1)
{
    SpecSamples input{};
    fillSpecInput(channel1, input);
    FFTWork work;
    computeSpectrum(tables, input, work);
    return work;
}

// The drawn y of the bin at x = b (2..507): the end of segment b - 2.
double drawnY(const SpectrumPicture &picture, int bin)
{
    return picture.segments.at(bin - 2).y2();
}

} // namespace

TEST(SpectrumTables, HoldTheConstantsAndTheTablesOfTheDecimalTwoPi)
{
    const FFTTables tables = makeFFTTables();
    EXPECT_EQ(tables.FFTSize, 1024);
    EXPECT_EQ(tables.FFTStages, 10);
    EXPECT_EQ(tables.FFTLast, 1023);
    EXPECT_EQ(tables.SpecLastBin, 508);
    EXPECT_EQ(tables.FFTCos[0], 1.0);
    EXPECT_EQ(tables.FFTSin[0], 0.0);
    // 6.283185 falls short of a full turn by about 3.07e-7: a table built
    // with the full-precision 2 pi would end in 0 here.
    EXPECT_NEAR(tables.FFTSin[1024], -(2 * std::numbers::pi - 6.283185), 1e-13);
    EXPECT_NEAR(tables.FFTSin[512], (2 * std::numbers::pi - 6.283185) / 2, 1e-13);
    EXPECT_NEAR(tables.FFTCos[256], (2 * std::numbers::pi - 6.283185) / 4, 1e-13);
    EXPECT_NEAR(tables.FFTSin[256], 1.0, 1e-12);
}

TEST(SpectrumInput, TakesUnsignedBytesAndZeroesWhatTheBufferDoesNotHold)
{
    ExactBuffers buffers;
    SpecSamples input;
    input.fill(7); // left over from an earlier run
    fillSpecInput(buffers.make(3, [](int p) { return p == 2 ? 0xFF : 10 * p; }), input);
    EXPECT_EQ(input[1], 10);
    EXPECT_EQ(input[2], 255);
    EXPECT_EQ(input[3], 30);
    EXPECT_TRUE(std::all_of(input.begin() + 4, input.end(), [](double v) { return v == 0; }));

    fillSpecInput(buffers.make(2100, ramp), input);
    EXPECT_EQ(input[2048], ramp(2048));
    EXPECT_EQ(input[1000], ramp(1000));
}

// The transform, magnitudes and reordering against a direct DFT of the same
// weighted input: a wrong twiddle, stage or reordering shows in some bin.
TEST(SpectrumTransform, MatchesADirectTransformInEveryBin)
{
    struct Case
    {
        const char *name;
        int length;
        Wave wave;
    };
    const Case cases[] = {
        {"cosine at bin 64", 2048, cosine64},
        {"noise", 2048, noise},
        {"ramp", 2048, ramp},
        {"short buffer of 700", 700, noise},
    };
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    for (const Case &c : cases) {
        const QByteArray channel1 = buffers.make(c.length, c.wave);
        const FFTWork work = spectrumOf(tables, channel1);
        const std::vector<double> reference = referenceMagnitudes(channel1);
        const double largest = *std::max_element(reference.begin(), reference.end());
        ASSERT_GT(largest, 0) << c.name;
        for (int k = 1; k <= 1023; ++k)
            ASSERT_NEAR(work.FFTMag[k], reference[k - 1], 1e-6 * largest) << c.name << ", bin " << k - 1;
    }
}

TEST(SpectrumPicture, CosineAtBin64PeaksAtX64)
{
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    const SpectrumPicture picture = spectrumPicture(tables, buffers.make(2048, cosine64), 100);
    const FFTMagnitudes &mag = picture.FFTMag;

    EXPECT_NEAR(mag[1], 65536, 1);     // the mean bin
    EXPECT_NEAR(mag[2], 32970, 5);     // bin 1
    EXPECT_NEAR(mag[65], 25570, 5);    // bin 64
    EXPECT_NEAR(mag[64], 12860, 5);
    EXPECT_NEAR(mag[66], 12860, 5);
    EXPECT_EQ(picture.range.max, mag[1]);
    EXPECT_FLOAT_EQ(picture.range.H, float(picture.range.max - picture.range.min));
    EXPECT_EQ(picture.scaleWidth, 256);
    EXPECT_EQ(picture.markerX, 508);

    // Bins 2..507 as one polyline, x = bin, lifted 1000 units above the magnitude.
    ASSERT_EQ(picture.segments.size(), 506u);
    const double H = picture.range.H;
    for (std::size_t s = 0; s < picture.segments.size(); ++s) {
        const QLineF &segment = picture.segments[s];
        EXPECT_EQ(segment.x1(), double(s + 1));
        EXPECT_EQ(segment.x2(), double(s + 2));
        EXPECT_DOUBLE_EQ(segment.y2(), H - mag[s + 3] - 1000) << "segment " << s;
        if (s > 0) {
            EXPECT_EQ(segment.p1(), picture.segments[s - 1].p2()) << "segment " << s;
        }
    }
    // The first segment rises from bin 2's own level, without the lift.
    EXPECT_DOUBLE_EQ(picture.segments[0].y1(), H - mag[3]);

    // The tallest drawn point is at x = 64; the others, except its two
    // neighbours, lie close to the lifted floor.
    int tallest = 2;
    for (int b = 2; b <= 507; ++b) {
        if (drawnY(picture, b) < drawnY(picture, tallest))
            tallest = b;
    }
    EXPECT_EQ(tallest, 64);
    for (int b = 2; b <= 507; ++b) {
        if (b < 63 || b > 65) {
            EXPECT_LT(mag[b + 1], 0.01 * mag[65]) << "bin " << b;
        }
    }
}

TEST(SpectrumPicture, AllZerosLieAboveTheTopEdge)
{
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    const SpectrumPicture picture = spectrumPicture(tables, buffers.make(2048, [](int) { return 0; }), 100);
    for (int k = 1; k <= 1023; ++k)
        ASSERT_EQ(picture.FFTMag[k], 0) << k;
    EXPECT_EQ(picture.range.min, 0);
    EXPECT_EQ(picture.range.max, 9.999999e-39);
    EXPECT_EQ(picture.range.H, float(9.999999e-39));
    EXPECT_GT(picture.range.H, 0);
    // Every bin lies above the top edge; only the unlifted start of the
    // first segment sits on the bottom edge.
    EXPECT_EQ(picture.segments.front().y1(), picture.range.H);
    for (std::size_t s = 0; s < picture.segments.size(); ++s) {
        EXPECT_LT(picture.segments[s].y2(), 0) << "segment " << s;
    }
}

TEST(SpectrumPicture, WidthSliderSetsTheHorizontalScale)
{
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    const QByteArray channel1 = buffers.make(2048, cosine64);
    const SpectrumPicture standard = spectrumPicture(tables, channel1, 100);
    for (const auto &[width, scale] : {std::pair{80, 276.0}, std::pair{100, 256.0}, std::pair{120, 236.0}}) {
        const SpectrumPicture picture = spectrumPicture(tables, channel1, width);
        EXPECT_EQ(picture.scaleWidth, scale) << "width " << width;
        // Only the scale follows the slider; the bins stay at x = bin.
        EXPECT_EQ(picture.segments, standard.segments) << "width " << width;
    }
}

// Inputs the capture cycle never produces: the scale stays positive and
// finite, and nothing past the end of the buffer is read.
TEST(SpectrumPicture, DegenerateInputsKeepAPositiveScale)
{
    struct Case
    {
        const char *name;
        int length;
        Wave wave;
    };
    const Case cases[] = {
        // A single sample at the middle of the window has a flat spectrum:
        // every magnitude equal.
        {"all magnitudes equal", 2048, [](int p) { return p == 513 ? 200 : 0; }},
        {"empty buffer", 0, noise},
        {"one sample", 1, noise},
        {"short buffer", 1000, noise},
    };
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    for (const Case &c : cases) {
        const SpectrumPicture picture = spectrumPicture(tables, buffers.make(c.length, c.wave), 100);
        EXPECT_GT(picture.range.H, 0) << c.name;
        EXPECT_TRUE(std::isfinite(picture.range.H)) << c.name;
        EXPECT_EQ(picture.segments.size(), 506u) << c.name;
        for (const QLineF &segment : picture.segments)
            ASSERT_TRUE(std::isfinite(segment.y1()) && std::isfinite(segment.y2())) << c.name;
    }

    const SpectrumPicture flat = spectrumPicture(tables, buffers.make(2048, cases[0].wave), 100);
    ASSERT_GT(flat.range.min, 0);
    ASSERT_EQ(flat.range.min, flat.range.max);
    EXPECT_EQ(flat.range.H, float(9.999999e-39));
}

// Only the first 1024 positions enter the transform, so a buffer that holds
// them gives the spectrum of the full capture.
TEST(SpectrumPicture, ShortBufferHoldingTheWindowMatchesTheFullCapture)
{
    const FFTTables tables = makeFFTTables();
    ExactBuffers buffers;
    const SpectrumPicture full = spectrumPicture(tables, buffers.make(2048, noise), 100);
    const SpectrumPicture window = spectrumPicture(tables, buffers.make(1024, noise), 100);
    EXPECT_EQ(window.FFTMag, full.FFTMag);
    EXPECT_EQ(window.segments, full.segments);
}

TEST(SpectrumTicks, EveryTwentyFivePointSixUnitsUpTo255)
{
    const std::vector<double> ticks = spectrumTickPositions();
    ASSERT_EQ(ticks.size(), 10u);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], 25.6 * double(i), 1e-9);
    EXPECT_NEAR(ticks.back(), 230.4, 1e-9);
}
