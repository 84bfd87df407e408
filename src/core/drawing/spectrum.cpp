// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/spectrum.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tracory {

// Two inputs need a decision of their own, because neither may end in a zero
// scale or a read past the end of a buffer:
// - A channel 1 buffer shorter than 2048 samples (a short capture file):
//   the positions it does not hold count as 0, as if the capture had ended
//   in silence. Only the first 1024 positions enter the transform, so a
//   buffer of 1024 samples or more gives exactly the spectrum of a full one;
//   an empty buffer gives the picture of an all-zero capture.
// - Every one of the first 512 magnitudes equal (max - min = 0, for example a
//   single sample at the middle of the window): the vertical scale becomes
//   the range's starting maximum, 9.999999e-39, the scale an all-zero capture
//   ends with. A flat spectrum therefore looks like silence: every drawn
//   point lies above the top edge. The same holds for any range too small to
//   survive the conversion to single precision.

namespace {

constexpr double kRangeMinStart = 1e38;
constexpr double kRangeMaxStart = 9.999999e-39;
constexpr double kTickStep = 25.6; // N / 40 bins at the default width
constexpr double kTickLastX = 255;

} // namespace

FFTTables makeFFTTables()
{
    FFTTables tables;
    tables.FFTSize = kFFTSize;
    tables.SpecLastBin = kFFTSize / 2 - 4;
    tables.FFTLast = kFFTSize - 1;
    tables.FFTStages = int(std::lround(std::log(double(kFFTSize)) / std::log(2.0)));
    for (int k = 0; k <= kFFTSize; ++k) {
        tables.FFTCos[k] = std::cos(k * kTwoPi / kFFTSize);
        tables.FFTSin[k] = std::sin(k * kTwoPi / kFFTSize);
    }
    return tables;
}

void fillSpecInput(const QByteArray &channel1, SpecSamples &SpecInput)
{
    const qsizetype held = std::min<qsizetype>(channel1.size(), kSpecInputLength);
    for (qsizetype k = 1; k <= held; ++k)
        SpecInput[k] = static_cast<unsigned char>(channel1[k - 1]);
    for (qsizetype k = held + 1; k <= kSpecInputLength; ++k)
        SpecInput[k] = 0;
}

void hannWindow(const FFTTables &tables, const SpecSamples &SpecInput, FFTWork &work)
{
    for (int k = 1; k <= kFFTSize; ++k) {
        work.FFTIm[k] = 0;
        work.FFTRe[k] = (1 - tables.FFTCos[k]) * SpecInput[k] / 2;
    }
}

void transformFFT(const FFTTables &tables, FFTWork &work)
{
    double *re = work.FFTRe.data();
    double *im = work.FFTIm.data();
    const int n = kFFTSize;
    int e = 1;     // twiddle step through the tables
    int h = n / 2; // half span of a butterfly
    int g = n;     // group span
    for (int stage = 0; stage < tables.FFTStages; ++stage) {
        int t = 0;
        for (int k = 1; k <= h; ++k) {
            const double c = tables.FFTCos[t];
            const double s = tables.FFTSin[t];
            t += e;
            for (int i = k; i + h <= n; i += g) {
                const int j = i + h;
                const double a = re[i] - re[j];
                const double b = im[i] - im[j];
                re[i] += re[j];
                im[i] += im[j];
                re[j] = a * c + b * s;
                im[j] = b * c - a * s;
            }
        }
        e *= 2;
        h /= 2;
        g /= 2;
    }
}

void fillMagnitudes(FFTWork &work)
{
    for (int k = 1; k < kFFTSize; ++k)
        work.FFTMag[k] = std::abs(work.FFTIm[k]) + std::abs(work.FFTRe[k]);
}

void reorderMagnitudes(FFTMagnitudes &FFTMag)
{
    // j runs through 1 + the bit reversal of i - 1; it never reaches N inside
    // the loop, so position N (which holds no magnitude) is never touched.
    int j = 1;
    for (int i = 1; i < kFFTSize; ++i) {
        if (i < j)
            std::swap(FFTMag[i], FFTMag[j]);
        int m = kFFTSize / 2;
        while (m >= 1 && m < j) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

void computeSpectrum(const FFTTables &tables, const SpecSamples &SpecInput, FFTWork &work)
{
    hannWindow(tables, SpecInput, work);
    transformFFT(tables, work);
    fillMagnitudes(work);
    reorderMagnitudes(work.FFTMag);
}

SpectrumRange spectrumRange(const FFTMagnitudes &FFTMag)
{
    SpectrumRange range{kRangeMinStart, kRangeMaxStart, 0};
    for (int k = 1; k <= kSpecRangeBins; ++k) {
        if (FFTMag[k] < range.min)
            range.min = FFTMag[k];
        if (FFTMag[k] > range.max)
            range.max = FFTMag[k];
    }
    range.H = float(range.max - range.min);
    if (!(range.H > 0))
        range.H = float(kRangeMaxStart);
    return range;
}

SpectrumPicture spectrumPicture(const FFTTables &tables, const FFTMagnitudes &FFTMag, int widthScroll)
{
    SpectrumPicture picture;
    picture.FFTMag = FFTMag;
    picture.range = spectrumRange(FFTMag);
    picture.scaleWidth = kSpecWidthBase - widthScroll;
    const double H = picture.range.H;

    // The first segment starts without the lift, so the polyline opens with
    // a rise from the level of bin 2 itself.
    double previousY = H - FFTMag[3];
    picture.segments.reserve(std::max(0, tables.SpecLastBin - 2));
    for (int k = 3; k <= tables.SpecLastBin; ++k) {
        const double y = H - FFTMag[k] - kSpecLift;
        picture.segments.emplace_back(k - 2, previousY, k - 1, y);
        previousY = y;
    }
    picture.markerX = tables.SpecLastBin;
    return picture;
}

SpectrumPicture spectrumPicture(const FFTTables &tables, const QByteArray &channel1, int widthScroll)
{
    SpecSamples SpecInput{};
    fillSpecInput(channel1, SpecInput);
    FFTWork work;
    computeSpectrum(tables, SpecInput, work);
    return spectrumPicture(tables, work.FFTMag, widthScroll);
}

std::vector<double> spectrumTickPositions()
{
    std::vector<double> ticks;
    for (int i = 0; i * kTickStep <= kTickLastX; ++i)
        ticks.push_back(i * kTickStep);
    return ticks;
}

} // namespace tracory
