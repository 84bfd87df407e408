// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalmodel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Gaps between the starts of successive captures. Neither is a multiple of a signal period, so
// each capture catches the signals at another phase, as with a real free-running input.
constexpr double kCaptureSpacingSeconds = 0.01373;
// Capture 1 starts at sample 5003, which is 3 samples into a period of the 50-sample clock and 203
// into one of the 400-sample clock.
constexpr std::uint64_t kCaptureSpacingSamples = 5003;

constexpr double kChannel1Amplitude = 2.0;
constexpr double kChannel2Amplitude = 2.0;
// Paired by index with kSpectrumToneHz, so both arrays need the same length.
constexpr double kSpectrumAmplitudes[] = { 2.0, 1.2, 0.6 };

// A triangle of peak 1 with the same phase as a sine: 0 at t = 0, rising.
double triangle(double cycles)
{
    const double f = cycles - std::floor(cycles);
    if (f < 0.25)
        return 4.0 * f;
    if (f < 0.75)
        return 2.0 - 4.0 * f;
    return 4.0 * f - 4.0;
}

// A character takes 12 slots of 10 samples: start bit, eight data bits with the lowest first, then
// three high slots. Sample 130 is character 1 ('R', 0x52), slot 1, so it gives bit 0, which is
// low.
bool serialLine(std::uint64_t n)
{
    // Leaves out the terminating null, which would otherwise be sent as a ninth character.
    constexpr std::uint64_t kTextLength = sizeof(kSerialText) - 1;
    const std::uint64_t charIndex = (n / kSerialCharSamples) % kTextLength;
    const int bit = static_cast<int>(n % kSerialCharSamples) / kSerialBitSamples;
    if (bit == 0)
        return false; // start bit
    if (bit <= 8)
        return (static_cast<unsigned char>(kSerialText[charIndex]) >> (bit - 1)) & 1;
    return true;      // stop bit and idle
}

} // namespace

// The pots arrive inverted and in the order gain 1, bias 1, gain 2, bias 2. A wire byte of 127
// gives gain setting 128, and 192 gives bias setting 63. Any channel but 0 reads as the second.
ChannelFrontEnd channelFrontEnd(const UnitSettings &settings, int channel)
{
    ChannelFrontEnd frontEnd;
    const bool first = channel == 0;
    frontEnd.dcCoupled = settings.reg & (first ? kRegDcCoupled1 : kRegDcCoupled2);
    frontEnd.attenuated = settings.reg & (first ? kRegAttenuator1 : kRegAttenuator2);
    frontEnd.gainSetting = 255 - settings.pots[first ? 0 : 2];
    frontEnd.biasSetting = 255 - settings.pots[first ? 1 : 3];
    return frontEnd;
}

double gainFactor(int gainSetting)
{
    // A setting of 0 would short the input resistor; the wiper never gets quite there.
    const int g = std::clamp(gainSetting, 1, 255);
    // The clamp also prevents a division by zero. The factor runs from 254 at setting 1 down to 0
    // at 255.
    return (255.0 - g) / g;
}

double zeroLevel(int biasSetting)
{
    return 2.0 * biasSetting + 2.0;
}

std::uint8_t analogueSample(const ChannelFrontEnd &frontEnd, double volts, double dcVolts)
{
    // AC coupling subtracts the DC part the caller names; it is not measured from the signal.
    double input = frontEnd.dcCoupled ? volts : volts - dcVolts;
    if (frontEnd.attenuated)
        input /= 10.0;
    // With DC coupling, no attenuator, gain 128 and bias 63, 2 V gives 128 - 127/128 * 25.6 * 2 =
    // 77.2, stored as 77.
    const double counts = zeroLevel(frontEnd.biasSetting)
            - gainFactor(frontEnd.gainSetting) * kCountsPerVolt * input;
    // Clamped before narrowing, so an overdriven input sticks at the edge; a count of 300 would
    // otherwise wrap to 44.
    return static_cast<std::uint8_t>(std::clamp(std::lround(counts), 0L, 255L));
}

double channel1Volts(double t)
{
    return kChannel1DcVolts + kChannel1Amplitude * std::sin(kTwoPi * kChannel1SineHz * t);
}

double spectrumVolts(double t)
{
    double v = kChannel1DcVolts;
    for (std::size_t i = 0; i < std::size(kSpectrumToneHz); ++i)
        v += kSpectrumAmplitudes[i] * std::sin(kTwoPi * kSpectrumToneHz[i] * t);
    return v;
}

double channel2Volts(double t)
{
    return kChannel2DcVolts + kChannel2Amplitude * triangle(kChannel2TriangleHz * t);
}

// Depends on n alone. Sample 203 has count 11, the fast clock and the strobe high, the slow clock
// and the serial line low: 0x5B.
std::uint8_t logicSample(std::uint64_t n)
{
    std::uint8_t byte = static_cast<std::uint8_t>(n & 0x0F);
    if (n % kClockPeriod < kClockPeriod / 2)
        byte |= 0x10;
    if (n % kSlowClockPeriod < kSlowClockPeriod / 2)
        byte |= 0x20;
    if (n % kStrobePeriod < kStrobeWidth)
        byte |= 0x40;
    if (serialLine(n))
        byte |= 0x80;
    return byte;
}

// The same settings and index always give the same bytes. A mode that is neither digital nor
// spectrum is drawn as the scope signals.
std::vector<std::uint8_t> makeCapture(const UnitSettings &settings, std::uint64_t captureIndex)
{
    std::vector<std::uint8_t> bytes(kCaptureBytes);
    if (settings.mode == kModeDigital) {
        const std::uint64_t first = captureIndex * kCaptureSpacingSamples;
        for (int i = 0; i < kCaptureBytes; ++i)
            bytes[i] = logicSample(first + i);
        return bytes;
    }

    const double start = static_cast<double>(captureIndex) * kCaptureSpacingSeconds;
    const ChannelFrontEnd one = channelFrontEnd(settings, 0);
    const ChannelFrontEnd two = channelFrontEnd(settings, 1);
    const bool spectrum = settings.mode == kModeSpectrum;
    // Both channels are computed for the same instant t, and channel 2 goes into the second half
    // of the buffer.
    for (int i = 0; i < kChannelBytes; ++i) {
        const double t = start + i / kSampleRateHz;
        // The spectrum signal has the same DC part as the sine, so one DC value serves both.
        bytes[i] = analogueSample(one, spectrum ? spectrumVolts(t) : channel1Volts(t),
                                  kChannel1DcVolts);
        bytes[kChannelBytes + i] = analogueSample(two, channel2Volts(t), kChannel2DcVolts);
    }
    return bytes;
}
