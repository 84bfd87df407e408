// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/samplewriters.h"

namespace tracory {

namespace {

// Lowest byte first, as RIFF fields are: 300 in 2 bytes gives 0x2C, 0x01. Higher bits are dropped,
// so the value has to fit the width.
void putLittle(std::string &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

} // namespace

std::uint64_t WavWriter::dataBytes(const ExportLayout &layout)
{
    return std::uint64_t(layout.recordCount) * std::uint64_t(recordSampleBytes(layout.kind));
}

// The sizes go out before any sample, so recordCount has to match the records that follow.
void WavWriter::begin(ByteSink &out, const ExportLayout &layout)
{
    m_channels = analogueChannels(layout.kind);
    const std::uint64_t data = dataBytes(layout);
    const auto rate = std::uint64_t(layout.rateHz);
    std::string header;
    header += "RIFF";
    // The size counts what comes after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data chunk header, then the samples.
    putLittle(header, 36 + data, 4);
    header += "WAVEfmt ";
    putLittle(header, 16, 4);                    // the format chunk's size
    putLittle(header, 1, 2);                     // PCM
    putLittle(header, std::uint64_t(m_channels), 2);
    putLittle(header, rate, 4);
    putLittle(header, rate * std::uint64_t(m_channels), 4); // bytes a second
    putLittle(header, std::uint64_t(m_channels), 2);        // bytes a frame
    putLittle(header, 8, 2);                                // bits a sample
    header += "data";
    putLittle(header, data, 4);
    out.write(header);
}

void WavWriter::record(ByteSink &out, std::span<const std::uint8_t> samples)
{
    if (m_channels == 1) {
        out.write({reinterpret_cast<const char *>(samples.data()), samples.size()});
        return;
    }
    // A record holds the whole first channel, then the whole second, while WAV alternates them.
    // With three samples each, inputs 0 to 5 leave in the order 0, 3, 1, 4, 2, 5.
    const std::size_t perChannel = samples.size() / 2;
    m_frames.resize(samples.size());
    for (std::size_t i = 0; i < perChannel; ++i) {
        m_frames[2 * i] = char(samples[i]);
        m_frames[2 * i + 1] = char(samples[perChannel + i]);
    }
    out.write(m_frames);
}

} // namespace tracory
