// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/recordkind.h"
#include "core/options/frontendoptions.h"
#include "core/units/frontendscale.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tracory {

// What an export says in seconds and volts, and where each came from: a
// capture file holds counts only. In order of trust:
// - what the command line gives (--rate, the front-end options), over all;
// - the recording's note (recordingnote.h), entry by entry;
// - the settings file of a folder the command line names (the front end;
//   it keeps no grid timing);
// - the program's defaults: the front end it starts with, and the grid
//   timing start-up selects.

struct UnitSources
{
    std::int64_t rateHz = 0;   // --rate; 0: none given
    QString settingsDir;       // --settings-dir; empty: none given
    FrontEndChoices frontEnd;
    bool readNote = true;      // the recording's note is looked for
};

// The scale of both analogue channels from a record on.
struct ScaleSpan
{
    qint64 fromRecord = 0; // counted from 0 over the whole file
    std::array<ChannelScale, 2> channels;
    std::array<QString, 2> frontEnd; // each channel's front end in words, for a picture's heading
    friend bool operator==(const ScaleSpan &, const ScaleSpan &) = default;
};

struct ExportUnits
{
    std::int64_t rateHz = 0;
    std::vector<ScaleSpan> scales; // the first from record 0, in record order
    QStringList told;              // how the rate and the volts were chosen
    QStringList warnings;          // a note ignored, a rate that changes
    QString error;                 // the settings folder named cannot be used
};

// The units of records [first, first + count) of the capture file at input,
// which holds wholeRecords whole records of the kind.
ExportUnits chooseExportUnits(const QString &input, RecordKind kind, qint64 wholeRecords, qint64 first, qint64 count,
                              const UnitSources &sources);

// The scale the program starts with: gain x1, no attenuator, 0 V mid-scale.
ChannelScale defaultChannelScale();

// The scales that hold for record (from 0): the last span from it or before.
const std::array<ChannelScale, 2> &scalesFor(const std::vector<ScaleSpan> &scales, qint64 record);

} // namespace tracory
