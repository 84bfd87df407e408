// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"
#include "core/files/capturefile.h"
#include "core/files/recordingmender.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace tracory;

// A recording has one writer at a time. "Another writer" here is a second
// RecordingFile in this process: the lock belongs to the open file, so it
// keeps out a second open here exactly as it keeps out another program's.

namespace {

QByteArray record(char fill)
{
    return QByteArray(kCaptureBytes, fill) + "\r\n";
}

// Appends as a program that takes no lock would, so that a test can plant
// what such a writer leaves: a record of its own, or half of one.
void appendUnlocked(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Opens each name of the folder as its writer, and holds them all.
std::vector<std::unique_ptr<RecordingFile>> holdRecordings(const CurrentFolder &folder, const QStringList &names)
{
    std::vector<std::unique_ptr<RecordingFile>> held;
    for (const QString &name : names) {
        held.push_back(std::make_unique<RecordingFile>());
        EXPECT_FALSE(held.back()->open(folder.file(name))) << name.toStdString();
    }
    return held;
}

// The names of the seconds from `first` on, as openUnheld walks them.
QStringList namesFrom(const QString &first, int count)
{
    QStringList names{first};
    while (names.size() < count)
        names.append(nextRecordingFileName(names.back()));
    return names;
}

} // namespace

TEST(RecordingName, TheNextNameIsTheNextSecondsAndKeepsTheKind)
{
    const struct
    {
        const char *name;
        const char *next; // empty: no recording name follows
    } cases[] = {
        {"S070707143005B.TRX", "S070707143006B.TRX"},
        {"D070707143059B.TRX", "D070707143100B.TRX"}, // into the next minute
        {"S070707145959B.TRX", "S070707150000B.TRX"}, // the next hour
        {"S073107235959B.TRX", "S080107000000B.TRX"}, // the next month
        {"D123199235959B.TRX", "D010100000000B.TRX"}, // the next year, and its two digits wrap
        {"S022808235959B.TRX", "S022908000000B.TRX"}, // a leap year's 29 February
        {"S022807235959B.TRX", "S030107000000B.TRX"},
        {"S031107015959B.TRX", "S031107020000B.TRX"}, // a wall-clock hour that daylight saving skips
        {"mine.TRX", ""},                             // the user's own name
        {"s070707143005b.trx", ""},                   // not as the program writes it
        {"S070707143005B.TRX.BAK", ""},
        {"S130707143005B.TRX", ""}, // no month 13
        {"S023007143005B.TRX", ""}, // no 30 February
        {"S070707246000B.TRX", ""}, // no hour 24
    };
    for (const auto &c : cases) {
        const QString next = nextRecordingFileName(QString::fromLatin1(c.name));
        EXPECT_EQ(next, QString::fromLatin1(c.next)) << c.name;
        if (!next.isEmpty()) {
            EXPECT_TRUE(isRecordingFileName(next)) << c.name;
        }
    }
}

// The second writer of a name is kept out and does not touch the file; the
// open that looks for a free name records under the next second's, and each
// file holds the records of its own writer alone.
TEST(RecordingLock, ASecondWriterIsKeptOutAndRecordsUnderTheNextFreeName)
{
    CurrentFolder folder;
    const QString first = QStringLiteral("S070707143005B.TRX");
    const QString second = QStringLiteral("S070707143006B.TRX");
    folder.write(first, record('a'));

    RecordingFile writer;
    ASSERT_FALSE(writer.open(folder.file(first)));

    RecordingFile other;
    const MaybeFailure kept = other.open(folder.file(first));
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, recordingHeldElsewhere());
    EXPECT_EQ(kept->number, 70);
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(other.append(QByteArray(kCaptureBytes, 'x')));

    ASSERT_FALSE(other.openUnheld(folder.file(first)));
    EXPECT_EQ(other.fileName(), folder.file(second));
    EXPECT_EQ(other.recordsInFile(), 0);

    ASSERT_FALSE(other.append(QByteArray(kCaptureBytes, 'b')));
    ASSERT_FALSE(writer.append(QByteArray(kCaptureBytes, 'c')));
    ASSERT_FALSE(other.append(QByteArray(kCaptureBytes, 'd')));
    EXPECT_EQ(folder.read(first), record('a') + record('c'));
    EXPECT_EQ(folder.read(second), record('b') + record('d'));

