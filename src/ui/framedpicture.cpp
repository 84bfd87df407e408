// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/framedpicture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tracory {

namespace {

// Lays text, ticks and axis marks out around a picture and paints them into a new, larger image.
// layoutOf measures the four margins from the marks and the font, and both pictureOrigin and
// framedPicture start from it, so they agree on where the picture sits. framedPicture paints the
// frame first and copies the picture's pixels in last.
constexpr int kPad = 6;
constexpr int kTick = 5;

// The frame's parts, in pixels.
struct FrameLayout
{
    int left = kPad;   // the column left of the picture
    int right = kPad;
    int top = kPad;    // the heading and the side axes' titles
    int bottom = kPad; // the ticks, the marks and the title of the time
    int line = 0;      // one line of text
};

int widest(const QFontMetrics &metrics, const std::vector<AxisMark> &marks, const QString &title)
{
    int width = metrics.horizontalAdvance(title);
    for (const AxisMark &mark : marks)
        width = std::max(width, metrics.horizontalAdvance(mark.text));
    return width;
}

FrameLayout layoutOf(const PictureAxes &axes, const QFont &font)
{
    const QFontMetrics metrics(font);
    FrameLayout layout;
    layout.line = metrics.height();
    // A side with marks is as wide as its widest text plus 17 pixels: with 30 pixels of text the
    // column is 47, its tick covers 46 down to 42 and the text starts at 9.
    if (!axes.left.empty())
        layout.left = widest(metrics, axes.left, axes.leftTitle) + kTick + 2 * kPad;
    if (!axes.right.empty())
        layout.right = widest(metrics, axes.right, axes.rightTitle) + kTick + 2 * kPad;
    const bool sideTitles = !axes.leftTitle.isEmpty() || !axes.rightTitle.isEmpty();
    // Both side titles share one row below the heading, kept if either is set. Two heading lines
    // and a title at 15 pixels a line give 6 + 45 + 3 = 54.
    layout.top = kPad + int(axes.heading.size() + (sideTitles ? 1 : 0)) * layout.line + kPad / 2;
    if (!axes.bottom.empty())
        layout.bottom = kTick + 2 + layout.line + (axes.bottomTitle.isEmpty() ? 0 : layout.line) + kPad;
    return layout;
}

} // namespace

// The margins don't depend on the picture's size, so the image goes unused.
QPoint pictureOrigin(const QImage &, const PictureAxes &axes, const FrameLook &look)
{
    const FrameLayout layout = layoutOf(axes, look.font);
    return {layout.left, layout.top};
}

QImage framedPicture(const QImage &picture, const PictureAxes &axes, const FrameLook &look)
{
    const FrameLayout layout = layoutOf(axes, look.font);
    const int w = picture.width();
    const int h = picture.height();
    QImage frame(layout.left + w + layout.right, layout.top + h + layout.bottom, QImage::Format_RGB32);
    frame.fill(look.background);
    QPainter painter(&frame);
    painter.setFont(look.font);
    const QFontMetrics metrics(look.font);
    const int ascent = metrics.ascent();

    painter.setPen(look.text);
    for (qsizetype i = 0; i < axes.heading.size(); ++i)
        painter.drawText(kPad, kPad + int(i) * layout.line + ascent, axes.heading[i]);
    const int titleBaseline = kPad + int(axes.heading.size()) * layout.line + ascent;

    // The time: a tick under the picture at each mark, its text centred under it.
    const int below = layout.top + h;
    for (const AxisMark &mark : axes.bottom) {
        // The factor is w - 1, so a mark at 0 falls on the picture's first column and a mark at 1
        // on its last.
        const int x = layout.left + int(std::lround(mark.at * (w - 1)));
        painter.drawLine(x, below, x, below + kTick - 1);
        const int textWidth = metrics.horizontalAdvance(mark.text);
        // Near an end the text gives up its centring to stay inside the frame. In a frame 112
        // wide, a 20 pixel text at x = 105 would start at 95 and is moved to 92.
        const int textX = std::clamp(x - textWidth / 2, 0, frame.width() - textWidth);
        painter.drawText(textX, below + kTick + 2 + ascent, mark.text);
    }
    if (!axes.bottomTitle.isEmpty()) {
        const int textWidth = metrics.horizontalAdvance(axes.bottomTitle);
        painter.drawText(std::max(0, layout.left + (w - textWidth) / 2), below + kTick + 2 + layout.line + ascent,
                         axes.bottomTitle);
    }

    // The sides: a tick beside the picture at each mark, its text beside the tick.
    const auto side = [&](const std::vector<AxisMark> &marks, const QString &title, const QColor &colour, bool left) {
        // A side without marks draws nothing, its title included.
        if (marks.empty())
            return;
        painter.setPen(colour);
        // The first column outside the picture; the ticks run outward from it and cover kTick
        // pixels, both ends counted.
        const int edge = left ? layout.left - 1 : layout.left + w;
        for (const AxisMark &mark : marks) {
            const int y = layout.top + int(std::lround(mark.at * (h - 1)));
            painter.drawLine(edge, y, left ? edge - kTick + 1 : edge + kTick - 1, y);
            const int textWidth = metrics.horizontalAdvance(mark.text);
            const int textX = left ? edge - kTick - 2 - textWidth : edge + kTick + 2;
            // Half the ascent below the tick roughly centres the text on it; the limits keep the
            // first and last marks from being cut at the frame's top or bottom.
            const int baseline = std::clamp(y + ascent / 2, ascent, frame.height() - metrics.descent());
            painter.drawText(textX, baseline, mark.text);
        }
        const int titleWidth = metrics.horizontalAdvance(title);
        painter.drawText(left ? std::max(0, edge - kTick - 2 - titleWidth) : edge + kTick + 2, titleBaseline, title);
    };
    side(axes.left, axes.leftTitle, look.left, true);
    side(axes.right, axes.rightTitle, look.right, false);
    // The painter has to let go of the frame before its scan lines are written directly.
    painter.end();

    // The picture's own pixels, copied as they are: no painter's blending or scaling touches them.
    const QImage inner = picture.convertToFormat(QImage::Format_RGB32);
    // Both images hold 32-bit pixels here, so a row is w QRgb values. Coming last, the copy also
    // covers any text that reached into the picture's area.
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(inner.constScanLine(y)), w,
                    reinterpret_cast<QRgb *>(frame.scanLine(layout.top + y)) + layout.left);
    return frame;
}

} // namespace tracory
