// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursors/cursorreadout.h"
#include "core/cursors/readoutlayout.h"
#include "core/files/recordstep.h"
#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "coresupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace tracory;

namespace {

// A channel drawn at gain x1 without the attenuator, 0 V on the middle line:
// 25.6 counts a volt, as the grid's labels read.
ChannelScale gridScale()
{
    return {1 / 25.6, 128};
}

QByteArray ramp(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i & 0xFF);
    return bytes;
}

ScopeCursorInputs scopeOf(const QByteArray &ch1, const QByteArray &ch2, double secondsPerSample, int windowSamples)
{
    ScopeCursorInputs in;
    in.channels[0] = {!ch1.isEmpty(), ch1, gridScale()};
    in.channels[1] = {!ch2.isEmpty(), ch2, gridScale()};
    in.secondsPerSample = secondsPerSample;
    in.windowSamples = windowSamples;
    return in;
}

} // namespace

// Two cursors at each grid timing: the time of each from the left edge and
// the difference, worked out by hand from the option's division time and the
// 100 x PicRate samples the grid spans (times placed a little off a sample
// go to the nearest one).
TEST(CursorReadout, TimesAndDifferencesAtEachGridTiming)
{
    const struct
    {
        int option;
        int window;           // 100 x PicRate
        double usPerSample;   // ten divisions over the window
        int sampleA, sampleB;
        double deltaUs, inverseHz;
    } cases[] = {
        {0, 100, 5, 10, 110 - 10, 450, 2222.222},  // "50us": 500 us over 100 samples
        {1, 200, 5, 0, 200, 1000, 1000},            // "0.1ms"
        {2, 500, 4, 125, 375, 1000, 1000},          // "0.2ms": 2 ms over 500 samples
        {3, 1000, 5, 900, 100, -4000, 250},         // "0.5ms", B left of A
        {4, 2000, 5, 40, 240, 1000, 1000},          // "1ms"
        {5, 5000, 4, 0, 5000, 20000, 50},           // "2ms"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const double sps = c.usPerSample * 1e-6;
        const ScopeCursorInputs in = scopeOf(ramp(6000), {}, sps, c.window);
        const ScopeReadout r = scopeReadout(in, (c.sampleA + 0.3) * sps, (c.sampleB - 0.4) * sps);
        ASSERT_TRUE(r.a && r.b && r.deltaSeconds && r.inverseDeltaHz);
        EXPECT_EQ(r.a->sample, c.sampleA);
        EXPECT_EQ(r.b->sample, c.sampleB);
        EXPECT_NEAR(r.a->seconds * 1e6, c.sampleA * c.usPerSample, 1e-9);
        EXPECT_NEAR(*r.deltaSeconds * 1e6, c.deltaUs, 1e-6);
        EXPECT_NEAR(*r.inverseDeltaHz, c.inverseHz, 1e-3);
    }
}

// Past the window's ends a cursor stays on its first or last sample; two
// cursors together have no 1/dt.
TEST(CursorReadout, CursorsStayInsideTheWindow)
{
    const ScopeCursorInputs in = scopeOf(ramp(2048), {}, 5e-6, 2000);
    const ScopeReadout r = scopeReadout(in, -1.0, 1.0);
    EXPECT_EQ(r.a->sample, 0);
    EXPECT_EQ(r.b->sample, 2000);
    const ScopeReadout together = scopeReadout(in, 100e-6, 100e-6);
    EXPECT_EQ(together.deltaSeconds, 0.0);
    EXPECT_FALSE(together.inverseDeltaHz);
}

