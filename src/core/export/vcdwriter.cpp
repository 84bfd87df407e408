#include "core/export/samplewriters.h"

#include <bit>
#include <charconv>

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

} // namespace

void VcdWriter::begin(ByteSink &out, const ExportLayout &layout)
{
    m_layout = layout;
    m_time = VcdTime(layout.rateHz);
    m_sample = std::uint64_t(layout.firstRecord) * std::uint64_t(samplesPerChannel(layout.kind));
    m_last = {-1, -1};
    std::string header = "$comment " + layout.source.toStdString() + ": " + kindName(layout.kind).toStdString()
        + ", " + std::to_string(layout.rateHz) + " Hz $end\n";
    header += "$timescale " + m_time.timescale() + " $end\n";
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

void VcdWriter::stamp(std::uint64_t g)
{
    char digits[24];
    m_text.push_back('#');
    const auto end = std::to_chars(digits, digits + sizeof digits, m_time.tickOf(g)).ptr;
    m_text.append(digits, end);
    m_text.push_back('\n');
}

void VcdWriter::digitalRecord(std::span<const std::uint8_t> samples)
{
    for (const std::uint8_t value : samples) {
        // Every line changes at the first sample: it had no value before.
        const unsigned changed = m_last[0] < 0 ? 0xFFu : unsigned(value ^ m_last[0]);
        if (changed != 0) {
            stamp(m_sample);
            for (unsigned bits = changed; bits != 0; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                m_text.push_back((value >> b) & 1 ? '1' : '0');
                m_text.push_back(identifier(b));
                m_text.push_back('\n');
            }
            m_last[0] = value;
        }
        ++m_sample;
    }
}

void VcdWriter::analogueRecord(std::span<const std::uint8_t> samples)
{
    const int perChannel = samplesPerChannel(m_layout.kind);
    const int channels = analogueChannels(m_layout.kind);
    for (int i = 0; i < perChannel; ++i) {
        bool stamped = false;
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t value = samples[std::size_t(c * perChannel + i)];
            if (value == m_last[c])
                continue;
            if (!stamped)
                stamp(m_sample);
            stamped = true;
            m_text.append(vectorTexts().text[value].data(), 9);
            m_text.push_back(' ');
            m_text.push_back(identifier(c));
            m_text.push_back('\n');
            m_last[c] = value;
        }
        ++m_sample;
    }
}

void VcdWriter::record(ByteSink &out, std::span<const std::uint8_t> samples)
{
    m_text.clear();
    if (m_layout.kind == RecordKind::Digital)
        digitalRecord(samples);
    else
        analogueRecord(samples);
    out.write(m_text);
}

void VcdWriter::end(ByteSink &out)
{
    m_text.clear();
    stamp(m_sample);
    out.write(m_text);
}

} // namespace tracory
