// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursors/readoutlayout.h"
#include "core/model/tracorymodel.h"
#include "recordings.h"
#include "scriptedserial.h"
#include "ui/cursoroverlay.h"
#include "ui/folderlist.h"
#include "ui/picturebox.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/cursors.h"
#include "windows/main/maincontrols.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/designsurface.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace tracory;

namespace {

const QString kName = QStringLiteral("S070707143005B.TRX");
constexpr double kSecondsPerSample = 5e-6; // "1ms": 2000 samples over ten 1 ms divisions

// A capture whose samples are known at every place: channel 1 counts up
// from 20 by one a sample (wrapping), channel 2 down from 240.
QByteArray knownCapture(int shift)
{
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < 2048; ++i) {
        bytes[i] = char((20 + i + shift) & 0xFF);
        bytes[2048 + i] = char((240 - i - shift) & 0xFF);
    }
    return bytes;
}

// The volts of a count on a channel as the front end in force reads it,
// worked out from the pots: 0 V at count 2b + 2, 25.6 counts a volt times the
// amplifier's gain (255 - g) / g.
double voltsOf(const AppState &state, int channel, int count)
{
    const double g = state.ChanGain[channel];
    const double zero = 2.0 * state.ChanBias[channel] + 2;
    return (zero - count) / 25.6 * g / (255 - g);
}

class Cursors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        folder.write(kName, recordingOf({knownCapture(0), knownCapture(100), knownCapture(200)}));
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        main().show();
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    }
    TracoryMain &main() { return h.app->main(); }
    MainControls &ui() { return main().controls(); }
    TraceCursors &cursors() { return h.app->cursors(); }
    void load()
    {
        ASSERT_TRUE(h.app->loadDir());
        ASSERT_FALSE(h.app->dir()->goToFolder(folder.path()));
        h.app->dir()->DirRoute_Click();
        h.app->dir()->File1_dblClick(kName);
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    }
    // The pixel of the box where x (in its units) is drawn, half way down.
    QPoint pixelOf(PictureBox *box, double x)
    {
        const QPointF p = box->unitsToPixels({x, box->scaleHeight() / 2});
        return {int(std::lround(p.x())), int(std::lround(p.y()))};
    }
    void click(PictureBox *box, double x, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(box, Qt::LeftButton, modifiers, pixelOf(box, x));
    }
    void press(QKeySequence keys)
    {
        ui().StartIt->setFocus();
        QTest::keySequence(ui().StartIt, keys);
    }
    QImage scopeShown()
    {
        return main().grab(QRect(ui().Picture1->mapTo(&main(), QPoint(0, 0)), ui().Picture1->size())).toImage();
    }
    // The sample of the cursor as the window draws it there: one a sample.
    int sampleOf(CursorName cursor) { return int(std::lround(*cursors().position(cursor) / kSecondsPerSample)); }
    static QString timeText(int samples) { return quantityText(samples * kSecondsPerSample, QStringLiteral("s")); }
    QString lineOf(CursorName cursor)
    {
        for (const ReadoutLine &line : cursors().readout()) {
            if (line.cursor == cursor)
                return line.text;
        }
        return {};
    }
    // "CH1 1.234 V (56)" as the read-out writes the channel at a sample of
    // the shown record, from the bytes themselves.
    QString expectedChannel(int channel, const QByteArray &record, int sample)
    {
        const int count = static_cast<unsigned char>(record[channel * 2048 + sample]);
        const double volts = voltsOf(h.app->state(), channel, count);
        return QStringLiteral("CH%1 %2 (%3)").arg(channel + 1).arg(quantityText(volts, QStringLiteral("V"))).arg(count);
    }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

