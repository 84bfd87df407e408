// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

namespace tracory {

// Where the cursors' read-out stands, in which colours the cursors are
// drawn, and how its numbers are written: plain arithmetic, no widget.

enum class ReadoutCorner { TopRight, TopLeft, BottomRight, BottomLeft };

// The box of the given size in a corner of the area, `margin` in from its edges.
QRectF readoutBox(ReadoutCorner corner, const QSizeF &area, const QSizeF &box, double margin);

// The corner whose box covers the fewest of the drawn points (in the area's
// own coordinates); of corners that cover equally few, the first in the
// order of ReadoutCorner.
ReadoutCorner leastCoveredCorner(const std::vector<QPointF> &points, const QSizeF &area, const QSizeF &box,
                                 double margin);

// The two cursors' colours (0x00BBGGRR): of a fixed set of strong colours,
// the one farthest from every colour the picture holds already (the screen,
// both traces, the grid) for cursor A, and the one farthest from those and
// from A for cursor B, so that neither is lost on the screen nor mistaken
// for a trace, whatever colours the user chose.
struct CursorColours
{
    std::int32_t a = 0;
    std::int32_t b = 0;
};
CursorColours cursorColours(const std::vector<std::int32_t> &pictureColours);

// Black or white, whichever stands out more on the background.
std::int32_t textColourOn(std::int32_t background);

// A number with a unit and an SI prefix, to four significant digits:
// "1.250 ms", "400.0 Hz", "-2.031 V"; "0 V" for anything below a pico-unit.
QString quantityText(double value, const QString &unit);

} // namespace tracory
