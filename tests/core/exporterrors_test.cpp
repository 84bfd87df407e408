// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/export.h"
#include "core/files/recordingnote.h"
#include "coresupport.h"
#include "recordings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


using namespace tracory;

namespace {

// Draws pictures of a made-up size: the first one small, the later ones
// larger (0: it cannot draw).
class FakePicturer final : public RecordPicturer
{
public:
    // The two sizes let a size limit strike between pictures: with 600 and 2000 under a limit of
    // 1000 bytes, the first picture is written and the second fails.
    FakePicturer(int firstBytes, int laterBytes) : m_first(firstBytes), m_later(laterBytes) {}
    QByteArray png(RecordKind, std::span<const std::uint8_t> samples) override
    {
        // The count runs on for the life of the object, over framed and plain pictures and over
        // several exports, so only the very first picture gets m_first.
        const int size = m_calls++ == 0 ? m_first : m_later;
        // Every byte is the record's first sample, so a picture's contents tell which record it
        // was drawn from. Size 0 gives an empty array, which stands for a picture that could not
        // be drawn.
        return QByteArray(size, char(samples[0]));
    }
    QByteArray annotatedPng(RecordKind kind, std::span<const std::uint8_t> samples, const PictureNotes &notes) override
    {
        // The notes are kept before the drawing is handed to png(), so a framed picture has the
        // same bytes as a plain one and only this list tells the two apart.
        told.push_back(notes);
        return png(kind, samples);
    }

    std::vector<PictureNotes> told; // what each framed picture was told

private:
    int m_first;
    int m_later;
    int m_calls = 0;
};

// Holds the exporter to reporting every step once and in order: the first call must say 1, and
// each later one exactly one more than the last. The total is only kept, for the test to compare
// at the end.
class CountingProgress final : public ExportProgress
{
public:
    void progressed(qint64 done, qint64 total) override
    {
        EXPECT_EQ(done, m_last + 1);
        m_last = done;
        m_total = total;
    }
    qint64 m_last = 0;
    qint64 m_total = 0;
};

// What every case finds in its folder before it runs.
const QStringList kFixture = {"S070707143005B.TRX", "D070707143007B.TRX", "S000000000000B.TRX",
                              "X070707143005B.TRX", "SHORT.QSM", "locked.TRX", "taken.csv", "adir.csv"};

// The names written here must be those of kFixture, because the listing after each failed export
// is compared with that list. SHORT.QSM is cut to 1000 bytes so that reading it runs past its end,
// and adir.csv is a folder, which serves both as a bad input and as a bad output.
void writeFixture(const CurrentFolder &folder)
{
    folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0), analogueCapture(1)}));
    folder.write(QStringLiteral("D070707143007B.TRX"),
                 recordingOf({digitalCapture(0), digitalCapture(1), digitalCapture(2)}));
    folder.write(QStringLiteral("S000000000000B.TRX"), {});
    folder.write(QStringLiteral("X070707143005B.TRX"), recordingOf({analogueCapture(0)}));
    folder.write(QStringLiteral("SHORT.QSM"), simulationOf(analogueCapture(0).left(1000)));
    folder.write(QStringLiteral("locked.TRX"), recordingOf({analogueCapture(0)}));
    // The permissions go only after the contents are written; a file without them could not be
    // opened for writing by an ordinary user.
    QFile::setPermissions(folder.file(QStringLiteral("locked.TRX")), {});
    folder.write(QStringLiteral("taken.csv"), "the user's own file");
    QDir(folder.path()).mkdir(QStringLiteral("adir.csv"));
}

