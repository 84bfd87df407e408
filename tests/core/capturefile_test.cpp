// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"
#include "core/files/capturefile.h"
#include "core/files/recordingmender.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>

#include <optional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tracory;


namespace {

// Bytes that differ from position to position and from seed to seed, and
// that hold every value, CR and LF included.
QByteArray patternBytes(int size, int seed)
{
    // Seven is odd, so 256 steps in a row give each byte value once, and i / 256 shifts each
    // further page by one: with seed 0, byte 0 is 0, byte 1 is 7 and byte 256 is 1. Neighbouring
    // blocks therefore differ, and a read from the wrong offset shows.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256 + seed * 31) & 0xff);
    return bytes;
}

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

TEST(RecordingName, IsMadeFromTheClockAndTheMode)
{
    const struct
    {
        QDateTime when;
        int mode;
        QString name;
    } cases[] = {
        {at(2007, 7, 7, 14, 30, 5), 0, QStringLiteral("S070707143005B.TRX")},
        {at(2007, 7, 7, 14, 30, 5), 1, QStringLiteral("S070707143005B.TRX")},
        {at(2007, 2, 1, 9, 5, 3), 2, QStringLiteral("D020107090503B.TRX")},
        {at(2000, 12, 31, 23, 59, 59), 0, QStringLiteral("S123100235959B.TRX")},
        {at(2031, 1, 2, 0, 0, 0), 2, QStringLiteral("D010231000000B.TRX")},
    };
    for (const auto &c : cases) {
        const QString name = recordingFileName(c.when, displayPathOfNumber(c.mode));
        EXPECT_EQ(name, c.name) << c.when.toString(Qt::ISODate).toStdString() << " mode " << c.mode;
        EXPECT_EQ(name.size(), 18);
    }
}

TEST(RecordingName, KeepsMonthDayYearWhateverTheLocale)
{
    const QLocale previous;
    const QLocale locales[] = {
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::Arabic, QLocale::Egypt), // digits of its own
    };
    for (const QLocale &locale : locales) {
        QLocale::setDefault(locale);
        EXPECT_EQ(recordingFileName(at(2007, 2, 1, 9, 5, 3), DisplayPathKind::Digital), QStringLiteral("D020107090503B.TRX"))
            << locale.name().toStdString();
    }
    QLocale::setDefault(previous);
}

// Lengths as the browser and the loader meet them, both as numbers and as
// real files of that length.
TEST(CaptureMeasure, CountsTheDataBytesAndTheSizeRule)
{
    CurrentFolder folder;
    // The data bytes are the length less one CR LF, and 0 where that leaves fewer than 4: 5 - 2 =
    // 3 gives 0, 6 - 2 = 4 counts. A file is loadable from 2000 data bytes on, so 2001 - 2 = 1999
    // just misses. The CR LF pairs between records count as data: 3 * 4098 - 2 = 12292.
    const struct
    {
        qint64 length;
        qint64 dataBytes;
        bool loadable;
    } cases[] = {
        {0, 0, false},       // a recording stopped before its first cycle
        {1, 0, false},       // negative count
        {3, 0, false},       // count 1 is below 4
        {5, 0, false},
        {6, 4, false},
        {2001, 1999, false},
        {2002, 2000, true},
        {4098, 4096, true},  // one record
        {12294, 12292, true} // three records
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dataByteCount(c.length), c.dataBytes) << c.length;
        EXPECT_EQ(isLoadable(dataByteCount(c.length)), c.loadable) << c.length;

        const QString name = QStringLiteral("f%1.TRX").arg(c.length);
        // Nothing but line feeds: the measure goes by the length and does not ask for a real CR LF
        // at the end.
        folder.write(name, QByteArray(static_cast<qsizetype>(c.length), '\n'));
        const FileMeasure measure = measureCaptureFile(folder.file(name));
        EXPECT_FALSE(measure.failure) << c.length;
        EXPECT_EQ(measure.dataBytes, c.dataBytes) << c.length;
        EXPECT_EQ(measure.loadable, c.loadable) << c.length;
    }
}

