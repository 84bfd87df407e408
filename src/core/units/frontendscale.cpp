// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/units/frontendscale.h"

#include <algorithm>

namespace tracory {

// Converts sample counts to volts: pot settings give a gain and a zero count, channelScale
// combines them, and countToVolts applies the result. Out-of-range settings and indexes are
// clamped.
double amplifierGain(int gainPot)
{
    const int g = std::clamp(gainPot, 1, 254);
    return (255.0 - g) / g;
}

double zeroCountOf(int biasPot)
{
    return 2.0 * std::clamp(biasPot, 0, 255) + 2.0;
}

ChannelScale channelScale(const ChannelSetup &setup)
{
    const double divider = setup.attenuated ? kAttenuatorRatio : 1.0;
    // The clamped gain is never zero, so this division is defined. Pot 85 gives gain 2 and 1/51.2
    // V per count, ten times that when attenuated.
    return {divider / (kCountsPerVoltAtX1 * amplifierGain(setup.gainPot)), zeroCountOf(setup.biasPot)};
}

double countToVolts(const ChannelScale &scale, double count)
{
    // With zero count 128 and 1/25.6 V per count, count 0 reads +5 V.
    return (scale.zeroCount - count) * scale.voltsPerCount;
}

ChannelSetup channelSetupOf(bool dcCoupled, bool attenuated, GainStep step, BiasRange range, int channel,
                            const std::array<int, 7> &gainValue,
                            const std::array<std::array<int, 3>, 2> &biasValue)
{
    const auto stepIndex = std::size_t(std::clamp(int(step), 0, kGainSteps - 1));
    const auto rangeIndex = std::size_t(std::clamp(int(range), 0, kBiasRanges - 1));
    // Channels 0 and 1 use columns 1 and 2; column 0 is not read here.
    const auto column = std::size_t(std::clamp(channel, 0, 1) + 1);
    return {dcCoupled, attenuated, gainValue[stepIndex], biasValue[rangeIndex][column]};
}

const char *gainStepCaption(GainStep step)
{
    static const char *const kCaptions[kGainSteps] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
    const int index = int(step);
    return index >= 0 && index < kGainSteps ? kCaptions[index] : "";
}

} // namespace tracory
