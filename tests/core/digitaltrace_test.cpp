// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/digitaltrace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace tracory;

void PrintTo(const QLineF &l, std::ostream *os)
{
    *os << "(" << l.x1() << ", " << l.y1() << ")-(" << l.x2() << ", " << l.y2() << ")";
}

namespace {

// A buffer that owns exactly its bytes on the heap, without the terminator
// and spare capacity a QByteArray keeps, so that under the address sanitizer
// a read one byte past the end is caught.
class ExactBuffer
{
public:
    ExactBuffer(int length, const std::function<int(int position)> &value)
        : m_bytes(std::make_unique<char[]>(std::size_t(length))),
          m_view(QByteArray::fromRawData(m_bytes.get(), length))
    {
        for (int p = 1; p <= length; ++p)
            m_bytes[std::size_t(p - 1)] = char(value(p));
    }
    const QByteArray &bytes() const { return m_view; }

private:
    std::unique_ptr<char[]> m_bytes;
    QByteArray m_view;
};

double level(const QByteArray &samples, qsizetype position, int bit)
{
    return (static_cast<unsigned char>(samples[position - 1]) >> bit) & 1 ? 150 : 50;
}

// The strip as the display is meant to read: the k-th sample of the window
// (position 1 + slider + k) is a run at its level from x = k - 1 to x = k
// (from 0 to 0 for the first), preceded at the run's start by a vertical edge
// when its level differs from the sample before it, position 1 counting as
// the one before the window's first sample. The window stops at the
// buffer's end.
std::vector<QLineF> expectedStrip(const QByteArray &samples, int picRate, int slider, int bit)
{
    std::vector<QLineF> lines;
    for (int k = 0; k < 20 * picRate && slider + 1 + k <= samples.size(); ++k) {
        const qsizetype p = slider + 1 + k;
        const double now = level(samples, p, bit);
        const double before = k == 0 ? level(samples, 1, bit) : level(samples, p - 1, bit);
        const double from = k == 0 ? 0 : k - 1;
        if (before != now)
            lines.emplace_back(from, before, from, now);
        lines.emplace_back(from, now, k, now);
    }
    return lines;
}

int edges(const std::vector<QLineF> &strip)
{
    int count = 0;
    for (const QLineF &l : strip)
        count += l.y1() != l.y2();
    return count;
}

struct PlotDigitalCase
{
    const char *name;
    std::function<int(int position)> value;
    int length;
    int picRate;
    int slider;
    double scaleWidth;
    // What a person checks on the picture, beyond the full comparison.
    std::function<void(const DigitalPicture &)> check;
};

} // namespace

