// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "emulatorprocess.h"
#include "core/files/capturefile.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/capturecontrol.h"
#include "ui/filelist.h"
#include "ui/picturebox.h"
#include "windowsupport.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tracory;

namespace {

// Records one capture cycle from an emulator process through the capture control, loads the file
// back through the browser window, and requires the buffers and drawn lines that the live capture
// left. The tests copy the live results first, then wipe the pictures, and loadBack empties the
// channel buffers, so a match has to come from the file. One test does this for the scope mode,
// the other for the digital mode with its several strips.
const QByteArray kLaterRun = "Tracory first loaded 01-02-2007 03:04:05\r\n";

void expectSameDrawing(const PictureBox &loaded, const std::vector<PictureBox::DrawnLine> &live)
{
    const auto &drawn = loaded.drawnLines();
    // Stops here on unequal counts, since the loop indexes both lists by the live one's size.
    // Lines must match in order as well as in content.
    ASSERT_EQ(drawn.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(drawn[i].from, live[i].from) << i;
        EXPECT_EQ(drawn[i].to, live[i].to) << i;
        EXPECT_EQ(drawn[i].colour, live[i].colour) << i;
        EXPECT_EQ(drawn[i].isPoint, live[i].isPoint) << i;
    }
}

} // namespace

// Recordings made from the emulated unit through the real capture control,
// loaded back through the browser.
class LoadingEndToEnd : public ::testing::Test
{
protected:
    void start()
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun);
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        // Drops whatever loading reported, so a later check for no messages covers only what the
        // test did.
        h.messenger.clear();
    }
    void openBrowser()
    {
        dir().DirRoute_Click();
        ASSERT_EQ(dir().controls().File1->folder(), folder.path());
        ASSERT_TRUE(dir().isVisible());
    }
    TracoryDir &dir() { return *h.app->dir(); }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    void startWithUnit()
    {
        emulator = std::make_unique<EmulatorProcess>(
            std::vector<std::string>{"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
        ASSERT_TRUE(emulator->isReady());
        start();
    }
    // One capture cycle recorded; the recording's name.
    QString recordOneCapture()
    {
        CaptureControl &capture = h.app->capture();
        capture.SaveMode_Click();
        capture.Start();
        EXPECT_TRUE(capture.isCapturing());
        // Called directly, so the cycle runs here without waiting for events; the count below must
        // then be exactly 1.
        capture.GetPICdata();
        capture.Stop();
        EXPECT_EQ(capture.recording().recordCount(), 1);
        // Worked out again from the harness clock and the current mode, so both must still be as
        // they were when the recording was named.
        return recordingFileName(h.clock.now(), state().Mode);
    }
    void loadBack(const QString &name)
    {
        for (int i = 0; i < int(h.app->model().state().ChanData.size()); ++i)
            h.app->model().setChanData(i, QByteArray());
        openBrowser();
        dir().File1_dblClick(name);
        ASSERT_FALSE(dir().isVisible());
        ASSERT_EQ(ui().LoadedFile->text(), QStringLiteral("File = ") + name);
    }
    // Members are destroyed in reverse order: the emulator goes first, then the application, and
    // the folder last.
    CurrentFolder folder;
    AppHarness h;
    std::unique_ptr<EmulatorProcess> emulator;
};

TEST_F(LoadingEndToEnd, ALoadedScopeRecordingDrawsWhatTheLiveCaptureDrew)
{
    startWithUnit();
    const QString name = recordOneCapture();
    const std::vector<PictureBox::DrawnLine> live = ui().Picture1->drawnLines();
    // Guards against a nearly blank picture, which would make the later comparison prove little.
    ASSERT_GT(live.size(), 100u);
    const auto liveBuffers = state().ChanData;
    ui().Picture1->cls();

    loadBack(name);
    EXPECT_EQ(state().ChanData[0], liveBuffers[0]);
    EXPECT_EQ(state().ChanData[1], liveBuffers[1]);
    expectSameDrawing(*ui().Picture1, live);
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_FALSE(h.app->showError().isVisible());
}

TEST_F(LoadingEndToEnd, ALoadedDigitalRecordingDrawsWhatTheLiveCaptureDrew)
{
    startWithUnit();
    // Must come before the capture, because the mode decides both what is recorded and the name's
    // first letter.
    ui().PathFunction[2]->setChecked(true);
    ASSERT_EQ(state().Mode, DisplayPathKind::Digital);
    const QString name = recordOneCapture();
    ASSERT_TRUE(name.startsWith(QLatin1Char('D')));
    const QByteArray live = state().ChanData[0];
    ASSERT_EQ(live.size(), 4096);
    std::vector<std::vector<PictureBox::DrawnLine>> strips;
    for (const PictureBox *strip : ui().Picture4) {
        strips.push_back(strip->drawnLines());
        // An empty strip would match a cleared one even if loading drew nothing.
        ASSERT_FALSE(strips.back().empty());
    }
    for (PictureBox *strip : ui().Picture4)
        strip->cls();

    // The two halves of the capture come back as the two buffers; the window
    // drawn lies in the first.
    loadBack(name);
    // Live, all 4096 bytes sit in the first buffer; loaded, bytes 0 to 2047 are there and 2048 to
    // 4095 in the second.
    EXPECT_EQ(state().ChanData[0], live.left(2048));
    EXPECT_EQ(state().ChanData[1], live.mid(2048));
    for (std::size_t b = 0; b < strips.size(); ++b) {
        SCOPED_TRACE(b);
        expectSameDrawing(*ui().Picture4[b], strips[b]);
    }
    EXPECT_FALSE(h.app->showError().isVisible());
}