TEST(CaptureMeasure, FailsForWhatIsNoReadableFile)
{
    CurrentFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub.TRX"));
#ifdef Q_OS_UNIX
    // A named pipe would block the open until a writer came. (Windows has
    // none in a folder.)
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.file(QStringLiteral("pipe.TRX"))).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.file(QStringLiteral("pipe.QSM"))).constData(), 0600), 0);
#endif
    const struct
    {
        QString path;
        int number;
    } cases[] = {
        {folder.file(QStringLiteral("gone.TRX")), 53},
        {folder.file(QStringLiteral("nowhere/gone.TRX")), 76},
        {folder.file(QStringLiteral("sub.TRX")), 75},
#ifdef Q_OS_UNIX
        {folder.file(QStringLiteral("pipe.TRX")), 75},
#endif
    };
    for (const auto &c : cases) {
        const FileMeasure measure = measureCaptureFile(c.path);
        ASSERT_TRUE(measure.failure) << c.path.toStdString();
        EXPECT_EQ(measure.failure->number, c.number) << c.path.toStdString();
        EXPECT_FALSE(measure.loadable);
    }
#ifdef Q_OS_UNIX
    EXPECT_EQ(readRecordingBlocks(folder.file(QStringLiteral("pipe.TRX")), 1).failure->number, 75);
    EXPECT_EQ(readSimulationSamples(folder.file(QStringLiteral("pipe.QSM"))).failure->number, 75);
#endif
}

