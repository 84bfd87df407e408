// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/displaypathkind.h"

#include <QByteArray>
#include <QPointF>

#include <array>
#include <optional>
#include <vector>

namespace tracory {

// The arithmetic of the scope picture: where the trace starts, what is drawn
// and what the readings say, from plain values. PlotScope hands the result to
// the trace area.
//
// Buffer positions count from 1, as everywhere in the system: position p is
// byte p - 1 of a buffer, read as 0..255.

// The trace spans 100 x PicRate samples: with the width slider at 100 they
// fill the ten grid columns, 10 x PicRate samples a column.
inline constexpr int kScopeSamplesPerPicRate = 100;

// What PlotScope reads from the state and the controls.
struct ScopeInputs
{
    std::array<QByteArray, 2> ChanData;  // channel 1 and channel 2
    std::array<bool, 2> chanTicked{};    // the Chan check boxes
    bool sync = false;                   // the Sync switch
    bool syncPlus = true;                // "+" (SyncDir 0) selected
    int SyncChan = 0;                    // 0 or 1
    int syncTrig = 127;                  // trigger level 0..255
    DisplayPathKind Mode = DisplayPathKind::Scope; // Scope drawing, Spectrum strip, Digital nothing
    int PicRate = 1;                     // grid timing code
    int widthScroll = 100;               // width calibration 80..120
    int startSlider = 0;                 // start offset in samples, Scope drawing only
    std::array<int, 2> PCOffset{};       // added to every drawn sample
    bool peakOn = false;                 // readings on
};

// One polyline in user units: the first point is set, each following point
// is joined to the one before it.
struct ScopeTrace
{
    int channel = 0;
    std::vector<QPointF> points;
};

// Raw sample counts over the readings window.
struct ScopeReading
{
    int max = 0;
    int min = 0;
    int peak = 0;
    friend bool operator==(const ScopeReading &, const ScopeReading &) = default;
};

struct ScopePicture
{
    int TraceStart = 1;                             // the trigger position
    std::optional<double> scaleWidth;               // the horizontal scale, when one is set
    std::vector<ScopeTrace> traces;                 // in drawing order
    std::array<std::optional<ScopeReading>, 2> readings; // empty: the captions keep their text
};

// The three-pass trigger search on the samples of the trigger channel,
// starting from position 1. Returns the new TraceStart: 1 when no pass found
// a sample.
int triggerSearch(const QByteArray &samples, int syncChan, int level, bool rising);

ScopePicture plotScopePicture(const ScopeInputs &in);

} // namespace tracory
