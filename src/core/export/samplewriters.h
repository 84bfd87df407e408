// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/bytesink.h"
#include "core/export/exportunits.h"
#include "core/export/recordkind.h"
#include "core/export/timetext.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tracory {

// What an export writes: which records of which kind, at which rate.
struct ExportLayout
{
    RecordKind kind = RecordKind::Scope;
    qint64 firstRecord = 0; // counted from 0; its samples begin at firstRecord x samplesPerChannel
    qint64 recordCount = 0;
    std::int64_t rateHz = 0;
    QString source; // the input's file name, for the headers that name it
    // The analogue channels' volts, record by record; none: the default front end.
    std::vector<ScaleSpan> scales;
};

// The formats written as one stream of bytes, record by record in order.
// begin() writes the header, record() the samples of one record (as the
// reader hands them out), end() what closes the file.
class SampleWriter
{
public:
    virtual ~SampleWriter() = default;
    virtual void begin(ByteSink &out, const ExportLayout &layout) = 0;
    virtual void record(ByteSink &out, std::span<const std::uint8_t> samples) = 0;
    virtual void end(ByteSink &out) = 0;
};

// A header row, then a row a sample: the record (from 1), the sample in it
// (from 1), the time in seconds from the start of the recording, and the
// counts of channel 1 and 2 then their volts ("ch1,ch2,ch1_V,ch2_V";
// "ch1,ch1_V" for a simulation file), or the eight lines "D0".."D7" as 0
// and 1. The volts have as many decimals as tell one count from the next.
class CsvWriter final : public SampleWriter
{
public:
    void begin(ByteSink &out, const ExportLayout &layout) override;
    void record(ByteSink &out, std::span<const std::uint8_t> samples) override;
    void end(ByteSink &) override {}

    // The text of each count's volts on a scale, with its comma before it.
    struct VoltTexts
    {
        static constexpr int kMostChars = 24;
        std::array<std::array<char, kMostChars>, 256> text{};
        std::array<std::uint8_t, 256> length{};
    };
    static VoltTexts voltTexts(const ChannelScale &scale);

private:
    void useScalesOf(qint64 record);

    ExportLayout m_layout;
    TimeText m_time{1};
    qint64 m_record = 0; // the record next written, from 0
    std::vector<char> m_text;
    std::array<VoltTexts, 2> m_volts;
    const std::array<ChannelScale, 2> *m_scales = nullptr; // those m_volts are of
};

// A value change dump: the eight lines as 1-bit wires D0..D7, or each
// analogue channel as an 8-bit vector ch1, ch2 with the counts; a change is
// written at the tick of its sample, and a last time stamp closes the last
// sample.
class VcdWriter final : public SampleWriter
{
public:
    void begin(ByteSink &out, const ExportLayout &layout) override;
    void record(ByteSink &out, std::span<const std::uint8_t> samples) override;
    void end(ByteSink &out) override;

private:
    void digitalRecord(std::span<const std::uint8_t> samples);
    void analogueRecord(std::span<const std::uint8_t> samples);
    char *stamp(char *out, std::uint64_t g) const;
    char *room(std::size_t bytes);

    ExportLayout m_layout;
    VcdTime m_time{1};
    std::uint64_t m_sample = 0; // the sample next written, over the whole recording
    std::array<int, 2> m_last{-1, -1}; // the value last written per variable; -1 none yet
    std::vector<char> m_text;
    std::size_t m_used = 0;
};

// A RIFF WAVE file of 8-bit unsigned PCM, one channel per analogue channel,
// interleaved; the sample bytes are the recording's own. Analogue kinds only.
class WavWriter final : public SampleWriter
{
public:
    // The most sample bytes one file can hold.
    static constexpr std::uint64_t kMostDataBytes = 0xFFFFFFFFull - 36;

    void begin(ByteSink &out, const ExportLayout &layout) override;
    void record(ByteSink &out, std::span<const std::uint8_t> samples) override;
    void end(ByteSink &) override {}

    // The sample bytes of the layout's records.
    static std::uint64_t dataBytes(const ExportLayout &layout);

private:
    int m_channels = 0;
    std::string m_frames;
};

} // namespace tracory