// Hidden entries are listed too, so that a temporary file with a leading dot counts as left
// behind. The names are sorted the same way as the expected ones, since the order QDir gives need
// not match.
QStringList folderContents(const CurrentFolder &folder)
{
    QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

// Each way an export can fail: its status (the tool's exit code), its
// message, and nothing left behind: no output, no temporary file, and the
// user's file that was in the way as it was.
TEST(ExportErrors, EachFailureSaysWhyAndLeavesNothing)
{
    struct Case
    {
        const char *what;
        const char *input;
        const char *output;
        // Left empty, the format follows from the ending of the output's name. The case whose
        // output is the input gives Csv outright, since the ending .TRX would otherwise be refused
        // as an unknown format first.
        std::optional<ExportFormat> format;
        // Counted from 1, with 0 for all records. The Digital fixture holds three, so 4 is the
        // first number that is refused.
        qint64 record;
        // 0 stands for no rate asked for and passes, while -5 is refused.
        std::int64_t rate;
        // Force allows an existing file to be replaced, but nothing more: the two cases that set
        // it are still refused, one for naming the input as output and one for naming a folder.
        bool force;
        int pictureBytes; // a picturer whose first pictures are this large, -1 none
        int sizeLimit;    // the largest file that can be written, 0 no limit
        ExportStatus status;
        const char *message; // %1 is the folder
    };
    // The limit of 1000 bytes lies well below what the exports need: the WAV of the two Scope
    // records would take 44 + 2 * 4096 = 8236 bytes, so its writing breaks off part way. In the
    // picture case the first file of 600 bytes fits and the message names the second, out-2.png.
    const Case cases[] = {
        {"no output", "S070707143005B.TRX", "", {}, 0, 0, false, -1, 0, ExportStatus::BadUsage,
         "no output file is named"},
        {"a rate below 0", "S070707143005B.TRX", "out.csv", {}, 0, -5, false, -1, 0, ExportStatus::BadUsage,
         "the sample rate must be above 0 Hz"},
        {"missing input", "S010101010101B.TRX", "out.csv", {}, 0, 0, false, -1, 0, ExportStatus::InputUnreadable,
         "cannot read %1/S010101010101B.TRX: File not found"},
        {"a folder for an input", "adir.csv", "out.csv", {}, 0, 0, false, -1, 0, ExportStatus::InputUnreadable,
         "cannot read %1/adir.csv: Path or file cannot be accessed"},
        {"an unreadable input", "locked.TRX", "out.csv", {}, 0, 0, false, -1, 0, ExportStatus::InputUnreadable,
         "cannot read %1/locked.TRX: Permission denied"},
        {"no whole record", "S000000000000B.TRX", "out.csv", {}, 0, 0, false, -1, 0,
         ExportStatus::InputUnreadable, "%1/S000000000000B.TRX holds no whole record (0 bytes)"},
        {"a simulation file cut short", "SHORT.QSM", "out.csv", {}, 0, 0, false, -1, 0,
         ExportStatus::InputUnreadable, "cannot read %1/SHORT.QSM: Read past the end of the file"},
        {"unknown kind", "X070707143005B.TRX", "out.csv", {}, 0, 0, false, -1, 0, ExportStatus::UnknownKind,
         "cannot tell what %1/X070707143005B.TRX holds: a recording's name begins with S (Scope) or D "
         "(Digital) and ends in .TRX, a simulation file's ends in .QSM"},
        {"unknown format", "S070707143005B.TRX", "out.xyz", {}, 0, 0, false, -1, 0, ExportStatus::UnfitFormat,
         "cannot tell the format from the name %1/out.xyz: the formats are csv, vcd, sr, wav and png"},
        {"WAV of the logic lines", "D070707143007B.TRX", "out.wav", {}, 0, 0, false, -1, 0,
         ExportStatus::UnfitFormat,
         "WAV holds analogue channels, and %1/D070707143007B.TRX is a Digital recording"},
        {"PNG with no drawing", "S070707143005B.TRX", "out.png", {}, 0, 0, false, -1, 0, ExportStatus::UnfitFormat,
         "PNG pictures need the windows' drawing, which is not linked here"},
        {"no such record", "D070707143007B.TRX", "out.csv", {}, 4, 0, false, -1, 0, ExportStatus::NoSuchRecord,
         "%1/D070707143007B.TRX holds 3 whole record(s); there is no record 4"},
        {"an output in the way", "S070707143005B.TRX", "taken.csv", {}, 0, 0, false, -1, 0,
         ExportStatus::OutputRefused, "%1/taken.csv exists already and is kept"},
        {"the output is the input", "S070707143005B.TRX", "S070707143005B.TRX", ExportFormat::Csv, 0, 0, true,
         -1, 0, ExportStatus::OutputRefused, "%1/S070707143005B.TRX is the input itself"},
        {"a folder for an output", "S070707143005B.TRX", "adir.csv", {}, 0, 0, true, -1, 0,
         ExportStatus::OutputRefused, "%1/adir.csv is a folder"},
        {"no folder for the output", "S070707143005B.TRX", "gone/out.csv", {}, 0, 0, false, -1, 0,
         ExportStatus::WriteFailed, "cannot write %1/gone/out.csv: Path not found"},
        {"full disk, CSV", "D070707143007B.TRX", "out.csv", {}, 0, 0, false, -1, 1000, ExportStatus::WriteFailed,
         "cannot write %1/out.csv: Disk full"},
        {"full disk, VCD", "D070707143007B.TRX", "out.vcd", {}, 0, 0, false, -1, 1000, ExportStatus::WriteFailed,
         "cannot write %1/out.vcd: Disk full"},
        {"full disk, sigrok session", "S070707143005B.TRX", "out.sr", {}, 0, 0, false, -1, 1000,
         ExportStatus::WriteFailed, "cannot write %1/out.sr: Disk full"},
        {"full disk, WAV", "S070707143005B.TRX", "out.wav", {}, 0, 0, false, -1, 1000, ExportStatus::WriteFailed,
         "cannot write %1/out.wav: Disk full"},
        {"full disk at the second picture", "D070707143007B.TRX", "out.png", {}, 0, 0, false, 600, 1000,
         ExportStatus::WriteFailed, "cannot write %1/out-2.png: Disk full"},
        {"a picture that cannot be drawn", "D070707143007B.TRX", "out.png", {}, 1, 0, false, 0, 0,
         ExportStatus::WriteFailed, "cannot draw the picture for %1/out.png"},
    };
    // Root reads any file, and a Windows file has no mode that forbids reading it.
#ifdef Q_OS_WIN
    const bool root = true;
#else
    const bool root = runsAsRoot();
#endif
    // One list serves every case, because a failed export must leave the folder just as
    // writeFixture made it.
    QStringList expected = kFixture;
    expected.sort();
    for (const Case &c : cases) {
        if (root && QByteArray(c.input) == "locked.TRX")
            continue;
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and picturer. A leftover of one case cannot disturb the
        // next, and the picturer's count starts at 0, so that the case's own size applies to its
        // first picture.
        CurrentFolder folder;
        writeFixture(folder);
        FakePicturer picturer(c.pictureBytes, 2000);
        ExportRequest request;
        request.input = folder.file(QString::fromLatin1(c.input));
        // An empty name has to stay empty: with the folder's path put before it, the case without
        // an output would name something after all.
        request.output = *c.output ? folder.file(QString::fromLatin1(c.output)) : QString();
        request.format = c.format;
        request.record = c.record;
        request.rateHz = c.rate;
        request.force = c.force;
        // -1 leaves the request without a picturer, which is the case of PNG with no drawing; 0
        // passes one that returns an empty picture, which is a different failure.
        request.picturer = c.pictureBytes >= 0 ? &picturer : nullptr;
        ExportOutcome outcome;
        {
            // The limit lives only in this block, around the export alone. The outcome is declared
            // outside so that it can be checked once the limit is gone, and the next case's
            // fixture, with files larger than 1000 bytes, is written without it.
            std::optional<FileSizeLimit> fullDisk;
            if (c.sizeLimit > 0 && fileSizeLimitSkip())
                continue; // a full disk cannot be stood in for here
            if (c.sizeLimit > 0) {
                fullDisk.emplace(std::uint64_t(c.sizeLimit));
                // Without a working limit the export would simply succeed and the case would prove
                // nothing, so the whole test stops here.
                ASSERT_TRUE(fullDisk->active());
            }
            outcome = exportRecording(request);
        }
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.exitCode(), int(c.status));
        // Each %1 becomes the folder's path, which differs from case to case. A message without %1
        // passes through arg() unchanged.
        EXPECT_EQ(outcome.message.toStdString(), QString::fromLatin1(c.message).arg(folder.path()).toStdString());
        // This holds even where one picture was finished before the second failed: a partly done
        // export names no outputs, and the listing below shows that the finished picture is gone
        // as well.
        EXPECT_TRUE(outcome.outputs.isEmpty());
        EXPECT_EQ(folderContents(folder), expected) << folderContents(folder).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("taken.csv")), "the user's own file");
    }
}

