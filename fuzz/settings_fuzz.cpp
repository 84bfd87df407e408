// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as start-up reads it, from any bytes: what the reader makes of it, the writer
// writes, and the reader takes that back exactly, whatever values were in force before.

#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "fuzzsupport.h"

using namespace tracory;

namespace {

// Every field that the file holds away from its default, so that an item the second read failed
// to take shows. Column 0 of BiasValue is no item of the file.
SettingsRecord strangerRecord()
{
    SettingsRecord r;
    r.Baudrate = 1234.5;
    r.ComPort = 1;
    r.AC = {1, 1};
    r.ATN = {1, 1};
    r.ChanGain = {-7, 7};
    r.ChanBias = {-9, 9};
    r.GainValue = {-1, -2, -3, -4, -5, -6, -7};
    r.ChanColour = {-11, 12, -13};
    r.BiasValue = {{{0, -5, 6}, {0, -7, 8}}};
    r.Text1 = QStringLiteral("stranger 1");
    r.Text4 = QStringLiteral("stranger 4");
    r.ScaleCalib = {-1, 0, 1};
    r.ChansOn = -3;
    return r;
}

SettingsParse readSettings(const QString &path, const SettingsRecord &inForce)
{
    const TextLines file = readTextLines(path, kSettingsLineCount);
    FUZZ_CHECK(!file.failure);
    return parseSettings(file.lines, inForce);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fileHolding(kSettingsFileName, FuzzInput(data, size).rest());
    const SettingsParse first = readSettings(path, SettingsRecord{});
    // Each rejected line named once, in order; a rejected line keeps the value in force.
    int previous = 0;
    for (const RejectedLine &rejected : first.rejected) {
        FUZZ_CHECK(rejected.line > previous && rejected.line <= kSettingsLineCount);
        previous = rejected.line;
    }
    FUZZ_CHECK(first.failure().has_value() == !first.rejected.isEmpty());

    // 37 lines, each ended by CR LF, and no line end inside one.
    const QByteArray written = formatSettings(first.record);
    FUZZ_CHECK(written.endsWith(kLineEnd));
    FUZZ_CHECK(written.count(kLineEnd) == kSettingsLineCount);
    FUZZ_CHECK(written.count('\r') == kSettingsLineCount && written.count('\n') == kSettingsLineCount);

    FUZZ_CHECK(!replaceFile(path, written));
    const SettingsParse second = readSettings(path, strangerRecord());
    FUZZ_CHECK(second.rejected.isEmpty());
    FUZZ_CHECK(second.record == first.record);
    FUZZ_CHECK(formatSettings(second.record) == written);
    return 0;
}
