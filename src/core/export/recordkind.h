// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tracory {

// What the records of a capture file hold, as its name tells it:
// - Scope: a recording (".TRX") whose name begins with "S", taken on the
//   Scope or the Spectrum path: two analogue channels of 2048 samples a record;
// - Digital: a recording whose name begins with "D": 4096 samples a record of
//   the eight logic lines D0..D7, bit b of a sample being line b;
// - Spectrum: a simulation file (".QSM"): one record of 1024 samples of one
//   analogue channel.
// The ending is compared in upper case, as the loader compares it, and so is
// the first letter.
enum class RecordKind { Scope, Spectrum, Digital };

std::optional<RecordKind> recordKindOfPath(const QString &path);

QString kindName(RecordKind kind); // "Scope", "Spectrum", "Digital"

// Analogue channels a record holds (0 for Digital), and its samples: per
// channel for the analogue kinds, in all for Digital.
int analogueChannels(RecordKind kind);
int samplesPerChannel(RecordKind kind);
// The bytes of a record's samples as the reader hands them out: the channels
// one after the other.
int recordSampleBytes(RecordKind kind);

// The sample rate a capture file does not store, for every kind alike: that
// of the grid timing start-up selects ("1ms" a division), at which the scope
// draws 200 samples a division, 200000 Hz. The Digital strips show a narrower
// window of the same clock. A recording's note tells the rate it was made at.
std::int64_t defaultSampleRate(RecordKind kind);

} // namespace tracory
