// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/units/frontendscale.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

namespace tracory {

// Readings of one analogue channel over the samples of a drawn window.
//
// The period comes from crossings of the mid level (halfway between the
// smallest and the largest count) through a hysteresis band around it, so
// that noise near the level does not count as crossings: a crossing is a pass
// from below the band to above it or back. At least two crossings in the same
// direction are needed; with fewer (a flat line, a single step, a window
// shorter than one period) the period, the frequency and the duty cycle are
// empty. Crossing times are interpolated between samples.
//
// "Max" and "Min" are in volts: since the amplifier inverts, the highest
// voltage is usually the smallest count. maxCount and minCount are the counts
// of those two readings, so that "Max 2.00 V (77)" reads one sample both ways.
struct ChannelMeasurements
{
    std::optional<double> frequencyHz, periodSeconds, dutyCycle; // empty where no period is found
    double meanVolts = 0, rmsVolts = 0, maxVolts = 0, minVolts = 0, pkPkVolts = 0;
    int maxCount = 0, minCount = 0;
};

// The band each side of the mid level: a tenth of the peak-to-peak counts,
// and never under one and a half counts, so that a line dithering by a count
// either way has no period.
inline constexpr double kHysteresisFraction = 0.1;
inline constexpr double kMinHysteresisCounts = 1.5;

// The duty cycle is the share of each period spent above the mid level in
// volts (high), 0..1. secondsPerSample of 0 or less (no grid option) leaves
// the frequency and the period empty, the duty cycle is still given.
// No samples: every reading 0 and every optional empty.
ChannelMeasurements measureChannel(std::span<const std::uint8_t> samples, const ChannelScale &scale,
                                   double secondsPerSample);

// The samples from buffer position firstPosition (counting from 1, as the
// drawing does) on, at most count of them: what there is when the buffer ends
// before the window does, nothing when it ends before the window starts.
std::span<const std::uint8_t> drawnWindow(const QByteArray &samples, int firstPosition, int count);

} // namespace tracory
