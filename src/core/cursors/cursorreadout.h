// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/units/frontendscale.h"
#include "core/units/measurements.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tracory {

// What the two cursors read off a picture: plain values in, values out.
//
// A cursor on a trace stands at a time from the picture's left edge, the
// time of a sample of the drawn window: sample i of the window (from 0) is
// drawn at x = i and lies i x secondsPerSample from the edge. The cursor
// keeps its time when the picture is drawn again (another record, a new
// capture), so it reads the sample that is then drawn there.

enum class CursorName { A, B };

// The window sample nearest to a time, kept inside the window's 0..last.
int cursorSample(double seconds, double secondsPerSample, int lastSample);

// One analogue channel as the Scope trace draws it.
struct DrawnChannel
{
    bool drawn = false;       // its box is ticked and its buffer holds samples
    QByteArray samples;       // the channel buffer
    ChannelScale scale;       // the front end in force
};

// The Scope trace: both channels drawn from buffer position drawStart
// (counting from 1) at x = 0 to the sample windowSamples (100 x PicRate) at
// x = windowSamples.
struct ScopeCursorInputs
{
    std::array<DrawnChannel, 2> channels;
    int drawStart = 1;
    int windowSamples = 0;
    double secondsPerSample = 0;
};

struct ChannelAtCursor
{
    std::optional<int> count;    // empty past the buffer's end
    std::optional<double> volts;
};

struct ScopeCursorReading
{
    double seconds = 0;
    int sample = 0;                          // in the window, from 0
    std::array<ChannelAtCursor, 2> channels; // empty for a channel not drawn
};

struct ScopeReadout
{
    std::optional<ScopeCursorReading> a, b;
    // With both cursors placed: B less A.
    std::optional<double> deltaSeconds;
    std::optional<double> inverseDeltaHz; // empty when the cursors stand together
    std::array<std::optional<double>, 2> deltaVolts;
    // Each drawn channel's readings over the drawn window.
    std::array<std::optional<ChannelMeasurements>, 2> measurements;
};

ScopeReadout scopeReadout(const ScopeCursorInputs &in, std::optional<double> secondsA,
                          std::optional<double> secondsB);

// The eight logic lines of the Digital strips: the window starts at buffer
// position drawStart (from 1) and holds windowSamples (20 x PicRate),
// x = 0 to windowSamples - 1.
struct DigitalCursorInputs
{
    QByteArray samples;
    int drawStart = 1;
    int windowSamples = 0;
    double secondsPerSample = 0;
};

struct DigitalCursorReading
{
    double seconds = 0;
    int sample = 0;
    std::optional<int> levels; // the byte of D7..D0 there; empty past the buffer's end
};

struct DigitalReadout
{
    std::optional<DigitalCursorReading> a, b;
    std::optional<double> deltaSeconds;
    std::optional<double> inverseDeltaHz;
};

DigitalReadout digitalReadout(const DigitalCursorInputs &in, std::optional<double> secondsA,
                              std::optional<double> secondsB);

// The spectrum: bin k (k = 2..lastBin) is drawn at x = k, its magnitude
// magnitudes[k + 1] (the arrays count the bins from position 1), and lies at
// k x sampleRate / fftSize hertz. A cursor there stands at a frequency.
struct SpectrumCursorInputs
{
    std::vector<double> magnitudes; // positions 1.. as the spectrum keeps them; element 0 unused
    int firstBin = 2;
    int lastBin = 507;
    int fftSize = 1024;
    double sampleRateHz = 0;
};

struct SpectrumCursorReading
{
    int bin = 0;
    double hertz = 0;
    double magnitude = 0;
};

struct SpectrumReadout
{
    std::optional<SpectrumCursorReading> a, b;
    std::optional<double> deltaHertz;
};

// The bin nearest to a position on the spectrum's x axis, kept inside the drawn bins.
int spectrumBinAt(double x, const SpectrumCursorInputs &in);
SpectrumReadout spectrumReadout(const SpectrumCursorInputs &in, std::optional<int> binA, std::optional<int> binB);

// The read-out as lines of text, each naming the cursor it belongs to, if
// any, so that it can be written in that cursor's colour.
struct ReadoutLine
{
    std::optional<CursorName> cursor;
    QString text;
    friend bool operator==(const ReadoutLine &, const ReadoutLine &) = default;
};

std::vector<ReadoutLine> readoutLines(const ScopeReadout &readout);
std::vector<ReadoutLine> readoutLines(const DigitalReadout &readout);
std::vector<ReadoutLine> readoutLines(const SpectrumReadout &readout);

// The lines joined, for a screen reader.
QString readoutDescription(const std::vector<ReadoutLine> &lines);

} // namespace tracory