// The volts at a cursor for each gain step and the attenuator, against the
// input stage worked out by hand: at gain x1, 25.6 counts a volt below the
// zero count; the gain pot g divides that by (255 - g) / g; the attenuator
// multiplies it by ten.
TEST(CursorReadout, VoltsAtEachGainStep)
{
    const std::array<int, 7> gainValue{22, 42, 85, 128, 171, 207, 232};
    std::array<std::array<int, 3>, 2> biasValue{};
    biasValue[1] = {0, 63, 63};
    biasValue[0] = {0, 40, 40}; // 0 V at count 82
    QByteArray samples(400, char(200));
    samples[3] = char(64);
    for (int step = 0; step < 7; ++step) {
        for (const bool attenuated : {false, true}) {
            for (const int range : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "step " << step << " attenuated " << attenuated << " range " << range);
                const int g = gainValue[step];
                const double zero = 2.0 * (range == 0 ? 40 : 63) + 2;
                const double voltsPerCount = (attenuated ? 10.0 : 1.0) / 25.6 * g / (255.0 - g);
                ScopeCursorInputs in = scopeOf(samples, samples, 1e-5, 100);
                for (int c = 0; c < 2; ++c)
                    in.channels[c].scale = channelScale(channelSetupOf(true, attenuated, GainStep(step), BiasRange(range), c,
                                                                       gainValue, biasValue));
                const ScopeReadout r = scopeReadout(in, 3e-5, 0.0);
                for (int c = 0; c < 2; ++c) {
                    ASSERT_TRUE(r.a->channels[c].count && r.b->channels[c].count);
                    EXPECT_EQ(*r.a->channels[c].count, 64);
                    EXPECT_NEAR(*r.a->channels[c].volts, (zero - 64) * voltsPerCount, 1e-9);
                    EXPECT_NEAR(*r.b->channels[c].volts, (zero - 200) * voltsPerCount, 1e-9);
                    EXPECT_NEAR(*r.deltaVolts[c], (64 - 200) * voltsPerCount, 1e-9);
                }
            }
        }
    }
}

// The read-out as the user reads it: a cursor on each side of a square wave
// of 100 samples (5 us each: 2 kHz), high for 30, channel 2 past its buffer
// at B; the readings of both channels over the window. The window's 2001
// samples from the eleventh hold 601 highs and 1400 lows: a mean of
// (601 - 1400) x 2.5 V / 2001.
TEST(CursorReadout, TheLinesOfAScopeReadout)
{
    QByteArray square(2048, '\0');
    for (int i = 0; i < square.size(); ++i)
        square[i] = char(i % 100 < 30 ? 64 : 192); // +2.5 V for 30 samples, -2.5 V for 70
    ScopeCursorInputs in = scopeOf(square, QByteArray(40, char(128)), 5e-6, 2000);
    in.drawStart = 11; // x = 0 draws the eleventh sample
    const std::vector<ReadoutLine> lines = readoutLines(scopeReadout(in, 10e-6, 250e-6));
    const std::vector<ReadoutLine> expected{
        {CursorName::A, QStringLiteral("A  t 10.00 \u00B5s   CH1 2.500 V (64)   CH2 0 V (128)")},
        {CursorName::B, QStringLiteral("B  t 250.0 \u00B5s   CH1 -2.500 V (192)   CH2 \u2014")},
        {std::nullopt, QStringLiteral("\u0394t 240.0 \u00B5s   1/\u0394t 4.167 kHz   \u0394V CH1 -5.000 V   \u0394V CH2 \u2014")},
        {std::nullopt,
         QStringLiteral("CH1  f 2.000 kHz  T 500.0 \u00B5s  duty 30.0 %  mean -998.3 mV  RMS 2.500 V")},
        {std::nullopt, QStringLiteral("     Max 2.500 V  Min -2.500 V  Pk-Pk 5.000 V")},
        {std::nullopt, QStringLiteral("CH2  f \u2014  T \u2014  duty \u2014  mean 0 V  RMS 0 V")},
        {std::nullopt, QStringLiteral("     Max 0 V  Min 0 V  Pk-Pk 0 V")},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].cursor, expected[i].cursor) << i;
        EXPECT_EQ(lines[i].text.toStdString(), expected[i].text.toStdString());
    }
    EXPECT_EQ(readoutDescription(lines).count(QLatin1Char('\n')), 6);
}

