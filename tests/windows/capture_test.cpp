// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/model/colours.h"
#include "ui/colour.h"
#include "core/files/openfiles.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "core/files/capturefile.h"
#include "windows/main/capturecontrol.h"
#include "scriptedserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace tracory;

namespace {

// Runs the main window's capture cycle against a scripted serial unit and checks the bytes sent,
// the channel buffers, the recording file and the state of the window. SetUp starts the
// application; a test then starts a capture and runs its cycles by calling GetPICdata() or
// Timer1_Timer() itself, so none waits for the timer. The script gives the reply to each byte
// sent, which lets a test make the unit silent, wrong, or busy with something else in the middle
// of a fetch. Tests of clicks, keys and repaints during a fetch show the main window first, since
// they depend on real events.
const QString kLaterRun = QStringLiteral("Tracory first loaded 01-02-2007 03:04:05\r\n");

// The application in a later-run folder, talking to a scripted unit.
class ScriptedCapture : public ::testing::Test
{
protected:
    // The marker file and the serial port must both be in place before load(), which starts the
    // application with them.
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun.toLatin1());
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    CaptureControl &capture() { return h.app->capture(); }
    QString recordingPath() const
    {
        // The name is worked out from the harness clock and the Scope path, so this suits only
        // recordings made in Scope mode.
        return folder.file(recordingFileName(h.clock.now(), DisplayPathKind::Scope));
    }
    // On the desktop, as start-up leaves it after the first run.
    void showMainWindow()
    {
        h.app->main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.app->main()));
    }

    CurrentFolder folder;
    // Declared before h, which is given a pointer to it, so the port is destroyed after the
    // application.
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