TEST(CaptureKind, IsTakenFromTheLastFourCharactersInAnyCase)
{
    // The dot is one of the four characters, so oldTRX is no recording, and a path shorter than
    // four characters is of neither kind. An ending on a folder's name, or one followed by a
    // further ending, does not count.
    const struct
    {
        QString path;
        CaptureKind kind;
    } cases[] = {
        {QStringLiteral("/data/S070707143005B.TRX"), CaptureKind::Recording},
        {QStringLiteral("/data/old.trx"), CaptureKind::Recording},
        {QStringLiteral("/data/sweep.QSM"), CaptureKind::Simulation},
        {QStringLiteral("/data/sweep.qsm"), CaptureKind::Simulation},
        {QStringLiteral("/data/sweep.QsM"), CaptureKind::Simulation},
        {QStringLiteral("/data/old.BAK"), CaptureKind::Other},
        {QStringLiteral("/data/oldTRX"), CaptureKind::Other},
        {QStringLiteral("/data/old.TRX.BAK"), CaptureKind::Other},
        {QStringLiteral("/data/runs.TRX/notes"), CaptureKind::Other},
        {QStringLiteral("TRX"), CaptureKind::Other},
        {QString(), CaptureKind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(captureKindOfPath(c.path), c.kind) << c.path.toStdString();
}

TEST(RecordingFile, HoldsEachCycleAsOneRecordAndReadsBackAsBlocks)
{
    CurrentFolder folder;
    const QString path = folder.file(QStringLiteral("S070707143005B.TRX"));

    RecordingFile recording;
    ASSERT_FALSE(recording.open(path));
    EXPECT_TRUE(recording.isOpen());
    QByteArray expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QByteArray capture = patternBytes(kCaptureBytes, cycle);
        // Without CR and LF inside the capture, code that took them for line ends would pass
        // unnoticed.
        ASSERT_TRUE(capture.contains('\r') && capture.contains('\n'));
        ASSERT_FALSE(recording.append(capture)) << cycle;
        expected += capture + "\r\n";
    }
    EXPECT_EQ(recording.recordCount(), 3);
    recording.close();
    EXPECT_FALSE(recording.isOpen());

    const QByteArray file = folder.read(QStringLiteral("S070707143005B.TRX"));
    EXPECT_EQ(file.size(), 12294);
    EXPECT_EQ(file, expected);

    // Blocks run on across the records: the first two are the channels of the
    // first cycle, the third starts with that record's CR LF.
    const RecordingBlocks read = readRecordingBlocks(path, kChannelBuffers);
    ASSERT_FALSE(read.failure);
    // 12294 / 2048 is 6 with 6 bytes over, and the incomplete rest is dropped. Block 2 starts at
    // byte 4096, so it holds two bytes of CR LF and then the first 2046 bytes of the second cycle.
    ASSERT_EQ(read.blocks.size(), 6u);
    EXPECT_EQ(read.blocks[0], patternBytes(kCaptureBytes, 0).left(kRecordingBlockBytes));
    EXPECT_EQ(read.blocks[1], patternBytes(kCaptureBytes, 0).mid(kRecordingBlockBytes));
    EXPECT_EQ(read.blocks[2], "\r\n" + patternBytes(kCaptureBytes, 1).left(kRecordingBlockBytes - 2));
    for (std::size_t i = 0; i < read.blocks.size(); ++i)
        EXPECT_EQ(read.blocks[i], expected.mid(static_cast<qsizetype>(i) * kRecordingBlockBytes, kRecordingBlockBytes)) << i;
}

// A second run under the same name (two Starts within one second) adds to
// the first run's records; a torn last record is cut off before it does.
TEST(RecordingFile, AnExistingRecordingIsAddedToAndKeepsOnlyWholeRecords)
{
    const QByteArray one = patternBytes(kCaptureBytes, 1) + "\r\n";
    const QByteArray two = patternBytes(kCaptureBytes, 2) + "\r\n";
    const QByteArray added = patternBytes(kCaptureBytes, 3);
    // The last two rows tear at different places: 4098 + 1000 bytes are cut to 4098, and 4097
    // bytes, a record lacking just its LF, are cut to nothing.
    const struct
    {
        const char *name;
        std::optional<QByteArray> before; // nothing: no file of the name
        QByteArray kept;
    } cases[] = {
        {"no file", std::nullopt, {}},
        {"an empty file", QByteArray(), {}},
        {"one record", one, one},
        {"two records", one + two, one + two},
        {"a record and a torn one", one + two.left(1000), one},
        {"a torn record only", two.left(kRecordBytes - 1), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        const QString name = QStringLiteral("D020107090503B.TRX");
        if (c.before)
            folder.write(name, *c.before);
        RecordingFile recording;
        ASSERT_FALSE(recording.open(folder.file(name)));
        // The cut has to come with the opening. Appending behind a torn record would put the new
        // one, and those after it, off the 4098-byte steps by which records are found.
        EXPECT_EQ(folder.read(name), c.kept); // opening alone loses no whole record
        ASSERT_FALSE(recording.append(added));
        EXPECT_EQ(recording.recordCount(), 1);
        // recordCount counts the appends since the opening, recordsInFile the whole file: with two
        // records kept, 8196 / 4098 + 1 = 3 against a recordCount of 1.
        EXPECT_EQ(recording.recordsInFile(), c.kept.size() / kRecordBytes + 1);
        recording.close();
        recording.close(); // a second Stop does nothing
        EXPECT_EQ(folder.read(name), c.kept + added + "\r\n");
        EXPECT_EQ(measureCaptureFile(folder.file(name)).dataBytes, c.kept.size() + kRecordBytes - 2);
    }
}

TEST(RecordingFile, RefusesAppendsThatWouldNotBeOneWholeRecord)
{
    CurrentFolder folder;
    RecordingFile recording;
    RecordingFile().close(); // nothing open: nothing happens

    const MaybeFailure beforeOpen = recording.append(patternBytes(kCaptureBytes, 0));
    ASSERT_TRUE(beforeOpen);
    EXPECT_FALSE(beforeOpen->description.isEmpty());

    ASSERT_FALSE(recording.open(folder.file(QStringLiteral("r.TRX"))));
    ASSERT_FALSE(recording.append(patternBytes(kCaptureBytes, 0)));
    // A capture of the wrong length is turned away whole, even one that already brings its CR LF
    // (kRecordBytes), as it would shift the records behind it. Unlike a failed write, a refusal
    // leaves the file open for the next append.
    for (const int size : {0, 256, kCaptureBytes - 1, kCaptureBytes + 1, kRecordBytes}) {
        EXPECT_TRUE(recording.append(patternBytes(size, 1))) << size;
        EXPECT_TRUE(recording.isOpen()) << size;
    }
    EXPECT_EQ(recording.recordCount(), 1);
    // Read while the recording is still open, so an accepted record must have reached the file
    // without waiting for close.
    EXPECT_EQ(folder.read(QStringLiteral("r.TRX")).size(), kRecordBytes);

    recording.close();
    EXPECT_TRUE(recording.append(patternBytes(kCaptureBytes, 2)));
    EXPECT_EQ(folder.read(QStringLiteral("r.TRX")), patternBytes(kCaptureBytes, 0) + "\r\n");
}

namespace {

// Recordings torn at a page edge by a kill inside a record's write, whole
// ones, and files the program did not name; with what each holds once mended.
struct TornCase
{
    const char *name;
    QByteArray bytes;
    qint64 after;
};

std::vector<TornCase> tornCases()
{
    const QByteArray record = QByteArray(kCaptureBytes, '\x55') + "\r\n";
    return {
        {"S070707143005B.TRX", record + record + record.left(4096), 2 * kRecordBytes},
        {"D121224235959B.TRX", record.left(100), 0},
        {"S070707143006B.TRX", record + record, 2 * kRecordBytes},
        {"mine.TRX", record + record.left(4096), kRecordBytes + 4096},
#ifndef Q_OS_WIN // where names ignore case, this is the upper-case one
        {"s070707143005b.trx", record.left(10), 10},
#endif
    };
}

const QStringList kTornNames{QStringLiteral("D121224235959B.TRX"), QStringLiteral("S070707143005B.TRX")};

void expectMended(CurrentFolder &folder, const std::vector<TornCase> &cases)
{
    for (const auto &c : cases) {
        const QByteArray after = folder.read(QString::fromLatin1(c.name));
        EXPECT_EQ(after.size(), c.after) << c.name;
        EXPECT_EQ(after, c.bytes.left(c.after)) << c.name;
    }
}

} // namespace

// The recordings of the folder are cut back to their whole records, and
// files the program did not name are left alone.
TEST(RecordingFile, TornRecordingsOfTheFolderAreCutBackToWholeRecords)
{
    CurrentFolder folder;
    const std::vector<TornCase> cases = tornCases();
    for (const auto &c : cases)
        folder.write(QString::fromLatin1(c.name), c.bytes);

    EXPECT_EQ(mendTornRecordings(folder.path()), kTornNames);
    expectMended(folder, cases);
    // A second pass finds whole records, so mending can be repeated without further loss.
    EXPECT_TRUE(mendTornRecordings(folder.path()).isEmpty());
}

// The same mending from the event loop, among many other files: nothing is
// touched before the loop runs, and the end is signalled once.
TEST(RecordingFile, TheMenderCutsTheSameRecordingsFromTheEventLoop)
{
    CurrentFolder folder;
    const std::vector<TornCase> cases = tornCases();
    for (const auto &c : cases)
        folder.write(QString::fromLatin1(c.name), c.bytes);
    // These names have the form of a recording, i = 5 giving S070707100005B.TRX, so the form alone
    // does not rule them out. Being empty, they hold no torn record and must not be reported. The
    // highest, S070707100999B.TRX, stays clear of the names in tornCases.
    for (int i = 0; i < 1000; ++i)
        folder.write(QStringLiteral("S0707071%1B.TRX").arg(i, 5, 10, QLatin1Char('0')), QByteArray());

    RecordingMender mender;
    std::vector<QStringList> finished;
    QObject::connect(&mender, &RecordingMender::finished, [&](const QStringList &names) { finished.push_back(names); });
    mender.start(folder.path());
    EXPECT_FALSE(mender.isDone());
    EXPECT_EQ(folder.read(QString::fromLatin1(cases[0].name)), cases[0].bytes);

    QElapsedTimer waited;
    waited.start();
    // After ten seconds the loop gives up, so a mender that never ends fails the next check
    // instead of hanging the run.
    while (!mender.isDone() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(mender.isDone());
    EXPECT_EQ(mender.mended(), kTornNames);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], kTornNames);
    expectMended(folder, cases);
    // A second signal still waiting in the event queue gets its chance to arrive before the count
    // is checked again.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1u);
}

TEST(RecordingFile, OpenFailsWhereNoFileCanBeMadeAndTheCheckSaysSoBeforehand)
{
    CurrentFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    folder.write(QStringLiteral("plain"), "x");
    // A folder that does not exist and a plain file used as a folder both give 76; a path that is
    // itself a folder gives 75. The check beforehand must give the same number as the opening
    // itself.
    const struct
    {
        QString path;
        int number;
    } cases[] = {
        {folder.file(QStringLiteral("nowhere/S070707143005B.TRX")), 76},
        {folder.file(QStringLiteral("plain/S070707143005B.TRX")), 76},
        {folder.file(QStringLiteral("sub")), 75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const MaybeFailure checked = checkRecordingPlace(c.path);
        ASSERT_TRUE(checked);
        EXPECT_EQ(checked->number, c.number);
        RecordingFile recording;
        // A file still open from before is closed, not kept.
        ASSERT_FALSE(recording.open(folder.file(QStringLiteral("before.TRX"))));
        // The failed opening has already let go of before.TRX, so the append below is refused and
        // does not land in the old recording.
        const MaybeFailure failure = recording.open(c.path);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number, c.number);
        EXPECT_FALSE(recording.isOpen());
        EXPECT_TRUE(recording.append(patternBytes(kCaptureBytes, 0)));
    }
    // Where a recording can be made the check passes and makes nothing.
    EXPECT_FALSE(checkRecordingPlace(folder.file(QStringLiteral("S070707143005B.TRX"))));
    EXPECT_FALSE(folder.exists(QStringLiteral("S070707143005B.TRX")));
    EXPECT_FALSE(checkRecordingPlace(folder.file(QStringLiteral("before.TRX"))));
}

// A full disk, played by a file size limit a little over one record past
// what the file held: the record after it goes out partly, and must be cut
// off again, leaving every record from before.
TEST(RecordingFile, AFullDiskKeepsTheWholeRecordsAndClosesTheFile)
{
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    for (const int recordsBefore : {0, 2}) {
        SCOPED_TRACE(recordsBefore);
        CurrentFolder folder;
        const QString name = QStringLiteral("S070707143005B.TRX");
        QByteArray before;
        for (int r = 0; r < recordsBefore; ++r)
            before += patternBytes(kCaptureBytes, 10 + r) + "\r\n";
        folder.write(name, before);
        RecordingFile recording;
        ASSERT_FALSE(recording.open(folder.file(name)));

        MaybeFailure first;
        MaybeFailure second;
        {
            const FileSizeLimit fullDisk(before.size() + kRecordBytes + 1000);
            ASSERT_TRUE(fullDisk.active());
            first = recording.append(patternBytes(kCaptureBytes, 0));
            second = recording.append(patternBytes(kCaptureBytes, 1));
        }

        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->number, 61);
        EXPECT_FALSE(recording.isOpen());
        EXPECT_EQ(recording.recordCount(), 1);
        EXPECT_EQ(recording.recordsInFile(), recordsBefore + 1);
        EXPECT_EQ(folder.read(name), before + patternBytes(kCaptureBytes, 0) + "\r\n");
        const RecordingBlocks read = readRecordingBlocks(folder.file(name), kChannelBuffers);
        EXPECT_FALSE(read.failure);
        EXPECT_EQ(read.blocks.size(), 2u * (recordsBefore + 1));
    }
}

