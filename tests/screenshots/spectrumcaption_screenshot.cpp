// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/tracorymain.h"
#include "core/drawing/spectrum.h"
#include "core/files/settingsfile.h"
#include "windows/main/maincontrols.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "windowsupport.h"

#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

using namespace tracory;

namespace {

// Dark enough to be a glyph's body; a thin stroke that antialiasing greys
// needs a lighter limit.
bool isInk(QRgb pixel, int limit)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < limit;
}

constexpr int kGlyphInk = 200;
constexpr int kStrokeInk = 600;

// Where ink lies along a row band of the picture, as runs of columns: a run
// ends where more than gap columns in a row hold none.
struct InkRun
{
    int first = 0;
    int last = 0;
    double centre() const { return (first + last + 1) / 2.0; }
};

std::vector<InkRun> inkRuns(const QImage &image, const QRect &band, int gap, int limit = kGlyphInk)
{
    std::vector<InkRun> runs;
    int blank = 0;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y)
            ink = isInk(image.pixel(x, y), limit);
        if (!ink) {
            ++blank;
            continue;
        }
        if (runs.empty() || blank > gap)
            runs.push_back({x, x});
        runs.back().last = x;
        blank = 0;
    }
    return runs;
}

QRect rectIn(QWidget &window, const QWidget &control)
{
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

} // namespace

// The caption line under the spectrum's tick strip, drawn at two zooms: each
// frequency label stands centred under the tick of its frequency, as the
// ticks show on the screen, while the box's text stays the stored one.
TEST(Screenshot, SpectrumLabelsStandUnderTheirTicks)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run under Xvfb";
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    MainControls &ui = main.controls();
    ui.PathFunction[1]->click();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_EQ(ui.Text1->text(), text1DesignText());

    // The labels and the ticks they stand under (a tick every 5 kHz). The
    // first tick stands where the box begins, so nothing can be centred on
    // it: its label begins there instead, whole.
    enum class Stand { Centred, FromTick };
    const struct
    {
        const char *label;
        int tick;
        Stand stand;
    } labels[] = {{"0", 0, Stand::FromTick},       {"5kHz", 1, Stand::Centred},  {"10kHz", 2, Stand::Centred},
                  {"20kHz", 4, Stand::Centred},    {"30kHz", 6, Stand::Centred}, {"40kHz", 8, Stand::Centred}};
    constexpr double kTolerance = 2; // pixels: glyphs sit a little off their advance's middle

    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        main.resize(int(794 * zoom), int(575 * zoom));
        ASSERT_NEAR(h.app->zoom().zoom(), zoom, 0.002);
        const QImage shot = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString file = QStringLiteral(TRACORY_SCREENSHOT_DIR "/spectrum-caption-zoom%1.png").arg(zoom);
        QDir().mkpath(QStringLiteral(TRACORY_SCREENSHOT_DIR));
        EXPECT_TRUE(shot.save(file));
        std::cout << "screenshot: " << file.toStdString() << std::endl;

        // The ticks as drawn: a row across the strip halfway down them.
        const PictureBox &strip = *ui.Picture5;
        const QRect stripRect = rectIn(main, strip);
        const int tickRow = stripRect.top() + int(strip.unitsToPixels({0, kSpecTickLength / 2}).y());
        const std::vector<InkRun> ticks = inkRuns(shot, QRect(stripRect.left(), tickRow, stripRect.width(), 1), 2);
        ASSERT_EQ(ticks.size(), spectrumTickPositions().size());

        const QRect caption = rectIn(main, *ui.Text1);
        const int fontPixels = ui.Text1->fontInfo().pixelSize();
        const std::vector<InkRun> words = inkRuns(shot, caption, fontPixels / 2);
        // (The bar, thin, may be too light to count among them.)
        ASSERT_GE(words.size(), std::size(labels));
        ASSERT_LE(words.size(), std::size(labels) + 1);
        // After the labels, the thin bar that closes the text stands over
        // the strip's right end, just inside the box; nothing else shows.
        // (Past the last label's antialiased edge, which the lighter limit would count.)
        const int pastLast = words[std::size(labels) - 1].last + fontPixels / 2;
        const QRect pastLabels(pastLast, caption.top(), caption.right() - pastLast + 1, caption.height());
        const int frame = ui.Text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, ui.Text1) + 1;
        const std::vector<InkRun> strokes =
            inkRuns(shot, pastLabels.adjusted(0, frame, -frame, -frame), fontPixels / 2, kStrokeInk);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_LE(strokes[0].last, caption.right());
        EXPECT_GE(strokes[0].last, std::min(caption.right(), stripRect.right()) - fontPixels);
        EXPECT_LE(strokes[0].last - strokes[0].first, fontPixels / 2);
        for (std::size_t i = 0; i < std::size(labels); ++i) {
            SCOPED_TRACE(labels[i].label);
            const double tickX = ticks[labels[i].tick].centre();
            if (labels[i].stand == Stand::Centred)
                EXPECT_NEAR(words[i].centre(), tickX, kTolerance);
            else
                EXPECT_NEAR(words[i].first, tickX, kTolerance);
        }
    }
    EXPECT_EQ(ui.Text1->text(), text1DesignText());
}