TEST_F(ScriptedCapture, StartPreparesTheWindowAndStopGivesItBack)
{
    capture().StartIt_Click();
    EXPECT_TRUE(capture().isCapturing());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(ui().Timer1->isActive());
    // The casts give the elements one common type; a braced list of different pointer types cannot
    // be deduced in a range for.
    for (QWidget *hidden : {static_cast<QWidget *>(ui().RefreshIt), static_cast<QWidget *>(ui().DirRoute),
                            ui().Frame2, static_cast<QWidget *>(ui().ToolBox), static_cast<QWidget *>(ui().SaveMode)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(ui().RecordingText->isHidden());
    EXPECT_EQ(ui().RecordingText->text(), QStringLiteral("Waiting data"));
    // Set by the start, so that the first cycle sends the settings to the unit; that cycle clears
    // it again.
    EXPECT_TRUE(state().RegChanged);
    EXPECT_TRUE(serial.isPortOpen());
    EXPECT_FALSE(QFile::exists(recordingPath())); // not saving

    // One cycle run by hand; the two buffers of 2048 bytes share the 4096 bytes of a capture.
    capture().GetPICdata();
    EXPECT_EQ(ui().RecordingText->text(), QStringLiteral("Inputting data"));
    EXPECT_FALSE(state().RegChanged);
    EXPECT_EQ(state().ChanData[0].size(), 2048);
    EXPECT_EQ(state().ChanData[1].size(), 2048);

    capture().StartIt_Click();
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Start"));
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_FALSE(serial.isPortOpen());
    EXPECT_TRUE(ui().RecordingText->isHidden());
    EXPECT_FALSE(ui().Frame2->isHidden());
    EXPECT_FALSE(ui().SaveMode->isHidden());
    EXPECT_FALSE(ui().ToolBox->isHidden());
    EXPECT_FALSE(ui().DirRoute->isHidden());
    EXPECT_TRUE(ui().RefreshIt->isHidden()); // no file loaded
}

// Stop does not simply show everything again: Refresh depends on a loaded file, and the tool box
// on the Scope path.
TEST_F(ScriptedCapture, StopShowsRefreshWhenAFileIsLoadedAndKeepsTheToolBoxHiddenOutsideScope)
{
    h.app->model().setLoadedFile(QStringLiteral("File = S070707143005B.TRX"));
    h.app->model().setDisplayPath(DisplayPathKind::Digital);
    capture().Start();
    capture().Stop();
    EXPECT_FALSE(ui().RefreshIt->isHidden());
    EXPECT_TRUE(ui().ToolBox->isHidden());
}

TEST_F(ScriptedCapture, TheFirstCycleSendsTheConfigurationThenFetches)
{
    capture().Start();
    capture().GetPICdata();
    // The length 8 is given because the literal holds zero bytes, where a plain conversion would
    // stop. After the settings and G come 16 requests, one for each block of 256 bytes, 4096 in
    // all.
    EXPECT_EQ(serial.sent, QByteArray("S\x00\x7F\xC0\x7F\xC0\x00G", 8) + QByteArray(16, 'B'));
    // Settings changed during the capture go out before the next fetch.
    serial.sent.clear();
    // The change reaches the unit as one byte, 7F becoming E9 in the next exchange; the other
    // settings bytes stay the same.
    ui().Gain1[0]->setChecked(true);
    capture().GetPICdata();
    EXPECT_EQ(serial.sent, QByteArray("S\x00\xE9\xC0\x7F\xC0\x00G", 8) + QByteArray(16, 'B'));
    // Nothing changed: only the fetch.
    serial.sent.clear();
    capture().GetPICdata();
    EXPECT_EQ(serial.sent, "G" + QByteArray(16, 'B'));
}

TEST_F(ScriptedCapture, ASilentUnitGivesTheTimeoutMessageAndStops)
{
    // Every byte sent gets an empty reply, so the very first exchange runs into its timeout.
    serial.setScript([](char) { return QByteArray(); });
    capture().StartIt_Click();
    h.messenger.clear();
    capture().Timer1_Timer();
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    // The place after Received is blank because nothing came back; a wrong echo would be shown
    // there.
    EXPECT_EQ(boxes[0].text, QStringLiteral("An error occured - Point B\r\nSent S Received  Timeout exceeded"));
    EXPECT_EQ(h.messenger.events().front().kind, RecordingMessenger::Event::Kind::Beep);
    EXPECT_TRUE(capture().LinkFailed);
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_EQ(serial.sent, "S"); // nothing fetched after the failed exchange
}

// A timeout at a speed other than 9600 is what a unit switched off since
// its speed was changed gives: the message says so and offers to go back.
TEST_F(ScriptedCapture, ATimeoutAtAnotherSpeedOffersToGoBackTo9600)
{
    const QString question =
        QStringLiteral("\r\n\r\nThe unit listens at 9600 baud after it is switched on, but this program talks to it "
                       "at 115200 baud. Go back to 9600 baud? Then press Start again; \"Change PIC Baud Rate\" in the "
                       "Tool Box sets the unit to a faster speed.");
    const QString timedOut = QStringLiteral("An error occured - Point B\r\nSent S Received  Timeout exceeded");
    // The question needs both a timeout and a speed other than 9600, so the last two cases each
    // lack one of these. Of the first two, only the one answered with yes changes the speed.
    const struct
    {
        const char *name;
        double baudrate;
        QByteArray reply; // to "S"
        bool answer;
        bool asked;
        QString text;
        double baudrateAfter;
    } cases[] = {
        {"gone back", 115200, "", true, true, timedOut + question, 9600},
        {"kept", 115200, "", false, true, timedOut + question, 115200},
        {"a timeout at 9600", 9600, "", true, false, timedOut, 9600},
        {"a wrong echo at 115200", 115200, "X", true, false,
         QStringLiteral("An error occured - Point B\r\nSent S Received XX"), 115200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serial.setScript([&c](char) { return c.reply; });
        h.app->model().setBaudrate(c.baudrate);
        // Set for every case, also for those where no question may come, so a question asked there
        // would show in the speed.
        h.messenger.answer = c.answer;
        h.messenger.clear();
        serial.sent.clear();
        capture().StartIt_Click();
        capture().Timer1_Timer();

        const auto boxes = h.messenger.messages();
        // The question is part of the error message, so there is one box and not two.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].question, c.asked);
        EXPECT_EQ(boxes[0].text.toStdString(), c.text.toStdString());
        EXPECT_EQ(state().Baudrate, c.baudrateAfter);
        // The speed reaches the settings file as the tool box's speed list would write it.
        EXPECT_TRUE(folder.read(QStringLiteral("TracorySettings.txt"))
                        .startsWith(QByteArray::number(c.baudrateAfter, 'g', 15) + "\tBaudrate\r\n"));
        EXPECT_EQ(serial.sent, "S"); // nothing more goes to the unit
        EXPECT_FALSE(capture().isCapturing());
    }
}

TEST_F(ScriptedCapture, NoReadyOnlyBeepsAndABadBlockIsDroppedSilently)
{
    capture().Start();
    capture().GetPICdata();
    // The good capture that both failures below must leave untouched.
    const QByteArray previous = state().ChanData[0];
    ASSERT_EQ(previous.size(), 2048);

    // Settings bytes are still echoed and only G gets a wrong answer, so the failure lies in the
    // unit not being ready.
    serial.setScript([](char sent) { return sent == 'G' ? QByteArray("X") : QByteArray(1, sent); });
    h.messenger.clear();
    capture().GetPICdata();
    EXPECT_EQ(h.messenger.beeps(), 1);
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_TRUE(capture().isCapturing());

    // The counter lives in the lambda and has already moved on when it is compared, so block == 9
    // picks the ninth block, which closes with LF CR. The counter is not reset by G, so this
    // script serves a single fetch.
    serial.setScript([block = 0](char sent) mutable -> QByteArray {
        if (sent == 'G')
            return "R";
        const QByteArray b = blockOfUnit(100 + block++);
        return block == 9 ? b.left(256) + "\n\r" : b;
    });
    h.messenger.clear();
    capture().GetPICdata();
    EXPECT_TRUE(h.messenger.events().empty());
    // Eight good blocks came before the bad one, yet none of them may show: a capture replaces the
    // buffers whole or not at all.
    EXPECT_EQ(state().ChanData[0], previous);
    EXPECT_TRUE(capture().isCapturing());
}

TEST_F(ScriptedCapture, ADigitalCaptureFillsTheFirstBufferOnly)
{
    h.app->model().setMode(DisplayPathKind::Digital);
    h.app->model().setDisplayPath(DisplayPathKind::Digital);
    capture().Start();
    capture().GetPICdata();
    EXPECT_EQ(serial.sent.at(6), '\x02'); // the mode byte
    // All 16 blocks go into one buffer, where a Scope capture shares them between two.
    EXPECT_EQ(state().ChanData[0].size(), 4096);
    EXPECT_TRUE(state().ChanData[1].isEmpty());
}

TEST_F(ScriptedCapture, SaveModeRecordsWholeCapturesAndTogglesItsColours)
{
    capture().SaveMode_Click();
    EXPECT_TRUE(state().SaveFlag);
    EXPECT_EQ(ui().Label9->text(), QStringLiteral("Save Flag On"));
    EXPECT_EQ(ui().SaveMode->property("backColour").toInt(), 0x000000FF);

    capture().Start();
    // The file comes with its first record.
    EXPECT_FALSE(QFile::exists(recordingPath()));
    EXPECT_TRUE(h.app->openFiles().openFiles().empty());
    QByteArray expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        capture().GetPICdata();
        // A record is both buffers and CR LF, 2048 + 2048 + 2 = 4098 bytes.
        expected += state().ChanData[0] + state().ChanData[1] + "\r\n";
        // Checked while the capture is still running: each record must be on disk after its own
        // cycle, not only after Stop.
        EXPECT_EQ(QFileInfo(recordingPath()).size(), expected.size());
        // The file stays open between records, so three cycles still leave one entry.
        EXPECT_EQ(h.app->openFiles().openFiles().size(), 1u);
    }
    capture().Stop();
    EXPECT_EQ(folder.read(QFileInfo(recordingPath()).fileName()), expected);
    EXPECT_EQ(expected.size(), 3 * 4098);
    EXPECT_TRUE(h.app->openFiles().openFiles().empty());

    capture().SaveMode_Click();
    EXPECT_EQ(ui().Label9->text(), QStringLiteral("Save Flag Off"));
    EXPECT_EQ(ui().Label9->property("backColour").toInt(), 0x00FFFF00);
}

TEST_F(ScriptedCapture, ARecordingFileThatCannotBeCreatedStopsTheStart)
{
    capture().SaveMode_Click();
    // A folder with the recording's name is in the way, so the file cannot be created.
    QDir(folder.path()).mkdir(QFileInfo(recordingPath()).fileName());
    h.messenger.clear();
    capture().StartIt_Click();
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_FALSE(serial.isPortOpen());
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QFileInfo(recordingPath()).fileName()));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Capturing has not started")));
}

