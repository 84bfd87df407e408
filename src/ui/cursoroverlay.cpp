// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cursoroverlay.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tracory {

// Paints cursor lines and a text box over a group of surfaces. cover() makes the layer an event
// filter on them, and their moves, resizes, shows and hides lead to follow(), which refits it.
// setLines() and setBox() store layer pixels and request a repaint, so positions taken from
// fromSurface() go stale when the layer's origin shifts against the surface.
CursorOverlay::CursorOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CursorOverlay::cover(const std::vector<QWidget *> &surfaces)
{
    // Surfaces left out of the new group must stop moving the layer; those already destroyed read
    // as null.
    for (const QPointer<QWidget> &surface : m_surfaces) {
        if (surface)
            surface->removeEventFilter(this);
    }
    m_surfaces.assign(surfaces.begin(), surfaces.end());
    for (QWidget *surface : surfaces)
        surface->installEventFilter(this);
    follow();
}

void CursorOverlay::follow()
{
    QRect area;
    for (const QPointer<QWidget> &surface : m_surfaces) {
        // Visibility is judged relative to the parent, so the area is right even before the parent
        // itself is shown.
        if (surface && surface->isVisibleTo(parentWidget()))
            area |= QRect(surface->mapTo(parentWidget(), QPoint(0, 0)), surface->size());
    }
    // With no visible surface the area is empty and the layer shrinks to nothing.
    setGeometry(area);
    raise();
}

QPointF CursorOverlay::fromSurface(const QWidget *surface, const QPointF &pixel) const
{
    // With the surface at (10, 70) and the layer at (10, 10), pixel (5, 3) becomes (5, 63).
    return pixel + QPointF(surface->mapTo(parentWidget(), QPoint(0, 0)) - pos());
}

bool CursorOverlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    // The base returns false, so the surface still handles the event.
    return QWidget::eventFilter(watched, event);
}

void CursorOverlay::setLines(std::vector<Line> lines)
{
    m_lines = std::move(lines);
    update();
}

double CursorOverlay::padding() const
{
    return std::max(2.0, QFontMetricsF(font()).height() / 4);
}

QSizeF CursorOverlay::boxSize(const std::vector<TextLine> &lines) const
{
    const QFontMetricsF metrics(font());
    double width = 0;
    for (const TextLine &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line.text));
    const double pad = padding();
    return {std::ceil(width + 2 * pad), std::ceil(metrics.height() * double(lines.size()) + 2 * pad)};
}

void CursorOverlay::setBox(std::vector<TextLine> lines, const QRectF &box, const QColor &background, const QColor &frame)
{
    m_text = std::move(lines);
    m_box = box;
    m_background = background;
    m_frame = frame;
    update();
}

void CursorOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Line &line : m_lines) {
        painter.setPen(QPen(line.colour, 1));
        // The centre of a pixel column: 12.7 becomes 12.5.
        const double x = std::floor(line.x) + 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    // An empty list of lines removes the box, frame included.
    if (m_text.empty())
        return;
    painter.fillRect(m_box, m_background);
    painter.setPen(QPen(m_frame, 1));
    painter.drawRect(m_box.adjusted(0.5, 0.5, -0.5, -0.5));
    const QFontMetricsF metrics(font());
    const double pad = padding();
    // drawText() places the baseline, hence the ascent.
    double y = m_box.top() + pad + metrics.ascent();
    for (const TextLine &line : m_text) {
        painter.setPen(line.colour);
        painter.drawText(QPointF(m_box.left() + pad, y), line.text);
        y += metrics.height();
    }
}

} // namespace tracory
