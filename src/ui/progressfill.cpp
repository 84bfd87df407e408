#include "ui/progressfill.h"

#include "ui/colour.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tracory {

ProgressFill::ProgressFill(QWidget *control, std::int32_t colour)
    : QObject(control), m_control(control), m_colour(colour)
{
    control->installEventFilter(this);
}

void ProgressFill::setShare(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    if (share == m_share)
        return;
    m_share = share;
    m_control->update();
}

bool ProgressFill::eventFilter(QObject *watched, QEvent *event)
{
    // Under the control's own painting, which follows once this returns.
    if (watched == m_control && event->type() == QEvent::Paint && m_share > 0) {
        QPainter painter(m_control);
        painter.fillRect(QRectF(0, 0, m_control->width() * m_share, m_control->height()),
                         colourFromValue(m_colour, m_control->palette()));
    }
    return false;
}

} // namespace tracory
