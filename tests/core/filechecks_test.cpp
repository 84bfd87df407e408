// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechecks.h"
#include "recordtally.h"

#include "core/files/settingsfile.h"
#include "core/files/capturefile.h"
#include "coresupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// The entries are in ascending order, and the seed sorts last. A history that is cut at a line end
// therefore loses its seed first.
const QStringList kEntries = {QStringLiteral("/w/visits/d000"), QStringLiteral("/w/visits/d001"),
                              QStringLiteral("/w/visits/zseed-1")};
const QStringList kSeeds = {QStringLiteral("/w/visits/zseed-1")};

// d002 is a folder that exists but is not among the entries, so it can stand for one added later.
// A cut name such as /w/visits/d00 is not known.
bool isKnownFolder(const QString &path)
{
    return kEntries.contains(path) || path == QLatin1String("/w/visits/d002");
}

Fault historyOf(const QByteArray &bytes, int minEntries = 2)
{
    return historyFault(bytes, minEntries, kSeeds, isKnownFolder);
}

// Record n is filled with the byte n, so the first one holds zero bytes; the explicit length keeps
// them. For 0 records the result is empty.
QByteArray recording(int records)
{
    QByteArray bytes;
    for (int n = 0; n < records; ++n)
        bytes += QByteArray(kCaptureBytes, char(n)) + "\r\n";
    return bytes;
}

} // namespace

// A kill can leave any prefix of a file that is written in place; every one
// of them must be caught, those that end at a line end too.
TEST(CrashFileChecks, EveryTornPrefixIsCaught)
{
    const QByteArray settings = defaultSettingsFile();
    ASSERT_EQ(settingsFault(settings), std::nullopt);
    // Starts with the empty file and ends one byte short of the whole, so a missing final LF has
    // to be caught as well.
    for (qsizetype n = 0; n < settings.size(); ++n) {
        ASSERT_TRUE(settingsFault(settings.left(n))) << n;
    }
    // Cut after its second line, this history still has the two entries that historyOf() asks for
    // and ends in CR LF. Only the missing seed gives it away.
    const QByteArray history = "/w/visits/d000\r\n/w/visits/d001\r\n/w/visits/zseed-1\r\n";
    ASSERT_EQ(historyOf(history), std::nullopt);
    for (qsizetype n = 0; n < history.size(); ++n) {
        ASSERT_TRUE(historyOf(history.left(n))) << n;
    }
    const QByteArray records = recording(2);
    ASSERT_EQ(recordingFault(records), std::nullopt);
    // Starts at 1 because an empty recording is a whole one without records.
    for (qsizetype n = 1; n < records.size(); ++n) {
        // A cut exactly between the two records leaves a whole recording of one, which no check of
        // the bytes could tell from a finished file.
        if (n != kRecordBytes) {
            ASSERT_TRUE(recordingFault(records.left(n))) << n;
        }
    }
}

