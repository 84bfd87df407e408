// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"
#include "core/drawing/scopetrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace tracory;

void PrintTo(const QPointF &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

namespace {


int sampleAt(const QByteArray &buffer, int position)
{
    return static_cast<unsigned char>(buffer[position - 1]);
}

// Half periods of ten samples, starting with the first value.
Wave square(int first, int second)
{
    return [=](int p) { return (p - 1) / 10 % 2 == 0 ? first : second; };
}

Wave constant(int value)
{
    return [=](int) { return value; };
}

// n samples of the first value, then the second value.
Wave step(int n, int first, int second)
{
    return [=](int p) { return p <= n ? first : second; };
}

// A trace whose "+" trigger at level 127 is found at 300: pass 1 stops on
// position 1, pass 2 on 100, pass 3 on 300. Around the readings window
// 300..556 lie a unique minimum (300), a unique maximum (556) and a larger
// value just outside it (557).
int trigger300(int p)
{
    if (p < 100)
        return 40;
    if (p < 300)
        return 200;
    if (p == 300)
        return 5;
    if (p == 556)
        return 250;
    if (p == 557)
        return 255;
    return 10 + p % 80;
}

// The same trace one position later, for triggering on channel 2.
int trigger300Late(int p)
{
    return trigger300(std::max(p - 1, 1));
}

// Value = position, up to 255.
int ramp(int p)
{
    return std::min(p, 255);
}

constexpr int kCaptureLength = 2048;

// A Scope drawing that starts at position start and has count points.
std::vector<QPointF> scopePoints(const QByteArray &buffer, int start, int count, int offset)
{
    std::vector<QPointF> points;
    points.emplace_back(0, sampleAt(buffer, start) + offset);
    for (int i = 1; i < count; ++i)
        points.emplace_back(i, sampleAt(buffer, start + i) + offset);
    return points;
}

} // namespace

// --- Trigger search ---

struct TriggerCase
{
    const char *name;
    Wave wave;
    int length;
    int syncChan;
    int level;
    bool rising;
    int expected;
};

TEST(TriggerSearch, ThreePassesFromPositionOne)
{
    const TriggerCase cases[] = {
        // Passes stop on the first 40 (11), the next 200 (21), the 40 after (31).
        {"plus on a square starting high", square(200, 40), 2048, 0, 127, true, 31},
        // 200 at 1, 40 at 11, 200 at 21.
        {"minus on a square starting high", square(200, 40), 2048, 0, 127, false, 21},
        {"plus on a square starting low", square(40, 200), 2048, 0, 127, true, 21},
        {"minus on a square starting low", square(40, 200), 2048, 0, 127, false, 31},
        // Channel 2 is read one position on: the same edges are found one earlier.
        {"trigger channel 2 reads B + 1", square(200, 40), 2048, 1, 127, true, 30},
        {"flat at the level", constant(127), 2048, 0, 127, true, 1},
        {"band edges satisfy no test", square(128, 126), 2048, 0, 127, true, 1},
        {"band edges satisfy no test, minus", square(126, 128), 2048, 0, 127, false, 1},
        {"just outside the band", square(129, 125), 2048, 0, 127, true, 31},
        {"other level", square(90, 60), 2048, 0, 75, false, 21},
        // Each pass ends at TraceStart + 256, inclusive.
        {"last position of the first pass", step(256, 200, 40), 2048, 0, 127, true, 257},
        {"one past the first pass", step(257, 200, 40), 2048, 0, 127, true, 1},
        // A pass that finds nothing leaves the start where the previous one put it.
        {"second pass finds nothing", step(5, 200, 40), 2048, 0, 127, true, 6},
        // Each pass starts where the previous one stopped, so the search
        // reaches past the first window: 257, 513, 769.
        {"windows chain to the furthest reach",
         [](int p) { return p <= 256 ? 200 : p <= 512 ? 40 : p <= 768 ? 200 : 40; }, 2048, 0, 127, true, 769},
        // Short buffers end the pass at the last sample.
        {"ten samples, no edge", constant(200), 10, 0, 127, true, 1},
        {"ten samples, edge then end", step(5, 200, 40), 10, 0, 127, true, 6},
        {"ten samples on channel 2", step(5, 200, 40), 10, 1, 127, true, 5},
        {"one sample on channel 2", constant(40), 1, 1, 127, true, 1},
        {"empty", constant(40), 0, 0, 127, true, 1},
    };
    for (const TriggerCase &c : cases) {
        ExactBuffers buffers;
        const QByteArray samples = buffers.make(c.length, c.wave);
        EXPECT_EQ(triggerSearch(samples, c.syncChan, c.level, c.rising), c.expected) << c.name;
    }
}

// --- The picture ---

class ScopePictureTest : public ::testing::Test
{
protected:
    ExactBuffers buffers;

    // Two full captures that trigger at 300; Scope drawing, timing code 1,
    // width 100, both channels ticked, readings off.
    ScopeInputs captured()
    {
        ScopeInputs in;
        in.ChanData = {buffers.make(kCaptureLength, trigger300), buffers.make(kCaptureLength, trigger300Late)};
        in.chanTicked = {true, true};
        in.PicRate = 1;
        return in;
    }
};

struct DrawnFrom
{
    int channel;
    int start;
};

struct DrawingCase
{
    const char *name;
    std::function<void(ScopeInputs &)> set;
    int traceStart;
    std::vector<DrawnFrom> drawn;
};

TEST_F(ScopePictureTest, ScopeDrawingStartsAtTheTriggerPlusTheSlider)
{
    const DrawingCase cases[] = {
        {"no trigger", [](ScopeInputs &) {}, 1, {{0, 1}, {1, 1}}},
        {"no trigger, slider", [](ScopeInputs &in) { in.startSlider = 7; }, 1, {{0, 8}, {1, 8}}},
        {"trigger at 300, slider at 50",
         [](ScopeInputs &in) {
             in.sync = true;
             in.startSlider = 50;
         },
         300, {{0, 350}, {1, 350}}},
        {"trigger on channel 2",
         [](ScopeInputs &in) {
             in.sync = true;
             in.SyncChan = 1;
             in.startSlider = 50;
         },
         300, {{0, 350}, {1, 350}}},
        {"channel 1 unticked, trigger on channel 2",
         [](ScopeInputs &in) {
             in.sync = true;
             in.SyncChan = 1;
             in.chanTicked[0] = false;
             in.startSlider = 50;
         },
         300, {{1, 350}}},
        // "> 128" at 100, "< 126" at 300, "> 128" at 556.
        {"minus", [](ScopeInputs &in) {
             in.sync = true;
             in.syncPlus = false;
         },
         556, {{0, 556}, {1, 556}}},
        {"trigger channel unticked: no search",
         [](ScopeInputs &in) {
             in.sync = true;
             in.chanTicked[0] = false;
         },
         1, {{1, 1}}},
        {"trigger channel empty: no search",
         [](ScopeInputs &in) {
             in.sync = true;
             in.ChanData[0].clear();
         },
         1, {{1, 1}}},
        {"channel 2 unticked", [](ScopeInputs &in) { in.chanTicked[1] = false; }, 1, {{0, 1}}},
        {"both empty", [](ScopeInputs &in) { in.ChanData = {}; }, 1, {}},
    };
    for (const DrawingCase &c : cases) {
        ScopeInputs in = captured();
        in.PCOffset = {10, -20};
        c.set(in);
        const ScopePicture picture = plotScopePicture(in);
        EXPECT_EQ(picture.TraceStart, c.traceStart) << c.name;
        EXPECT_EQ(picture.scaleWidth, 100.0) << c.name;
        ASSERT_EQ(picture.traces.size(), c.drawn.size()) << c.name;
        for (std::size_t k = 0; k < c.drawn.size(); ++k) {
            const int channel = c.drawn[k].channel;
            EXPECT_EQ(picture.traces[k].channel, channel) << c.name;
            EXPECT_EQ(picture.traces[k].points,
                      scopePoints(in.ChanData[channel], c.drawn[k].start, 101, in.PCOffset[channel]))
                << c.name << ", channel " << channel;
        }
    }
}

struct WidthCase
{
    int PicRate;
    int widthScroll;
    double scaleWidth;
    int points;
};

// 100 x PicRate segments on a scale of PicRate x width; a full capture ends
// the trace before its last position.
TEST_F(ScopePictureTest, ScaleAndLengthFollowTimingAndWidth)
{
    const WidthCase cases[] = {
        {1, 100, 100, 101},
        {20, 80, 1600, 2001},  // x = 1601..2000 lie past the right edge
        {10, 120, 1200, 1001},
        {50, 100, 5000, 2047}, // stops at position 2047 of 2048
    };
    for (const WidthCase &c : cases) {
        ScopeInputs in = captured();
        in.PicRate = c.PicRate;
        in.widthScroll = c.widthScroll;
        const ScopePicture picture = plotScopePicture(in);
        EXPECT_EQ(picture.scaleWidth, c.scaleWidth) << c.PicRate << "/" << c.widthScroll;
        ASSERT_EQ(picture.traces.size(), 2u);
        EXPECT_EQ(picture.traces[0].points, scopePoints(in.ChanData[0], 1, c.points, 0))
            << c.PicRate << "/" << c.widthScroll;
    }
}

TEST_F(ScopePictureTest, SpectrumStripIsChannelOneFromItsFirstSample)
{
    ScopeInputs in = captured();
    in.Mode = DisplayPathKind::Spectrum;
    in.PicRate = 2;
    in.sync = true;
    in.SyncChan = 1;
    in.startSlider = 50;
    in.chanTicked[0] = false;
    in.PCOffset = {7, 0};
    const ScopePicture picture = plotScopePicture(in);

    EXPECT_EQ(picture.TraceStart, 300); // the search still runs...
    EXPECT_EQ(picture.scaleWidth, 200.0);
    ASSERT_EQ(picture.traces.size(), 1u);
    EXPECT_EQ(picture.traces[0].channel, 0);
    // ...but the strip ignores it, the slider and the channel box: a point at
    // (1, s(1)), then lines to (i, s(i)) for i = 1..200.
    std::vector<QPointF> expected{{1, 40.0 + 7}};
    for (int i = 1; i <= 200; ++i)
        expected.emplace_back(i, trigger300(i) + 7);
    EXPECT_EQ(picture.traces[0].points, expected);

    in.ChanData[0].clear();
    const ScopePicture empty = plotScopePicture(in);
    EXPECT_FALSE(empty.scaleWidth.has_value());
    EXPECT_TRUE(empty.traces.empty());
}

TEST_F(ScopePictureTest, OtherModesDrawNothingButStillSearchAndMeasure)
{
    ScopeInputs in = captured();
    in.Mode = DisplayPathKind::Digital;
    in.sync = true;
    in.peakOn = true;
    const ScopePicture picture = plotScopePicture(in);
    EXPECT_EQ(picture.TraceStart, 300);
    EXPECT_FALSE(picture.scaleWidth.has_value());
    EXPECT_TRUE(picture.traces.empty());
    EXPECT_EQ(picture.readings[0], (ScopeReading{250, 5, 245}));
}

struct ReadingCase
{
    const char *name;
    std::function<void(ScopeInputs &)> set;
    std::optional<ScopeReading> channel1;
    std::optional<ScopeReading> channel2;
};

TEST_F(ScopePictureTest, ReadingsCoverTheTriggerWindow)
{
    const ReadingCase cases[] = {
        // Window 300..556: channel 2 holds channel 1's values one later.
        {"trigger at 300", [](ScopeInputs &in) { in.sync = true; }, ScopeReading{250, 5, 245},
         ScopeReading{200, 5, 195}},
        {"the start slider is ignored",
         [](ScopeInputs &in) {
             in.sync = true;
             in.startSlider = 60;
         },
         ScopeReading{250, 5, 245}, ScopeReading{200, 5, 195}},
        // Window 301..557 on both channels.
        {"trigger channel 2 shifts the window",
         [](ScopeInputs &in) {
             in.sync = true;
             in.SyncChan = 1;
         },
         ScopeReading{255, 10, 245}, ScopeReading{250, 5, 245}},
        {"no trigger: 1..257",
         [&](ScopeInputs &in) { in.ChanData = {buffers.make(2048, ramp), buffers.make(2048, ramp)}; },
         ScopeReading{255, 1, 254}, ScopeReading{255, 1, 254}},
        {"no trigger, channel 2 selected: 2..258",
         [&](ScopeInputs &in) {
             in.ChanData = {buffers.make(2048, ramp), buffers.make(2048, ramp)};
             in.SyncChan = 1;
         },
         ScopeReading{255, 2, 253}, ScopeReading{255, 2, 253}},
        {"constant 90", [&](ScopeInputs &in) { in.ChanData[0] = buffers.make(2048, constant(90)); },
         ScopeReading{90, 90, 0}, ScopeReading{200, 40, 160}},
        {"channel 2 empty", [](ScopeInputs &in) { in.ChanData[1].clear(); }, ScopeReading{200, 40, 160},
         std::nullopt},
        {"channel 1 unticked", [](ScopeInputs &in) { in.chanTicked[0] = false; }, std::nullopt,
         ScopeReading{200, 40, 160}},
        {"readings off",
         [](ScopeInputs &in) {
             in.sync = true;
             in.peakOn = false;
         },
         std::nullopt, std::nullopt},
    };
    for (const ReadingCase &c : cases) {
        ScopeInputs in = captured();
        in.peakOn = true;
        c.set(in);
        const ScopePicture picture = plotScopePicture(in);
        EXPECT_EQ(picture.readings[0], c.channel1) << c.name;
        EXPECT_EQ(picture.readings[1], c.channel2) << c.name;
    }
}

struct ShortCase
{
    const char *name;
    std::array<int, 2> lengths;
    bool triggerWaves; // the trigger-at-300 traces, else ramps
    std::function<void(ScopeInputs &)> set;
    std::vector<std::pair<DrawnFrom, int>> drawn; // start and number of points
    std::optional<ScopeReading> channel1;
    std::optional<ScopeReading> channel2;
};

// Every read stays inside the buffers (the exact buffers make an overrun
// visible under the address sanitizer; the exact points make it visible
// everywhere).
TEST_F(ScopePictureTest, ShortBuffersAreNeverReadPastTheEnd)
{
    const ShortCase cases[] = {
        // Lines stop before position 10; readings take 1..10.
        {"ten samples", {10, 10}, false, [](ScopeInputs &) {}, {{{0, 1}, 9}, {{1, 1}, 9}}, ScopeReading{10, 1, 9},
         ScopeReading{10, 1, 9}},
        {"ten samples, trigger channel 2", {10, 10}, false, [](ScopeInputs &in) { in.SyncChan = 1; },
         {{{0, 1}, 9}, {{1, 1}, 9}}, ScopeReading{10, 2, 8}, ScopeReading{10, 2, 8}},
        // The first point on the last sample is drawn alone.
        {"start on the last sample", {10, 10}, false, [](ScopeInputs &in) { in.startSlider = 9; },
         {{{0, 10}, 1}, {{1, 10}, 1}}, ScopeReading{10, 1, 9}, ScopeReading{10, 1, 9}},
        {"start past the end", {10, 10}, false, [](ScopeInputs &in) { in.startSlider = 10; }, {},
         ScopeReading{10, 1, 9}, ScopeReading{10, 1, 9}},
        {"empty", {0, 0}, false, [](ScopeInputs &) {}, {}, std::nullopt, std::nullopt},
        {"one sample, readings shifted past it", {1, 1}, false, [](ScopeInputs &in) { in.SyncChan = 1; },
         {{{0, 1}, 1}, {{1, 1}, 1}}, std::nullopt, std::nullopt},
        // Late trigger, slider far right: channel 1 (400) ends after its
        // first point, channel 2 (350) starts past its end; the readings take
        // 300..400 and 300..350.
        {"late trigger, slider far right", {400, 350}, true,
         [](ScopeInputs &in) {
             in.sync = true;
             in.startSlider = 99;
         },
         {{{0, 399}, 1}}, ScopeReading{89, 5, 84}, ScopeReading{200, 5, 195}},
        // A readings window that starts past the end measures nothing.
        {"late trigger, channel 2 shorter than the trigger", {2048, 200}, true,
         [](ScopeInputs &in) { in.sync = true; }, {{{0, 300}, 101}}, ScopeReading{250, 5, 245}, std::nullopt},
    };
    for (const ShortCase &c : cases) {
        ScopeInputs in = captured();
        in.ChanData = {buffers.make(c.lengths[0], c.triggerWaves ? Wave(trigger300) : Wave(ramp)),
                       buffers.make(c.lengths[1], c.triggerWaves ? Wave(trigger300Late) : Wave(ramp))};
        in.peakOn = true;
        c.set(in);
        const ScopePicture picture = plotScopePicture(in);
        ASSERT_EQ(picture.traces.size(), c.drawn.size()) << c.name;
        for (std::size_t k = 0; k < c.drawn.size(); ++k) {
            const auto [from, count] = c.drawn[k];
            EXPECT_EQ(picture.traces[k].channel, from.channel) << c.name;
            EXPECT_EQ(picture.traces[k].points, scopePoints(in.ChanData[from.channel], from.start, count, 0))
                << c.name << ", channel " << from.channel;
        }
        EXPECT_EQ(picture.readings[0], c.channel1) << c.name;
        EXPECT_EQ(picture.readings[1], c.channel2) << c.name;
    }
}

TEST_F(ScopePictureTest, ShortSpectrumStripEndsAtTheLastSample)
{
    ScopeInputs in = captured();
    in.Mode = DisplayPathKind::Spectrum;
    in.ChanData[0] = buffers.make(10, ramp);
    const ScopePicture picture = plotScopePicture(in);
    ASSERT_EQ(picture.traces.size(), 1u);
    std::vector<QPointF> expected{{1, 1}};
    for (int i = 1; i <= 10; ++i)
        expected.emplace_back(i, i);
    EXPECT_EQ(picture.traces[0].points, expected);
}
