// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "core/drawing/spectrum.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/colour.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "windowsupport.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace tracory;

namespace {

QByteArray cosine64()
{
    // The cosine runs through 64 whole cycles in 1024 samples, so its peak falls on bin 64. 2048
    // bytes hold that block twice over.
    QByteArray bytes(2048, '\0');
    // One cycle is 16 samples: n = 0 gives 228 and n = 8 gives 28, both within a byte. Where char
    // is signed, 228 is stored as a negative number, so readers cast back to unsigned char.
    for (int n = 0; n < 2048; ++n)
        bytes[n] = char(std::lround(128 + 100 * std::cos(2 * std::numbers::pi * 64 * n / 1024)));
    return bytes;
}

// The two colours must differ, or a trace pixel could not be told from the background.
constexpr std::int32_t kTrace = 0x000000FF;
constexpr std::int32_t kScreen = 0x00402010;

// The rightmost pixel column of the painted box that has the colour, or -1.
int lastColumnPainted(PictureBox &box, std::int32_t colour)
{
    // RGB32 gives pixels a full alpha, as QColor::rgb() does for an opaque colour, so the whole
    // value can be compared with ==.
    const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = colourFromValue(colour).rgb();
    // The search runs from the right edge, so the first match is the rightmost column and ends it.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == wanted)
                return x;
        }
    }
    return -1;
}

} // namespace

// Members are built in the order they stand and destroyed in reverse. The folder is there before
// the program and outlasts it, and the display goes before the model and controls it was given.
class SpectrumDisplayWindow : public ::testing::Test
{
protected:
    CurrentFolder folder;
    AppHarness h;
    Tracory &app = h.make();
    const AppState &state = app.state();
    MainControls &ui = app.main().controls();
    std::unique_ptr<SpectrumDisplay> display;

    void SetUp() override
    {
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        display = std::make_unique<SpectrumDisplay>(app.model(), ui);
        // Spectrum mode and size 0 are the opposite of what SetupFFT leaves, so the first test can
        // tell that SetupFFT set both.
        app.model().setMode(DisplayPathKind::Spectrum);
        app.model().setFFTSize(0);
        display->SetupFFT();
        app.model().setChanData(0, cosine64());
        app.model().setChanColour(0, kTrace);
        app.model().setScreenColour(kScreen);
        ui.Picture3->setBackColour(kScreen);
        // The width of the area in units is 356 less the slider's value, so 100 gives the 256
        // units most tests here count on.
        ui.WidthScroll->setValue(100);
    }

    // What the spectrum area holds, in its current units.
    std::vector<QLineF> drawnSegments() const
    {
        // The box keeps its lines in twips. They are turned back with the scale now in force, so
        // call this after the analysis that set the scale. A leftover point or a line of another
        // colour fails here.
        std::vector<QLineF> segments;
        for (const PictureBox::DrawnLine &d : ui.Picture3->drawnLines()) {
            EXPECT_FALSE(d.isPoint);
            EXPECT_EQ(d.colour, kTrace);
            segments.emplace_back(ui.Picture3->twipsToUnits(d.from), ui.Picture3->twipsToUnits(d.to));
        }
        return segments;
    }

    // Returned by value, so that a list taken before a further drawing can be compared with one
    // taken after it.
    std::vector<PictureBox::DrawnLine> ticks() const { return ui.Picture5->drawnLines(); }

    // The spectrum input of an earlier analysis, every position `value`;
    // channel 1 keeps what it holds.
    void leaveEarlierSpecInput(char value)
    {
        // The channel's bytes are put back only after fillSpecInput has copied the filler; the
        // other way round would leave no stale values for the analysis to overwrite.
        const QByteArray held = state.ChanData[0];
        app.model().setChanData(0, QByteArray(2048, value));
        app.model().fillSpecInput();
        app.model().setChanData(0, held);
    }
};

TEST_F(SpectrumDisplayWindow, SetupFFTSetsTheSizeAndTheScopeMode)
{
    // SetUp left size 0 and Spectrum mode, so these values come from SetupFFT.
    EXPECT_EQ(state.FFTSize, 1024);
    EXPECT_EQ(state.Mode, DisplayPathKind::Scope);
    EXPECT_EQ(display->tables().SpecLastBin, 508);
}