// Two whole records of 4098 bytes each end at byte 8196. The 1234 bytes after them are too few for
// a third, so the export still ends as Done with exit code 0 and says in a warning what it
// dropped.
TEST(ExportErrors, ATornLastRecordIsLeftOutWithAWarning)
{
    CurrentFolder folder;
    const QByteArray whole = recordingOf({analogueCapture(0), analogueCapture(1)});
    folder.write(QStringLiteral("S070707143005B.TRX"), whole + QByteArray(1234, 'x'));
    ExportRequest request;
    request.input = folder.file(QStringLiteral("S070707143005B.TRX"));
    request.output = folder.file(QStringLiteral("out.wav"));
    CountingProgress progress;
    request.progress = &progress;
    const ExportOutcome outcome = exportRecording(request);
    EXPECT_EQ(outcome.status, ExportStatus::Done);
    EXPECT_EQ(outcome.exitCode(), 0);
    EXPECT_EQ(outcome.records, 2);
    EXPECT_EQ(outcome.outputs, QStringList{request.output});
    EXPECT_EQ(outcome.warnings,
              QStringList{QStringLiteral("%1 ends in a torn record: the whole records end at byte 8196, and the "
                                         "1234 byte(s) after them are left out")
                              .arg(request.input)});
    // The WAV header takes 44 bytes and each record gives its 4096 samples, 8236 bytes in all.
    // Neither the torn bytes nor the 2 bytes a record holds beyond its samples get in.
    EXPECT_EQ(folder.read(QStringLiteral("out.wav")).size(), 44 + 2 * 4096);
    // Progress is counted in whole records, and the torn one is not part of the total either.
    EXPECT_EQ(progress.m_last, 2);
    EXPECT_EQ(progress.m_total, 2);
}

