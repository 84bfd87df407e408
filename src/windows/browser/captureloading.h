#pragma once

#include "core/failures/failure.h"
#include "core/files/capturefile.h"

#include <QByteArray>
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

struct CaptureRead
{
    bool read = false;    // false: the file is of neither kind, no buffer changed
    MaybeFailure failure; // the buffers keep what was read before it
};

// The program's channel buffers, ChanData(0..32).
using ChannelBuffers = std::array<QByteArray, kChannelBuffers>;

// Reads a capture file into the channel buffers by the kind its path ends in
// (any letter case):
// - a recording: whole 2048-byte blocks from its start, one to a buffer, at
//   most one for each of the 33 buffers, so that a huge file is never read
//   whole; buffers past the last block are emptied (so ChanData(1) is empty
//   when fewer than two blocks were read);
// - a simulation file: its 1024 samples become ChanData(0), the one channel
//   it holds, and every other buffer is emptied. The spectrum takes exactly
//   its first 1024 samples, and the scope and digital views draw what the
//   buffer holds, so nothing is made up to fill it to 2048.
// On a failure the buffers keep what was read before it: the recording's
// whole blocks up to the failure, for a simulation file nothing.
CaptureRead readCaptureInto(ChannelBuffers &ChanData, const QString &path);

} // namespace tracory