TEST_F(SpectrumDisplayWindow, AnalysisDrawsTheSpectrumOfChannelOne)
{
    // drawnSegments accepts no points, so this one fails the test unless the analysis clears the
    // area first.
    ui.Picture3->pset(10, 10, 0x00123456); // an earlier picture
    app.model().setFFTSize(0);
    leaveEarlierSpecInput(3);
    display->Analysis();

    EXPECT_EQ(state.FFTSize, 1024);
    // SpecInput counts from 1 and the channel's bytes from 0, hence k - 1. A stale 3 left at a
    // position shows up here.
    for (int k = 1; k <= 2048; ++k)
        ASSERT_EQ(state.SpecInput[k], static_cast<unsigned char>(state.ChanData[0][k - 1])) << k;

    // The expected picture comes from the core's own function with the slider's 100. What is
    // tested is that the display hands it on unchanged, not the arithmetic in it.
    const SpectrumPicture expected = spectrumPicture(display->tables(), state.ChanData[0], 100);
    EXPECT_EQ(display->work().FFTMag, expected.FFTMag);
    EXPECT_EQ(ui.Picture3->scaleHeight(), double(expected.range.H));
    EXPECT_EQ(ui.Picture3->scaleWidth(), 256);

    const std::vector<QLineF> drawn = drawnSegments();
    ASSERT_EQ(drawn.size(), expected.segments.size());
    // H depends on the data, so a fixed tolerance in units would mean little. The y values may
    // differ by a millionth of a twip, converted to units.
    const double unitsPerTwip = expected.range.H / ui.Picture3->innerTwipsSize().height();
    // Segment s runs from x = s + 1 to x = s + 2, so drawn[62] is the one that ends at bin 64.
    for (std::size_t s = 0; s < drawn.size(); ++s) {
        EXPECT_NEAR(drawn[s].x1(), expected.segments[s].x1(), 1e-9) << s;
        EXPECT_NEAR(drawn[s].x2(), expected.segments[s].x2(), 1e-9) << s;
        EXPECT_NEAR(drawn[s].y1(), expected.segments[s].y1(), 1e-6 * unitsPerTwip) << s;
        EXPECT_NEAR(drawn[s].y2(), expected.segments[s].y2(), 1e-6 * unitsPerTwip) << s;
    }
    // The peak at bin 64 lies inside the area, well above the lifted floor.
    EXPECT_GT(drawn[62].y2(), 0);
    EXPECT_LT(drawn[62].y2(), expected.range.H - 1000 - 20000);

    EXPECT_EQ(ui.Line4->colour(), kScreen);
    EXPECT_EQ(ui.Line4->width(), 1);
    EXPECT_NEAR(ui.Line4->x1(), 508, 1e-9);
    EXPECT_NEAR(ui.Line4->x2(), 508, 1e-9);
    // Bins reach across the visible width of 256.
    EXPECT_GT(lastColumnPainted(*ui.Picture3, kTrace), ui.Picture3->width() * 9 / 10);
}

TEST_F(SpectrumDisplayWindow, WidthSliderSetsTheScaleAtTheNextAnalysis)
{
    for (const auto &[width, scale] : {std::pair{80, 276.0}, std::pair{120, 236.0}}) {
        ui.WidthScroll->setValue(width);
        // Moving the slider alone must leave the old scale standing until the next analysis.
        EXPECT_NE(ui.Picture3->scaleWidth(), scale);
        display->Analysis();
        EXPECT_EQ(ui.Picture3->scaleWidth(), scale) << "width " << width;
        // The slider stretches the view, not the data: the last segment ends at 507 under either
        // scale.
        EXPECT_NEAR(drawnSegments().back().x2(), 507, 1e-9) << "width " << width;
    }
}

