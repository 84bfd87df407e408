// SPDX-License-Identifier: GPL-3.0-or-later
// The note the window's Save Mode writes beside its recording: how each
// record was made, a new entry where a change of the front end or of the
// grid timing takes effect.
#include "windows/main/maincontrols.h"
#include "core/files/capturefile.h"
#include "core/files/recordingnote.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/tracorymain.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

const QString kLaterRun = QStringLiteral("Tracory first loaded 01-02-2007 03:04:05\r\n");

class SaveModeNote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun.toLatin1());
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    MainControls &ui() { return h.app->main().controls(); }
    CaptureControl &capture() { return h.app->capture(); }
    QString recordingPath() const { return folder.file(recordingFileName(h.clock.now(), DisplayPathKind::Scope)); }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

TEST_F(SaveModeNote, EachChangeDuringARecordingStartsAnEntryAtItsRecord)
{
    capture().SaveMode_Click();
    h.app->model().setPicrate(4); // "1ms"
    capture().Start();
    capture().GetPICdata();
    capture().GetPICdata();
    // While the note is open it tells no count yet: a program ended now leaves a note that still fits.
    NoteReading open = readNoteOf(recordingPath(), false, 2);
    ASSERT_TRUE(open.note) << open.ignored.toStdString();
    EXPECT_FALSE(open.note->records);
    EXPECT_EQ(open.note->entries.size(), 1u);

    // The gain goes out with the next cycle, so record 3 is the first taken with it.
    ui().Gain1[0]->setChecked(true); // "x10"
    capture().GetPICdata();
    capture().GetPICdata();
    // The grid is the display's: the next record is taken under it.
    h.app->model().setPicrate(2); // "0.2ms"
    capture().GetPICdata();
    capture().Stop();

    // The recording itself is as it always was: whole records and nothing else.
    EXPECT_EQ(QFileInfo(recordingPath()).size(), 5 * 4098);
    const NoteReading reading = readNoteOf(recordingPath(), false, 5);
    ASSERT_TRUE(reading.note) << reading.ignored.toStdString();
    const RecordingNote &note = *reading.note;
    EXPECT_EQ(note.program, QStringLiteral("Tracory"));
    EXPECT_EQ(note.recording, QFileInfo(recordingPath()).fileName());
    EXPECT_EQ(note.mode, 0);
    EXPECT_EQ(note.speedBaud, 9600);
    EXPECT_EQ(note.records, 5);
    ASSERT_EQ(note.entries.size(), 3u);
    EXPECT_EQ(note.entries[0].fromRecord, 1);
    EXPECT_EQ(note.entries[1].fromRecord, 3);
    EXPECT_EQ(note.entries[2].fromRecord, 5);
    EXPECT_EQ(note.entries[0].rateHz, 200000);
    EXPECT_EQ(note.entries[1].rateHz, 200000);
    EXPECT_EQ(note.entries[2].rateHz, 250000);
    EXPECT_EQ(note.entries[2].gridOption, 2);
    // x1 (pot 128) before, x10 (the calibration's 22) from record 3 on; channel 2 as it was.
    const NoteChannel &before = note.entries[0].channels[0];
    const NoteChannel &after = note.entries[1].channels[0];
    EXPECT_EQ(before.gainStep, 3);
    EXPECT_EQ(before.gainPot, 128);
    EXPECT_EQ(after.gainStep, 0);
    EXPECT_EQ(after.gainPot, 22);
    EXPECT_DOUBLE_EQ(before.voltsPerCount, 128.0 / (25.6 * 127.0));
    EXPECT_DOUBLE_EQ(after.voltsPerCount, 22.0 / (25.6 * 233.0));
    EXPECT_EQ(note.entries[1].channels[1], note.entries[0].channels[1]);
    EXPECT_EQ(note.entries[2].channels, note.entries[1].channels);

    // A second Start in the same second adds to the recording, and its note goes on.
    capture().Start();
    capture().GetPICdata();
    capture().Stop();
    const NoteReading added = readNoteOf(recordingPath(), false, 6);
    ASSERT_TRUE(added.note) << added.ignored.toStdString();
    EXPECT_EQ(added.note->records, 6);
    EXPECT_EQ(added.note->entries.size(), 3u);
}

TEST_F(SaveModeNote, NoRecordingNoNote)
{
    capture().Start();
    capture().GetPICdata();
    capture().Stop();
    EXPECT_FALSE(QFile::exists(recordingPath()));
    EXPECT_FALSE(QFile::exists(notePathOf(recordingPath())));
}
