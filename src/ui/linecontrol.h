// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/colourvalue.h"

#include <QLineF>
#include <QObject>
#include <QPointF>

#include <cstdint>

class QPainter;

namespace tracory {

// A surface that holds line controls: it places them in its own units and
// paints them above whatever is drawn on it.
class LineSurface
{
public:
    virtual ~LineSurface() = default;
    // Units of the surface's scale to twips from its top-left corner, and back.
    virtual QPointF unitsToTwips(const QPointF &units) const = 0;
    virtual QPointF twipsToUnits(const QPointF &twips) const = 0;
    virtual void linesChanged() = 0;
};

// A line control: two end points, a colour, a width in pixels and a
// visibility. Its ends are given in the units of its surface but kept in
// twips, so a line stays where it was placed when the surface's scale changes
// later.
class LineControl : public QObject
{
    Q_OBJECT
public:
    LineControl(LineSurface &surface, QObject *owner, const QString &name);

    void setEnds(double x1, double y1, double x2, double y2);
    void setX1(double x);
    void setY1(double y);
    void setX2(double x);
    void setY2(double y);
    double x1() const { return m_surface.twipsToUnits(m_twips.p1()).x(); }
    double y1() const { return m_surface.twipsToUnits(m_twips.p1()).y(); }
    double x2() const { return m_surface.twipsToUnits(m_twips.p2()).x(); }
    double y2() const { return m_surface.twipsToUnits(m_twips.p2()).y(); }

    // The ends in twips from the surface's top-left corner.
    QLineF twips() const { return m_twips; }
    void setTwips(const QLineF &twips);

    void setColour(std::int32_t colour);
    std::int32_t colour() const { return m_colour; }
    void setWidth(int pixels);
    int width() const { return m_width; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

private:
    LineSurface &m_surface;
    QLineF m_twips;
    std::int32_t m_colour = kLineDefaultColour;
    int m_width = 1;
    bool m_visible = true;
};

// Paints the visible line controls owned by owner; origin is the pixel of the
// surface's twips origin.
void paintLineControls(QPainter &painter, const QObject &owner, double zoom, const QPointF &origin);

} // namespace tracory