// A start that fails at the port must leave the window as before: no timer running and the buttons
// still shown.
TEST_F(ScriptedCapture, APortThatCannotBeOpenedIsNamedAndTheWindowStaysStopped)
{
    serial.openFailure = Failure{68, QStringLiteral("Com2 (/dev/scripted2) cannot be opened: No such device")};
    h.messenger.clear();
    capture().StartIt_Click();
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_FALSE(ui().DirRoute->isHidden());
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Com2 (/dev/scripted2) cannot be opened")));
}

// A full disk, played by a file size limit that lets two records through.
TEST_F(ScriptedCapture, AFullDiskKeepsTheWholeRecordsAndStops)
{
    // The test is skipped, not failed, where a file size limit cannot be set.
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    capture().SaveMode_Click();
    capture().Start();
    h.messenger.clear();
    {
        // The limit is 8296 bytes. Two records take 8196, so the third can write only 100 of its
        // 4098 bytes, and the size checked below shows that this piece is taken off again. The
        // braces lift the limit before the results are read.
        const FileSizeLimit fullDisk(2 * 4098 + 100);
        ASSERT_TRUE(fullDisk.active());
        // The third pass is expected to end the capture; the condition keeps the loop from running
        // a cycle after that.
        for (int cycle = 0; cycle < 3 && capture().isCapturing(); ++cycle)
            capture().GetPICdata();
    }

    EXPECT_FALSE(capture().isCapturing());
    EXPECT_EQ(QFileInfo(recordingPath()).size(), 2 * 4098);
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("keeps the 2 whole captures"))) << boxes[0].text.toStdString();
}

