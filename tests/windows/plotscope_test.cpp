// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/plotscope.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tracory;

namespace {

// Positions count from 1, as the plot's own do, so position p lies at index p - 1. A value above
// 127 is kept as its low byte and may be negative as a char.
QByteArray samples(int length, const std::function<int(int position)> &value)
{
    QByteArray bytes(length, '\0');
    for (int p = 1; p <= length; ++p)
        bytes[p - 1] = char(value(p));
    return bytes;
}

// Reads by the same count from 1. The cast undoes a signed char: ramp's 255 would otherwise come
// back as -1 where char is signed.
int sampleAt(const QByteArray &buffer, int position)
{
    return static_cast<unsigned char>(buffer[position - 1]);
}

// "+" at level 127 triggers at 300; the readings window 300..556 holds its
// minimum (5) at 300 and its maximum (250) at 556.
int trigger300(int p)
{
    if (p < 100)
        return 40;
    // The step up from 40 to 200 at position 100 is not the expected trigger; the fall from 200 to
    // 5 at 300 is.
    if (p < 300)
        return 200;
    if (p == 300)
        return 5;
    if (p == 556)
        return 250;
    // Stays within 10..89, so neither the level of 127 nor the two extremes is met again by
    // chance.
    return 10 + p % 80;
}

// Runs 1, 2 .. 255, 0 and starts over. The 257 positions 300..556 hold a whole cycle, 255 at 511
// and 0 at 512, which gives the channel 2 readings.
int ramp(int p)
{
    return p % 256;
}

// What the trace area holds, read back as polylines in its current units.
struct Polyline
{
    std::int32_t colour = 0;
    std::vector<QPointF> points;
};

// A point opens a new polyline and each line extends the last one, so two traces give two entries.
// Units are those of the scale at the time of the call, so read back after PlotScope has set it.
std::vector<Polyline> polylines(const PictureBox &box)
{
    std::vector<Polyline> result;
    for (const PictureBox::DrawnLine &line : box.drawnLines()) {
        if (line.isPoint) {
            result.push_back({line.colour, {box.twipsToUnits(line.from)}});
            continue;
        }
        // Each line must continue the polyline it belongs to.
        EXPECT_FALSE(result.empty());
        // EXPECT_FALSE lets the run go on, and ASSERT needs a void function, so this return keeps
        // back() off an empty vector.
        if (result.empty())
            return result;
        EXPECT_EQ(line.colour, result.back().colour);
        // Compared in twips, after a round trip through units; QPointF's == allows for the
        // rounding.
        EXPECT_EQ(line.from, box.unitsToTwips(result.back().points.back()));
        result.back().points.push_back(box.twipsToUnits(line.to));
    }
    return result;
}

void expectPoints(const std::vector<QPointF> &actual, const std::vector<QPointF> &expected, const char *what)
{
    // Guards the indexing below. A failure leaves only this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x(), expected[k].x(), 1e-6) << what << ", point " << k;
        EXPECT_NEAR(actual[k].y(), expected[k].y(), 1e-6) << what << ", point " << k;
    }
}

} // namespace

class PlotScopeWindow : public ::testing::Test
{
protected:
    CurrentFolder folder;
    AppHarness h;
    // The members are set up in the order they are declared: the harness must exist before make(),
    // and state and ui refer into the application it gives.
    Tracory &app = h.make();
    const AppState &state = app.state();
    MainControls &ui = app.main().controls();

    void SetUp() override
    {
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        app.model().setChanData(0, samples(2048, trigger300));
        app.model().setChanData(1, samples(2048, ramp));
        app.model().setChanColour(0, 0x000000FF);
        app.model().setChanColour(1, 0x0000FF00);
        app.model().setScreenColour(0x00402010);
        app.model().setMode(DisplayPathKind::Scope);
        app.model().setSyncChan(0);
        app.model().setPicRate(1);
        ui.Chan[0]->setChecked(true);
        ui.Chan[1]->setChecked(true);
        ui.Sync->setChecked(true);
        ui.SyncDir[0]->setChecked(true);
        ui.SyncTrig->setValue(127);
        // With a rate of 1 this makes the area 100 units wide: the scale width is this value times
        // the rate.
        ui.WidthScroll->setValue(100);
        ui.StartSlider1->setValue(0);
        ui.PeakOn->setChecked(false);
    }
};

