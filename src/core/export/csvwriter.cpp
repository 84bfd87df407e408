#include "core/export/samplewriters.h"

#include <charconv>

namespace tracory {

namespace {

// ",<count>" for each of the 256 sample values.
struct CountTexts
{
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> length{};
    CountTexts()
    {
        for (int v = 0; v < 256; ++v) {
            text[v][0] = ',';
            const auto end = std::to_chars(text[v].data() + 1, text[v].data() + 4, v).ptr;
            length[v] = std::uint8_t(end - text[v].data());
        }
    }
};

// ",b0,b1,...,b7" for each byte of the eight lines, line 0 first.
struct LineTexts
{
    std::array<std::array<char, 16>, 256> text{};
    LineTexts()
    {
        for (int v = 0; v < 256; ++v) {
            for (int b = 0; b < 8; ++b) {
                text[v][2 * b] = ',';
                text[v][2 * b + 1] = (v >> b) & 1 ? '1' : '0';
            }
        }
    }
};

const CountTexts &countTexts()
{
    static const CountTexts texts;
    return texts;
}

const LineTexts &lineTexts()
{
    static const LineTexts texts;
    return texts;
}

void appendNumber(std::string &out, std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendCount(std::string &out, std::uint8_t value)
{
    const CountTexts &texts = countTexts();
    out.append(texts.text[value].data(), texts.length[value]);
}

} // namespace

void CsvWriter::begin(ByteSink &out, const ExportLayout &layout)
{
    m_layout = layout;
    m_time = TimeText(layout.rateHz);
    m_record = layout.firstRecord;
    std::string header = "record,sample,time_s";
    if (layout.kind == RecordKind::Digital) {
        for (int b = 0; b < 8; ++b)
            header += ",D" + std::to_string(b);
    } else {
        for (int c = 1; c <= analogueChannels(layout.kind); ++c)
            header += ",ch" + std::to_string(c);
    }
    header += '\n';
    out.write(header);
}

void CsvWriter::record(ByteSink &out, std::span<const std::uint8_t> samples)
{
    const int perChannel = samplesPerChannel(m_layout.kind);
    const int channels = analogueChannels(m_layout.kind);
    const std::uint64_t first = std::uint64_t(m_record) * std::uint64_t(perChannel);
    m_text.clear();
    m_text.reserve(std::size_t(perChannel) * 48);
    for (int i = 0; i < perChannel; ++i) {
        appendNumber(m_text, std::uint64_t(m_record + 1));
        m_text.push_back(',');
        appendNumber(m_text, std::uint64_t(i + 1));
        m_text.push_back(',');
        m_time.append(m_text, first + std::uint64_t(i));
        if (channels == 0) {
            m_text.append(lineTexts().text[samples[std::size_t(i)]].data(), 16);
        } else {
            for (int c = 0; c < channels; ++c)
                appendCount(m_text, samples[std::size_t(c * perChannel + i)]);
        }
        m_text.push_back('\n');
    }
    out.write(m_text);
    ++m_record;
}

} // namespace tracory