TEST_F(ScriptedCapture, ADeviceThatGoesAwayIsReportedOnceAndStops)
{
    capture().Start();
    capture().GetPICdata();
    // The limit is counted from all that has been sent so far, so the port fails a few bytes into
    // the second fetch.
    serial.failAfterSends = int(serial.sent.size()) + 3;
    h.messenger.clear();
    capture().GetPICdata();
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_TRUE(h.app->showError().isVisible());
    EXPECT_TRUE(h.app->showError().Label7->text().contains(QStringLiteral("Com2")));
    EXPECT_EQ(h.app->showError().Label2->text().toStdString(),
              "The link to the unit on Com2 (/dev/scripted2) was lost: Input/output error");
    EXPECT_TRUE(h.app->showError().Label1->text().startsWith(QStringLiteral("Check the cable")));
    // The failed fetch and the stop that follows it must not each raise a report.
    EXPECT_EQ(h.messenger.beeps(), 1);
}

TEST_F(ScriptedCapture, GridTimingSendsNothing)
{
    // Cleared first, since it may be set already, and then only a grid change that sets it could
    // fail the check below.
    h.app->model().setRegChanged(false);
    ui().picrate[2]->setChecked(true);
    EXPECT_EQ(state().PicRate, 5);
    ui().picrate[5]->setChecked(true);
    EXPECT_EQ(state().PicRate, 50);
    EXPECT_FALSE(state().RegChanged);
    EXPECT_TRUE(serial.sent.isEmpty());
}

