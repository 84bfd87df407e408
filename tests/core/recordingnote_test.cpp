// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/recordingnote.h"
#include "core/files/recordingnotekeeper.h"
#include "core/files/windowsapi.h"
#include "core/model/tracorymodel.h"
#include "coresupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

using namespace tracory;

namespace {

// Tests the note kept beside a recording, from its text form up to the keeper that writes it as
// records come in. entryFrom and twoEntryNote build a valid note, formatNote turns it into text,
// withLine alters a line, and parseNote must give back the same note, a lenient reading or a named
// problem. Further tests go through files: writeNote stores the note and readNoteOf checks it
// against the kind and record count the caller passes. The last test drives RecordingNoteKeeper
// through begin, beforeRecord and end, and reads the result back.
NoteEntry entryFrom(qint64 record, int gainPot, double voltsPerCount)
{
    NoteEntry entry;
    entry.fromRecord = record;
    // The time moves with the record: the entry from record 1 is at 15:14:49, the one from record
    // 4 at 15:14:52.
    entry.at = QDateTime(QDate(2027, 1, 2), QTime(15, 14, 48), QTimeZone(3600)).addSecs(record);
    entry.gridOption = 3;
    entry.rateHz = 200000;
    entry.gainCalibration = {20, 40, 80, 128, 170, 210, 230};
    entry.channels[0] = {true, false, 2, 1, gainPot, 61, {3, 61}, voltsPerCount, 124.0};
    // Differs from channel 0 in both flags and has -1 for no step, so that gain=none is written
    // and a mix-up of the channels shows.
    entry.channels[1] = {false, true, -1, -1, 128, 63, {0, 63}, 0.390625, 128.0};
    return entry;
}

RecordingNote twoEntryNote()
{
    RecordingNote note;
    note.recording = QStringLiteral("S010227151448B.TRX");
    note.program = QStringLiteral("tracory-capture");
    note.version = QStringLiteral("0.1");
    note.started = QDateTime(QDate(2027, 1, 2), QTime(15, 14, 48), QTimeZone(3600));
    note.zone = QStringLiteral("CET");
    note.speedBaud = 115200;
    note.mode = 1;
    note.records = 7;
    // The first entry covers records 1 to 3, the second the rest up to 7. The last volts value has
    // no exact binary form, so a text with too few digits would read back as another number.
    note.entries = {entryFrom(1, 85, 0.0078125), entryFrom(4, 171, 0.019607843137254902)};
    note.entries[1].rateGiven = true;
    // Unlike the rate of the first entry, so that withLine can aim at either entry by its rate_hz
    // line.
    note.entries[1].rateHz = 123457;
    return note;
}

// The note's text with a line replaced, removed (empty replacement) or added at the end.
QByteArray withLine(const QByteArray &text, const QByteArray &line, const QByteArray &replacement)
{
    QByteArray changed = text;
    // The first match is taken: a line that stands in both entries, such as ch1.gain=x2, changes
    // in the entry from record 1 and stays in the other.
    const qsizetype at = changed.indexOf(line + "\r\n");
    // No match is no error: the replacement lands at the end, so a line meant to be replaced has
    // to be spelled exactly as formatNote writes it.
    if (at < 0)
        return changed + replacement + "\r\n";
    changed.replace(at, line.size() + 2, replacement.isEmpty() ? QByteArray() : replacement + "\r\n");
    return changed;
}

} // namespace

TEST(RecordingNote, EveryValueReadsBackAsWritten)
{
    const RecordingNote note = twoEntryNote();
    const QByteArray text = formatNote(note);
    const NoteParse parse = parseNote(text);
    ASSERT_TRUE(parse.note) << parse.problem.toStdString();
    EXPECT_EQ(*parse.note, note);
    // What a user reads: the option names, the time with its offset.
    EXPECT_TRUE(text.startsWith("format=tracory recording note 1\r\n"));
    // Lines of the header and of both entries; rate_from=command line comes from rateGiven, which
    // twoEntryNote sets in the second. The line end in the search keeps a longer value from
    // passing, such as records=70 for records=7.
    for (const char *line : {"started=2027-01-02T15:14:48+01:00", "path=Spectrum", "records=7", "[from record 4]",
                             "grid=0.5ms", "rate_from=command line", "ch1.gain=x2", "ch1.bias=+/-5V",
                             "ch1.coupling=DC", "ch2.attenuator=1/10", "ch2.gain=none", "ch1.volts_per_count=0.0078125"})
        EXPECT_TRUE(text.contains(QByteArray(line) + "\r\n")) << line;
}

