// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/digitaltrace.h"

#include <algorithm>

namespace tracory {

// Short buffers. A capture in the Digital path holds 4096 bytes, enough for
// every grid timing with the slider up to 3096; a capture file holds at most
// 2048, so a slider beyond 2048 - 20 x PicRate runs the window past the end.
// No byte past the end is read:
// - the window stops at the buffer's last byte; the traces end there and the
//   rest of each strip stays blank (the scale is the full window's, so what
//   is drawn stands where a full buffer would have put it);
// - a window that starts past the end, or an empty buffer, draws nothing:
//   the strips are only cleared.
// A start below 0 cannot come from the slider; it counts as 0.
// Wherever the buffer holds the whole window, the segments are exactly those
// of the unchecked loop.

namespace {

double levelOf(unsigned char sample, int bit)
{
    return (sample >> bit) & 1 ? kDigSetLevel : kDigClearLevel;
}

} // namespace

DigitalPicture digitalPicture(const QByteArray &samples, int picRate, int startSlider)
{
    DigitalPicture picture;
    picture.scaleWidth = picRate * 100 / 5.0;

    const qsizetype off = std::max(startSlider, 0);
    const qsizetype windowSize = qsizetype(kDigSamplesPerPicRate) * picRate;
    const qsizetype last = std::min(off + windowSize, samples.size());
    if (samples.isEmpty() || off + 1 > last)
        return picture;

    const auto *bytes = reinterpret_cast<const unsigned char *>(samples.constData());
    std::array<double, kDigitalStrips> DigLevel{};
    std::array<double, kDigitalStrips> DigPrevLevel{};
    std::array<double, kDigitalStrips> DigPrevX{};
    // The first previous level comes from position 1 whatever the slider
    // says, so a shifted window can open with an edge at x = 0.
    for (int b = 0; b < kDigitalStrips; ++b) {
        DigPrevLevel[b] = levelOf(bytes[0], b);
        // At most an edge and a run per sample.
        picture.strips[b].reserve(2 * std::size_t(last - off));
    }

    double x = 0;
    for (qsizetype p = off + 1; p <= last; ++p) {
        const unsigned char sample = bytes[p - 1];
        for (int b = 0; b < kDigitalStrips; ++b) {
            std::vector<QLineF> &strip = picture.strips[b];
            DigLevel[b] = levelOf(sample, b);
            if (DigPrevLevel[b] != DigLevel[b]) {
                strip.emplace_back(DigPrevX[b], DigPrevLevel[b], DigPrevX[b], DigLevel[b]);
                DigPrevLevel[b] = DigLevel[b];
            }
            // The run of the window's first sample has no length: it starts
            // and ends at x = 0.
            strip.emplace_back(DigPrevX[b], DigPrevLevel[b], x, DigLevel[b]);
            DigPrevLevel[b] = DigLevel[b];
            DigPrevX[b] = x;
        }
        x = x + 1;
    }
    return picture;
}

double digitalTickX(int k, double axisLeft, double axisWidth)
{
    return axisLeft + axisWidth * k / (kDigitalTicks - 1);
}

} // namespace tracory
