// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace tracory {

// A see-through layer over a group of drawing surfaces (one picture box, or
// a column of strips): vertical cursor lines across the whole group and a
// box of text lines above what the surfaces show. It lets every mouse event
// through to the surfaces beneath and follows them when they move, change
// size, show or hide. Hidden, it leaves the surfaces exactly as they are.
class CursorOverlay : public QWidget
{
    Q_OBJECT
public:
    struct Line
    {
        double x = 0; // in the layer's own pixels
        QColor colour;
    };
    struct TextLine
    {
        QString text;
        QColor colour;
    };

    // Lives on the surfaces' common parent.
    explicit CursorOverlay(QWidget *parent);

    // The surfaces it lies over; it covers the smallest rectangle that holds
    // the visible ones.
    void cover(const std::vector<QWidget *> &surfaces);
    // Where a surface's own pixel lies in the layer.
    QPointF fromSurface(const QWidget *surface, const QPointF &pixel) const;

    void setLines(std::vector<Line> lines);
    // The size the box needs for the lines in the layer's font.
    QSizeF boxSize(const std::vector<TextLine> &lines) const;
    // The box at `box` (layer pixels), filled with `background` and framed in `frame`.
    void setBox(std::vector<TextLine> lines, const QRectF &box, const QColor &background, const QColor &frame);

    const std::vector<Line> &lines() const { return m_lines; }
    const std::vector<TextLine> &boxLines() const { return m_text; }
    QRectF box() const { return m_box; }

    // The box keeps this far from the edges, in pixels.
    static constexpr double kMargin = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    double padding() const;

    std::vector<QPointer<QWidget>> m_surfaces;
    std::vector<Line> m_lines;
    std::vector<TextLine> m_text;
    QRectF m_box;
    QColor m_background;
    QColor m_frame;
};

} // namespace tracory