TEST(ExportErrors, ForceReplacesAnOutputThatExists)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0), digitalCapture(1)}));
    folder.write(QStringLiteral("out.vcd"), "old");
    ExportRequest request;
    request.input = folder.file(QStringLiteral("D070707143007B.TRX"));
    request.output = folder.file(QStringLiteral("out.vcd"));
    request.force = true;
    // Only the second record is written, yet its times go on counting from the start of the
    // recording, as the time stamps checked below show.
    request.record = 2;
    const ExportOutcome outcome = exportRecording(request);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.records, 1);
    const QByteArray vcd = folder.read(QStringLiteral("out.vcd"));
    // The new header at the very start also shows that the old contents were replaced and not
    // added to.
    EXPECT_TRUE(vcd.startsWith("$comment D070707143007B.TRX: Digital, 200000 Hz $end\n$timescale 1 us $end\n"));
    EXPECT_TRUE(vcd.contains("\n#20480\n")); // record 2 begins at sample 4096, 5 us apart
    // The last stamp marks the end of record 2: 2 * 4096 samples of 5 us each are 40960 us.
    EXPECT_TRUE(vcd.endsWith("\n#40960\n"));
}

// The record number goes between the name and its ending, padded to the width of the highest one:
// twelve records give shot-01 to shot-12, while the three records of the full disk case give
// out-2.
TEST(ExportErrors, PicturesOfSeveralRecordsAreNumbered)
{
    CurrentFolder folder;
    std::vector<QByteArray> captures;
    for (int i = 0; i < 12; ++i)
        captures.push_back(digitalCapture(i));
    folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf(captures));
    FakePicturer picturer(10, 10);
    ExportRequest request;
    request.input = folder.file(QStringLiteral("D070707143007B.TRX"));
    request.output = folder.file(QStringLiteral("shot.png"));
    request.picturer = &picturer;
    const ExportOutcome outcome = exportRecording(request);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    // The size is asserted first, because front(), back() and the loop below index into the list.
    ASSERT_EQ(outcome.outputs.size(), 12);
    EXPECT_EQ(outcome.outputs.front(), folder.file(QStringLiteral("shot-01.png")));
    EXPECT_EQ(outcome.outputs.back(), folder.file(QStringLiteral("shot-12.png")));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(QFile(outcome.outputs[i]).size(), 10) << i;

    // One picture asked for goes under the name given; one in the way stops them all.
    request.record = 5;
    request.output = folder.file(QStringLiteral("five.png"));
    ASSERT_TRUE(exportRecording(request).done());
    // Record 5 is the capture with index 4, and the byte the picture is filled with proves that
    // this one was drawn.
    EXPECT_EQ(folder.read(QStringLiteral("five.png")), QByteArray(10, char(digitalCapture(4)[0])));
    // With all records asked for again and force unset, shot-01.png from the first export is in
    // the way. The message names that numbered file and not the shot.png of the request.
    request.record = 0;
    request.output = folder.file(QStringLiteral("shot.png"));
    const ExportOutcome taken = exportRecording(request);
    EXPECT_EQ(taken.status, ExportStatus::OutputRefused);
    EXPECT_EQ(taken.message, QStringLiteral("%1 exists already and is kept").arg(folder.file(QStringLiteral("shot-01.png"))));
}