// The eight levels at each cursor of the logic strips, and the time between.
TEST(CursorReadout, DigitalLevelsAndTimes)
{
    DigitalCursorInputs in;
    in.samples = ramp(2048);
    in.drawStart = 101;
    in.windowSamples = 400;
    in.secondsPerSample = 5e-6;
    const DigitalReadout r = digitalReadout(in, 0.0, 2e-3); // 2 ms is past the window: its last sample
    EXPECT_EQ(r.a->levels, 100);
    EXPECT_EQ(r.b->sample, 399);
    EXPECT_EQ(r.b->levels, (100 + 399) & 0xFF);
    const std::vector<ReadoutLine> lines = readoutLines(r);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("A  t 0 s   D7..D0 0110 0100"));
    EXPECT_EQ(lines[1].text, QStringLiteral("B  t 1.995 ms   D7..D0 1111 0011"));
    EXPECT_EQ(lines[2].text, QStringLiteral("\u0394t 1.995 ms   1/\u0394t 501.3 Hz"));

    in.samples = ramp(100); // the buffer ends before the window starts
    EXPECT_FALSE(digitalReadout(in, 0.0, std::nullopt).a->levels);
}

// The spectrum's cursor: the bin under it, its frequency at the rate in
// force and its magnitude; clicks beside the drawn bins keep to them.
TEST(CursorReadout, SpectrumBinFrequencyAndMagnitude)
{
    SpectrumCursorInputs in;
    in.magnitudes.assign(1024, 0.0);
    in.magnitudes[27] = 4321; // bin 26
    in.sampleRateHz = 200000;
    EXPECT_EQ(spectrumBinAt(25.6, in), 26);
    EXPECT_EQ(spectrumBinAt(0.2, in), 2);
    EXPECT_EQ(spectrumBinAt(600, in), 507);
    const SpectrumReadout r = spectrumReadout(in, 26, 52);
    EXPECT_DOUBLE_EQ(r.a->hertz, 26 * 200000.0 / 1024); // 5078.125 Hz
    EXPECT_EQ(r.a->magnitude, 4321);
    EXPECT_DOUBLE_EQ(*r.deltaHertz, 26 * 200000.0 / 1024);
    const std::vector<ReadoutLine> lines = readoutLines(r);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("A  f 5.078 kHz   magnitude 4321"));
    EXPECT_EQ(lines[2].text, QStringLiteral("\u0394f 5.078 kHz"));
}

