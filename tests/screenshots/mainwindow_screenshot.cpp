// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/tracorymain.h"
#include "digitalticks.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"

#include <QApplication>
#include <iostream>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

QImage grabScreen(QWidget &window)
{
    return window.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QString saveShot(const QImage &shot, const char *name)
{
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString file = QStringLiteral(TRACORY_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    std::cout << "screenshot: " << file.toStdString() << std::endl;
    return file;
}

} // namespace

// The main window after start-up, as a person sees it on a real (virtual)
// screen; the picture is kept for people to look at.
TEST(Screenshot, MainWindowAfterStartup)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(300);

    const QImage shot = grabScreen(main);
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, "main-window.png");

    // The window fills the screen's width, the trace is white and the grid light cyan.
    EXPECT_EQ(main.width(), main.screen()->availableGeometry().width());
    EXPECT_GT(countPixels(shot, qRgb(255, 255, 255)), shot.width() * shot.height() / 20);
    EXPECT_GT(countPixels(shot, qRgb(0x80, 0xFF, 0xFF)), 500);
}

namespace {

// The main window in a display path, with live captures from the emulated
// unit, in colours that can be counted: channel 1 red, channel 2 blue.
QImage livePath(int path, const char *file, int wantedBytes)
{
    QImage shot;
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
    EXPECT_TRUE(emulator.isReady());
    AppHarness h;
    EXPECT_EQ(h.load(), Tracory::LoadOutcome::Running);
    for (const auto &[index, colour] : {std::pair{0, 0x000000FF}, {1, 0x00FF0000}, {2, 0x00FFFFFF}})
        h.app->model().setChanColour(index, colour);
    TracoryMain &main = h.app->main();
    main.controls().PathFunction[path]->setChecked(true);
    main.showFillingScreen();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.controls().StartIt->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.app->state().ChanData[0].size() == wantedBytes; }, 10000));
    QTest::qWait(300);
    shot = grabScreen(main);
    main.controls().StartIt->click();
    saveShot(shot, file);
    if (path == 2)
        expectDigitalTickScale(shot, main);
    EXPECT_TRUE(h.messenger.messages().empty());
    return shot;
}

} // namespace

TEST(Screenshot, SpectrumWithLiveCaptures)
{
    const QImage shot = livePath(1, "spectrum-live.png", 2048);
    EXPECT_GT(countPixels(shot, qRgb(255, 0, 0)), 300); // the spectrum and its time strip
}

TEST(Screenshot, DigitalWithLiveCaptures)
{
    const QImage shot = livePath(2, "digital-live.png", 4096);
    EXPECT_GT(countPixels(shot, qRgb(255, 0, 0)), 2000); // eight red step traces
}

// The Scope path with live captures from the emulated unit, in colours that
// can be counted: channel 1 red, channel 2 blue.
TEST(Screenshot, ScopeWithLiveTraces)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
    ASSERT_TRUE(emulator.isReady());
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    for (const auto &[index, colour] : {std::pair{0, 0x000000FF}, {1, 0x00FF0000}, {2, 0x00FFFFFF}})
        h.app->model().setChanColour(index, colour);
    TracoryMain &main = h.app->main();
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.controls().StartIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.app->state().ChanData[1].size() == 2048; }, 10000));
    QTest::qWait(300);
    const QImage shot = grabScreen(main);
    main.controls().StartIt->click();
    saveShot(shot, "scope-live.png");
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_GT(countPixels(shot, qRgb(255, 0, 0)), 200);
    EXPECT_GT(countPixels(shot, qRgb(0, 0, 255)), 200);
}