// Clicks place A, then B (also by Shift), and the next click moves A; the
// read-out reads the samples under them; Escape leaves the picture exactly
// as it was before the first click.
TEST_F(Cursors, ClicksPlaceAAndBAndEscapeLeavesThePictureAsItWas)
{
    load();
    ASSERT_EQ(h.app->state().TraceStart, 1); // no trigger: x = 0 draws the first sample
    const QImage before = scopeShown();
    EXPECT_FALSE(cursors().overlay().isVisible());

    // A pixel spans about three samples: a cursor lands on one of those
    // the pixel clicked shows.
    click(ui().Picture1, 500);
    EXPECT_NEAR(sampleOf(CursorName::A), 500, 2);
    EXPECT_FALSE(cursors().position(CursorName::B));
    click(ui().Picture1, 1500);
    EXPECT_NEAR(sampleOf(CursorName::B), 1500, 2);
    click(ui().Picture1, 300);
    EXPECT_NEAR(sampleOf(CursorName::A), 300, 2);
    click(ui().Picture1, 1000, Qt::ShiftModifier);
    EXPECT_NEAR(sampleOf(CursorName::B), 1000, 2);
    EXPECT_NEAR(sampleOf(CursorName::A), 300, 2);

    const QByteArray record = knownCapture(0);
    const int a = sampleOf(CursorName::A);
    const int b = sampleOf(CursorName::B);
    EXPECT_EQ(lineOf(CursorName::A), QStringLiteral("A  t %1   ").arg(timeText(a)) + expectedChannel(0, record, a)
                                         + QStringLiteral("   ") + expectedChannel(1, record, a));
    EXPECT_EQ(lineOf(CursorName::B), QStringLiteral("B  t %1   ").arg(timeText(b)) + expectedChannel(0, record, b)
                                         + QStringLiteral("   ") + expectedChannel(1, record, b));
    const QString deltas = cursors().readout().at(2).text;
    EXPECT_TRUE(deltas.startsWith(QStringLiteral("\u0394t %1   1/\u0394t %2")
                                      .arg(timeText(b - a), quantityText(1 / ((b - a) * kSecondsPerSample), QStringLiteral("Hz")))))
        << deltas.toStdString();
    for (int c = 0; c < 2; ++c) {
        auto count = [&](int sample) { return int(static_cast<unsigned char>(record[c * 2048 + sample])); };
        const double dV = voltsOf(h.app->state(), c, count(b)) - voltsOf(h.app->state(), c, count(a));
        EXPECT_TRUE(deltas.contains(QStringLiteral("\u0394V CH%1 %2").arg(c + 1).arg(quantityText(dV, QStringLiteral("V")))))
            << deltas.toStdString();
    }
    EXPECT_TRUE(cursors().overlay().isVisible());
    EXPECT_FALSE(scopeShown() == before);
    EXPECT_EQ(ui().Picture1->accessibleDescription(), readoutDescription(cursors().readout()));

    press(QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(cursors().anyPlaced());
    EXPECT_FALSE(cursors().overlay().isVisible());
    EXPECT_TRUE(ui().Picture1->accessibleDescription().isEmpty());
    EXPECT_TRUE(scopeShown() == before);
}

// A press on a cursor's line takes it along with the mouse; the other stays.
TEST_F(Cursors, ACursorIsDraggedByItsLine)
{
    load();
    click(ui().Picture1, 400);
    click(ui().Picture1, 1200);
    QTest::mousePress(ui().Picture1, Qt::LeftButton, {}, pixelOf(ui().Picture1, 1200));
    QTest::mouseMove(ui().Picture1, pixelOf(ui().Picture1, 900));
    QTest::mouseMove(ui().Picture1, pixelOf(ui().Picture1, 800));
    QTest::mouseRelease(ui().Picture1, Qt::LeftButton, {}, pixelOf(ui().Picture1, 800));
    EXPECT_NEAR(sampleOf(CursorName::A), 400, 2); // a pixel holds about three samples
    EXPECT_NEAR(sampleOf(CursorName::B), 800, 2);
    QTest::mouseMove(ui().Picture1, pixelOf(ui().Picture1, 100)); // no button held: nothing moves
    EXPECT_NEAR(sampleOf(CursorName::B), 800, 2);
}

// Without the mouse: A and B place the cursors a quarter and three quarters
// into the trace, the arrows move the one picked by a sample, by ten with
// Shift, and never past the window; Escape removes them.
TEST_F(Cursors, TheKeyboardPlacesAndMovesEachCursor)
{
    load();
    press(QKeySequence(Qt::Key_Right)); // no cursor yet: the arrows are the controls' own
    EXPECT_FALSE(cursors().anyPlaced());
    press(QKeySequence(Qt::Key_A));
    EXPECT_EQ(sampleOf(CursorName::A), 500);
    press(QKeySequence(Qt::Key_Right));
    press(QKeySequence(Qt::Key_Right));
    press(QKeySequence(Qt::SHIFT | Qt::Key_Right));
    EXPECT_EQ(sampleOf(CursorName::A), 512);
    press(QKeySequence(Qt::Key_B));
    EXPECT_EQ(sampleOf(CursorName::B), 1500);
    EXPECT_EQ(cursors().selected(), CursorName::B);
    press(QKeySequence(Qt::Key_Left));
    EXPECT_EQ(sampleOf(CursorName::B), 1499);
    press(QKeySequence(Qt::Key_A)); // picks A again
    press(QKeySequence(Qt::Key_Left));
    EXPECT_EQ(sampleOf(CursorName::A), 511);
    EXPECT_EQ(sampleOf(CursorName::B), 1499);
    // Another screen colour recolours the box at once: its text stands out on black.
    ASSERT_EQ(cursors().overlay().boxLines().back().colour, QColor(Qt::black));
    h.app->model().setScreenColour(0x00000000);
    EXPECT_EQ(cursors().overlay().boxLines().back().colour, QColor(Qt::white));
    for (int i = 0; i < 60; ++i)
        press(QKeySequence(Qt::SHIFT | Qt::Key_Left));
    EXPECT_EQ(sampleOf(CursorName::A), 0);
    EXPECT_EQ(lineOf(CursorName::A).left(10), QStringLiteral("A  t 0 s  "));
    press(QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(cursors().anyPlaced());
    EXPECT_FALSE(cursors().overlay().isVisible());
}

// Stepping to another record, the cursors stay at their time and read the
// record now drawn; so they do over a new capture; a change of path removes
// them.
TEST_F(Cursors, TheCursorsKeepTheirTimeOverOtherRecordsAndCaptures)
{
    load();
    press(QKeySequence(Qt::Key_A)); // at sample 500, 2.5 ms
    QTest::keyClick(ui().StartIt, Qt::Key_PageDown);
    EXPECT_EQ(sampleOf(CursorName::A), 500);
    EXPECT_EQ(lineOf(CursorName::A), QStringLiteral("A  t 2.500 ms   ") + expectedChannel(0, knownCapture(100), 500)
                                         + QStringLiteral("   ") + expectedChannel(1, knownCapture(100), 500));
    QTest::keyClick(ui().StartIt, Qt::Key_End);
    EXPECT_EQ(lineOf(CursorName::A), QStringLiteral("A  t 2.500 ms   ") + expectedChannel(0, knownCapture(200), 500)
                                         + QStringLiteral("   ") + expectedChannel(1, knownCapture(200), 500));

    h.app->capture().Start();
    h.app->capture().GetPICdata();
    h.app->capture().Stop();
    EXPECT_EQ(sampleOf(CursorName::A), 500);
    const int start = h.app->state().TraceStart + h.app->model().StartSlider1() - 1;
    QByteArray captured = h.app->state().ChanData[0].mid(start) + QByteArray(2048, '\0');
    captured = captured.left(2048) + (h.app->state().ChanData[1].mid(start) + QByteArray(2048, '\0')).left(2048);
    EXPECT_EQ(lineOf(CursorName::A), QStringLiteral("A  t 2.500 ms   ") + expectedChannel(0, captured, 500)
                                         + QStringLiteral("   ") + expectedChannel(1, captured, 500));

    ui().PathFunction[2]->setChecked(true);
    EXPECT_FALSE(cursors().anyPlaced());
    EXPECT_FALSE(cursors().overlay().isVisible());
}

// On the logic strips the cursors read the eight levels; on the spectrum
// the bin's frequency and magnitude.
TEST_F(Cursors, OnTheStripsAndOnTheSpectrum)
{
    ui().PathFunction[2]->setChecked(true);
    load();
    // The strips draw 400 samples over some 750 pixels: a click lands on the sample it shows.
    click(ui().Picture4[3], 40);
    click(ui().Picture4[6], 240);
    EXPECT_EQ(sampleOf(CursorName::A), 40);
    EXPECT_EQ(sampleOf(CursorName::B), 240);
    const QByteArray record = knownCapture(0);
    auto levels = [&](int sample) {
        const QString bits = QStringLiteral("%1").arg(int(static_cast<unsigned char>(record[sample])), 8, 2, QLatin1Char('0'));
        return bits.left(4) + QLatin1Char(' ') + bits.mid(4);
    };
    EXPECT_EQ(lineOf(CursorName::A), QStringLiteral("A  t 200.0 \u00B5s   D7..D0 ") + levels(40));
    EXPECT_EQ(lineOf(CursorName::B), QStringLiteral("B  t 1.200 ms   D7..D0 ") + levels(240));
    EXPECT_EQ(cursors().readout().at(2).text, QStringLiteral("\u0394t 1.000 ms   1/\u0394t 1.000 kHz"));
    EXPECT_EQ(ui().Picture4[0]->accessibleDescription(), readoutDescription(cursors().readout()));
    // The layer spans the eight strips.
    QRect strips;
    for (const PictureBox *s : ui().Picture4)
        strips |= QRect(s->mapTo(ui().surface, QPoint(0, 0)), s->size());
    EXPECT_EQ(cursors().overlay().geometry(), strips);

    ui().PathFunction[1]->setChecked(true);
    load();
    click(ui().Picture1, 100); // the time strip takes no cursor
    EXPECT_FALSE(cursors().anyPlaced());
    click(ui().Picture3, 26);
    EXPECT_EQ(cursors().position(CursorName::A), 26.0);
    const double magnitude = h.app->spectrum().work().FFTMag[27];
    EXPECT_EQ(lineOf(CursorName::A),
              QStringLiteral("A  f 5.078 kHz   magnitude %1").arg(QString::number(magnitude, 'f', 0)));
}

// With the width calibration at 80 the ten divisions of 1 ms span 1600
// samples: 6.25 us a sample, worked out from the grid; B three quarters in
// stands at 7.5 divisions, and no cursor goes past the picture's right edge.
TEST_F(Cursors, AtAnotherWidthTheGridSetsTheTime)
{
    h.app->model().setWidthScroll(80);
    load();
    ASSERT_EQ(ui().Picture1->scaleWidth(), 1600);
    press(QKeySequence(Qt::Key_B));
    EXPECT_DOUBLE_EQ(*cursors().position(CursorName::B), 1200 * 6.25e-6);
    EXPECT_EQ(lineOf(CursorName::B).left(15), QStringLiteral("B  t 7.500 ms  "));
    EXPECT_EQ(lineOf(CursorName::B), QStringLiteral("B  t 7.500 ms   ") + expectedChannel(0, knownCapture(0), 1200)
                                         + QStringLiteral("   ") + expectedChannel(1, knownCapture(0), 1200));
    for (int i = 0; i < 50; ++i)
        press(QKeySequence(Qt::SHIFT | Qt::Key_Right));
    EXPECT_DOUBLE_EQ(*cursors().position(CursorName::B), 1600 * 6.25e-6);
    EXPECT_EQ(lineOf(CursorName::B).left(15), QStringLiteral("B  t 10.00 ms  "));
}
