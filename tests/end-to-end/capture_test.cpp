// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/main/spectrumdisplay.h"
#include "emulatorprocess.h"
#include "core/files/capturefile.h"
#include "windows/main/capturecontrol.h"
#include "link/captureengine.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/picturebox.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tracory;

namespace {
const QString kLaterRun = QStringLiteral("Tracory first loaded 01-02-2007 03:04:05\r\n");
} // namespace

// The real window against the emulated unit over a pseudo-terminal.
class EmulatedCapture : public ::testing::Test
{
protected:
    // The unit answers at once unless the options ask for pacing (--speed N).
    void start(const std::vector<std::string> &options = {})
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun.toLatin1());
        std::vector<std::string> args{"--dir", folder.path().toStdString(), "--link", "COM2"};
        if (std::find(options.begin(), options.end(), "--speed") == options.end())
            args.push_back("--no-pacing");
        args.insert(args.end(), options.begin(), options.end());
        emulator = std::make_unique<EmulatorProcess>(args);
        ASSERT_TRUE(emulator->isReady());
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    }
    CaptureControl &capture() { return h.app->capture(); }
    const AppState &state() const { return h.app->state(); }

    CurrentFolder folder;
    std::unique_ptr<EmulatorProcess> emulator;
    AppHarness h;
};

TEST_F(EmulatedCapture, CapturesArriveAndAreRecorded)
{
    start();
    capture().SaveMode_Click();
    h.app->main().controls().StartIt->click();
    ASSERT_TRUE(capture().isCapturing());
    // The capture timer drives the cycles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture().recording().recordCount() >= 3; }, 10000));
    h.app->main().controls().StartIt->click();
    EXPECT_FALSE(capture().isCapturing());
    const QByteArray file = folder.read(recordingFileName(h.clock.now(), DisplayPathKind::Scope));
    ASSERT_GE(file.size(), 3 * 4098);
    EXPECT_EQ(file.size() % 4098, 0);
    // The last record is what the last cycle put into the channel buffers.
    EXPECT_EQ(file.right(4098), state().ChanData[0] + state().ChanData[1] + "\r\n");
    EXPECT_TRUE(h.messenger.messages().empty());
}

// The emulated unit starts at 9600 baud, as a unit just switched on, while
// the program was left at 115200 by an earlier baud change.
TEST_F(EmulatedCapture, AUnitBackAt9600IsFoundAgainByGoingBackTo9600)
{
    folder.write(QStringLiteral("TracorySettings.txt"), settingsFileWith({{1, "115200\tBaudrate"}}));
    start();
    ASSERT_EQ(state().Baudrate, 115200);
    h.messenger.answer = true;
    capture().Start();
    capture().Timer1_Timer();
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].question);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "An error occured - Point B\r\nSent S Received  Timeout exceeded\r\n\r\nThe unit listens at 9600 baud "
              "after it is switched on, but this program talks to it at 115200 baud. Go back to 9600 baud? Then press "
              "Start again; \"Change PIC Baud Rate\" in the Tool Box sets the unit to a faster speed.");
    EXPECT_FALSE(capture().isCapturing());
    EXPECT_EQ(state().Baudrate, 9600);
    EXPECT_TRUE(folder.read(QStringLiteral("TracorySettings.txt")).startsWith("9600\tBaudrate\r\n"));
    EXPECT_EQ(h.app->toolBox()->controls().Combo1->currentText(), QStringLiteral("9600 Baud"));

    // The next Start talks to the unit again.
    h.messenger.clear();
    capture().Start();
    capture().Timer1_Timer();
    capture().Stop();
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_EQ(state().ChanData[0].size(), 2048);
}

