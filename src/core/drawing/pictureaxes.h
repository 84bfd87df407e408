// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/units/frontendscale.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tracory {

// What a picture for a report says around the window's own picture: where
// the record comes from, the front end it was made with, and its axes in
// seconds and volts (or the logic lines' names).

// What is known of the record a picture shows.
struct PictureNotes
{
    QString fileName;            // the capture file; empty: a live capture
    qint64 record = 0;           // from 1; 0: none told
    qint64 samplesBefore = 0;    // samples of one channel in the records before it
    std::int64_t rateHz = 0;     // the sample rate
    int gridOption = 4;          // the grid the picture is drawn at
    std::array<ChannelScale, 2> scales;
    std::array<QString, 2> frontEnd; // each channel's front end, in words
};

// A mark on an axis: how far along it (0 at the left or the top, 1 at the
// right or the bottom) and its text.
struct AxisMark
{
    double at = 0;
    QString text;
    friend bool operator==(const AxisMark &, const AxisMark &) = default;
};

struct PictureAxes
{
    QStringList heading;          // lines above the picture
    std::vector<AxisMark> bottom; // the time
    QString bottomTitle;
    std::vector<AxisMark> left;   // channel 1's volts, or the lines' names
    QString leftTitle;
    std::vector<AxisMark> right;  // channel 2's volts
    QString rightTitle;
};

// The Scope trace: ten divisions of time along the bottom, as many samples
// as the grid option shows at the rate; the 256 counts up the side in each
// channel's volts, channel 1 on the left, channel 2 on the right.
PictureAxes scopeAxes(const PictureNotes &notes);
// The Digital strips: the window's 20 x PicRate samples along the bottom,
// the lines' names at their strips' middles (D0 first; 0 top, 1 bottom).
PictureAxes digitalAxes(const PictureNotes &notes, const std::array<double, 8> &lineAt);
// The Spectrum path has axes of its own (the time and frequency strips): the
// heading alone.
PictureAxes headingOnly(const PictureNotes &notes);

// "DC, 1/1, gain x2 (pot 85), bias +/-5V (pot 63), 0.01953 V a count, 0 V at
// count 128": a gain or bias step of -1 is told by its pot alone.
QString frontEndWords(const ChannelSetup &setup, int gainStep, int biasRange, const ChannelScale &scale);

} // namespace tracory
