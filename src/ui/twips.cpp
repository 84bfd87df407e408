// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/twips.h"

#include <algorithm>
#include <cmath>

namespace tracory {

// Turns design rectangles into pixels, finds the zoom that fits a design, and announces changes of
// zoom.
QRect twipsToPixels(const QRectF &twips, double zoom)
{
    const int left = static_cast<int>(std::lround(twipsToPixels(twips.left(), zoom)));
    const int top = static_cast<int>(std::lround(twipsToPixels(twips.top(), zoom)));
    // At zoom 1, left 22 and width 22 give edges 1 and 3; a neighbour starting at 44 also rounds
    // to 3.
    const int right = static_cast<int>(std::lround(twipsToPixels(twips.left() + twips.width(), zoom)));
    const int bottom = static_cast<int>(std::lround(twipsToPixels(twips.top() + twips.height(), zoom)));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

double zoomToFit(const QSizeF &designTwips, const QSize &availablePixels)
{
    // An empty size would give a zero divisor or a zero zoom.
    if (designTwips.isEmpty() || availablePixels.isEmpty())
        return 1.0;
    const double byWidth = availablePixels.width() / twipsToPixels(designTwips.width(), 1.0);
    const double byHeight = availablePixels.height() / twipsToPixels(designTwips.height(), 1.0);
    return std::min(byWidth, byHeight);
}

void SharedZoom::setZoom(double zoom)
{
    if (zoom <= 0 || zoom == m_zoom)
        return;
    // Stored before the signal, so slots calling zoom() read the new value.
    m_zoom = zoom;
    Q_EMIT zoomChanged(zoom);
}

} // namespace tracory
