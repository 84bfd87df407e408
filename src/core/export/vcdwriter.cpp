// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/samplewriters.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace tracory {

namespace {

// Identifier codes of the variables: "!" for D0 (or ch1) onwards.
char identifier(int variable)
{
    return char('!' + variable);
}

// "b" and the eight bits of each value, most significant first.
struct VectorTexts
{
    std::array<std::array<char, 9>, 256> text{};
    VectorTexts()
    {
        for (int v = 0; v < 256; ++v) {
            text[v][0] = 'b';
            // Bit 7 is written first: the value 5 becomes b00000101.
            for (int b = 0; b < 8; ++b)
                text[v][1 + b] = (v >> (7 - b)) & 1 ? '1' : '0';
        }
    }
};

const VectorTexts &vectorTexts()
{
    static const VectorTexts texts;
    return texts;
}

// A "$" would end the comment early where a reader sees "$end" or another
// keyword, and a line end or other control character would break the
// header's lines: each becomes "_", and so does a byte of a file name that
// is no UTF-8 (the header is UTF-8 text).
std::string commentText(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        const bool escapedByte = c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
        if (c == QLatin1Char('$') || c.category() == QChar::Other_Control || escapedByte)
            c = QLatin1Char('_');
    }
    return safe.toStdString();
}

// The vectors hold counts: how each channel's become volts, from the record
// each scale holds from.
std::string scaleComments(const ExportLayout &layout)
{
    std::string text;
    const std::vector<ScaleSpan> spans = layout.scales.empty()
        ? std::vector<ScaleSpan>{ScaleSpan{0, {defaultChannelScale(), defaultChannelScale()}}}
        : layout.scales;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const ScaleSpan &span = spans[i];
        if (span.fromRecord >= layout.firstRecord + layout.recordCount)
            break;
        // Over before the first record written.
        if (i + 1 < spans.size() && spans[i + 1].fromRecord <= layout.firstRecord)
            continue;
        const qint64 from = std::max(span.fromRecord, layout.firstRecord) + 1;
        for (int c = 0; c < analogueChannels(layout.kind); ++c) {
            const ChannelScale &scale = span.channels[std::size_t(c)];
            text += "$comment ch" + std::to_string(c + 1) + " volts = (" + QByteArray::number(scale.zeroCount).toStdString()
                + " - count) x " + QByteArray::number(scale.voltsPerCount, 'g', 17).toStdString() + " from record "
                + std::to_string(from) + " $end\n";
        }
    }
    return text;
}

// A time stamp: "#", the tick, a line end.
constexpr std::size_t kMostStampBytes = 2 + VcdTime::kMostTickDigits;

} // namespace

void VcdWriter::begin(ByteSink &out, const ExportLayout &layout)
{
    m_layout = layout;
    m_time = VcdTime(layout.rateHz);
    m_sample = std::uint64_t(layout.firstRecord) * std::uint64_t(samplesPerChannel(layout.kind));
    m_last = {-1, -1};
    std::string header = "$comment " + commentText(layout.source) + ": " + kindName(layout.kind).toStdString()
        + ", " + std::to_string(layout.rateHz) + " Hz $end\n";
    header += "$timescale " + m_time.timescale() + " $end\n";
    if (layout.kind != RecordKind::Digital)
        header += scaleComments(layout);
    header += "$scope module tracory $end\n";
    if (layout.kind == RecordKind::Digital) {
        for (int b = 0; b < 8; ++b)
            header += std::string("$var wire 1 ") + identifier(b) + " D" + std::to_string(b) + " $end\n";
    } else {
        for (int c = 0; c < analogueChannels(layout.kind); ++c)
            header += std::string("$var wire 8 ") + identifier(c) + " ch" + std::to_string(c + 1) + " $end\n";
    }
    header += "$upscope $end\n$enddefinitions $end\n";
    out.write(header);
}

char *VcdWriter::room(std::size_t bytes)
{
    // Grown, never shrunk: the buffer is as large as the largest record needs.
    if (m_text.size() < bytes)
        m_text.resize(bytes);
    return m_text.data();
}

char *VcdWriter::stamp(char *out, std::uint64_t g) const
{
    *out++ = '#';
    out = VcdTime::putTick(out, m_time.tickOf(g));
    *out++ = '\n';
    return out;
}

void VcdWriter::digitalRecord(std::span<const std::uint8_t> samples)
{
    // A time stamp and eight changes at most a sample.
    char *p = room(samples.size() * (kMostStampBytes + 8 * 3));
    for (const std::uint8_t value : samples) {
        // Every line changes at the first sample: it had no value before.
        const unsigned changed = m_last[0] < 0 ? 0xFFu : unsigned(value ^ m_last[0]);
        if (changed != 0) {
            p = stamp(p, m_sample);
            for (unsigned bits = changed; bits != 0; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                p[0] = (value >> b) & 1 ? '1' : '0';
                p[1] = identifier(b);
                p[2] = '\n';
                p += 3;
            }
            m_last[0] = value;
        }
        ++m_sample;
    }
    m_used = std::size_t(p - m_text.data());
}

void VcdWriter::analogueRecord(std::span<const std::uint8_t> samples)
{
    const int perChannel = samplesPerChannel(m_layout.kind);
    const int channels = analogueChannels(m_layout.kind);
    // A time stamp and a vector of each channel at most a sample.
    char *p = room(std::size_t(perChannel) * (kMostStampBytes + std::size_t(channels) * 12));
    for (int i = 0; i < perChannel; ++i) {
        bool stamped = false;
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t value = samples[std::size_t(c * perChannel + i)];
            if (value == m_last[c])
                continue;
            if (!stamped)
                p = stamp(p, m_sample);
            stamped = true;
            std::memcpy(p, vectorTexts().text[value].data(), 9);
            p[9] = ' ';
            p[10] = identifier(c);
            p[11] = '\n';
            p += 12;
            m_last[c] = value;
        }
        ++m_sample;
    }
    m_used = std::size_t(p - m_text.data());
}

void VcdWriter::record(ByteSink &out, std::span<const std::uint8_t> samples)
{
    if (m_layout.kind == RecordKind::Digital)
        digitalRecord(samples);
    else
        analogueRecord(samples);
    out.write({m_text.data(), m_used});
}

void VcdWriter::end(ByteSink &out)
{
    char last[kMostStampBytes];
    out.write({last, std::size_t(stamp(last, m_sample) - last)});
}

} // namespace tracory
