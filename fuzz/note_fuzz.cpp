// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's note as an export reads it, from any bytes: a note it takes holds entries in
// record order with a usable rate and scale, and what the writer makes of it reads back as the
// same entries.

#include "core/files/recordingnote.h"
#include "fuzzsupport.h"

#include <cmath>

using namespace tracory;

namespace {

void checkUsable(const RecordingNote &note)
{
    FUZZ_CHECK(!note.entries.empty());
    qint64 previous = 0;
    for (const NoteEntry &entry : note.entries) {
        FUZZ_CHECK(entry.fromRecord > previous);
        previous = entry.fromRecord;
        FUZZ_CHECK(entry.rateHz >= 1);
        if (note.mode == 2)
            continue;
        for (const NoteChannel &channel : entry.channels) {
            FUZZ_CHECK(channel.voltsPerCount > 0 && std::isfinite(channel.voltsPerCount));
            FUZZ_CHECK(std::isfinite(channel.zeroCount));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const NoteParse first = parseNote(FuzzInput(data, size).rest());
    FUZZ_CHECK(first.note.has_value() == first.problem.isEmpty());
    if (!first.note)
        return 0;
    checkUsable(*first.note);
    const NoteParse second = parseNote(formatNote(*first.note));
    FUZZ_CHECK(second.note.has_value());
    FUZZ_CHECK(second.note->mode == first.note->mode);
    FUZZ_CHECK(second.note->records == first.note->records);
    FUZZ_CHECK(second.note->entries.size() == first.note->entries.size());
    for (std::size_t i = 0; i < first.note->entries.size(); ++i) {
        const NoteEntry &a = first.note->entries[i];
        const NoteEntry &b = second.note->entries[i];
        FUZZ_CHECK(a.fromRecord == b.fromRecord && a.rateHz == b.rateHz && a.sameMaking(b));
    }
    return 0;
}
