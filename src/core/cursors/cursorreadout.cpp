// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursors/cursorreadout.h"

#include "core/cursors/readoutlayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tracory {

namespace {

// Turns cursor positions into readings and readings into lines of text, keeping no state between
// calls. A time is snapped to a window sample by cursorSample, a spectrum position to a bin by
// spectrumBinAt. The three readout functions look up the values there and take B less A, and the
// readoutLines overloads write them in the order A, B, differences. A sample outside the buffer
// travels as an empty optional and becomes kNone only in the text.
const QString kNone = QStringLiteral("\u2014");
const QString kSpace = QStringLiteral("   ");

// The byte at a window sample, when the buffer holds it.
std::optional<int> sampleAt(const QByteArray &samples, int drawStart, int sample)
{
    // drawStart counts from 1 and sample from 0: drawStart 101 with sample 5 reads index 105.
    // Widening first keeps the sum from overflowing an int.
    const qsizetype index = qsizetype(drawStart) - 1 + sample;
    if (index < 0 || index >= samples.size())
        return std::nullopt;
    // Plain char may be signed; without the cast a byte of 0xFF would read as -1 instead of 255.
    return int(static_cast<unsigned char>(samples[index]));
}

// B less A, and its inverse, with both placed.
template <typename Reading>
void fillDeltas(const std::optional<Reading> &a, const std::optional<Reading> &b, std::optional<double> &delta,
                std::optional<double> &inverse)
{
    if (!a || !b)
        return;
    delta = b->seconds - a->seconds;
    // The difference keeps its sign but the inverse does not: -0.002 s gives 500 Hz. Two cursors
    // on the same sample have exactly equal times, so comparing with zero is enough to avoid the
    // division.
    if (*delta != 0)
        inverse = 1 / std::abs(*delta);
}

QString cursorLabel(CursorName name)
{
    return name == CursorName::A ? QStringLiteral("A") : QStringLiteral("B");
}

QString channelName(int channel)
{
    return QStringLiteral("CH%1").arg(channel + 1);
}

QString optionalText(const std::optional<double> &value, const QString &unit)
{
    return value ? quantityText(*value, unit) : kNone;
}

QString deltaTimeText(const std::optional<double> &delta, const std::optional<double> &inverse)
{
    return QStringLiteral("\u0394t ") + optionalText(delta, QStringLiteral("s")) + kSpace + QStringLiteral("1/\u0394t ")
           + optionalText(inverse, QStringLiteral("Hz"));
}

QString scopeCursorText(CursorName name, const ScopeCursorReading &reading, const std::array<bool, 2> &drawn)
{
    QString text = cursorLabel(name) + QStringLiteral("  t ") + quantityText(reading.seconds, QStringLiteral("s"));
    for (int c = 0; c < 2; ++c) {
        if (!drawn[c])
            continue;
        const ChannelAtCursor &at = reading.channels[c];
        text += kSpace + channelName(c) + QLatin1Char(' ');
        // Testing count alone covers volts as well, because scopeReadout sets the two together.
        text += at.count ? quantityText(*at.volts, QStringLiteral("V")) + QStringLiteral(" (%1)").arg(*at.count)
                         : kNone;
    }
    return text;
}

QString levelsText(const std::optional<int> &levels)
{
    if (!levels)
        return kNone;
    // Padded to eight binary digits, D7 first, then split in the middle: 165 becomes "1010 0101".
    const QString bits = QStringLiteral("%1").arg(*levels, 8, 2, QLatin1Char('0'));
    return bits.left(4) + QLatin1Char(' ') + bits.mid(4);
}

} // namespace

int cursorSample(double seconds, double secondsPerSample, int lastSample)
{
    // Without a time scale or a window there is nothing to divide or choose from, so the cursor
    // rests on sample 0.
    if (secondsPerSample <= 0 || lastSample <= 0)
        return 0;
    // Clamped while still a double, since converting an out-of-range double to int is undefined.
    // At 0.5 ms per sample, 1.26 ms gives 2.52 and so sample 3.
    const double sample = std::round(seconds / secondsPerSample);
    return int(std::clamp(sample, 0.0, double(lastSample)));
}