TEST(RecordingNote, ReadsLeniently)
{
    QByteArray text = formatNote(twoEntryNote());
    // Edited by hand: other line ends, blanks around the values, comments,
    // keys of a later layout, and names that only tell the user something.
    text = withLine(text, "ch1.gain=x2", "  ch1.gain = x7  ");
    text = withLine(text, "zone=CET", "# the zone was here");
    // A speed in words reads as 0 and the note stays usable, whereas rate_hz=fast in the next test
    // refuses the whole note.
    text = withLine(text, "speed_baud=115200", "speed_baud=fast");
    // Comes after the withLine calls, which look for CR LF and would append instead of replace
    // once it is gone.
    text.replace("\r\n", "\n");
    text += "colour=blue\n";
    const NoteParse parse = parseNote(text);
    ASSERT_TRUE(parse.note) << parse.problem.toStdString();
    EXPECT_EQ(parse.note->entries.size(), 2u);
    EXPECT_EQ(parse.note->entries[0].channels[0].gainStep, -1);
    EXPECT_EQ(parse.note->speedBaud, 0);
    EXPECT_EQ(parse.note->entries[1].channels[0].voltsPerCount, 0.019607843137254902);
}

TEST(RecordingNote, RefusesWhatTheExportsCannotUse)
{
    const QByteArray text = formatNote(twoEntryNote());
    struct Case
    {
        const char *name;
        QByteArray text;
        const char *problem;
    };
    // Past the first two, the cases spoil one thing in a note that otherwise reads. A second entry
    // that also starts at record 1 is already out of order, since the starts have to rise.
    // records=seven is refused, although a note without a count is accepted further down.
    const Case cases[] = {
        {"empty", QByteArray(), "no recording note"},
        {"another file", "[global]\nsigrok version=0.5.2\n", "no recording note"},
        {"no rate", withLine(text, "rate_hz=123457", ""), "rate_hz is missing in the entry from record 4"},
        {"a rate of 0", withLine(text, "rate_hz=200000", "rate_hz=0"), "rate_hz=0 cannot be read"},
        {"a rate in words", withLine(text, "rate_hz=200000", "rate_hz=fast"), "rate_hz=fast cannot be read"},
        {"no volts", withLine(text, "ch2.volts_per_count=0.390625", ""), "ch2.volts_per_count is missing"},
        {"volts of 0", withLine(text, "ch1.volts_per_count=0.0078125", "ch1.volts_per_count=0"), "cannot be read"},
        {"volts of nan", withLine(text, "ch1.volts_per_count=0.0078125", "ch1.volts_per_count=nan"), "cannot be read"},
        {"entries out of order", withLine(text, "[from record 4]", "[from record 1]"), "comes after"},
        {"no record", withLine(text, "[from record 4]", "[from record four]"), "names no record"},
        {"record 0", withLine(text, "[from record 4]", "[from record 0]"), "names no record"},
        {"no entries", text.left(text.indexOf("\r\n[from record")), "holds no [from record N] entry"},
        {"no path", withLine(text, "path=Spectrum", "path=Oscilloscope"), "names no display path"},
        {"records in words", withLine(text, "records=7", "records=seven"), "records=seven cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteParse parse = parseNote(c.text);
        EXPECT_FALSE(parse.note);
        EXPECT_TRUE(parse.problem.contains(QLatin1String(c.problem))) << parse.problem.toStdString();
    }
}

TEST(RecordingNote, ADigitalRecordingsNoteNeedsNoVolts)
{
    const QByteArray text = "format=tracory recording note 1\npath=Digital\n[from record 1]\nrate_hz=100000\n";
    const NoteParse digital = parseNote(text);
    ASSERT_TRUE(digital.note) << digital.problem.toStdString();
    EXPECT_EQ(digital.note->entries[0].rateHz, 100000);
    QByteArray scope = text;
    // The same text but for the path, so the missing volts are what is refused. ch1 is named
    // although ch2 has none either.
    scope.replace("Digital", "Scope");
    const NoteParse analogue = parseNote(scope);
    EXPECT_FALSE(analogue.note);
    EXPECT_EQ(analogue.problem, QStringLiteral("ch1.volts_per_count is missing in the entry from record 1"));
}

TEST(RecordingNote, EachRecordTakesTheEntryItFallsIn)
{
    const RecordingNote note = twoEntryNote();
    // Addresses are compared: entryFor points into the note's own list, so its result lives no
    // longer than the note.
    EXPECT_EQ(note.entryFor(1), &note.entries[0]);
    EXPECT_EQ(note.entryFor(3), &note.entries[0]);
    EXPECT_EQ(note.entryFor(4), &note.entries[1]);
    EXPECT_EQ(note.entryFor(700), &note.entries[1]);
    RecordingNote late = note;
    // Leaves the entry from record 4 alone, so record 3 comes before the first entry and has none.
    late.entries.erase(late.entries.begin());
    EXPECT_EQ(late.entryFor(3), nullptr);
    // Another record and a time 8 seconds later still count as the same making; one step of the
    // gain pot, 85 to 86, does not.
    EXPECT_TRUE(note.entries[0].sameMaking(entryFrom(9, 85, 0.0078125)));
    EXPECT_FALSE(note.entries[0].sameMaking(entryFrom(1, 86, 0.0078125)));
}

TEST(RecordingNote, OnlyTheNoteOfThisRecordingIsUsed)
{
    CurrentFolder folder;
    const QString recording = folder.file(QStringLiteral("S010227151448B.TRX"));
    folder.write(QStringLiteral("S010227151448B.TRX"), QByteArray(7 * 4098, 'x'));
    // None: nothing to tell.
    NoteReading reading = readNoteOf(recording, false, 7);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.isEmpty());

    RecordingNote note = twoEntryNote();
    ASSERT_FALSE(writeNote(recording, note));
    EXPECT_TRUE(folder.exists(QStringLiteral("S010227151448B.TRX.note")));
    reading = readNoteOf(recording, false, 7);
    ASSERT_TRUE(reading.note) << reading.ignored.toStdString();
    EXPECT_EQ(*reading.note, note);

    struct Case
    {
        const char *name;
        bool digital;
        qint64 records;
        const char *told;
    };
    // Each case differs from the note in one point, the count or the kind, so the reason told can
    // come from that alone.
    const Case cases[] = {
        {"another size", false, 8, "it tells of a recording of 7 whole records, and S010227151448B.TRX holds 8"},
        {"another kind", true, 7, "it tells of a Spectrum recording, and S010227151448B.TRX is a Digital one"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reading = readNoteOf(recording, c.digital, c.records);
        EXPECT_FALSE(reading.note);
        EXPECT_EQ(reading.ignored, QStringLiteral("the note S010227151448B.TRX.note is ignored: ") + QLatin1String(c.told));
    }
    // A recording still being written, or whose writer was killed, has no
    // count yet: its entries are taken as they are.
    note.records.reset();
    ASSERT_FALSE(writeNote(recording, note));
    // Accepted for 3 records even though the second entry starts at record 4.
    EXPECT_TRUE(readNoteOf(recording, false, 3).note);

    folder.write(QStringLiteral("S010227151448B.TRX.note"), "garbage\x01\xff");
    reading = readNoteOf(recording, false, 7);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.contains(QLatin1String("is ignored: it is no recording note"))) << reading.ignored.toStdString();

    // The note in front is valid and the padding is a comment, so the size alone can be the
    // reason.
    folder.write(QStringLiteral("S010227151448B.TRX.note"), formatNote(note) + QByteArray(kMostNoteBytes, '#'));
    reading = readNoteOf(recording, false, 7);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.contains(QLatin1String("longer than"))) << reading.ignored.toStdString();

    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("S010227151448B.TRX.note"))));
    // A folder under the note's name exists but cannot be read as a file. The reason given may
    // vary with the system, so the check stops at the start of the message.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("S010227151448B.TRX.note")));
    reading = readNoteOf(recording, false, 7);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.startsWith(QLatin1String("the note S010227151448B.TRX.note is ignored: ")));
}