TEST(CursorReadout, QuantitiesAreWrittenWithPrefixes)
{
    const struct
    {
        double value;
        const char *unit;
        const char *text;
    } cases[] = {
        {0.00125, "s", "1.250 ms"},   {400, "Hz", "400.0 Hz"},      {-2.03125, "V", "-2.031 V"},
        {0, "V", "0 V"},              {-3e-16, "V", "0 V"},              {5e-6, "s", "5.000 \u00B5s"}, {999.96, "Hz", "1.000 kHz"},
        {200000, "Hz", "200.0 kHz"},  {-0.0390625, "V", "-39.06 mV"}, {NAN, "V", "\u2014"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quantityText(c.value, QString::fromLatin1(c.unit)).toStdString(), std::string(c.text));
}

// The box goes where it hides the least of the traces; with nothing drawn,
// top right.
TEST(ReadoutLayout, TheBoxTakesTheLeastCoveredCorner)
{
    const QSizeF area(600, 400);
    const QSizeF box(200, 100);
    std::vector<QPointF> points;
    EXPECT_EQ(leastCoveredCorner(points, area, box, 4), ReadoutCorner::TopRight);
    for (int x = 0; x < 600; x += 5) {
        points.emplace_back(x, 50);                 // along the top
        if (x < 300)
            points.emplace_back(x, 350);            // along the bottom's left half
    }
    EXPECT_EQ(leastCoveredCorner(points, area, box, 4), ReadoutCorner::BottomRight);
    points.emplace_back(500, 350);
    points.emplace_back(100, 30); // the top left holds one more than the top right: still bottom right
    EXPECT_EQ(leastCoveredCorner(points, area, box, 4), ReadoutCorner::BottomRight);
    EXPECT_EQ(readoutBox(ReadoutCorner::BottomRight, area, box, 4), QRectF(396, 296, 200, 100));
    EXPECT_EQ(readoutBox(ReadoutCorner::TopLeft, area, box, 4), QRectF(4, 4, 200, 100));
}

// Whatever colours the user gave the screen and the traces, the cursors'
// colours are none of them, nor near them, nor each other's.
TEST(ReadoutLayout, CursorColoursStandApartFromThePicture)
{
    const std::int32_t grid = 0x00FFFF80;
    const std::vector<std::vector<std::int32_t>> pictures{
        {0x00FFFFFF, 0x00000000, 0x00000000, grid}, // the defaults: white screen, black traces
        {0x00000000, 0x0000FF00, 0x0000FFFF, grid}, // black screen, green and yellow traces
        {0x00FF00FF, 0x0000A5FF, 0x00FF0000, grid}, // the first choices taken
        {0x00C0C0C0, 0x00FF00FF, 0x0000A5FF, grid},
    };
    for (const auto &colours : pictures) {
        const CursorColours cursors = cursorColours(colours);
        EXPECT_NE(cursors.a, cursors.b);
        for (const std::int32_t colour : colours) {
            EXPECT_NE(cursors.a, colour);
            EXPECT_NE(cursors.b, colour);
        }
    }
    const CursorColours onWhite = cursorColours(pictures[0]);
    EXPECT_EQ(onWhite.a, 0x00FF00FF); // magenta
    EXPECT_EQ(textColourOn(0x00FFFFFF), 0x00000000);
    EXPECT_EQ(textColourOn(0x00400000), 0x00FFFFFF);
}

// A record is read alone, by its place in the file; a torn last record is
// not counted, and one the file no longer holds is a failure.
TEST(RecordStep, ReadsOneWholeRecordByItsPlace)
{
    CurrentFolder folder;
    QByteArray file;
    for (int r = 0; r < 3; ++r)
        file += ramp(kCaptureBytes).mid(r) + ramp(r) + "\r\n";
    folder.write(QStringLiteral("S.TRX"), file + "torn");
    EXPECT_EQ(wholeRecordCount(file.size() + 4), 3);
    EXPECT_EQ(wholeRecordCount(kRecordBytes - 1), 0);
    EXPECT_EQ(wholeRecordCount(0), 0);
    for (int r = 0; r < 3; ++r) {
        const SteppedRecord record = readRecordAt(folder.file(QStringLiteral("S.TRX")), r);
        EXPECT_FALSE(record.failure);
        EXPECT_EQ(record.samples, file.mid(r * kRecordBytes, kCaptureBytes));
    }
    const SteppedRecord past = readRecordAt(folder.file(QStringLiteral("S.TRX")), 3);
    ASSERT_TRUE(past.failure);
    EXPECT_EQ(past.failure->number, FailureNumber::kPastEndOfFile);
    EXPECT_TRUE(past.samples.isEmpty());
    EXPECT_TRUE(readRecordAt(folder.file(QStringLiteral("missing.TRX")), 0).failure);
    EXPECT_TRUE(readRecordAt(folder.path(), 0).failure); // a folder

    const LoadedCapture loaded = loadedRecordOf(file.left(kCaptureBytes));
    ASSERT_EQ(loaded.buffers.size(), 2u);
    EXPECT_EQ(loaded.buffers[1], file.mid(2048, 2048));
    EXPECT_TRUE(loaded.read);
}
