// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/colourvalue.h"
#include "ui/zoomaware.h"

#include <QWidget>

#include <cstdint>

namespace tracory {

// A rounded-rectangle shape: a border of a colour and a width in pixels, no fill.
class ShapeControl : public QWidget, public ZoomAware
{
    Q_OBJECT
public:
    explicit ShapeControl(QWidget *parent = nullptr);

    void setBorderColour(std::int32_t colour);
    std::int32_t borderColour() const { return m_colour; }
    void setBorderWidth(int pixels);
    int borderWidth() const { return m_width; }
    void setTwipsSize(const QSizeF &, double zoom) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int32_t m_colour = kShapeDefaultBorderColour;
    int m_width = 1;
    double m_zoom = 1.0;
};

} // namespace tracory