// Two Starts within one second record under one name: the second run adds
// its records to the first run's, and every record stays whole.
TEST_F(EmulatedCapture, TwoRunsWithinOneSecondKeepTheRecordsOfBoth)
{
    start();
    capture().SaveMode_Click();
    const QString name = recordingFileName(h.clock.now(), DisplayPathKind::Scope);
    QByteArray expected;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        capture().StartIt_Click();
        ASSERT_TRUE(capture().isCapturing());
        const qint64 before = expected.size();
        for (int cycle = 0; cycle < 10 && expected.size() < before + 2 * 4098; ++cycle) {
            capture().Timer1_Timer();
            if (QFileInfo(folder.file(name)).size() > expected.size())
                expected += state().ChanData[0] + state().ChanData[1] + "\r\n";
        }
        ASSERT_EQ(capture().recording().recordCount(), 2);
        EXPECT_EQ(capture().recording().recordsInFile(), 2 * (run + 1));
        capture().StartIt_Click();
        ASSERT_FALSE(capture().isCapturing());
        EXPECT_EQ(recordingFileName(h.clock.now(), DisplayPathKind::Scope), name); // the same second
    }
    EXPECT_EQ(expected.size(), 4 * 4098);
    EXPECT_EQ(folder.read(name), expected);
    EXPECT_TRUE(h.messenger.messages().empty());
}

// A run that records nothing leaves no file: a unit that never answers...
TEST_F(EmulatedCapture, StopBeforeTheFirstCaptureLeavesNoRecording)
{
    start({"--silent"});
    capture().SaveMode_Click();
    capture().Start();
    capture().Timer1_Timer();
    EXPECT_FALSE(capture().isCapturing()); // the configuration timed out
    capture().Start();
    capture().Stop();
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.TRX")}, QDir::Files).isEmpty());
}

// ... or a port that does not open (the adapter's link leads nowhere).
TEST_F(EmulatedCapture, AStartOnAPortThatDoesNotOpenLeavesNoRecording)
{
    folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun.toLatin1());
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("gone")), folder.file(QStringLiteral("COM2"))));
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    capture().SaveMode_Click();
    h.app->main().controls().StartIt->click();
    EXPECT_FALSE(capture().isCapturing());
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Com2 (") + folder.file(QStringLiteral("COM2"))))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.TRX")}, QDir::Files).isEmpty());
}

TEST_F(EmulatedCapture, ASilentUnitTimesOutAndStops)
{
    start({"--silent"});
    capture().Start();
    capture().Timer1_Timer();
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("An error occured - Point B\r\nSent S Received  Timeout exceeded"));
    EXPECT_FALSE(capture().isCapturing());
}

// The register byte of unticked boxes is 0: shown by its number, it no
// longer cuts the message short.
TEST_F(EmulatedCapture, AWrongEchoOfAZeroByteShowsBothBytesByNumber)
{
    start({"--wrong-echo", "2"});
    capture().Start();
    capture().Timer1_Timer();
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), "An error occured - Point B\r\nSent PCBReg(0) <0> Received <1><1>");
    EXPECT_FALSE(capture().isCapturing());
}

TEST_F(EmulatedCapture, AHangUpMidCaptureIsReportedOnceAndLeavesTheProgramIdle)
{
    start({"--hang-up-after", "20"});
    h.app->main().controls().StartIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capture().isCapturing(); }, 10000));
    EXPECT_TRUE(h.app->showError().isVisible());
    EXPECT_EQ(h.messenger.beeps(), 1);
    EXPECT_TRUE(h.messenger.messages().empty());

    // With the port closed nothing runs: the process stays near idle.
    const std::clock_t before = std::clock();
    QTest::qWait(500);
    const double cpuSeconds = double(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.1);
    EXPECT_EQ(h.messenger.beeps(), 1);
}

// A line that hangs up is reported as the lost link, with what the device
// said and advice on the cable and the unit, never a stale system text.
TEST_F(EmulatedCapture, AHangUpSaysTheLinkWasLostAndAdvisesOnTheCable)
{
    start({"--hang-up-after", "20"});
    h.app->main().controls().StartIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capture().isCapturing(); }, 10000));
    const TracoryShowError &window = h.app->showError();
    ASSERT_TRUE(window.isVisible());
    // The hang-up is met by a read, which finds the line closed and hears
    // nothing from the device, or by a write, which the device refuses.
    const QString lost =
        QStringLiteral("The link to the unit on Com2 (%1) was lost").arg(folder.file(QStringLiteral("COM2")));
    const QString said = window.Label2->text();
    EXPECT_TRUE(said == lost || said == lost + QStringLiteral(": Input/output error")) << said.toStdString();
    EXPECT_EQ(window.Label3->text().toStdString(), "Error number 8020");
    EXPECT_EQ(window.Label7->text().toStdString(), "Capturing from the unit on Com2 has stopped");
    EXPECT_EQ(window.Label1->text().toStdString(),
              "Check the cable, and the USB adapter if there is one, between the PC and the unit, "
              "and that the unit is switched on; then press Start again");
}

