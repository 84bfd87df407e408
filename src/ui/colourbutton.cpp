// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/colourbutton.h"

#include <QApplication>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tracory {

ColourButton::ColourButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QRect ColourButton::faceRect(const QStyleOptionButton &option) const
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return rect().adjusted(frame, frame, -frame, -frame);
}

void ColourButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The bevel in the colours of the buttons around it, so that the edge
    // the style shades is a button's edge and not a shade of the colour.
    QStyleOptionButton bevel = option;
    bevel.palette = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    painter.fillRect(rect(), bevel.palette.window());
    painter.drawControl(QStyle::CE_PushButtonBevel, bevel);
    painter.fillRect(faceRect(option), option.palette.color(QPalette::Button));
    if (!text().isEmpty() || !icon().isNull())
        painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

} // namespace tracory
