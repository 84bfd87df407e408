// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressfill.h"

#include "ui/colour.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tracory {

namespace {

// Ten steps a second read as steady progress; each costs a paint of the window.
constexpr qint64 kPaintEveryMs = 100;

} // namespace

ProgressFill::ProgressFill(QWidget *control, std::int32_t colour)
    : QObject(control), m_control(control), m_colour(colour)
{
    control->installEventFilter(this);
    m_paintLater.setSingleShot(true);
    connect(&m_paintLater, &QTimer::timeout, control, qOverload<>(&QWidget::update));
}

void ProgressFill::setShare(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    if (share == m_share)
        return;
    m_share = share;
    const qint64 sincePainted = m_sincePainted.isValid() ? m_sincePainted.elapsed() : kPaintEveryMs;
    if (sincePainted >= kPaintEveryMs)
        m_control->update();
    else if (!m_paintLater.isActive())
        m_paintLater.start(int(kPaintEveryMs - sincePainted));
}

bool ProgressFill::eventFilter(QObject *watched, QEvent *event)
{
    // Under the control's own painting, which follows once this returns. A
    // paint of the whole control, for any reason, shows the share as it is:
    // none is due after it.
    if (watched == m_control && event->type() == QEvent::Paint) {
        m_sincePainted.start();
        if (static_cast<QPaintEvent *>(event)->rect().contains(m_control->rect()))
            m_paintLater.stop();
    }
    if (watched == m_control && event->type() == QEvent::Paint && m_share > 0) {
        QPainter painter(m_control);
        painter.fillRect(QRectF(0, 0, m_control->width() * m_share, m_control->height()),
                         colourFromValue(m_colour, m_control->palette()));
    }
    return false;
}

} // namespace tracory
