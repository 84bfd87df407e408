// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/browser/tracorydir.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "windowsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace tracory;

namespace {

// Pixels for which the test holds. Buttons are shaded by the style, so
// their colours are told by their hue, not by exact values.
template <typename Test>
int countPixels(const QImage &image, Test test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += test(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) ? 1 : 0;
    }
    return n;
}

} // namespace

// The browser as the user sees it on a real (virtual) screen, open on a
// folder of recordings with one of them clicked; kept for people to look at.
TEST(Screenshot, Browser)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    QDir(folder.path()).mkpath(QStringLiteral("captures/july"));
    QDir(folder.path()).mkpath(QStringLiteral("captures/august"));
    const QString captures = folder.file(QStringLiteral("captures"));
    for (const char *name : {"S070707143005B.TRX", "S070707150010B.TRX", "D070807090503B.TRX", "TONE.QSM"})
        folder.write(QStringLiteral("captures/") + QString::fromLatin1(name), QByteArray(3 * 4098, '\x40'));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryDir &dir = *h.app->dir();
    ASSERT_FALSE(dir.controls().Dir1->setPath(captures));

    dir.DirRoute_Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.File1_Click(QStringLiteral("S070707143005B.TRX"));
    QTest::qWait(300);

    const QRect frame = dir.frameGeometry();
    const QImage shot = dir.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString file = QStringLiteral(TRACORY_SCREENSHOT_DIR "/browser.png");
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    std::cout << "screenshot: " << file.toStdString() << std::endl;

    // Centred, with its three listed recordings, the details of the one
    // clicked, and its cyan and green buttons on the screen.
    const QRect screen = dir.screen()->availableGeometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2);
    EXPECT_EQ(dir.controls().File1->fileNames().size(), 3);
    EXPECT_EQ(dir.controls().Label1->text(), QStringLiteral("Source = Tracory "));
    const int cyan = countPixels(shot, [](int r, int g, int b) { return g - r > 60 && b - r > 60; });
    const int green = countPixels(shot, [](int r, int g, int b) { return g - r > 60 && g - b > 60; });
    EXPECT_GT(cyan, 1000);  // Refresh and NOTES
    EXPECT_GT(green, 400);  // EXIT
    // After the first refresh the window takes the desktop's menu colour, not the light cyan it is created with.
    const QRgb corner = shot.pixel(shot.width() - 4, shot.height() - 4);
    EXPECT_NE(corner & 0xFFFFFF, qRgb(0xC0, 0xFF, 0xFF) & 0xFFFFFF);
    EXPECT_TRUE(h.messenger.messages().empty());
}
