// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/designsurface.h"

#include "ui/twips.h"
#include "ui/zoomaware.h"
#include "ui/zoomstyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>

#include <cmath>

namespace tracory {

namespace {

// How far a caption's type may be narrowed to fit its box, and how far a
// narrowed caption keeps from each edge of the box at zoom 1.
constexpr int kNarrowestStretch = 70;
constexpr double kEdgeClearPixels = 2;

bool hasMark(const QWidget *control)
{
    return qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control);
}

} // namespace

DesignSurface::DesignSurface(const QSizeF &designTwips, QWidget *parent)
    : QWidget(parent), m_designTwips(designTwips), m_style(new ZoomStyle)
{
    m_style->setParent(this);
    setFont(fontAt(kDesignFontPoints));
    setFixedSize(twipsToPixels(QRectF(QPointF(), designTwips), m_zoom).size());
}

QFont DesignSurface::fontAt(double points) const
{
    QFont font = QWidget::font();
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points: the boxes are sized in pixels of 96 to the inch,
    // and the text must fit them whatever the screen's own resolution.
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0 * m_zoom))));
    // The desktop's sans-serif runs wider than the narrow face the boxes
    // were measured for; a little condensing keeps every caption inside.
    font.setStretch(88);
    return font;
}

void DesignSurface::setZoom(double zoom)
{
    if (zoom <= 0 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_style->setZoom(zoom);
    setFont(fontAt(kDesignFontPoints));
    setFixedSize(twipsToPixels(QRectF(QPointF(), m_designTwips), m_zoom).size());
    for (Placement &placement : m_placements)
        apply(placement);
    update();
    Q_EMIT zoomChanged(zoom);
}

void DesignSurface::place(QWidget *control, const QRectF &twips, double fontPoints)
{
    Placement &placement = m_placements[control];
    placement.control = control;
    if (hasMark(control))
        control->setStyle(m_style);
    placement.twips = twips;
    placement.fontPoints = fontPoints;
    apply(placement);
}

QRectF DesignSurface::twipsGeometry(const QWidget *control) const
{
    return m_placements.value(control).twips;
}

void DesignSurface::setTwipsGeometry(QWidget *control, const QRectF &twips)
{
    auto it = m_placements.find(control);
    if (it == m_placements.end()) {
        place(control, twips);
        return;
    }
    it->twips = twips;
    apply(*it);
}

void DesignSurface::setLeft(QWidget *control, double twips)
{
    QRectF r = twipsGeometry(control);
    r.moveLeft(twips);
    setTwipsGeometry(control, r);
}

void DesignSurface::setTop(QWidget *control, double twips)
{
    QRectF r = twipsGeometry(control);
    r.moveTop(twips);
    setTwipsGeometry(control, r);
}

void DesignSurface::setWidth(QWidget *control, double twips)
{
    QRectF r = twipsGeometry(control);
    r.setWidth(twips);
    setTwipsGeometry(control, r);
}

void DesignSurface::setHeight(QWidget *control, double twips)
{
    QRectF r = twipsGeometry(control);
    r.setHeight(twips);
    setTwipsGeometry(control, r);
}

void DesignSurface::apply(Placement &placement)
{
    QWidget *control = placement.control;
    if (!control)
        return;
    control->setGeometry(twipsToPixels(placement.twips, m_zoom));
    if (placement.fontPoints > 0)
        control->setFont(fontAt(placement.fontPoints));
    if (auto *aware = dynamic_cast<ZoomAware *>(control))
        aware->setTwipsSize(placement.twips.size(), m_zoom);
    if (hasMark(control))
        control->update(); // the mark's size came with the zoom
    fitCaption(placement);
}

void DesignSurface::fitCaption(Placement &placement)
{
    auto *label = qobject_cast<QLabel *>(placement.control.data());
    if (!label || label->wordWrap() || label->text().isEmpty())
        return;
    // The sizes of type come in whole pixels, so at some zooms a caption
    // that fits its box in the design runs a few pixels past it. Narrowed,
    // it keeps clear of the box's edges too, where a frame may be drawn.
    QFont font = placement.fontPoints > 0 ? fontAt(placement.fontPoints) : QWidget::font();
    const int room = label->contentsRect().width();
    const auto width = [label](const QFont &f) { return QFontMetrics(f).horizontalAdvance(label->text()); };
    bool narrowed = false;
    if (width(font) > room) {
        const int clear = room - int(std::lround(2 * kEdgeClearPixels * m_zoom));
        while (font.stretch() > kNarrowestStretch && width(font) > clear)
            font.setStretch(font.stretch() - 1);
        narrowed = true;
    }
    if (narrowed)
        label->setFont(font);
    else if (placement.narrowed && placement.fontPoints <= 0)
        label->setFont(QFont()); // the window's type again
    placement.narrowed = narrowed;
}

void DesignSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLineControls(painter, *this, m_zoom, QPointF());
}

void centreOnScreen(QWidget &window)
{
    if (const QScreen *screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace tracory
