// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLineF>

#include <array>
#include <vector>

namespace tracory {

// The arithmetic of the spectrum of channel 1: the tables, a 1024-point
// transform of the Hann-weighted samples, the magnitudes in natural order and
// the polyline that Analysis hands to the spectrum area. Plain data in, values
// out; no widget is touched here.
//
// Arrays are indexed by the positions the procedures use: sample and work
// positions count from 1 (element 0 is never used), table indices from 0.

constexpr int kFFTSize = 1024;            // N
constexpr double kTwoPi = 6.283185;       // this decimal value: the tables are built with it
constexpr int kSpecInputLength = 2048;    // samples of channel 1 taken per run
constexpr int kSpecRangeBins = kFFTSize / 2; // positions that set the range
constexpr double kSpecLift = 1000;        // units every drawn bin floats above its magnitude
constexpr int kSpecWidthBase = 356;       // horizontal scale = 356 - WidthScroll value

using SpecSamples = std::array<double, kSpecInputLength + 1>; // positions 1..2048
using FFTArray = std::array<double, kFFTSize + 1>;            // positions 1..N
using FFTMagnitudes = std::array<double, kFFTSize>;           // positions 1..N - 1

// Built once by SetupFFT and never changed afterwards.
struct FFTTables
{
    int FFTSize = 0;
    int FFTStages = 0;   // log2 N
    int FFTLast = 0;     // N - 1
    int SpecLastBin = 0; // the last position drawn
    std::array<double, 2 * kFFTSize + 1> FFTCos{}; // 0..N filled
    std::array<double, 2 * kFFTSize + 1> FFTSin{};
};

// The work arrays of one run, kept until the next.
struct FFTWork
{
    FFTArray FFTRe{};
    FFTArray FFTIm{};
    FFTMagnitudes FFTMag{}; // after the reordering, position k holds bin k - 1
};

FFTTables makeFFTTables();

// SpecInput(1..2048) from the bytes of channel 1. Positions the buffer does
// not hold count as 0.
void fillSpecInput(const QByteArray &channel1, SpecSamples &SpecInput);

// The Hann-weighted first N samples into FFTRe, with FFTIm cleared.
void hannWindow(const FFTTables &tables, const SpecSamples &SpecInput, FFTWork &work);
// The forward transform in place, leaving the bins in bit-reversed order.
void transformFFT(const FFTTables &tables, FFTWork &work);
// |Im| + |Re| of positions 1..N - 1 into FFTMag, still bit-reversed.
void fillMagnitudes(FFTWork &work);
// Puts FFTMag into natural order.
void reorderMagnitudes(FFTMagnitudes &FFTMag);

// Window, transform, magnitudes and reordering: FFTMag(k) becomes the
// magnitude of bin k - 1.
void computeSpectrum(const FFTTables &tables, const SpecSamples &SpecInput, FFTWork &work);

struct SpectrumRange
{
    double min = 0;
    double max = 0;
    float H = 0; // the vertical scale: max - min in single precision, always > 0
};

// The range of FFTMag(1..512), the mean bin included.
SpectrumRange spectrumRange(const FFTMagnitudes &FFTMag);

struct SpectrumPicture
{
    FFTMagnitudes FFTMag{};
    SpectrumRange range;
    double scaleWidth = 0;          // horizontal scale of the spectrum area
    std::vector<QLineF> segments;   // in user units, in drawing order; each starts where the last ended
    double markerX = 0;             // where the marker line is left
};

// The picture of magnitudes already in natural order.
SpectrumPicture spectrumPicture(const FFTTables &tables, const FFTMagnitudes &FFTMag, int widthScroll);
// The whole run from the bytes of channel 1.
SpectrumPicture spectrumPicture(const FFTTables &tables, const QByteArray &channel1, int widthScroll);

// The x of each tick of the tick strip, in its 256-unit scale.
std::vector<double> spectrumTickPositions();
constexpr double kSpecTickLength = 195; // in the strip's vertical units (twips)

} // namespace tracory
