// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <array>

namespace tracory {

// The tables of volts per count, of where 0 V sits and of the time per
// sample, as Markdown lines: the README shows them, rendered from the same
// functions the readings use.

// Per gain step, with and without the attenuator, for the given gain
// calibration (GainValue).
QStringList voltsPerCountTable(const std::array<int, 7> &gainValue);

// Per bias range and channel, for the given bias calibration (BiasValue).
QStringList zeroCountTable(const std::array<std::array<int, 3>, 2> &biasValue);

// Per grid option.
QStringList sampleTimingTable();

} // namespace tracory
