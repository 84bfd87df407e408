#include "app/tracorymain.h"
#include "testsupport.h"

#include <QApplication>
#include <iostream>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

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

    const QImage shot = main.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString file = QStringLiteral(TRACORY_SCREENSHOT_DIR "/main-window.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    // The window fills the screen's width, the trace is white and the grid light cyan.
    EXPECT_EQ(main.width(), main.screen()->availableGeometry().width());
    EXPECT_GT(countPixels(shot, qRgb(255, 255, 255)), shot.width() * shot.height() / 20);
    EXPECT_GT(countPixels(shot, qRgb(0x80, 0xFF, 0xFF)), 500);
    std::cout << "screenshot: " << file.toStdString() << std::endl;
}