TEST(RecordingNote, AnUnreadableNoteIsIgnoredAndSaidSo)
{
#ifndef Q_OS_WIN
    if (runsAsRoot())
        GTEST_SKIP() << "root reads any file";
#endif
    CurrentFolder folder;
    const QString recording = folder.file(QStringLiteral("D010227151448B.TRX"));
    RecordingNote note = twoEntryNote();
    // Mode 2 makes it a Digital note, matching the true passed to readNoteOf, so the kind gives no
    // reason to ignore it.
    note.mode = 2;
    ASSERT_FALSE(writeNote(recording, note));
#ifdef Q_OS_WIN
    // No permission bit keeps the owner out there; another program that
    // holds the note open, shared with nobody, does.
    const std::wstring path = QDir::toNativeSeparators(notePathOf(recording)).toStdWString();
    // A share mode of 0 makes other opens of the file fail until the handle is closed, so the read
    // has to come before CloseHandle.
    const HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const NoteReading reading = readNoteOf(recording, true, 7);
    ::CloseHandle(holder);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.startsWith(QLatin1String("the note D010227151448B.TRX.note is ignored: ")))
        << reading.ignored.toStdString();
#else
    QFile(notePathOf(recording)).setPermissions(QFileDevice::WriteOwner);
    const NoteReading reading = readNoteOf(recording, true, 7);
    EXPECT_FALSE(reading.note);
    EXPECT_TRUE(reading.ignored.contains(QLatin1String("Permission denied"))) << reading.ignored.toStdString();
#endif
}