TEST_F(EmulatedCapture, TheSpectrumPathShowsTheUnitsThreeTones)
{
    start();
    h.app->main().controls().PathFunction[1]->setChecked(true);
    capture().Start();
    for (int cycle = 0; cycle < 3 && state().ChanData[0].size() != 2048; ++cycle)
        capture().Timer1_Timer();
    capture().Stop();
    ASSERT_EQ(state().ChanData[0].size(), 2048);
    // The unit answers mode 1 with tones at 5, 12.5 and 30 kHz, sampled at
    // 200 kHz: bins 25.6, 64 and 153.6 of 1024.
    const auto &mag = h.app->spectrum().work().FFTMag;
    auto peakNear = [&](int bin) {
        double best = 0;
        for (int b = bin - 2; b <= bin + 2; ++b)
            best = std::max(best, mag[b + 1]);
        return best;
    };
    double floor = 0;
    for (int b = 80; b < 140; ++b)
        floor = std::max(floor, mag[b + 1]);
    for (int bin : {26, 64, 154})
        EXPECT_GT(peakNear(bin), 10 * floor) << bin;
    EXPECT_FALSE(h.app->main().controls().Picture3->drawnLines().empty());
}

TEST_F(EmulatedCapture, TheDigitalPathFetchesEightLines)
{
    start();
    h.app->main().controls().PathFunction[2]->setChecked(true);
    capture().Start();
    for (int cycle = 0; cycle < 3 && state().ChanData[0].size() != 4096; ++cycle)
        capture().Timer1_Timer();
    capture().Stop();
    ASSERT_EQ(state().ChanData[0].size(), 4096);
    EXPECT_TRUE(state().ChanData[1].isEmpty());
    // Bits 0 to 3 count samples: the unit took the mode byte 2.
    const QByteArray &s = state().ChanData[0];
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ((s[i] & 0x0F), ((s[i - 1] + 1) & 0x0F)) << i;
    for (PictureBox *strip : h.app->main().controls().Picture4)
        EXPECT_FALSE(strip->drawnLines().empty());
}

// Stop pressed on the desktop while a paced fetch is under way: the capture
// ends at the next block, the one before it stays in the buffers and in the
// recording, and the blocks the unit still had on the way are not taken for
// the next Start's.
TEST_F(EmulatedCapture, AStopDuringAPacedFetchKeepsTheCaptureBeforeAndTheNextStartCaptures)
{
    start({"--speed", "115200"});
    h.app->model().setBaudrate(115200);
    h.app->main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.app->main()));
    QPushButton &startIt = *h.app->main().controls().StartIt;
    // The blocks of the second capture; Stop is pressed once the third is in.
    QList<int> blocksOfTheSecond;
    const QMetaObject::Connection watch = QObject::connect(
        &h.app->captureEngine(), &CaptureEngine::blockFetched, &startIt, [&](int blocks) {
            if (capture().recording().recordCount() != 1)
                return;
            blocksOfTheSecond << blocks;
            if (blocks == 3)
                QTimer::singleShot(0, &startIt, [&] { clickOnDesktop(startIt); });
        });
    capture().SaveMode_Click();
    startIt.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capture().isCapturing(); }, 10000));
    QObject::disconnect(watch);
    // Pressed while the fourth block was on its way: it came whole, no fifth was asked for.
    EXPECT_EQ(blocksOfTheSecond, (QList<int>{1, 2, 3, 4}));
    const QByteArray first = state().ChanData[0] + state().ChanData[1];
    ASSERT_EQ(first.size(), 4096);
    const QString name = recordingFileName(h.clock.now(), DisplayPathKind::Scope);
    EXPECT_EQ(folder.read(name), first + "\r\n");
    EXPECT_EQ(startIt.text(), QStringLiteral("Start"));

    startIt.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture().recording().recordsInFile() >= 2; }, 10000));
    startIt.click();
    EXPECT_TRUE(h.messenger.events().empty());
    // A whole capture again, of the unit's own layout: block ends in place, none out of step.
    const QByteArray file = folder.read(name);
    ASSERT_GE(file.size(), 2 * 4098);
    EXPECT_EQ(file.size() % 4098, 0);
    EXPECT_EQ(file.left(4098), first + "\r\n");
}
