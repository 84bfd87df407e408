// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursors/readoutlayout.h"
#include "core/model/colours.h"
#include "emulatorprocess.h"
#include "ui/cursoroverlay.h"
#include "ui/colour.h"
#include "windows/main/cursors.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace tracory;

namespace {

// The pixels of the colour in a column of the picture.
int columnPixels(const QImage &image, int x, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

// Live captures from the emulated unit in a path, stopped, the two cursors
// placed with the keys and A moved along: the window as a person sees it,
// kept for the README.
void cursorsOnPath(int path, const char *file)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing"});
    ASSERT_TRUE(emulator.isReady());
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    const std::int32_t traceColours[] = {0x000000FF, 0x00FF0000, 0x00FFFFFF};
    for (int i = 0; i < 3; ++i)
        h.app->model().setChanColour(i, traceColours[i]);
    TracoryMain &main = h.app->main();
    main.controls().PathFunction[path]->setChecked(true);
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.controls().StartIt->click();
    const int wanted = path == 2 ? 4096 : 2048;
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.app->state().ChanData[0].size() == wanted; }, 10000));
    main.controls().StartIt->click(); // Stop
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.app->model().capturing(); }, 10000));

    QWidget *focus = main.controls().StartIt;
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_A);
    // On the spectrum A goes down onto the 5 kHz peak (bin 26), elsewhere along the trace.
    for (int i = 0; i < (path == 1 ? 4 : 3); ++i)
        QTest::keyClick(focus, path == 1 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_B);
    QTest::qWait(300);
    const TraceCursors &cursors = h.app->cursors();
    ASSERT_TRUE(cursors.position(CursorName::A) && cursors.position(CursorName::B));

    const QImage shot = main.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString name = QStringLiteral(TRACORY_SCREENSHOT_DIR "/") + QString::fromLatin1(file);
    EXPECT_TRUE(shot.save(name));
    std::cout << "screenshot: " << name.toStdString() << std::endl;

    // Both lines show on the screen in their own colours, and the box with them.
    const CursorOverlay &overlay = cursors.overlay();
    const CursorColours colours = cursorColours(
        {h.app->model().ScreenColour(), path == 2 ? kDigitalTraceColour : 0x000000FF, 0x00FF0000, kGridLineColour});
    const QPoint origin = overlay.mapTo(&main, QPoint(0, 0)) + main.mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(overlay.lines().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const int x = origin.x() + int(overlay.lines()[i].x);
        const QRgb colour = colourFromValue(i == 0 ? colours.a : colours.b).rgb();
        EXPECT_GT(columnPixels(shot, x, colour), overlay.height() / 3) << i;
    }
    EXPECT_FALSE(overlay.boxLines().empty());
    EXPECT_TRUE(h.messenger.messages().empty());
}

} // namespace

TEST(Screenshot, CursorsOnTheScopeTrace)
{
    cursorsOnPath(0, "scope-cursors.png");
}

TEST(Screenshot, CursorsOnTheSpectrum)
{
    cursorsOnPath(1, "spectrum-cursors.png");
}

TEST(Screenshot, CursorsOnTheDigitalStrips)
{
    cursorsOnPath(2, "digital-cursors.png");
}