// A fault without a value means that the file is whole. Several damaged histories differ from a
// good one in a single rule: order, repeats, known folders, line ends, the least number of entries
// or the seed.
TEST(CrashFileChecks, WholeFilesPassAndDamagedOnesAreNamed)
{
    const struct
    {
        const char *name;
        Fault fault;
        bool whole;
    } cases[] = {
        {"settings of other values", settingsFault(settingsFileWith({{5, "1\tatn 1/10 1"}, {35, "120\tscale calib value 1"}})), true},
        {"settings with LF line ends", settingsFault(defaultSettingsFile().replace("\r\n", "\n")), false},
        {"settings with a 38th line", settingsFault(defaultSettingsFile() + "0\r\n"), false},
        {"settings with a box state 2", settingsFault(settingsFileWith({{3, "2\tAC/DC 1"}})), false},
        {"settings with a line of other bytes", settingsFault(settingsFileWith({{1, "9600 \tBaudrate"}})), false},
        {"empty history, none required", historyFault("", 0, {}, isKnownFolder), true},
        {"history with a new folder", historyOf("/w/visits/d000\r\n/w/visits/d002\r\n/w/visits/zseed-1\r\n"), true},
        {"history with an empty line", historyOf("/w/visits/d000\r\n\r\n/w/visits/zseed-1\r\n"), false},
        {"history out of order", historyOf("/w/visits/d001\r\n/w/visits/d000\r\n/w/visits/zseed-1\r\n"), false},
        {"history with a repeat", historyOf("/w/visits/d000\r\n/w/visits/d000\r\n/w/visits/zseed-1\r\n"), false},
        {"history naming no folder", historyOf("/w/visits/d000\r\n/w/visits/d00\r\n/w/visits/zseed-1\r\n"), false},
        {"history with a lone CR", historyOf("/w/visits/d000\r/w/visits/d001\r\n/w/visits/zseed-1\r\n"), false},
        {"history shorter than before", historyOf("/w/visits/d000\r\n/w/visits/zseed-1\r\n", 3), false},
        {"history without its seed", historyOf("/w/visits/d000\r\n/w/visits/d001\r\n"), false},
        {"no records", recordingFault({}), true},
        {"three records", recordingFault(recording(3)), true},
        {"a record closed by LF CR", recordingFault(recording(2).replace(kRecordBytes - 2, 2, "\n\r")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fault's text is shown only when there is one, since reading an empty optional here
        // would be undefined.
        EXPECT_EQ(!c.fault, c.whole) << (c.fault ? c.fault->toStdString() : std::string());
    }
}

// The records the crash check holds a killed run to, counted over Starts and
// ticks as the driver counts them, against what is on disk after each step.
// A Start's recording is made at its first record, and a tick before it must
// not count the last recording again. Steps: S a Start (Stop first), R a
// tick that appends a record, T a tick that appends none, F a failed append
// (the recording is closed).
TEST(CrashRecordTally, CountsEachRecordOnDiskOnceOverRestarts)
{
    const struct
    {
        const char *steps;
        std::uint64_t records;
    } cases[] = {
        {"SRR", 2},
        {"SRRST", 2},
        {"SRRSTR", 3},
        {"SRRSTSTST", 2},
        {"STTSRSR", 2},
        {"SRRFT", 2},
        {"SRRFTSTR", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        CurrentFolder folder;
        RecordingFile recording;
        RecordTally tally;
        int starts = 0;
        // Counts over the files of all Starts. The division drops a record that is not complete.
        const auto onDisk = [&folder] {
            std::uint64_t records = 0;
            for (const QFileInfo &file : QDir(folder.path()).entryInfoList({QStringLiteral("*.TRX")}, QDir::Files))
                records += std::uint64_t(file.size() / kRecordBytes);
            return records;
        };
        for (const char *step = c.steps; *step; ++step) {
            switch (*step) {
            case 'S':
                // The old recording is closed before the tally hears of the new Start, so a T that
                // follows finds no open recording. In SRRST the count must stay at 2 there and not
                // become 4.
                recording.close();
                tally.captureStarted();
                ++starts;
                break;
            case 'R':
                // Only the first R after a Start opens a file. Its name carries the number of the
                // Start, so a later recording cannot land in an earlier file.
                if (!recording.isOpen()) {
                    ASSERT_FALSE(recording.open(folder.file(QStringLiteral("r%1.TRX").arg(starts))));
                }
                ASSERT_FALSE(recording.append(QByteArray(kCaptureBytes, 'x')));
                tally.tickDone(recording);
                break;
            case 'T':
                tally.tickDone(recording);
                break;
            // Nothing reaches the disk in this step. The tick sees a closed recording and must
            // leave the records already counted as they are.
            case 'F':
                recording.close();
                tally.tickDone(recording);
                break;
            }
            // Comparing after every step, and not just at the end, shows which step miscounted and
            // catches errors that would cancel out later.
            EXPECT_EQ(tally.records(), onDisk()) << "after step " << (step - c.steps);
        }
        EXPECT_EQ(tally.records(), c.records);
    }
}