TEST(RecordingBlocks, ReadsWholeBlocksUpToTheLimit)
{
    CurrentFolder folder;
    // Both the limit and the length bound the result: 40 blocks under kChannelBuffers give 33, and
    // 3000 bytes give one block with 952 bytes dropped. Less than one block, even an empty file,
    // is a success without blocks and not a failure.
    const struct
    {
        int length;
        int maxBlocks;
        std::size_t blocks;
    } cases[] = {
        {40 * kRecordingBlockBytes, kChannelBuffers, 33},
        {40 * kRecordingBlockBytes, 0, 0},
        {kRecordBytes, kChannelBuffers, 2}, // the CR LF is not a block
        {3000, kChannelBuffers, 1},
        {2 * kRecordingBlockBytes, 1, 1},
        {kRecordingBlockBytes - 1, kChannelBuffers, 0},
        {0, kChannelBuffers, 0},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = patternBytes(c.length, 3);
        folder.write(QStringLiteral("b.TRX"), bytes);
        const RecordingBlocks read = readRecordingBlocks(folder.file(QStringLiteral("b.TRX")), c.maxBlocks);
        EXPECT_FALSE(read.failure) << c.length;
        ASSERT_EQ(read.blocks.size(), c.blocks) << c.length << " max " << c.maxBlocks;
        for (std::size_t i = 0; i < read.blocks.size(); ++i)
            EXPECT_EQ(read.blocks[i], bytes.mid(static_cast<qsizetype>(i) * kRecordingBlockBytes, kRecordingBlockBytes))
                << c.length << " block " << i;
    }

    const RecordingBlocks missing = readRecordingBlocks(folder.file(QStringLiteral("gone.TRX")), kChannelBuffers);
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(missing.failure->number, 53);
    EXPECT_TRUE(missing.blocks.empty());
}