namespace {

FrontEndSent sentWithGainPot(int gainPot)
{
    FrontEndSent sent;
    for (NoteChannel &channel : sent.channels) {
        channel.gainPot = gainPot;
        // The volts follow from the pot, as they would for a real change of gain: 85 gives 85 /
        // (25.6 * 170) = 0.01953125. The pot has to stay below 255, where the divisor is 0.
        channel.voltsPerCount = gainPot / (25.6 * (255 - gainPot));
    }
    return sent;
}

} // namespace

// The keeper's entries follow the records that were written: a change starts
// an entry at its record, a record whose write failed gives its entry to the
// one that takes its place, and the close leaves no entry past the end.
TEST(RecordingNoteKeeper, EntriesFollowTheRecordsWritten)
{
    CurrentFolder folder;
    const QString recording = folder.file(QStringLiteral("S010227151448B.TRX"));
    TracoryModel model;
    model.setMode(DisplayPathKind::Scope);
    RecordingNoteKeeper keeper;
    keeper.setProgram(QStringLiteral("test"), QStringLiteral("9"));
    keeper.setGivenRate(123457);
    const QDateTime now(QDate(2027, 1, 2), QTime(15, 0), QTimeZone(3600));
    keeper.begin(recording, 0, model, now);
    keeper.beforeRecord(1, sentWithGainPot(128), 4, now);
    keeper.beforeRecord(2, sentWithGainPot(128), 4, now);  // the same: no entry
    keeper.beforeRecord(3, sentWithGainPot(85), 4, now);   // its write fails ...
    keeper.beforeRecord(3, sentWithGainPot(22), 4, now);   // ... and the next capture is record 3
    keeper.beforeRecord(4, sentWithGainPot(22), 2, now);   // the grid alone
    keeper.beforeRecord(5, sentWithGainPot(170), 2, now);  // never written: the recording closes at 4
    // Drops the entry from record 5 and sets the count to 4. What is left starts at record 1 (pot
    // 128), 3 (pot 22 in place of 85) and 4 (grid 2).
    keeper.end(4);
    EXPECT_TRUE(keeper.takeProblem().isEmpty());

    NoteReading reading = readNoteOf(recording, false, 4);
    ASSERT_TRUE(reading.note) << reading.ignored.toStdString();
    const RecordingNote &note = *reading.note;
    EXPECT_EQ(note.program, QStringLiteral("test"));
    EXPECT_EQ(note.version, QStringLiteral("9"));
    EXPECT_EQ(note.records, 4);
    ASSERT_EQ(note.entries.size(), 3u);
    EXPECT_EQ(note.entries[0].fromRecord, 1);
    EXPECT_EQ(note.entries[1].fromRecord, 3);
    EXPECT_EQ(note.entries[1].channels[0].gainPot, 22);
    EXPECT_EQ(note.entries[2].fromRecord, 4);
    EXPECT_EQ(note.entries[2].gridOption, 2);
    for (const NoteEntry &entry : note.entries) {
        EXPECT_EQ(entry.rateHz, 123457);
        EXPECT_TRUE(entry.rateGiven);
    }

    // Added to later (a second Start in the same second): the note so far stays, and goes on.
    keeper.setProgram(QStringLiteral("later"), {});
    keeper.begin(recording, 4, model, now.addSecs(60));
    // The same pot and grid as in the entry from record 4, so going on with the recording starts
    // no entry by itself; pot 42 does, at record 6.
    keeper.beforeRecord(5, sentWithGainPot(22), 2, now.addSecs(60));
    keeper.beforeRecord(6, sentWithGainPot(42), 2, now.addSecs(61));
    keeper.end(6);
    reading = readNoteOf(recording, false, 6);
    ASSERT_TRUE(reading.note) << reading.ignored.toStdString();
    EXPECT_EQ(reading.note->program, QStringLiteral("test"));
    EXPECT_EQ(reading.note->started, now);
    ASSERT_EQ(reading.note->entries.size(), 4u);
    EXPECT_EQ(reading.note->entries[3].fromRecord, 6);

    // A note that cannot be written is told once, and the recording goes on without it.
    const QString elsewhere = folder.file(QStringLiteral("gone/S010227151500B.TRX"));
    keeper.begin(elsewhere, 0, model, now);
    keeper.beforeRecord(1, sentWithGainPot(128), 4, now);
    keeper.beforeRecord(2, sentWithGainPot(85), 4, now);
    // Two records have come by now, yet one problem is waiting, and taking it clears it.
    const QString problem = keeper.takeProblem();
    EXPECT_TRUE(problem.contains(QStringLiteral("cannot be written"))) << problem.toStdString();
    EXPECT_TRUE(keeper.takeProblem().isEmpty());
    // Once a recording: the next one that fails is told again.
    keeper.begin(folder.file(QStringLiteral("gone/S010227151501B.TRX")), 0, model, now);
    keeper.beforeRecord(1, sentWithGainPot(128), 4, now);
    EXPECT_FALSE(keeper.takeProblem().isEmpty());
}
