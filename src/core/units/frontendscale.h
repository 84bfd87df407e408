// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace tracory {

// What a sample count of an analogue channel means in volts, from the front
// end's switches and pot settings. The picture's own axes fix the reference:
// at gain x1 without the attenuator the grid's "+5V".."-5V" span the 256
// counts, count 0 at the top, and the middle line (count 128) is 0 V with the
// mid-scale bias. The rest follows the input stage: an inverting amplifier
// whose gain the gain pot sets, a bias pot that places 0 V, and a 1/10
// divider ahead of both.

// The gain options' order, top to bottom: "x10", "x5", "x2", "x1", "/2", "/5", "/10".
enum class GainStep { X10, X5, X2, X1, Div2, Div5, Div10 };
inline constexpr int kGainSteps = 7;
// "+5V" (option 0) and "+/-5V" (option 1): the two rows of the bias calibration.
enum class BiasRange { Plus5V, PlusMinus5V };
inline constexpr int kBiasRanges = 2;

// Counts per volt at gain x1 without the attenuator: 256 counts over the grid's 10 V.
inline constexpr double kCountsPerVoltAtX1 = 25.6;
inline constexpr double kAttenuatorRatio = 10.0;

// What sets one analogue channel's scale: the switches and the pot settings in
// force (ChanGain[c], ChanBias[c], which the gain and bias options copy from
// the calibration tables).
struct ChannelSetup
{
    bool dcCoupled = false;
    bool attenuated = false;
    int gainPot = 128;
    int biasPot = 63;
    friend bool operator==(const ChannelSetup &, const ChannelSetup &) = default;
};

// volts = (zeroCount - count) * voltsPerCount: the amplifier inverts, so a
// higher input gives a smaller count, drawn higher up.
struct ChannelScale
{
    double voltsPerCount = 0;
    double zeroCount = 128;
    friend bool operator==(const ChannelScale &, const ChannelScale &) = default;
};

// The amplifier's gain for gain pot setting g: (255 - g) / g, so 128 is x1,
// 85 x2 and 22 about x10. Settings are taken inside 1..254: 0 would short the
// input resistor and 255 leave no gain at all (no count could say a voltage).
double amplifierGain(int gainPot);

// The count at which the input reads 0 V for bias pot setting b: 2b + 2, so 63
// is the middle line (128) and 127 the bottom edge (256). Settings are taken
// inside 0..255, as the pot bytes are sent.
double zeroCountOf(int biasPot);

// The coupling does not change the scale: AC coupling only takes the DC away.
ChannelScale channelScale(const ChannelSetup &setup);
double countToVolts(const ChannelScale &scale, double count);

// The pot settings the calibration tables give a gain step and a bias range
// (GainValue[step], BiasValue[range][channel + 1]), channel 0 or 1.
ChannelSetup channelSetupOf(bool dcCoupled, bool attenuated, GainStep step, BiasRange range, int channel,
                            const std::array<int, 7> &gainValue,
                            const std::array<std::array<int, 3>, 2> &biasValue);

// The gain option's caption, "x10" .. "/10".
const char *gainStepCaption(GainStep step);

} // namespace tracory
