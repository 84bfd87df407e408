// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>

namespace tracory {

class PictureBox;

// The left mouse button on picture boxes, as presses, drags (the button
// held down, also past the box's edge) and releases, each with the point
// in the box's own pixels and in its units. The boxes' own handling of the
// mouse is left as it is.
class PicturePointer : public QObject
{
    Q_OBJECT
public:
    explicit PicturePointer(QObject *parent = nullptr);

    void watch(PictureBox *box);

Q_SIGNALS:
    void pressed(PictureBox *box, QPointF pixel, QPointF units, Qt::KeyboardModifiers modifiers);
    void dragged(PictureBox *box, QPointF pixel, QPointF units);
    void released();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tracory