TEST_F(PlotScopeWindow, DrawsBothChannelsFromTheTriggerPlusTheSlider)
{
    app.model().setPicRate(20);
    app.model().setOffset(0, 128 + 10);
    app.model().setOffset(1, 128 - 20);
    ui.WidthScroll->setValue(80);
    // The maximum is raised first, since a slider cuts a value down to its range.
    ui.StartSlider1->setMaximum(1000);
    ui.StartSlider1->setValue(50);
    // Left in the store, this point would be read back as a third polyline.
    ui.Picture1->pset(5, 5, 0x00FFFFFF); // cleared before drawing
    const double scaleHeight = ui.Picture1->scaleHeight();

    PlotScope(app.model(), ui);

    // The slider's 50 is not part of TraceStart; it is added for drawing only, which makes 350 the
    // first position.
    EXPECT_EQ(state.TraceStart, 300);
    EXPECT_EQ(ui.Picture1->scaleWidth(), 1600);
    EXPECT_EQ(ui.Picture1->scaleHeight(), scaleHeight);
    const std::vector<Polyline> drawn = polylines(*ui.Picture1);
    ASSERT_EQ(drawn.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(drawn[c].colour, state.ChanColour[c]);
        // 2000 segments would reach position 2350: the trace stops before
        // the last position, at 2047 (x = 1697).
        std::vector<QPointF> expected;
        // The points go on past the scale width of 1600: the scale sets what is seen, not how much
        // is drawn.
        for (int i = 0; i <= 1697; ++i)
            expected.emplace_back(i, sampleAt(state.ChanData[c], 350 + i) + state.PCOffset[c]);
        expectPoints(drawn[c].points, expected, c == 0 ? "channel 1" : "channel 2");
    }
}

TEST_F(PlotScopeWindow, DrawsOnlyTheTickedChannels)
{
    ui.Chan[0]->setChecked(false);
    ui.Sync->setChecked(false);
    PlotScope(app.model(), ui);
    const std::vector<Polyline> drawn = polylines(*ui.Picture1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].colour, state.ChanColour[1]);
    std::vector<QPointF> expected;
    // Without sync and with the slider at 0 the trace starts at position 1, though channel 1 would
    // trigger at 300.
    for (int i = 0; i <= 100; ++i)
        expected.emplace_back(i, ramp(1 + i));
    expectPoints(drawn[0].points, expected, "channel 2");
}

// The marker is parked one unit left of the area in the scale in force when
// PlotScope starts, and keeps that physical place under the new scale.
TEST_F(PlotScopeWindow, ParksTheMarkerLineOutsideTheArea)
{
    ui.Picture1->setScaleWidth(256);
    ui.Line2->setEnds(100, 0, 100, 256);
    ui.Line2->setColour(0x000000FF);
    ui.Line2->setWidth(3);
    app.model().setPicRate(20);

    PlotScope(app.model(), ui);

    EXPECT_EQ(ui.Line2->colour(), state.ScreenColour);
    EXPECT_EQ(ui.Line2->width(), 1);
    // One unit of the old scale of 256. Parked under the new width of 2000 units, the line would
    // lie only about an eighth as far out.
    const double parked = -ui.Picture1->innerTwipsSize().width() / 256;
    EXPECT_NEAR(ui.Line2->twips().x1(), parked, 1e-9);
    EXPECT_NEAR(ui.Line2->twips().x2(), parked, 1e-9);
}

struct ReadingsCase
{
    const char *name;
    bool peakOn;
    bool channel2Empty;
    const char *expected[2][3]; // Max, Min, Peak per channel
};

TEST_F(PlotScopeWindow, WritesTheReadingsOfMeasuredChannels)
{
    const ReadingsCase cases[] = {
        {"both measured", true, false, {{"250", "5", "245"}, {"255", "0", "255"}}},
        {"channel 2 empty keeps its captions", true, true, {{"250", "5", "245"}, {"7", "3", "4"}}},
        {"readings off keep every caption", false, false, {{"7", "3", "4"}, {"7", "3", "4"}}},
    };
    for (const ReadingsCase &c : cases) {
        for (int k = 0; k < 2; ++k) {
            // Captions no measurement here gives, so one left alone can be told from one written.
            // They are set again for each case because the cases share a window.
            ui.Max[k]->setText(QStringLiteral("7"));
            ui.Min[k]->setText(QStringLiteral("3"));
            ui.Peak[k]->setText(QStringLiteral("4"));
        }
        ui.PeakOn->setChecked(c.peakOn);
        // Full data is put back as well, or the third case would inherit the empty buffer of the
        // second.
        app.model().setChanData(1, c.channel2Empty ? QByteArray() : samples(2048, ramp));
        PlotScope(app.model(), ui);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(ui.Max[k]->text(), QString::fromLatin1(c.expected[k][0])) << c.name << ", channel " << k;
            EXPECT_EQ(ui.Min[k]->text(), QString::fromLatin1(c.expected[k][1])) << c.name << ", channel " << k;
            EXPECT_EQ(ui.Peak[k]->text(), QString::fromLatin1(c.expected[k][2])) << c.name << ", channel " << k;
        }
    }
}

