// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linecontrol.h"

#include "ui/colour.h"
#include "ui/twips.h"

#include <QPainter>

#include <algorithm>

namespace tracory {

// Keeps a line's ends in twips and converts through the surface each time they are set or read in
// units. Each setter that changes something tells the surface through linesChanged, and the
// surface's painting then calls paintLineControls, which finds the lines as its children. The
// surface is held by reference and must outlive the line's use of it.
LineControl::LineControl(LineSurface &surface, QObject *owner, const QString &name)
    : QObject(owner), m_surface(surface)
{
    setObjectName(name);
}

void LineControl::setEnds(double x1, double y1, double x2, double y2)
{
    setTwips(QLineF(m_surface.unitsToTwips({x1, y1}), m_surface.unitsToTwips({x2, y2})));
}

void LineControl::setX1(double x)
{
    // The surface converts whole points, so the unchanged y makes the trip to units and back. The
    // other end is passed on in twips and isn't converted.
    setTwips(QLineF(m_surface.unitsToTwips({x, y1()}), m_twips.p2()));
}

void LineControl::setY1(double y)
{
    setTwips(QLineF(m_surface.unitsToTwips({x1(), y}), m_twips.p2()));
}

void LineControl::setX2(double x)
{
    setTwips(QLineF(m_twips.p1(), m_surface.unitsToTwips({x, y2()})));
}

void LineControl::setY2(double y)
{
    setTwips(QLineF(m_twips.p1(), m_surface.unitsToTwips({x2(), y})));
}

void LineControl::setTwips(const QLineF &twips)
{
    // An unchanged value returns early in all these setters, so setting it again asks for no
    // repaint.
    if (twips == m_twips)
        return;
    m_twips = twips;
    m_surface.linesChanged();
}

void LineControl::setColour(std::int32_t colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    m_surface.linesChanged();
}

void LineControl::setWidth(int pixels)
{
    if (pixels == m_width)
        return;
    m_width = pixels;
    m_surface.linesChanged();
}

void LineControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_surface.linesChanged();
}

void paintLineControls(QPainter &painter, const QObject &owner, double zoom, const QPointF &origin)
{
    // Direct children only: lines that belong to a nested surface are left to that surface.
    const auto lines = owner.findChildren<LineControl *>(QString(), Qt::FindDirectChildrenOnly);
    for (const LineControl *line : lines) {
        if (!line->isVisible())
            continue;
        QPen pen(colourFromValue(line->colour()));
        // Width follows the zoom but never drops below one pixel: width 1 at zoom 0.5 is still
        // drawn 1 wide.
        pen.setWidthF(std::max(1.0, line->width() * zoom));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const QLineF t = line->twips();
        painter.drawLine(QLineF(origin + QPointF(twipsToPixels(t.x1(), zoom), twipsToPixels(t.y1(), zoom)),
                                origin + QPointF(twipsToPixels(t.x2(), zoom), twipsToPixels(t.y2(), zoom))));
    }
}

} // namespace tracory