// A framed picture is told its record, where that record lies in the
// recording, the rate, and the volts and front end of the note's entry that
// holds for it; the window's own picture is told nothing, and only pictures
// are framed.
TEST(ExportErrors, FramedPicturesAreToldTheirRecordAndItsVolts)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0), analogueCapture(1), analogueCapture(2)}));
    RecordingNote note;
    note.recording = QStringLiteral("S070707143005B.TRX");
    note.records = 3;
    NoteEntry first;
    first.rateHz = 250000;
    // The values reappear in the text expected of frontEnd below: true is DC, false is no
    // attenuator, step 3 is x1, range 1 is +/-5V, then pots 128 and 63, and last the volts a count
    // and the count at 0 V.
    first.channels[0] = {true, false, 3, 1, 128, 63, {127, 63}, 0.04, 128};
    first.channels[1] = {false, true, 2, 0, 85, 127, {127, 63}, 0.2, 256};
    // The second entry copies the first and changes just two things: it holds from record 3 on,
    // and channel 1 has finer volts. Records 1 and 2 must therefore show 0.04 and record 3 must
    // show 0.01, while channel 2 stays at 0.2 throughout.
    NoteEntry second = first;
    second.fromRecord = 3;
    second.channels[0].voltsPerCount = 0.01;
    note.entries = {first, second};
    // A false result means that the note was written; without the note there would be no volts to
    // tell.
    ASSERT_FALSE(writeNote(folder.file(QStringLiteral("S070707143005B.TRX")), note));

    FakePicturer picturer(10, 10);
    ExportRequest request;
    request.input = folder.file(QStringLiteral("S070707143005B.TRX"));
    request.output = folder.file(QStringLiteral("shot.png"));
    request.picturer = &picturer;
    request.annotate = true;
    request.record = 0;
    const ExportOutcome outcome = exportRecording(request);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    ASSERT_EQ(picturer.told.size(), 3u);
    for (qint64 r = 0; r < 3; ++r) {
        const PictureNotes &told = picturer.told[std::size_t(r)];
        EXPECT_EQ(told.fileName, QStringLiteral("S070707143005B.TRX"));
        EXPECT_EQ(told.record, r + 1);
        // A Scope record's 4096 bytes are shared by two channels, so each record moves the time on
        // by 2048 samples: record 3 starts after 4096.
        EXPECT_EQ(told.samplesBefore, r * 2048);
        EXPECT_EQ(told.rateHz, 250000);
        EXPECT_EQ(told.scales[0].voltsPerCount, r < 2 ? 0.04 : 0.01);
        EXPECT_EQ(told.scales[1].voltsPerCount, 0.2);
        // 256 is one more than a sample byte can hold, so the zero count has to travel in a wider
        // type than the samples.
        EXPECT_EQ(told.scales[1].zeroCount, 256);
    }
    EXPECT_EQ(picturer.told[0].frontEnd[0], QStringLiteral("DC, 1/1, gain x1 (pot 128), bias +/-5V (pot 63), 0.04 V a count, 0 V at count 128"));
    EXPECT_EQ(picturer.told[0].frontEnd[1], QStringLiteral("AC, 1/10, gain x2 (pot 85), bias +5V (pot 127), 0.2 V a count, 0 V at count 256"));
    // The request names no rate, so the outcome has to say where the one it used came from.
    EXPECT_TRUE(outcome.told.contains(QStringLiteral("rate 250000 Hz from the recording's note (grid timing none)")))
        << outcome.told.join('|').toStdString();

    // The window's own picture: nothing framed, nothing told of seconds or volts.
    FakePicturer plain(10, 10);
    request.picturer = &plain;
    request.annotate = false;
    // Needed because the framed pictures of the first export already stand under the same names.
    request.force = true;
    const ExportOutcome plainOutcome = exportRecording(request);
    ASSERT_TRUE(plainOutcome.done()) << plainOutcome.message.toStdString();
    // An empty list shows that png() was called directly, without going through annotatedPng().
    EXPECT_TRUE(plain.told.empty());
    EXPECT_TRUE(plainOutcome.told.isEmpty());

    // The request still carries a picturer and force, so the CSV format alone is what gets it
    // refused, before any file is written.
    request.annotate = true;
    request.output = folder.file(QStringLiteral("out.csv"));
    const ExportOutcome csv = exportRecording(request);
    EXPECT_EQ(csv.status, ExportStatus::BadUsage);
    EXPECT_EQ(csv.message, QStringLiteral("--annotate frames PNG pictures; CSV has no picture to frame"));
    EXPECT_FALSE(folder.exists(QStringLiteral("out.csv")));
}