TEST_F(ScriptedCapture, EachPathSendsItsModeByte)
{
    // Path 0 comes last because a new application starts on it: checking a radio button that is
    // already checked signals nothing.
    for (int path : {1, 2, 0}) {
        SCOPED_TRACE(path);
        ui().PathFunction[path]->setChecked(true);
        serial.sent.clear();
        capture().Start();
        capture().GetPICdata();
        capture().Stop();
        // An ASSERT, because reading the byte at 6 beyond the end of the array would abort the
        // whole run.
        ASSERT_GE(serial.sent.size(), 7);
        EXPECT_EQ(serial.sent.at(6), char(path));
    }
}

namespace {

// A unit whose captures differ one from the next, which calls the hook with
// the number of the capture (1 the first) and of the block (1 the first)
// each time a block is asked for, before the block is on its way.
ScriptedSerial::Script unitWithHook(std::function<void(int capture, int block)> hook)
{
    // Both counters live in the returned function, so setting a new script starts them from 0
    // again.
    return [hook = std::move(hook), capture = 0, block = 0](char sent) mutable -> QByteArray {
        if (sent == 'G') {
            ++capture;
            block = 0;
            return "R";
        }
        // Any byte that is neither G nor B is a settings byte, and its echo is the answer the
        // exchange waits for.
        if (sent != 'B')
            return QByteArray(1, sent);
        ++block;
        hook(capture, block);
        // Capture 1 uses the values 17 to 32 and capture 2 uses 33 to 48, so a block left over
        // from another capture would be noticed.
        return blockOfUnit(16 * capture + block);
    };
}

// Counts the paints a control gets.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the event through, so the control still paints itself as usual.
        return false;
    }
    int paints = 0;
};

} // namespace

TEST_F(ScriptedCapture, AStopDuringAFetchEndsItBetweenBlocksAndKeepsThePreviousCapture)
{
    showMainWindow();
    // The second capture is stopped while its sixth block is on the way.
    bool downWhileFetching = false;
    serial.setScript(unitWithHook([&](int capture, int block) {
        if (capture == 2 && block == 6) {
            // The click is put off to the event loop, since this runs inside the sending of a
            // byte. It can only arrive during the fetch if the fetch handles events while it waits
            // for the block.
            QTimer::singleShot(0, ui().StartIt, [&] {
                clickOnDesktop(*ui().StartIt);
                downWhileFetching = ui().StartIt->isDown();
            });
        }
    }));
    capture().SaveMode_Click();
    capture().StartIt_Click();
    capture().Timer1_Timer();
    // A whole first capture is needed here, to prove afterwards that the second one changed
    // nothing.
    const QByteArray first = state().ChanData[0] + state().ChanData[1];
    ASSERT_EQ(first.size(), 4096);
    const qsizetype sentBefore = serial.sent.size();

    capture().Timer1_Timer();
    // Block 6 was already asked for and is still taken in; the remaining ten are never requested.
    EXPECT_EQ(serial.sent.mid(sentBefore), "G" + QByteArray(6, 'B'));
    // The press was shown while the sixth block came, and took effect once it was in.
    EXPECT_TRUE(downWhileFetching);
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Start"));
    EXPECT_FALSE(ui().StartIt->isDown());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_FALSE(serial.isPortOpen());
    // The buffers keep the first capture and the recording holds it whole, nothing of the second.
    EXPECT_EQ(state().ChanData[0] + state().ChanData[1], first);
    EXPECT_EQ(folder.read(QFileInfo(recordingPath()).fileName()), first + "\r\n");
    // The press and its release were the stop's own: nothing of them reaches the button later.
    QCoreApplication::processEvents();
    EXPECT_FALSE(capture().isCapturing());
}