ScopeReadout scopeReadout(const ScopeCursorInputs &in, std::optional<double> secondsA,
                          std::optional<double> secondsB)
{
    auto readingAt = [&](double seconds) {
        ScopeCursorReading reading;
        // windowSamples is itself the last sample here, because the trace runs from 0 to
        // windowSamples inclusive.
        reading.sample = cursorSample(seconds, in.secondsPerSample, in.windowSamples);
        // The time reported is that of the sample, not the one asked for: 1.26 ms at 0.5 ms per
        // sample reads 1.5 ms.
        reading.seconds = reading.sample * in.secondsPerSample;
        for (int c = 0; c < 2; ++c) {
            const DrawnChannel &channel = in.channels[c];
            if (!channel.drawn)
                continue;
            if (const std::optional<int> count = sampleAt(channel.samples, in.drawStart, reading.sample)) {
                reading.channels[c].count = count;
                reading.channels[c].volts = countToVolts(channel.scale, *count);
            }
        }
        return reading;
    };
    ScopeReadout readout;
    if (secondsA)
        readout.a = readingAt(*secondsA);
    if (secondsB)
        readout.b = readingAt(*secondsB);
    fillDeltas(readout.a, readout.b, readout.deltaSeconds, readout.inverseDeltaHz);
    for (int c = 0; c < 2; ++c) {
        const DrawnChannel &channel = in.channels[c];
        if (!channel.drawn)
            continue;
        // A cursor past the end of the channel's buffer has no volts, and the difference then
        // stays empty even with both cursors placed.
        if (readout.a && readout.b && readout.a->channels[c].volts && readout.b->channels[c].volts)
            readout.deltaVolts[c] = *readout.b->channels[c].volts - *readout.a->channels[c].volts;
        // The window drawn: sample 0 to windowSamples, as the trace joins them.
        readout.measurements[c] = measureChannel(drawnWindow(channel.samples, in.drawStart, in.windowSamples + 1),
                                                 channel.scale, in.secondsPerSample);
    }
    return readout;
}

DigitalReadout digitalReadout(const DigitalCursorInputs &in, std::optional<double> secondsA,
                              std::optional<double> secondsB)
{
    auto readingAt = [&](double seconds) {
        DigitalCursorReading reading;
        // The digital window ends one sample earlier than the scope's: 20 samples are numbered 0
        // to 19. The max keeps an empty window from giving -1.
        reading.sample = cursorSample(seconds, in.secondsPerSample, std::max(0, in.windowSamples - 1));
        reading.seconds = reading.sample * in.secondsPerSample;
        reading.levels = sampleAt(in.samples, in.drawStart, reading.sample);
        return reading;
    };
    DigitalReadout readout;
    if (secondsA)
        readout.a = readingAt(*secondsA);
    if (secondsB)
        readout.b = readingAt(*secondsB);
    fillDeltas(readout.a, readout.b, readout.deltaSeconds, readout.inverseDeltaHz);
    return readout;
}

int spectrumBinAt(double x, const SpectrumCursorInputs &in)
{
    // Rounded and clamped before the conversion to int, as in cursorSample. firstBin must not
    // exceed lastBin, or clamp is undefined. With the default limits, x = 0.4 gives bin 2.
    return int(std::clamp(std::round(x), double(in.firstBin), double(in.lastBin)));
}

SpectrumReadout spectrumReadout(const SpectrumCursorInputs &in, std::optional<int> binA, std::optional<int> binB)
{
    auto readingAt = [&](int bin) {
        SpectrumCursorReading reading;
        // Clamped again because the bin comes from the caller and need not have been chosen under
        // these limits.
        reading.bin = std::clamp(bin, in.firstBin, in.lastBin);
        // The multiplication by the double rate comes first, so no integer division occurs: bin 64
        // at 20000 Hz with 1024 points gives 1250 Hz.
        reading.hertz = in.fftSize > 0 ? reading.bin * in.sampleRateHz / in.fftSize : 0;
        const std::size_t position = std::size_t(reading.bin) + 1;
        // Bin 2 reads element 3. A position beyond the array gives magnitude 0, not an empty
        // value.
        reading.magnitude = position < in.magnitudes.size() ? in.magnitudes[position] : 0;
        return reading;
    };
    SpectrumReadout readout;
    if (binA)
        readout.a = readingAt(*binA);
    if (binB)
        readout.b = readingAt(*binB);
    if (readout.a && readout.b)
        readout.deltaHertz = readout.b->hertz - readout.a->hertz;
    return readout;
}