TEST_F(SpectrumDisplayWindow, TicksAreDrawnOnceHoweverOftenTheyAreDrawn)
{
    constexpr std::int32_t kOther = 0x00FF0000;
    ui.Picture5->line(100, 20, 120, 20, kOther); // not a tick; the strip is never cleared
    display->Analysis();
    const std::vector<QLineF> picture = drawnSegments();
    const std::vector<PictureBox::DrawnLine> strip = ticks();

    const std::vector<double> positions = spectrumTickPositions();
    ASSERT_EQ(positions.size(), 10u);
    // Ten ticks and the one foreign line make 11; a second set of ticks would make 21.
    ASSERT_EQ(strip.size(), positions.size() + 1);
    EXPECT_EQ(std::count_if(strip.begin(), strip.end(), [](const auto &d) { return d.colour == kOther; }), 1);
    for (const double x : positions) {
        // The strip stores twips, so the expected ends go through the same conversion and can be
        // compared exactly.
        const QPointF from = ui.Picture5->unitsToTwips({x, 0});
        const QPointF to = ui.Picture5->unitsToTwips({x, 195});
        EXPECT_EQ(std::count_if(strip.begin(), strip.end(),
                                [&](const auto &d) { return d.colour == 0 && d.from == from && d.to == to; }),
                  1)
            << "tick at " << x;
    }

    // Both ways to the ticks are tried again, through an analysis and directly; neither may add a
    // line or change the order.
    display->Analysis();
    display->drawTicks();
    EXPECT_EQ(drawnSegments(), picture);
    const std::vector<PictureBox::DrawnLine> again = ticks();
    ASSERT_EQ(again.size(), strip.size());
    for (std::size_t i = 0; i < strip.size(); ++i) {
        EXPECT_EQ(again[i].from, strip[i].from);
        EXPECT_EQ(again[i].to, strip[i].to);
        EXPECT_EQ(again[i].colour, strip[i].colour);
    }
}

TEST_F(SpectrumDisplayWindow, AllZerosShowOnlyTheRiseOfTheFirstSegment)
{
    app.model().setChanData(0, QByteArray(2048, '\0'));
    display->Analysis();
    // The scale shrinks almost to nothing with silent input but has to stay above 0, as positions
    // are divided by it.
    const double H = ui.Picture3->scaleHeight();
    EXPECT_GT(H, 0);
    EXPECT_LT(H, 1e-37);
    const std::vector<PictureBox::DrawnLine> &drawn = ui.Picture3->drawnLines();
    ASSERT_EQ(drawn.size(), 506u);
    // The first segment starts on the bottom edge and all segments end above the top, so the first
    // alone crosses the visible area.
    EXPECT_DOUBLE_EQ(drawn.front().from.y(), ui.Picture3->innerTwipsSize().height());
    for (const PictureBox::DrawnLine &d : drawn)
        EXPECT_LT(d.to.y(), 0);
    // What shows is the steep first segment between x = 1 and x = 2, at the
    // left end of an area 256 units wide.
    const int last = lastColumnPainted(*ui.Picture3, kTrace);
    EXPECT_GE(last, 0);
    // The limit is the pixel column of x = 3 with 3 pixels to spare: in a box 512 pixels wide, 6 +
    // 3 = 9.
    EXPECT_LT(last, ui.Picture3->width() * 3 / 256 + 3);
}

// A short capture file: the missing samples count as 0, the scale stays
// positive and the picture is complete.
TEST_F(SpectrumDisplayWindow, ShortBufferDrawsACompletePicture)
{
    // The values wrap within a byte: sample 299 is 2093, stored as 45.
    std::vector<char> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    // fromRawData copies nothing, so the vector must outlive the loop, and a read past sample 300
    // would leave the vector's data.
    for (const QByteArray &channel1 : {QByteArray(), QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))}) {
        app.model().setChanData(0, channel1);
        leaveEarlierSpecInput(9);
        display->Analysis();
        EXPECT_GT(ui.Picture3->scaleHeight(), 0);
        EXPECT_EQ(ui.Picture3->drawnLines().size(), 506u);
        for (int k = 1; k <= 2048; ++k) {
            // With 300 bytes, position 300 holds 45 and position 301 must be 0, not the 9 left
            // before.
            const double expected = k <= channel1.size() ? static_cast<unsigned char>(channel1[k - 1]) : 0;
            ASSERT_EQ(state.SpecInput[k], expected) << k;
        }
    }
}
