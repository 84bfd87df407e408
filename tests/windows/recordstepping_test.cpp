// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/capturefile.h"
#include "core/model/tracorymodel.h"
#include "recordings.h"
#include "scriptedserial.h"
#include "ui/folderlist.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/displaycopy.h"
#include "windows/main/maincontrols.h"
#include "windows/main/recordstepping.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windowsupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tracory;

namespace {

const QString kName = QStringLiteral("S070707143005B.TRX");

// The main window shown and active, as the keys need it, with the browser
// ready to load from a working folder.
class Stepping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.startShownAndActive(folder, serial));
        h.messenger.clear();
    }
    void load(const QString &name)
    {
        TracoryDir &dir = *h.app->dir();
        if (!h.app->dir() || !dir.isVisible()) {
            ASSERT_TRUE(h.app->loadDir());
            ASSERT_FALSE(h.app->dir()->goToFolder(folder.path()));
            h.app->dir()->DirRoute_Click();
        }
        h.app->dir()->File1_dblClick(name);
        ASSERT_FALSE(h.app->dir()->isVisible());
        h.app->main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.app->main()));
    }
    // The key as a user presses it, with the focus where it usually is.
    void press(Qt::Key key)
    {
        ui().StartIt->setFocus();
        QTest::keyClick(ui().StartIt, key);
    }
    MainControls &ui() { return h.app->main().controls(); }
    const AppState &state() { return h.app->state(); }
    QString caption() { return ui().LoadedFile->text(); }
    // The buffers hold the record alone, as a load of a file of that record leaves them.
    void expectRecordInBuffers(const QByteArray &record)
    {
        EXPECT_EQ(state().ChanData[0], record.left(kRecordingBlockBytes));
        EXPECT_EQ(state().ChanData[1], record.mid(kRecordingBlockBytes));
        for (std::size_t i = 2; i < state().ChanData.size(); ++i)
            EXPECT_TRUE(state().ChanData[i].isEmpty()) << "buffer " << i;
    }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

// The keys walk the whole records in order; a torn last record is never
// offered, the ends stop the walk, and until a key is used the load is as
// it always was.
TEST_F(Stepping, TheKeysShowEveryWholeRecordAndStopAtTheEnds)
{
    const std::vector<QByteArray> records{analogueCapture(0), analogueCapture(1), analogueCapture(2),
                                          analogueCapture(3)};
    folder.write(kName, recordingOf(records) + analogueCapture(4).left(1500)); // torn at the end
    load(kName);
    EXPECT_EQ(caption(), QStringLiteral("File = ") + kName);
    EXPECT_EQ(state().ChanData[2], recordingOf(records).mid(4096, 2048)); // the loader's blocks, untouched
    EXPECT_EQ(h.app->recordStepping().recordCount(), 4);

    QSignalSpy redraws(&h.app->model(), &TracoryModel::redrawRequested);
    struct Step
    {
        Qt::Key key;
        int shown;   // from 1
        bool drawn;  // a picture was asked for
    };
    const Step steps[] = {
        {Qt::Key_PageUp, 0, false}, // before the first record: nothing
        {Qt::Key_PageDown, 2, true},  {Qt::Key_PageDown, 3, true}, {Qt::Key_PageDown, 4, true},
        {Qt::Key_PageDown, 4, false}, // past the end: nothing, the torn record is not there
        {Qt::Key_PageUp, 3, true},    {Qt::Key_Home, 1, true},     {Qt::Key_PageUp, 1, false},
        {Qt::Key_End, 4, true},       {Qt::Key_Home, 1, true},
    };
    QString previousCaption = caption();
    for (const Step &s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        redraws.clear();
        press(s.key);
        EXPECT_EQ(redraws.count(), s.drawn ? 1 : 0);
        if (s.shown == 0) {
            EXPECT_EQ(caption(), previousCaption);
            continue;
        }
        if (s.drawn)
            expectRecordInBuffers(records[s.shown - 1]);
        if (s.drawn || previousCaption != QStringLiteral("File = ") + kName) {
            EXPECT_EQ(caption(), QStringLiteral("File = %1 (%2 of 4)").arg(kName).arg(s.shown));
        }
        previousCaption = caption();
    }
    EXPECT_TRUE(h.messenger.messages().empty());
}

// A file of one record, a simulation file and a file holding less than one
// whole record keep today's caption, and the keys do nothing there; nor do
// they in a text box, which keeps Home and End.
TEST_F(Stepping, NothingToStepKeepsTheLoad)
{
    folder.write(QStringLiteral("S070707143006B.TRX"), recordingOf({analogueCapture(5)}));
    folder.write(QStringLiteral("S070707143007B.TRX"), analogueCapture(6).left(3000));
    folder.write(QStringLiteral("TONE.QSM"), simulationOf(analogueCapture(7).left(1024)));
    for (const QString &name : {QStringLiteral("S070707143006B.TRX"), QStringLiteral("S070707143007B.TRX"),
                               QStringLiteral("TONE.QSM")}) {
        SCOPED_TRACE(name.toStdString());
        load(name);
        const auto buffers = state().ChanData;
        QSignalSpy redraws(&h.app->model(), &TracoryModel::redrawRequested);
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_PageUp})
            press(key);
        EXPECT_EQ(redraws.count(), 0);
        EXPECT_EQ(caption(), QStringLiteral("File = ") + name);
        EXPECT_EQ(state().ChanData, buffers);
        EXPECT_FALSE(h.app->recordStepping().stepping());
    }

    folder.write(kName, recordingOf({analogueCapture(0), analogueCapture(1)}));
    load(kName);
    ui().PathFunction[1]->setChecked(true); // the Spectrum path's caption line is a text box
    ui().Text1->setFocus();
    ui().Text1->setCursorPosition(0);
    QTest::keyClick(ui().Text1, Qt::Key_End);
    EXPECT_EQ(ui().Text1->cursorPosition(), ui().Text1->text().size());
    EXPECT_EQ(caption(), QStringLiteral("File = ") + kName);
}