TEST_F(PlotScopeWindow, ConstantChannelReadsZeroPeak)
{
    app.model().setChanData(0, QByteArray(2048, char(90)));
    ui.PeakOn->setChecked(true);
    PlotScope(app.model(), ui);
    // A level of 90 never crosses 127, so no trigger is found and the start falls back to the
    // first position.
    EXPECT_EQ(state.TraceStart, 1);
    EXPECT_EQ(ui.Max[0]->text(), QStringLiteral("90"));
    EXPECT_EQ(ui.Min[0]->text(), QStringLiteral("90"));
    EXPECT_EQ(ui.Peak[0]->text(), QStringLiteral("0"));
}

TEST_F(PlotScopeWindow, DigitalPathClearsButStillSearchesAndMeasures)
{
    app.model().setMode(DisplayPathKind::Digital);
    // A start the search cannot give here, so that 300 below shows it ran.
    app.model().setTraceStart(42);
    ui.PeakOn->setChecked(true);
    ui.Picture1->setScaleWidth(256);
    ui.Picture1->pset(5, 5, 0x00FFFFFF);

    PlotScope(app.model(), ui);

    EXPECT_TRUE(ui.Picture1->drawnLines().empty());
    // The Scope path would have made this 100.
    EXPECT_EQ(ui.Picture1->scaleWidth(), 256);
    EXPECT_EQ(state.TraceStart, 300);
    EXPECT_EQ(ui.Max[0]->text(), QStringLiteral("250"));
    EXPECT_EQ(ui.Peak[0]->text(), QStringLiteral("245"));
}

TEST_F(PlotScopeWindow, SpectrumStripKeepsItsVerticalScale)
{
    app.model().setMode(DisplayPathKind::Spectrum);
    app.model().setPicRate(2);
    app.model().setOffset(0, 128 + 3);
    app.model().setOffset(1, 128);
    ui.Picture1->setScaleHeight(270);
    ui.StartSlider1->setValue(50);

    PlotScope(app.model(), ui);

    EXPECT_EQ(ui.Picture1->scaleWidth(), 200);
    EXPECT_EQ(ui.Picture1->scaleHeight(), 270);
    const std::vector<Polyline> drawn = polylines(*ui.Picture1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].colour, state.ChanColour[0]);
    // The strip starts at position 1 whatever the trigger and the slider say. Its first point and
    // first line end share x = 1, so 200 segments make 201 points. The offset of 131 lifts each
    // sample by 3, as 128 stands for none.
    std::vector<QPointF> expected{{1, 40.0 + 3}};
    for (int i = 1; i <= 200; ++i)
        expected.emplace_back(i, trigger300(i) + 3);
    expectPoints(drawn[0].points, expected, "strip");
}

// A short buffer with a late start draws what it holds and nothing more.
TEST_F(PlotScopeWindow, ShortBufferDrawsOnlyWhatItHolds)
{
    app.model().setChanData(0, samples(400, trigger300));
    // Ten samples end long before the first drawn position, 300 + 95 = 395, so this ticked channel
    // adds no polyline.
    app.model().setChanData(1, samples(10, ramp));
    // The slider's range follows full captures; a short file can still leave it far right.
    ui.StartSlider1->setMaximum(4096);
    ui.StartSlider1->setValue(95);
    PlotScope(app.model(), ui);
    EXPECT_EQ(state.TraceStart, 300);
    const std::vector<Polyline> drawn = polylines(*ui.Picture1);
    ASSERT_EQ(drawn.size(), 1u);
    std::vector<QPointF> expected;
    for (int i = 0; i <= 4; ++i) // positions 395..399 of 400
        expected.emplace_back(i, trigger300(395 + i));
    expectPoints(drawn[0].points, expected, "channel 1");
}
