// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/tracorymain.h"
#include "scriptedserial.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace tracory;

namespace {

// Alpha takes no part in the match: the mask 0xFFFFFF keeps only red, green and blue. A pixel has
// to equal the colour exactly, so blended edges of letters are not counted.
int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The cast to QRgb holds only for images of 32 bits a pixel; shotOf() converts to
        // Format_RGB32 for this.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

// The tool box's part of the screen, as a person sees it.
QImage shotOf(QWidget &window)
{
    // qWait runs the event loop, so the repaints that a click has asked for reach the screen
    // before it is grabbed.
    QTest::qWait(300);
    // The frame's rectangle is in desktop coordinates, as grabWindow needs with window 0, the
    // whole screen. A window lying over this one would be in the picture too.
    const QRect area = window.frameGeometry();
    return window.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A picture that cannot be written fails the test without ending it: the pixel counts after it
// still run.
void save(const QImage &shot, const char *name)
{
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString file = QStringLiteral(TRACORY_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    std::cout << "screenshot: " << file.toStdString() << std::endl;
}

} // namespace

// Each panel of the tool box over the main window. The palette's pure
// colours are counted to tell the panels apart: magenta only on the colour
// panel, the green "OK" only once the settings have been sent.
TEST(Screenshot, ToolBoxPanels)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    // The folder and the unit are declared before the harness, so they are destroyed after the
    // application that uses them.
    ScriptedSerial unit(wellBehavedUnit());
    AppHarness h;
    // The serial control has to be set before load(), which builds the application with it.
    h.serial = &unit;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    TracoryToolBox &tb = *h.app->toolBox();
    tb.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tb));
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb green = qRgb(0, 255, 0);

    const QImage colour = shotOf(tb);
    save(colour, "toolbox-colour.png");
    EXPECT_GT(countPixels(colour, magenta), 20);

    tb.controls().chancol[1]->click();
    tb.controls().Option1[1]->click();
    tb.controls().Option2[0]->click();
    tb.controls().VScroll1->setValue(100);
    const QImage bias = shotOf(tb);
    save(bias, "toolbox-bias.png");
    EXPECT_EQ(countPixels(bias, magenta), 0);
    EXPECT_EQ(countPixels(bias, green), 0);

    tb.controls().Option1[2]->click();
    tb.controls().Gain1[1]->click();
    // The scripted unit echoes the bytes it is sent, which lets the sending succeed and the green
    // text appear for the next shot.
    tb.controls().SendPIC2->click();
    const QImage gain = shotOf(tb);
    save(gain, "toolbox-gain.png");
    EXPECT_EQ(countPixels(gain, magenta), 0);
    EXPECT_GT(countPixels(gain, green), 50);
    EXPECT_TRUE(h.messenger.messages().empty());
}
