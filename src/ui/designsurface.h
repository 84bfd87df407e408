// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/linecontrol.h"

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace tracory {

// The client area of a window as designed: a fixed size in twips, drawn at a
// zoom. It places every control from its twips rectangle (relative to the
// control's parent), scales fonts and the marks of check boxes and option
// buttons with the zoom, narrows the type of a one-line label just enough
// that its caption fits its box, and paints the window's own line controls
// beneath the controls.
class ZoomStyle;

class DesignSurface : public QWidget, public LineSurface
{
    Q_OBJECT
public:
    // The design's text: an 8-point sans-serif at zoom 1.
    static constexpr double kDesignFontPoints = 8.0;

    explicit DesignSurface(const QSizeF &designTwips, QWidget *parent = nullptr);

    QSizeF designTwips() const { return m_designTwips; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Places a control; fontPoints 0 keeps the design font.
    void place(QWidget *control, const QRectF &twips, double fontPoints = 0);
    QRectF twipsGeometry(const QWidget *control) const;
    void setTwipsGeometry(QWidget *control, const QRectF &twips);
    void setLeft(QWidget *control, double twips);
    void setTop(QWidget *control, double twips);
    void setWidth(QWidget *control, double twips);
    void setHeight(QWidget *control, double twips);

    // The surface itself counts in twips.
    QPointF unitsToTwips(const QPointF &units) const override { return units; }
    QPointF twipsToUnits(const QPointF &twips) const override { return twips; }
    void linesChanged() override { update(); }

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Placement
    {
        QPointer<QWidget> control;
        QRectF twips;
        double fontPoints = 0;
        bool narrowed = false; // its font is the design's, narrowed to fit
    };
    void apply(Placement &placement);
    void fitCaption(Placement &placement);
    QFont fontAt(double points) const;

    QSizeF m_designTwips;
    double m_zoom = 1.0;
    ZoomStyle *m_style = nullptr;
    QHash<const QWidget *, Placement> m_placements;
};

// Puts a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget &window);

} // namespace tracory
