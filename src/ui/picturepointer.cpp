// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturepointer.h"

#include "ui/picturebox.h"

#include <QMouseEvent>

namespace tracory {

// Listens to picture boxes as an event filter and turns their left-button mouse events into
// signals, adding the point in the box's units. One object can watch several boxes, and the
// signals for a press and a drag say which box it was.
PicturePointer::PicturePointer(QObject *parent) : QObject(parent) {}

void PicturePointer::watch(PictureBox *box)
{
    box->installEventFilter(this);
}

bool PicturePointer::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<PictureBox *>(watched);
    if (!box)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT pressed(box, mouse->position(), box->pixelsToUnits(mouse->position()), mouse->modifiers());
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event has no button of its own, so the buttons held down are tested instead.
        if (mouse->buttons() & Qt::LeftButton)
            Q_EMIT dragged(box, mouse->position(), box->pixelsToUnits(mouse->position()));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            Q_EMIT released();
        break;
    default:
        break;
    }
    // Returning false in every case lets the event go on to the box.
    return false;
}

} // namespace tracory