TEST(SimulationSamples, GivesTheSecondByteOfEachEntry)
{
    CurrentFolder folder;
    QByteArray entries;
    QByteArray samples;
    // Taking the wrong byte of an entry would yield 0xEE over and over. The k / 256 keeps one run
    // of 256 samples from equalling the next: k = 0 gives 0, k = 256 gives 1.
    for (int k = 0; k < kSimulationSamples; ++k) {
        const char sample = static_cast<char>((k * 5 + k / 256) & 0xff); // 13 and 10 among them
        entries += char(0xEE);
        entries += sample;
        samples += sample;
    }
    const QByteArray header(kSimulationHeaderBytes, char(0x55));
    // Bytes behind the last entry are ignored, so both lengths must give the same samples.
    for (const int trailing : {0, 932}) {
        folder.write(QStringLiteral("s.QSM"), header + entries + patternBytes(trailing, 4));
        const SimulationSamples read = readSimulationSamples(folder.file(QStringLiteral("s.QSM")));
        EXPECT_FALSE(read.failure) << trailing;
        EXPECT_EQ(read.samples, samples) << trailing;
    }
}

TEST(SimulationSamples, AFileTooShortFailsPastItsEnd)
{
    CurrentFolder folder;
    // A simulation is read whole or not at all: no partial samples come with the failure. 2002
    // bytes satisfy the size rule of the measure (2002 - 2 = 2000), so a file that counts as
    // loadable can still fail here.
    for (const int length : {2067, 2002, 10, 0}) {
        folder.write(QStringLiteral("short.qsm"), patternBytes(length, 5));
        const SimulationSamples read = readSimulationSamples(folder.file(QStringLiteral("short.qsm")));
        ASSERT_TRUE(read.failure) << length;
        EXPECT_EQ(read.failure->number, 62) << length;
        EXPECT_TRUE(read.samples.isEmpty()) << length;
    }
    const SimulationSamples missing = readSimulationSamples(folder.file(QStringLiteral("gone.QSM")));
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(missing.failure->number, 53);
}