// A capture that comes in, or another load, ends the stepping: the caption
// names the file alone again and the keys do nothing more.
TEST_F(Stepping, ACaptureOrAnotherLoadEndsIt)
{
    folder.write(kName, recordingOf({analogueCapture(0), analogueCapture(1), analogueCapture(2)}));
    folder.write(QStringLiteral("S070707143009B.TRX"), recordingOf({analogueCapture(8), analogueCapture(9)}));

    load(kName);
    press(Qt::Key_PageDown);
    ASSERT_EQ(caption(), QStringLiteral("File = %1 (2 of 3)").arg(kName));
    h.app->capture().Start();
    h.app->capture().GetPICdata();
    h.app->capture().Stop();
    EXPECT_EQ(caption(), QStringLiteral("File = ") + kName);
    const auto captured = state().ChanData;
    press(Qt::Key_PageDown);
    press(Qt::Key_End);
    EXPECT_EQ(state().ChanData, captured);
    EXPECT_EQ(caption(), QStringLiteral("File = ") + kName);

    load(kName);
    press(Qt::Key_End);
    ASSERT_EQ(caption(), QStringLiteral("File = %1 (3 of 3)").arg(kName));
    load(QStringLiteral("S070707143009B.TRX"));
    EXPECT_EQ(caption(), QStringLiteral("File = S070707143009B.TRX"));
    EXPECT_EQ(h.app->recordStepping().recordCount(), 2);
    press(Qt::Key_PageDown);
    expectRecordInBuffers(analogueCapture(9));
    EXPECT_EQ(caption(), QStringLiteral("File = S070707143009B.TRX (2 of 2)"));
}

// A record the file no longer holds (it was cut since the load) is a
// failure the message window reports; the stepping ends and the buffers
// keep the record shown.
TEST_F(Stepping, ARecordCutAwaySinceTheLoadIsReported)
{
    folder.write(kName, recordingOf({analogueCapture(0), analogueCapture(1), analogueCapture(2)}));
    load(kName);
    press(Qt::Key_PageDown);
    folder.write(kName, recordingOf({analogueCapture(0), analogueCapture(1)}));
    press(Qt::Key_End);
    EXPECT_TRUE(h.app->showError().isVisible());
    EXPECT_EQ(h.app->showError().Label3->text(), QStringLiteral("Error number %1").arg(FailureNumber::kPastEndOfFile));
    EXPECT_FALSE(h.app->recordStepping().stepping());
    EXPECT_EQ(caption(), QStringLiteral("File = ") + kName);
    expectRecordInBuffers(analogueCapture(1));
}

// A step reads the record it shows and nothing else, however long the
// recording is: the last of a 6 GiB recording costs a record's bytes.
TEST_F(Stepping, AStepReadsOnlyTheRecordItShows)
{
    const QByteArray last = analogueCapture(3);
    folder.write(kName, recordingOf({analogueCapture(0)}));
    const qint64 records = (qint64(6) << 30) / kRecordBytes;
    {
        QFile file(folder.file(kName));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A hole up to the last record: the file system stores next to nothing of it.
        if (!file.seek((records - 1) * kRecordBytes) || file.write(last + "\r\n") != kRecordBytes)
            GTEST_SKIP() << "no sparse files here";
    }
    load(kName);
    ASSERT_EQ(h.app->recordStepping().recordCount(), records);
    const std::optional<qint64> before = bytesReadSoFar();
    press(Qt::Key_End);
    const std::optional<qint64> after = bytesReadSoFar();
    expectRecordInBuffers(last);
    EXPECT_EQ(caption(), QStringLiteral("File = %1 (%2 of %2)").arg(kName).arg(records));
    if (before && after) {
        EXPECT_LT(*after - *before, 64 * 1024);
    }
}

// A picture copied for a report names the record shown and times it from
// the recording's start, as the export's picture of that record does.
TEST_F(Stepping, ACopyForAReportNamesTheRecordShown)
{
    folder.write(kName, recordingOf({analogueCapture(0), analogueCapture(1), analogueCapture(2)}));
    load(kName);
    PictureNotes notes = notesInForce(h.app->model());
    EXPECT_EQ(notes.fileName, kName);
    EXPECT_EQ(notes.record, 1);
    EXPECT_EQ(notes.samplesBefore, 0);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    ASSERT_EQ(caption(), QStringLiteral("File = %1 (3 of 3)").arg(kName));
    notes = notesInForce(h.app->model());
    EXPECT_EQ(notes.fileName, kName);
    EXPECT_EQ(notes.record, 3);
    EXPECT_EQ(notes.samplesBefore, 2 * 2048);
}
