// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/units/measurements.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tracory {

namespace {

// Turns a window of 8-bit samples into voltage readings and, where the signal repeats, into a
// period, a frequency and a duty cycle. measureChannel finds the extremes and averages in volts,
// then hands the raw counts to transitionsOf with a sign, a mid level and a band. periodOf reduces
// the resulting crossings to a mean period in samples and a high share, and measureChannel alone
// turns samples into seconds. Nothing is kept between calls.
struct Transition
{
    double position = 0; // in samples from the window's first, interpolated
    bool rising = false; // rising in volts
};

struct Period
{
    double samples = 0;
    double duty = 0;
};

// The hysteresis crossings, on values oriented so that larger means more
// volts; they alternate rising and falling by construction.
std::vector<Transition> transitionsOf(std::span<const std::uint8_t> samples, double sign, double mid,
                                      double band)
{
    // With an inverting scale the sign is -1, so mid 100 and band 5 give upper -95 and lower -105:
    // a count of 90 becomes -90 and is high.
    const double upper = sign * mid + band;
    const double lower = sign * mid - band;
    // The first level reached only sets the state, because the side the signal came from is not
    // known. It also means samples[i - 1] is not read at i = 0.
    enum class State { Unknown, Low, High } state = State::Unknown;
    std::vector<Transition> transitions;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double value = sign * samples[i];
        if (value > upper && state != State::High) {
            if (state == State::Low) {
                const double before = sign * samples[i - 1];
                // The sample before is at or under upper, or the state would be High already, so
                // the divisor is positive and the fraction stays under 1. With upper 10, a step
                // from 4 at index 4 to 12 at index 5 lies at 4 + 6/8 = 4.75.
                transitions.push_back({double(i - 1) + (upper - before) / (value - before), true});
            }
            state = State::High;
        } else if (value < lower && state != State::Low) {
            if (state == State::High) {
                const double before = sign * samples[i - 1];
                transitions.push_back({double(i - 1) + (before - lower) / (before - value), false});
            }
            state = State::Low;
        }
    }
    return transitions;
}

// The mean period between the first and the last crossing of the direction
// that has more of them, and the share of that span spent high.
std::optional<Period> periodOf(const std::vector<Transition> &transitions)
{
    const auto risingCount = std::count_if(transitions.begin(), transitions.end(),
                                           [](const Transition &t) { return t.rising; });
    const auto fallingCount = std::ptrdiff_t(transitions.size()) - risingCount;
    // Crossings alternate, so the two counts differ by one at most; a tie anchors on rising.
    const bool anchorRising = risingCount >= fallingCount;
    const auto anchors = std::max(risingCount, fallingCount);
    if (anchors < 2)
        return std::nullopt;

    const auto isAnchor = [anchorRising](const Transition &t) { return t.rising == anchorRising; };
    const auto first = std::size_t(std::find_if(transitions.begin(), transitions.end(), isAnchor)
                                   - transitions.begin());
    // base() of a reverse iterator points one past its element, hence the - 1.
    const auto last = std::size_t(std::find_if(transitions.rbegin(), transitions.rend(), isAnchor).base()
                                  - transitions.begin() - 1);
    const double span = transitions[last].position - transitions[first].position;
    if (span <= 0)
        return std::nullopt;
    double high = 0;
    // Alternation makes the entry after a rising one its falling end, and m + 1 never passes last.
    // Rising at 10, 20 and 30 with falling at 14 and 24 gives span 20, high 8, period 10 and duty
    // 0.4.
    for (std::size_t m = first; m < last; ++m) {
        if (transitions[m].rising)
            high += transitions[m + 1].position - transitions[m].position;
    }
    return Period{span / double(anchors - 1), high / span};
}

} // namespace

ChannelMeasurements measureChannel(std::span<const std::uint8_t> samples, const ChannelScale &scale,
                                   double secondsPerSample)
{
    ChannelMeasurements result;
    if (samples.empty())
        return result;

    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    const double voltsAtLowest = countToVolts(scale, *lowest);
    const double voltsAtHighest = countToVolts(scale, *highest);
    // A flat window compares equal and counts as inverted, which changes nothing as both counts
    // are the same.
    const bool inverted = voltsAtLowest >= voltsAtHighest;
    result.maxCount = inverted ? *lowest : *highest;
    result.minCount = inverted ? *highest : *lowest;
    result.maxVolts = std::max(voltsAtLowest, voltsAtHighest);
    result.minVolts = std::min(voltsAtLowest, voltsAtHighest);
    result.pkPkVolts = result.maxVolts - result.minVolts;

    double sum = 0;
    double sumOfSquares = 0;
    for (const std::uint8_t count : samples) {
        const double volts = countToVolts(scale, count);
        sum += volts;
        sumOfSquares += volts * volts;
    }
    const double n = double(samples.size());
    result.meanVolts = sum / n;
    result.rmsVolts = std::sqrt(sumOfSquares / n);

    const double mid = (double(*lowest) + double(*highest)) / 2;
    // Under 15 counts peak to peak the fixed minimum wins: 10 counts give 1.5, not 1, while 100
    // counts give 10.
    const double band = std::max(kMinHysteresisCounts, kHysteresisFraction * (*highest - *lowest));
    const double sign = inverted ? -1.0 : 1.0;
    const std::optional<Period> period = periodOf(transitionsOf(samples, sign, mid, band));
    if (!period)
        return result;
    result.dutyCycle = period->duty;
    // The duty cycle is a ratio of sample counts and needs no time scale; the reciprocal does.
    if (secondsPerSample > 0) {
        result.periodSeconds = period->samples * secondsPerSample;
        result.frequencyHz = 1.0 / *result.periodSeconds;
    }
    return result;
}

std::span<const std::uint8_t> drawnWindow(const QByteArray &samples, int firstPosition, int count)
{
    // Positions under 1 start at the first sample without shortening the count.
    const qsizetype first = std::max(firstPosition, 1) - 1;
    if (count <= 0 || first >= samples.size())
        return {};
    const qsizetype length = std::min<qsizetype>(count, samples.size() - first);
    // The span borrows the array's bytes, so it is valid only while the array lives unchanged.
    return {reinterpret_cast<const std::uint8_t *>(samples.constData()) + first, std::size_t(length)};
}

} // namespace tracory
