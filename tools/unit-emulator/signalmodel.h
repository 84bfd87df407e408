// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unitsettings.h"

#include <cstdint>
#include <vector>

// The emulated unit samples at 200 kHz: 5 us per sample, which is what the front end's grid
// timing and spectrum captions assume.
inline constexpr double kSampleRateHz = 200000.0;
inline constexpr int kCaptureBytes = 4096;
inline constexpr int kChannelBytes = 2048;

// An analogue input stage at x1 gain maps 10 V onto the 256 sample counts.
inline constexpr double kCountsPerVolt = 25.6;

// DC parts of the two test signals; AC coupling takes exactly these away.
inline constexpr double kChannel1DcVolts = 1.0;
inline constexpr double kChannel2DcVolts = 1.5;

// Frequencies of the test signals, for tests and the help text.
inline constexpr double kChannel1SineHz = 1000.0;
inline constexpr double kChannel2TriangleHz = 400.0;
inline constexpr double kSpectrumToneHz[] = { 5000.0, 12500.0, 30000.0 };

// Logic lines: bits 0..3 count samples, bit 4 and bit 5 are clocks, bit 6 a frame strobe and bit
// 7 an idle-high serial line (8N1) that repeats kSerialText.
inline constexpr int kClockPeriod = 50;       // bit 4, in samples
inline constexpr int kSlowClockPeriod = 400;  // bit 5
inline constexpr int kStrobePeriod = 200;     // bit 6
inline constexpr int kStrobeWidth = 5;
inline constexpr int kSerialBitSamples = 10;  // bit 7
inline constexpr int kSerialCharSamples = 12 * kSerialBitSamples; // 10 framed bits + 2 idle
inline constexpr char kSerialText[] = "TRACORY ";

// One analogue channel's input stage in the terms of its hardware, decoded from the wire bytes.
struct ChannelFrontEnd
{
    bool dcCoupled = false;
    bool attenuated = false;
    int gainSetting = 128;
    int biasSetting = 63;
};

ChannelFrontEnd channelFrontEnd(const UnitSettings &settings, int channel);

// The gain pot sets an inverting amplifier's ratio: setting g gives (255 - g) / g, so 128 is x1,
// 85 x2, 22 about x10 and 232 about /10.
double gainFactor(int gainSetting);

// The bias pot places 0 V: setting 63 puts it mid-screen (count 128), 127 at the bottom edge.
double zeroLevel(int biasSetting);

// One sample of an input of `volts` whose DC part is `dcVolts`. The amplifier inverts, so a
// positive input gives smaller counts, which the front end draws higher up.
std::uint8_t analogueSample(const ChannelFrontEnd &frontEnd, double volts, double dcVolts);

// Input voltages at time t (seconds) of channel 1 in the scope and spectrum modes and of
// channel 2.
double channel1Volts(double t);
double spectrumVolts(double t);
double channel2Volts(double t);

// The byte of the eight logic lines at running sample number n.
std::uint8_t logicSample(std::uint64_t n);

// The 4096 bytes of capture number `captureIndex` (from 0) in the layout of `settings.mode`:
// two channels of 2048 samples, or 4096 logic samples in the digital mode. Successive captures
// start at moving points of the signals, as a free-running input would.
std::vector<std::uint8_t> makeCapture(const UnitSettings &settings, std::uint64_t captureIndex);
