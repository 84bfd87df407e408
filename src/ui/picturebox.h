// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/colourvalue.h"
#include "ui/linecontrol.h"
#include "ui/zoomaware.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace tracory {

// A drawing surface with a user scale: origin at the top-left corner, x to
// the right, y downward, a scale width and a scale height in units. What is
// drawn stays until cls(), kept in twips at the place it was drawn (a later
// scale change does not move it), and is painted from that store, so the
// picture survives being covered. Line controls owned by the box are drawn
// above the traces.
class PictureBox : public QWidget, public LineSurface, public ZoomAware
{
    Q_OBJECT
public:
    // One segment or point as drawn, in twips from the top-left of the inner area.
    struct DrawnLine
    {
        QPointF from;
        QPointF to;
        std::int32_t colour = 0;
        bool isPoint = false;
    };

    // The frame around the drawing area, when the box has one.
    static constexpr double kBorderTwips = 30;

    explicit PictureBox(QWidget *parent = nullptr);

    void setHasBorder(bool border);
    bool hasBorder() const { return m_border; }
    void setBackColour(std::int32_t colour);
    std::int32_t backColour() const { return m_backColour; }

    // The scale; until one is set an axis counts in twips of the inner area.
    void setScaleWidth(double units);
    void setScaleHeight(double units);
    double scaleWidth() const;
    double scaleHeight() const;

    QSizeF twipsSize() const { return m_twipsSize; }
    QSizeF innerTwipsSize() const;

    void cls();
    void pset(double x, double y, std::int32_t colour);
    // A line from the current point to (x, y), which becomes the current point.
    void lineTo(double x, double y, std::int32_t colour);
    void line(double x1, double y1, double x2, double y2, std::int32_t colour);
    QPointF currentPoint() const { return twipsToUnits(m_current); }

    const std::vector<DrawnLine> &drawnLines() const { return m_drawn; }

    QPointF unitsToTwips(const QPointF &units) const override;
    // Where a point in units is drawn, in the box's own pixels.
    QPointF unitsToPixels(const QPointF &units) const;
    // The point in units that a pixel of the box stands for.
    QPointF pixelsToUnits(const QPointF &pixels) const;
    QPointF twipsToUnits(const QPointF &twips) const override;
    void linesChanged() override { update(); }
    void setTwipsSize(const QSizeF &twips, double zoom) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The box is painted again when the event loop next comes round (or, when
    // hidden, once it is shown again).
    void repaintLater();

    QSizeF m_twipsSize;
    double m_zoom = 1.0;
    bool m_border = true;
    std::int32_t m_backColour = kPictureDefaultBackground;
    std::optional<double> m_scaleWidth;
    std::optional<double> m_scaleHeight;
    QPointF m_current;
    std::vector<DrawnLine> m_drawn;
    bool m_paintPending = false; // asked for, not yet painted
};

} // namespace tracory