TEST_F(ScriptedCapture, OtherInputDuringAFetchWaitsUntilItEnds)
{
    showMainWindow();
    const struct
    {
        const char *name;
        QCheckBox *control;
        std::function<bool()> inModel;
        std::function<void(QCheckBox &)> act;
    } cases[] = {
        {"a click", ui().AC[0], [&] { return h.app->model().AC(0); }, [](QCheckBox &box) { clickOnDesktop(box); }},
        {"the space bar", ui().ATN[1], [&] { return h.app->model().ATN(1); },
         [](QCheckBox &box) {
             box.setFocus();
             // The key goes to the window's handle and not to the check box itself, so it takes
             // the same way through the application as a real key press.
             QTest::keyClick(box.window()->windowHandle(), Qt::Key_Space);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = c.control->isChecked();
        bool changedWhileFetching = false;
        serial.setScript(unitWithHook([&](int, int block) {
            // The input is sent while block 3 is awaited, and each later block then checks that
            // neither the check box nor the model has moved.
            if (block == 3)
                QTimer::singleShot(0, c.control, [&] { c.act(*c.control); });
            if (block > 3)
                changedWhileFetching = changedWhileFetching || c.control->isChecked() != before || c.inModel() != before;
        }));
        capture().Start();
        capture().GetPICdata();
        ASSERT_EQ(state().ChanData[0].size(), 2048);
        EXPECT_FALSE(changedWhileFetching);
        // Handed on once the fetch is over, it does what it always does; the
        // change goes to the unit with the next cycle.
        EXPECT_NE(c.control->isChecked(), before);
        EXPECT_NE(c.inModel(), before);
        // The settings were sent at the start of this cycle, which cleared the flag, so it can be
        // set now only through the delayed input.
        EXPECT_TRUE(state().RegChanged);
        EXPECT_TRUE(capture().isCapturing());
        capture().Stop();
    }
}

TEST_F(ScriptedCapture, TheWindowRepaintsDuringAFetch)
{
    showMainWindow();
    PaintCounter loadedFile(*ui().LoadedFile);
    // Stays -1 if block 10 is never asked for, which fails the check at the end just as 0 paints
    // would.
    int paintsWhileFetching = -1;
    serial.setScript(unitWithHook([&](int, int block) {
        // Covered and uncovered, the window is asked to paint this label again.
        if (block == 3) {
            // Reset here, so that paints from before the request below are not counted.
            loadedFile.paints = 0;
            // update() only asks for a paint; it happens only if the fetch lets events through
            // before block 10.
            ui().LoadedFile->update();
        }
        if (block == 10)
            paintsWhileFetching = loadedFile.paints;
    }));
    capture().Start();
    capture().Timer1_Timer();
    ASSERT_EQ(state().ChanData[0].size(), 2048);
    EXPECT_GE(paintsWhileFetching, 1);
}

TEST_F(ScriptedCapture, TheFetchFillsRecordingTextBlockByBlockUnderItsCaption)
{
    QLabel &label = *ui().RecordingText;
    // The width of the fill along the label's top row, where the caption does not reach.
    auto filled = [&] {
        const QImage image = label.grab().toImage();
        int columns = 0;
        for (int x = 0; x < image.width(); ++x)
            columns += image.pixelColor(x, 0) == colourFromValue(kFetchProgressColour);
        return columns;
    };
    QStringList seen;
    // The hook runs before the requested block is in, so the first entry shows no fill and the
    // last shows 15 of the 16 blocks.
    serial.setScript(unitWithHook([&](int, int) { seen << QStringLiteral("%1 %2").arg(filled()).arg(label.text()); }));
    capture().Start();
    EXPECT_EQ(filled(), 0);
    capture().Timer1_Timer();
    ASSERT_EQ(state().ChanData[0].size(), 2048);
    QStringList expected;
    for (int blocksIn = 0; blocksIn < 16; ++blocksIn)
        expected << QStringLiteral("%1 Inputting data").arg(qRound(label.width() * blocksIn / 16.0));
    EXPECT_EQ(seen, expected);
    // Between fetches the label is as it was before any.
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(label.text(), QStringLiteral("Inputting data"));
}
