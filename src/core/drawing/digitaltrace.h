// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLineF>

#include <array>
#include <vector>

namespace tracory {

// The arithmetic of the digital display: the eight logic lines of a capture
// as step traces, from plain values. PlotDigital hands the result to the
// strips.
//
// Buffer positions count from 1, as everywhere in the system: position p is
// byte p - 1 of the buffer, read as 0..255; bit b of it is logic line b.

inline constexpr int kDigitalStrips = 8;
inline constexpr double kDigSetLevel = 150;   // a set bit lies low in its strip
inline constexpr double kDigClearLevel = 50;
inline constexpr int kDigSamplesPerPicRate = 20; // the window holds 20 x PicRate samples

struct DigitalPicture
{
    // The strips' horizontal scale: PicRate / 5 x 100 units, the same number
    // as the window's sample count.
    double scaleWidth = 0;
    // Per bit (strip b = bit b), the segments in user units in drawing order:
    // for each sample a vertical edge when its level differs from the one
    // before, then its horizontal run.
    std::array<std::vector<QLineF>, kDigitalStrips> strips;
};

// The step traces of the window of 20 x PicRate samples that starts at
// position 1 + startSlider.
DigitalPicture digitalPicture(const QByteArray &samples, int picRate, int startSlider);

// The timing ticks under the strips, as a time scale of the window: tick k
// of the fourteen stands where the strips' time axis, axisWidth long from
// axisLeft, reaches k thirteenths of its length, so the first marks the
// window's first sample and the last its end, whatever PicRate is.
inline constexpr int kDigitalTicks = 14;
double digitalTickX(int k, double axisLeft, double axisWidth);

} // namespace tracory