    // The lock goes with the close: the name is free again.
    writer.close();
    RecordingFile later;
    ASSERT_FALSE(later.openUnheld(folder.file(first)));
    EXPECT_EQ(later.fileName(), folder.file(first));
    EXPECT_EQ(later.recordsInFile(), 2);
}

// Which name the open settles on when others are held, and when it gives up.
TEST(RecordingLock, TheFreeNameIsTheFirstUnheldOneWithinTheTries)
{
    const QString start = QStringLiteral("D070707143058B.TRX");
    const struct
    {
        const char *name;
        QString path;     // the name asked for
        int held;         // how many names from it on are held
        QString expected; // the name opened; empty: the open fails
    } cases[] = {
        {"nothing held", start, 0, start},
        {"one held", start, 1, QStringLiteral("D070707143059B.TRX")},
        {"two held, into the next minute", start, 2, QStringLiteral("D070707143100B.TRX")},
        {"the last try free", start, kRecordingNameTries, namesFrom(start, kRecordingNameTries + 1).back()},
        {"every try held", start, kRecordingNameTries + 1, QString()},
        {"a name of the user's", QStringLiteral("bench.TRX"), 1, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        const QStringList names = c.path == start ? namesFrom(start, c.held) : QStringList{c.path};
        const auto held = holdRecordings(folder, names.mid(0, c.held));
        const qsizetype filesBefore = QDir(folder.path()).entryList(QDir::Files).size();

        RecordingFile recording;
        const MaybeFailure failure = recording.openUnheld(folder.file(c.path));
        if (c.expected.isEmpty()) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(*failure, recordingHeldElsewhere());
            EXPECT_FALSE(recording.isOpen());
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), filesBefore); // no file made
        } else {
            ASSERT_FALSE(failure);
            EXPECT_EQ(recording.fileName(), folder.file(c.expected));
        }
    }
}

// A torn tail in a recording that its writer holds is the record it is
// writing at this moment: neither another writer's open nor the mending
// cuts it. Once the writer is gone, a torn tail is a crash's, and is cut.
TEST(RecordingLock, AHeldRecordingsTornTailIsNotCut)
{
    CurrentFolder folder;
    const QString name = QStringLiteral("S070707143005B.TRX");
    folder.write(name, record('a'));
    RecordingFile writer;
    ASSERT_FALSE(writer.open(folder.file(name)));
    const QByteArray writing = record('b').left(4096); // a page of the record under way
    appendUnlocked(folder.file(name), writing);
    const QByteArray held = record('a') + writing;

    RecordingFile other;
    EXPECT_TRUE(other.open(folder.file(name)));
    EXPECT_EQ(folder.read(name), held);

    EXPECT_TRUE(mendTornRecordings(folder.path()).isEmpty());
    EXPECT_EQ(folder.read(name), held);

    RecordingMender mender;
    mender.start(folder.path());
    QElapsedTimer waited;
    waited.start();
    while (!mender.isDone() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(mender.isDone());
    EXPECT_TRUE(mender.mended().isEmpty());
    EXPECT_EQ(folder.read(name), held);

    writer.close();
    EXPECT_EQ(mendTornRecordings(folder.path()), QStringList{name});
    EXPECT_EQ(folder.read(name), record('a'));
}

// A failed write is cut back to where that write began: a record that
// reached the file meanwhile (from a writer that takes no lock) stays.
TEST(RecordingLock, AFailedWriteCutsBackItsOwnRecordAlone)
{
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    CurrentFolder folder;
    const QString name = QStringLiteral("S070707143005B.TRX");
    folder.write(name, record('a') + record('b'));
    RecordingFile recording;
    ASSERT_FALSE(recording.open(folder.file(name)));
    appendUnlocked(folder.file(name), record('z'));

    MaybeFailure failure;
    {
        const FileSizeLimit fullDisk(3 * kRecordBytes + 1000);
        ASSERT_TRUE(fullDisk.active());
        failure = recording.append(QByteArray(kCaptureBytes, 'c'));
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 61);
    EXPECT_FALSE(recording.isOpen());
    EXPECT_EQ(folder.read(name), record('a') + record('b') + record('z'));
}
