// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/samplewriters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tracory {

namespace {

// Pieces of text by value, each with its length: a row is put together from
// them by copying, which is what makes a row cost little.
template <int Size>
struct Texts
{
    std::array<std::array<char, Size>, 256> text{};
    std::array<std::uint8_t, 256> length{};
};

// ",<count>" for each of the 256 sample values.
const Texts<4> &countTexts()
{
    static const Texts<4> texts = [] {
        Texts<4> t;
        for (int v = 0; v < 256; ++v) {
            t.text[v][0] = ',';
            t.length[v] = std::uint8_t(std::to_chars(t.text[v].data() + 1, t.text[v].data() + 4, v).ptr - t.text[v].data());
        }
        return t;
    }();
    return texts;
}

// ",b0,b1,...,b7" for each byte of the eight lines, line 0 first.
const Texts<16> &lineTexts()
{
    static const Texts<16> texts = [] {
        Texts<16> t;
        for (int v = 0; v < 256; ++v) {
            for (int b = 0; b < 8; ++b) {
                t.text[v][2 * b] = ',';
                t.text[v][2 * b + 1] = (v >> b) & 1 ? '1' : '0';
            }
            t.length[v] = 16;
        }
        return t;
    }();
    return texts;
}

template <int Size>
char *put(char *out, const Texts<Size> &texts, std::uint8_t value)
{
    std::memcpy(out, texts.text[value].data(), Size);
    return out + texts.length[value];
}

// Decimals enough to tell one count from the next, and no more: a tenth of
// a count's volts.
int voltDecimals(double voltsPerCount)
{
    if (!(voltsPerCount > 0))
        return 3;
    return std::clamp(int(std::ceil(-std::log10(voltsPerCount))) + 1, 0, 9);
}

} // namespace

CsvWriter::VoltTexts CsvWriter::voltTexts(const ChannelScale &scale)
{
    VoltTexts t;
    const int decimals = voltDecimals(scale.voltsPerCount);
    for (int v = 0; v < 256; ++v) {
        char *text = t.text[std::size_t(v)].data();
        text[0] = ',';
        double volts = countToVolts(scale, v);
        // A value that rounds to nothing is 0, never "-0.000".
        if (std::fabs(volts) < 0.5 * std::pow(10.0, -decimals))
            volts = 0;
        const auto end = std::to_chars(text + 1, text + VoltTexts::kMostChars, volts, std::chars_format::fixed, decimals);
        // Past the widest text (volts beyond 10^14), the count's own scale says too little to print.
        t.length[std::size_t(v)] = end.ec == std::errc() ? std::uint8_t(end.ptr - text) : std::uint8_t(1);
    }
    return t;
}

void CsvWriter::begin(ByteSink &out, const ExportLayout &layout)
{
    m_layout = layout;
    m_time = TimeText(layout.rateHz);
    m_record = layout.firstRecord;
    m_scales = nullptr;
    std::string header = "record,sample,time_s";
    if (layout.kind == RecordKind::Digital) {
        for (int b = 0; b < 8; ++b)
            header += ",D" + std::to_string(b);
    } else {
        for (int c = 1; c <= analogueChannels(layout.kind); ++c)
            header += ",ch" + std::to_string(c);
        for (int c = 1; c <= analogueChannels(layout.kind); ++c)
            header += ",ch" + std::to_string(c) + "_V";
    }
    header += '\n';
    out.write(header);
}

void CsvWriter::useScalesOf(qint64 record)
{
    const std::array<ChannelScale, 2> &scales = scalesFor(m_layout.scales, record);
    if (m_scales && *m_scales == scales)
        return;
    for (std::size_t c = 0; c < 2; ++c)
        m_volts[c] = voltTexts(scales[c]);
    m_scales = &scales;
}

void CsvWriter::record(ByteSink &out, std::span<const std::uint8_t> samples)
{
    const int perChannel = samplesPerChannel(m_layout.kind);
    const int channels = analogueChannels(m_layout.kind);
    const std::string recordText = std::to_string(m_record + 1) + ',';
    if (channels > 0)
        useScalesOf(m_record);
    // Record and sample numbers, the time, the values, their volts and the line end.
    const std::size_t mostRow = recordText.size() + 6 + TimeText::kMostChars + 16 + 2 * VoltTexts::kMostChars + 1;
    // Grown, never shrunk: the buffer is as large as the largest record needs.
    if (m_text.size() < std::size_t(perChannel) * mostRow)
        m_text.resize(std::size_t(perChannel) * mostRow);
    char *p = m_text.data();
    TimeText::Cursor time(m_time, std::uint64_t(m_record) * std::uint64_t(perChannel));
    for (int i = 0; i < perChannel; ++i) {
        std::memcpy(p, recordText.data(), recordText.size());
        p += recordText.size();
        p = std::to_chars(p, p + 6, i + 1).ptr;
        *p++ = ',';
        p = time.put(p);
        if (channels == 0) {
            p = put(p, lineTexts(), samples[std::size_t(i)]);
        } else {
            for (int c = 0; c < channels; ++c)
                p = put(p, countTexts(), samples[std::size_t(c * perChannel + i)]);
            for (int c = 0; c < channels; ++c) {
                const VoltTexts &volts = m_volts[std::size_t(c)];
                const std::uint8_t value = samples[std::size_t(c * perChannel + i)];
                std::memcpy(p, volts.text[value].data(), VoltTexts::kMostChars);
                p += volts.length[value];
            }
        }
        *p++ = '\n';
    }
    out.write({m_text.data(), std::size_t(p - m_text.data())});
    ++m_record;
}

} // namespace tracory
