// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/scopetrace.h"

#include <algorithm>

namespace tracory {

// Short buffers. After a capture each buffer holds 2048 samples, which covers
// every position read here (the trigger search reaches 770 at most, the
// readings 1026, the spectrum strip 2000 at the usual timings). A capture
// file can be shorter, and a late trigger together with the start slider far
// right can put the drawing start past the end, so no read may assume its
// position exists. The rule throughout: the first position a buffer does not
// hold ends the scan it belongs to, because every later position of that scan
// lies further out.
// - A trigger pass that runs into the end ends as a pass that found nothing.
// - The spectrum strip stops at the last sample.
// - The readings take the positions of their window that the buffer holds; a
//   window that starts past the end measures nothing, and the channel's
//   captions keep their text, as for a channel that is not drawn.
// - A Scope trace whose first point lies past the end is not drawn at all:
//   none of its lines could be drawn either.
// Wherever every position a scan needs exists, the result is exactly that of
// the unchecked scan.

namespace {

constexpr int kTriggerSpan = 256;  // a trigger pass covers TraceStart..TraceStart + 256
constexpr int kReadingsSpan = 256; // so do the readings

bool holds(const QByteArray &buffer, qsizetype position)
{
    return position >= 1 && position <= buffer.size();
}

// Callers check the position with holds() first.
int sampleAt(const QByteArray &buffer, qsizetype position)
{
    return static_cast<unsigned char>(buffer[position - 1]);
}

// The readings window of 257 positions from first, or nothing when the buffer
// holds none of them.
std::optional<ScopeReading> readingOver(const QByteArray &buffer, qsizetype first)
{
    if (!holds(buffer, first))
        return std::nullopt;
    int min = 256;
    int max = 0;
    for (qsizetype p = first; p <= first + kReadingsSpan && holds(buffer, p); ++p) {
        const int v = sampleAt(buffer, p);
        min = std::min(min, v);
        max = std::max(max, v);
    }
    return ScopeReading{max, min, max - min};
}

} // namespace

int triggerSearch(const QByteArray &samples, int syncChan, int level, bool rising)
{
    // "+" wants a sample below the band, then one above it, then one below it
    // again; "-" the mirror image. Equal to L - 1, L or L + 1 is neither.
    const bool below[3] = {rising, !rising, rising};
    int traceStart = 1;
    for (const bool wantBelow : below) {
        const int last = traceStart + kTriggerSpan;
        for (int b = traceStart; b <= last; ++b) {
            const qsizetype position = qsizetype(b) + syncChan;
            if (!holds(samples, position))
                break;
            const int sample = sampleAt(samples, position);
            if (wantBelow ? sample < level - 1 : sample > level + 1) {
                traceStart = b;
                break;
            }
        }
    }
    return traceStart;
}

ScopePicture plotScopePicture(const ScopeInputs &in)
{
    ScopePicture picture;
    const bool syncChanValid = in.SyncChan == 0 || in.SyncChan == 1;
    if (in.sync && syncChanValid && !in.ChanData[in.SyncChan].isEmpty() && in.chanTicked[in.SyncChan])
        picture.TraceStart = triggerSearch(in.ChanData[in.SyncChan], in.SyncChan, in.syncTrig, in.syncPlus);

    const int segments = kScopeSamplesPerPicRate * in.PicRate;
    if (in.Mode == DisplayPathKind::Scope) {
        picture.scaleWidth = double(in.PicRate) * in.widthScroll;
        // Both channels start at the same place, whatever their lengths.
        const qsizetype start = qsizetype(picture.TraceStart) + in.startSlider;
        for (int c = 0; c < 2; ++c) {
            const QByteArray &buffer = in.ChanData[c];
            if (buffer.isEmpty() || !in.chanTicked[c] || !holds(buffer, start))
                continue;
            ScopeTrace trace{c, {}};
            trace.points.reserve(std::min<qsizetype>(segments, buffer.size()) + 1);
            trace.points.emplace_back(0, sampleAt(buffer, start) + in.PCOffset[c]);
            // The trace stops before the buffer's last position.
            for (int i = 1; i <= segments && start + i < buffer.size(); ++i)
                trace.points.emplace_back(i, sampleAt(buffer, start + i) + in.PCOffset[c]);
            picture.traces.push_back(std::move(trace));
        }
    } else if (in.Mode == DisplayPathKind::Spectrum && !in.ChanData[0].isEmpty()) {
        // The strip above the spectrum: channel 1 from its first sample,
        // whatever the channel box, the trigger and the start slider say.
        const QByteArray &buffer = in.ChanData[0];
        picture.scaleWidth = segments;
        ScopeTrace trace{0, {}};
        trace.points.reserve(std::min<qsizetype>(segments, buffer.size()) + 1);
        trace.points.emplace_back(1, sampleAt(buffer, 1) + in.PCOffset[0]);
        for (int i = 1; i <= segments && holds(buffer, i); ++i)
            trace.points.emplace_back(i, sampleAt(buffer, i) + in.PCOffset[0]);
        picture.traces.push_back(std::move(trace));
    }

    if (in.peakOn) {
        // Both channels are measured over the trigger channel's window,
        // regardless of the start slider.
        const qsizetype first = qsizetype(picture.TraceStart) + in.SyncChan;
        for (int c = 0; c < 2; ++c) {
            if (in.chanTicked[c] && !in.ChanData[c].isEmpty())
                picture.readings[c] = readingOver(in.ChanData[c], first);
        }
    }
    return picture;
}

} // namespace tracory
