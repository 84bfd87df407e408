// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace tracory {

// The loaded-file record: the file last double-clicked in the browser, kept
// in slot FileSlot (always 0 while the browser is open). Written at every
// double-click, before the size check, so it describes that file even when
// it was not loaded; nothing resets it.
struct LoadedFileSlots
{
    static constexpr int kSlots = 4;
    std::array<QString, kSlots> SlotPath;  // full path, in the browser's path form
    std::array<QString, kSlots> SlotName;  // the name as the file list shows it
    std::array<qint64, kSlots> SlotBytes{}; // data byte count
};

} // namespace tracory