TEST(DigitalTrace, PlotDigitalCases)
{
    const PlotDigitalCase cases[] = {
        {"every byte 0x01: flat lines, strip 0 low, no edges", [](int) { return 0x01; }, 4096, 50, 0, 1000,
         [](const DigitalPicture &d) {
             for (int b = 0; b < 8; ++b) {
                 const double y = b == 0 ? 150 : 50;
                 ASSERT_EQ(d.strips[b].size(), 1000u) << "bit " << b;
                 EXPECT_EQ(d.strips[b].front(), QLineF(0, y, 0, y)) << "bit " << b;
                 EXPECT_EQ(d.strips[b][1], QLineF(0, y, 1, y)) << "bit " << b;
                 EXPECT_EQ(d.strips[b].back(), QLineF(998, y, 999, y)) << "bit " << b;
                 EXPECT_EQ(edges(d.strips[b]), 0) << "bit " << b;
             }
         }},
        {"alternating 0x00 / 0xFF: a square wave with an edge at every x", [](int p) { return p % 2 ? 0x00 : 0xFF; },
         4096, 1, 0, 20,
         [](const DigitalPicture &d) {
             for (int b = 0; b < 8; ++b) {
                 const std::vector<QLineF> &s = d.strips[b];
                 ASSERT_EQ(s.size(), 39u) << "bit " << b;
                 EXPECT_EQ(s[0], QLineF(0, 50, 0, 50));
                 EXPECT_EQ(s[1], QLineF(0, 50, 0, 150));
                 EXPECT_EQ(s[2], QLineF(0, 150, 1, 150));
                 EXPECT_EQ(s[3], QLineF(1, 150, 1, 50));
                 EXPECT_EQ(s[37], QLineF(18, 50, 18, 150));
                 EXPECT_EQ(s[38], QLineF(18, 150, 19, 150));
                 EXPECT_EQ(edges(s), 19);
             }
         }},
        {"PicRate 20, slider 0: 400 samples over x 0..399", [](int p) { return (p * 37) & 0xFF; }, 4096, 20, 0, 400,
         [](const DigitalPicture &d) {
             for (int b = 0; b < 8; ++b) {
                 double lastX = -1;
                 int runs = 0;
                 for (const QLineF &l : d.strips[b]) {
                     if (l.y1() == l.y2()) {
                         EXPECT_EQ(l.x2(), lastX + 1) << "bit " << b;
                         lastX = l.x2();
                         ++runs;
                     }
                 }
                 EXPECT_EQ(runs, 400) << "bit " << b;
                 EXPECT_EQ(lastX, 399) << "bit " << b;
             }
         }},
        {"slider 100, byte 1 = 0x00, byte 101 = 0xFF: an edge at x = 0 on every strip",
         [](int p) { return p == 1 ? 0x00 : 0xFF; }, 4096, 1, 100, 20,
         [](const DigitalPicture &d) {
             for (int b = 0; b < 8; ++b) {
                 ASSERT_EQ(d.strips[b].size(), 21u) << "bit " << b;
                 EXPECT_EQ(d.strips[b][0], QLineF(0, 50, 0, 150)) << "bit " << b;
                 EXPECT_EQ(d.strips[b][1], QLineF(0, 150, 0, 150)) << "bit " << b;
                 EXPECT_EQ(edges(d.strips[b]), 1) << "bit " << b;
             }
         }},
        {"same bytes, slider 0: no edge at x = 0", [](int p) { return p == 1 ? 0x00 : 0xFF; }, 4096, 1, 0, 20,
         [](const DigitalPicture &d) {
             EXPECT_EQ(d.strips[3][0], QLineF(0, 50, 0, 50));
             EXPECT_EQ(d.strips[3][1], QLineF(0, 50, 0, 150));
         }},
        {"a loaded file's 2048 bytes, slider 1500 at PicRate 50: stops at the last byte",
         [](int p) { return p & 0xFF; }, 2048, 50, 1500, 1000,
         [](const DigitalPicture &d) {
             for (int b = 0; b < 8; ++b)
                 EXPECT_EQ(d.strips[b].back().x2(), 547) << "bit " << b; // positions 1501..2048
         }},
        {"the slider on the last byte: one sample", [](int p) { return p == 2048 ? 0x0F : 0xF0; }, 2048, 50, 2047,
         1000,
         [](const DigitalPicture &d) {
             EXPECT_EQ(d.strips[0].size(), 2u);
             EXPECT_EQ(d.strips[7].size(), 2u);
             EXPECT_EQ(d.strips[0].back(), QLineF(0, 150, 0, 150));
             EXPECT_EQ(d.strips[7].back(), QLineF(0, 50, 0, 50));
         }},
        {"the window past the end: nothing drawn", [](int) { return 0xFF; }, 2048, 50, 2048, 1000,
         [](const DigitalPicture &d) {
             for (const auto &strip : d.strips)
                 EXPECT_TRUE(strip.empty());
         }},
        {"an empty buffer: nothing drawn", [](int) { return 0; }, 0, 5, 0, 100,
         [](const DigitalPicture &d) {
             for (const auto &strip : d.strips)
                 EXPECT_TRUE(strip.empty());
         }},
    };
    for (const PlotDigitalCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ExactBuffer buffer(c.length, c.value);
        const DigitalPicture picture = digitalPicture(buffer.bytes(), c.picRate, c.slider);
        EXPECT_EQ(picture.scaleWidth, c.scaleWidth);
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(picture.strips[b], expectedStrip(buffer.bytes(), c.picRate, c.slider, b)) << "bit " << b;
        c.check(picture);
    }
}

// The horizontal scale is the window's sample count at every grid timing.
TEST(DigitalTrace, ScaleFollowsTheGridTiming)
{
    const QByteArray samples(4096, char(0x55));
    const std::pair<int, double> timings[] = {{1, 20}, {2, 40}, {5, 100}, {10, 200}, {20, 400}, {50, 1000}};
    for (const auto &[picRate, scale] : timings) {
        const DigitalPicture picture = digitalPicture(samples, picRate, 0);
        EXPECT_EQ(picture.scaleWidth, scale) << "PicRate " << picRate;
        EXPECT_EQ(picture.strips[0].back().x2(), scale - 1) << "PicRate " << picRate;
    }
}

// The ticks under the strips step evenly from the start of the time axis to
// its end, whatever the axis: tick k marks k thirteenths of the window.
TEST(DigitalTrace, TheTicksAreATimeScaleOfTheWholeAxis)
{
    const std::pair<double, double> axes[] = {{230, 11204}, {0, 13}, {-50, 260}};
    for (const auto &[left, width] : axes) {
        EXPECT_EQ(digitalTickX(0, left, width), left);
        EXPECT_DOUBLE_EQ(digitalTickX(kDigitalTicks - 1, left, width), left + width);
        for (int k = 1; k < kDigitalTicks; ++k)
            EXPECT_NEAR(digitalTickX(k, left, width) - digitalTickX(k - 1, left, width), width / 13, 1e-9) << k;
    }
}
