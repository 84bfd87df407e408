// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/drawing/pictureaxes.h"

#include <QColor>
#include <QFont>
#include <QImage>

namespace tracory {

// How the frame around a picture looks: a window's own colours and font.
struct FrameLook
{
    QColor background;    // around the picture
    QColor text;          // the heading, the time axis, the picture's edge
    QColor left;          // the left axis' marks (channel 1's trace colour)
    QColor right;         // the right axis' marks
    QFont font;
};

// The picture, its pixels untouched, in a frame that carries the axes: the
// heading above, the marks of each axis beside it with a short tick each,
// and the axes' titles. Without marks on a side that side has no column.
QImage framedPicture(const QImage &picture, const PictureAxes &axes, const FrameLook &look);

// Where framedPicture puts the picture in the frame, for the same axes and look.
QPoint pictureOrigin(const QImage &picture, const PictureAxes &axes, const FrameLook &look);

} // namespace tracory
