// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shapecontrol.h"

#include "ui/colour.h"

#include <QPainter>

namespace tracory {

// Paints a rounded outline that lets mouse events through; the setters store values and schedule a
// repaint, and paintEvent works from those values and the widget's current size.
ShapeControl::ShapeControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::setBorderColour(std::int32_t colour)
{
    m_colour = colour;
    update();
}

void ShapeControl::setBorderWidth(int pixels)
{
    m_width = pixels;
    update();
}

void ShapeControl::setTwipsSize(const QSizeF &, double zoom)
{
    m_zoom = zoom;
    update();
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = std::max(1.0, m_width * m_zoom);
    painter.setPen(QPen(colourFromValue(m_colour), pen));
    painter.setBrush(Qt::NoBrush);
    // Half the pen falls on each side of its path, so insetting by half keeps the border inside:
    // width 2 at zoom 1.5 insets 1.5.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const double radius = std::min(box.width(), box.height()) / 8;
    painter.drawRoundedRect(box, radius, radius);
}

} // namespace tracory