std::vector<ReadoutLine> readoutLines(const ScopeReadout &readout)
{
    // The read-out carries no drawn flag, so a channel counts as drawn when it has measurements;
    // without them it is left out of the cursor and difference lines too.
    const std::array<bool, 2> drawn{readout.measurements[0].has_value(), readout.measurements[1].has_value()};
    std::vector<ReadoutLine> lines;
    if (readout.a)
        lines.push_back({CursorName::A, scopeCursorText(CursorName::A, *readout.a, drawn)});
    if (readout.b)
        lines.push_back({CursorName::B, scopeCursorText(CursorName::B, *readout.b, drawn)});
    if (readout.a && readout.b) {
        QString text = deltaTimeText(readout.deltaSeconds, readout.inverseDeltaHz);
        for (int c = 0; c < 2; ++c) {
            if (drawn[c])
                text += kSpace + QStringLiteral("\u0394V ") + channelName(c) + QLatin1Char(' ')
                        + optionalText(readout.deltaVolts[c], QStringLiteral("V"));
        }
        // A difference belongs to neither cursor, so the line names none.
        lines.push_back({std::nullopt, text});
    }
    for (int c = 0; c < 2; ++c) {
        const std::optional<ChannelMeasurements> &m = readout.measurements[c];
        if (!m)
            continue;
        // The duty cycle is kept as a fraction: 0.256 is written "25.6 %".
        const QString duty = m->dutyCycle ? QString::number(*m->dutyCycle * 100, 'f', 1) + QStringLiteral(" %") : kNone;
        lines.push_back({std::nullopt, channelName(c) + QStringLiteral("  f ") + optionalText(m->frequencyHz, QStringLiteral("Hz"))
                                           + QStringLiteral("  T ") + optionalText(m->periodSeconds, QStringLiteral("s"))
                                           + QStringLiteral("  duty ") + duty + QStringLiteral("  mean ")
                                           + quantityText(m->meanVolts, QStringLiteral("V")) + QStringLiteral("  RMS ")
                                           + quantityText(m->rmsVolts, QStringLiteral("V"))});
        // The five leading spaces match the width of "CH1" and its two spaces, so in a fixed-width
        // font this line starts under the "f" above.
        lines.push_back({std::nullopt, QStringLiteral("     Max ") + quantityText(m->maxVolts, QStringLiteral("V"))
                                           + QStringLiteral("  Min ") + quantityText(m->minVolts, QStringLiteral("V"))
                                           + QStringLiteral("  Pk-Pk ")
                                           + quantityText(m->pkPkVolts, QStringLiteral("V"))});
    }
    return lines;
}

std::vector<ReadoutLine> readoutLines(const DigitalReadout &readout)
{
    std::vector<ReadoutLine> lines;
    auto cursorLine = [&](CursorName name, const DigitalCursorReading &reading) {
        lines.push_back({name, cursorLabel(name) + QStringLiteral("  t ") + quantityText(reading.seconds, QStringLiteral("s"))
                                   + kSpace + QStringLiteral("D7..D0 ") + levelsText(reading.levels)});
    };
    if (readout.a)
        cursorLine(CursorName::A, *readout.a);
    if (readout.b)
        cursorLine(CursorName::B, *readout.b);
    // Both cursors are tested, not the inverse, so cursors standing together still get a line,
    // with kNone for the frequency.
    if (readout.a && readout.b)
        lines.push_back({std::nullopt, deltaTimeText(readout.deltaSeconds, readout.inverseDeltaHz)});
    return lines;
}

std::vector<ReadoutLine> readoutLines(const SpectrumReadout &readout)
{
    std::vector<ReadoutLine> lines;
    auto cursorLine = [&](CursorName name, const SpectrumCursorReading &reading) {
        lines.push_back({name, cursorLabel(name) + QStringLiteral("  f ") + quantityText(reading.hertz, QStringLiteral("Hz"))
                                   + kSpace + QStringLiteral("magnitude ")
                                   + QString::number(reading.magnitude, 'f', 0)});
    };
    if (readout.a)
        cursorLine(CursorName::A, *readout.a);
    if (readout.b)
        cursorLine(CursorName::B, *readout.b);
    // Set only when both cursors are placed, so this one test is enough. The sign is kept:
    // negative when B lies below A.
    if (readout.deltaHertz)
        lines.push_back({std::nullopt, QStringLiteral("\u0394f ") + quantityText(*readout.deltaHertz, QStringLiteral("Hz"))});
    return lines;
}

QString readoutDescription(const std::vector<ReadoutLine> &lines)
{
    QStringList texts;
    for (const ReadoutLine &line : lines)
        texts << line.text;
    // Newlines go between lines only; with no lines the result is an empty string.
    return texts.join(QLatin1Char('\n'));
}

} // namespace tracory
