// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/browser/tracorydir.h"
#include "ui/folderlist.h"
#include "digitalticks.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace tracory;

namespace {

// A recording of one fixed capture: for the analogue paths a sine on channel 1
// and a triangle on channel 2; for the logic lines a counter on D0..D7.
QByteArray fixedRecord(bool digital)
{
    QByteArray record(4096, '\0');
    for (int i = 0; i < 2048; ++i) {
        if (digital) {
            record[2 * i] = char((i / 8) & 0xFF);
            record[2 * i + 1] = char((i / 8) & 0xFF);
        } else {
            record[2 * i] = char(128 + std::lround(100 * std::sin(i * 2 * M_PI / 256)));
            record[2 * i + 1] = char(40 + std::abs((i % 200) - 100));
        }
    }
    return record + QByteArray("\r\n");
}

// A unit that sends the fixed capture, in its sixteen blocks, at every fetch.
ScriptedSerial::Script unitSending(QByteArray record)
{
    return [record = record.left(4096), block = 0](char sent) mutable -> QByteArray {
        if (sent == 'G') {
            block = 0;
            return "R";
        }
        if (sent == 'B')
            return record.mid(256 * block++, 256) + "\r\n";
        return QByteArray(1, sent);
    };
}

QString saveShot(const QImage &shot, const char *file)
{
    QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
    const QString out = QStringLiteral(TRACORY_SCREENSHOT_DIR "/") + QString::fromLatin1(file);
    EXPECT_TRUE(shot.save(out)) << out.toStdString();
    std::cout << "screenshot: " << out.toStdString() << std::endl;
    return out;
}

// The main window in a display path while it captures the fixed capture from
// a scripted unit: the road of a capture to the screen, the same in every run.
// The timer is stopped once the first capture is drawn, so that the picture
// holds exactly one.
void shootCapture(int path, bool digital, const char *file)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    ScriptedSerial unit(unitSending(fixedRecord(digital)));
    AppHarness h;
    h.serial = &unit;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    main.controls().PathFunction[path]->setChecked(true);
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.controls().StartIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.app->state().ChanData[0].isEmpty(); }, 10000));
    main.controls().Timer1->stop();
    QTest::qWait(300);
    const QImage shot = main.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, file);
    if (path == 2)
        expectDigitalTickScale(shot, main);
    main.controls().StartIt->click();
    EXPECT_TRUE(h.messenger.messages().empty());
}

// The main window with the recording loaded through the browser in a display
// path: the pictures are the same in every run, so that they can be compared
// from one version of the program to the next.
void shootRecording(int path, const char *recording, bool digital, const char *file)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    folder.write(QString::fromLatin1(recording), fixedRecord(digital));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    main.controls().PathFunction[path]->setChecked(true);
    main.showFillingScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TracoryDir &dir = *h.app->dir();
    ASSERT_FALSE(dir.controls().Dir1->setPath(folder.path()));
    dir.DirRoute_Click();
    dir.File1_dblClick(QString::fromLatin1(recording));
    QTest::qWait(300);
    const QImage shot = main.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, file);
    if (path == 2)
        expectDigitalTickScale(shot, main);
    EXPECT_TRUE(main.controls().LoadedFile->text().startsWith(QStringLiteral("File = ")));
    EXPECT_TRUE(h.messenger.messages().empty());
}

} // namespace

TEST(Screenshot, ScopeFromRecording) { shootRecording(0, "S070707143005B.TRX", false, "scope-recording.png"); }
TEST(Screenshot, SpectrumFromRecording) { shootRecording(1, "S070707143006B.TRX", false, "spectrum-recording.png"); }
TEST(Screenshot, DigitalFromRecording) { shootRecording(2, "D070707143007B.TRX", true, "digital-recording.png"); }

TEST(Screenshot, ScopeFromScriptedCapture) { shootCapture(0, false, "scope-capture.png"); }
TEST(Screenshot, SpectrumFromScriptedCapture) { shootCapture(1, false, "spectrum-capture.png"); }
TEST(Screenshot, DigitalFromScriptedCapture) { shootCapture(2, true, "digital-capture.png"); }
