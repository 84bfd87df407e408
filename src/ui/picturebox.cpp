// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturebox.h"

#include "ui/colour.h"
#include "ui/twips.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace tracory {

// Stores drawn points and segments in twips and replays them on each paint. Drawing calls convert
// from units with the scale in force at that moment, append to the store and ask for one pending
// repaint. Painting multiplies the stored twips by the zoom, so a resize or zoom change needs no
// redrawing by the caller. The current point is kept in twips as well and links one lineTo to the
// next.
PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Qt doesn't clear the background before painting, so paintEvent must fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setHasBorder(bool border)
{
    m_border = border;
    update();
}

void PictureBox::setBackColour(std::int32_t colour)
{
    m_backColour = colour;
    update();
}

void PictureBox::setScaleWidth(double units)
{
    // Zero and negative values are ignored and the previous scale stays. No repaint is needed,
    // since what is stored is already in twips.
    if (units > 0)
        m_scaleWidth = units;
}

void PictureBox::setScaleHeight(double units)
{
    if (units > 0)
        m_scaleHeight = units;
}

QSizeF PictureBox::innerTwipsSize() const
{
    // The border takes its width on both sides: 1000 twips leave 940. A box smaller than its
    // border has an inner size of 0, not a negative one.
    const double frame = m_border ? 2 * kBorderTwips : 0;
    return {std::max(0.0, m_twipsSize.width() - frame), std::max(0.0, m_twipsSize.height() - frame)};
}

double PictureBox::scaleWidth() const
{
    return m_scaleWidth.value_or(innerTwipsSize().width());
}

double PictureBox::scaleHeight() const
{
    return m_scaleHeight.value_or(innerTwipsSize().height());
}

QPointF PictureBox::unitsToTwips(const QPointF &units) const
{
    const QSizeF inner = innerTwipsSize();
    const double sw = scaleWidth();
    const double sh = scaleHeight();
    // With an inner width of 940 and a scale width of 470, x = 47 becomes 94 twips. An axis with
    // no extent gives 0 instead of a division by zero.
    return {sw > 0 ? units.x() * inner.width() / sw : 0, sh > 0 ? units.y() * inner.height() / sh : 0};
}

QPointF PictureBox::twipsToUnits(const QPointF &twips) const
{
    const QSizeF inner = innerTwipsSize();
    return {inner.width() > 0 ? twips.x() * scaleWidth() / inner.width() : 0,
            inner.height() > 0 ? twips.y() * scaleHeight() / inner.height() : 0};
}

QPointF PictureBox::unitsToPixels(const QPointF &units) const
{
    const double framePx = m_border ? twipsToPixels(kBorderTwips, m_zoom) : 0;
    return QPointF(framePx, framePx) + unitsToTwips(units) * twipsToPixels(1.0, m_zoom);
}

QPointF PictureBox::pixelsToUnits(const QPointF &pixels) const
{
    const double framePx = m_border ? twipsToPixels(kBorderTwips, m_zoom) : 0;
    const double pixelsPerTwip = twipsToPixels(1.0, m_zoom);
    if (pixelsPerTwip <= 0)
        return {};
    // Undoes unitsToPixels in reverse order: first the border offset, then the zoom, then the
    // scale.
    return twipsToUnits((pixels - QPointF(framePx, framePx)) / pixelsPerTwip);
}

void PictureBox::setTwipsSize(const QSizeF &twips, double zoom)
{
    m_twipsSize = twips;
    m_zoom = zoom;
    update();
}

void PictureBox::cls()
{
    m_drawn.clear();
    m_current = {};
    repaintLater();
}

void PictureBox::pset(double x, double y, std::int32_t colour)
{
    m_current = unitsToTwips({x, y});
    m_drawn.push_back({m_current, m_current, colour, true});
    repaintLater();
}

void PictureBox::lineTo(double x, double y, std::int32_t colour)
{
    const QPointF to = unitsToTwips({x, y});
    m_drawn.push_back({m_current, to, colour, false});
    m_current = to;
    repaintLater();
}

void PictureBox::line(double x1, double y1, double x2, double y2, std::int32_t colour)
{
    // Only the start is set here; lineTo stores the segment and moves the current point to its
    // end.
    m_current = unitsToTwips({x1, y1});
    lineTo(x2, y2, colour);
}

void PictureBox::repaintLater()
{
    // One paint takes in everything drawn until it comes: asking again for
    // each of a capture's thousands of lines would only cost the marking.
    if (m_paintPending)
        return;
    update();
    // A hidden box gets no paint event to clear the flag, so it must not be set then, or later
    // requests would be swallowed.
    m_paintPending = isVisible();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    m_paintPending = false;
    QPainter painter(this);
    painter.fillRect(rect(), colourFromValue(m_backColour));
    const double framePx = m_border ? twipsToPixels(kBorderTwips, m_zoom) : 0;
    if (m_border) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = std::max(1, int(framePx / 2));
        frame.midLineWidth = 0;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    }
    // Traces that leave the scale are cut at the inner area and can't run over the border. The
    // shift after it puts twips 0, 0 at the inner corner.
    painter.setClipRect(QRectF(framePx, framePx, width() - 2 * framePx, height() - 2 * framePx));
    painter.translate(framePx, framePx);

    // Runs of one colour go to the painter in one call: a digital picture
    // holds up to 16000 segments.
    const double k = twipsToPixels(1.0, m_zoom);
    std::vector<QLineF> run;
    run.reserve(m_drawn.size());
    std::int32_t runColour = 0;
    auto flush = [&] {
        if (run.empty())
            return;
        // Width 0 is Qt's cosmetic pen, one pixel wide at any zoom.
        painter.setPen(QPen(colourFromValue(runColour), 0));
        painter.drawLines(run.data(), int(run.size()));
        run.clear();
    };
    for (const DrawnLine &d : m_drawn) {
        // The pending run must go out in its old colour before runColour changes. The first flush
        // may find the run empty and then does nothing.
        if (d.colour != runColour) {
            flush();
            runColour = d.colour;
        }
        if (d.isPoint) {
            // Segments waiting in the run were drawn before this point, so they are painted first
            // to keep the order where they overlap.
            flush();
            painter.setPen(QPen(colourFromValue(runColour), 0));
            painter.drawPoint(d.from * k);
        } else {
            run.emplace_back(d.from * k, d.to * k);
        }
    }
    flush();
    // The origin is zero because the painter is already shifted past the border.
    paintLineControls(painter, *this, m_zoom, QPointF());
}

} // namespace tracory
