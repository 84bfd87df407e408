// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>

namespace tracory {

// A widget that draws in twips: the layout tells it its size in twips and the
// zoom in force whenever either changes.
class ZoomAware
{
public:
    virtual ~ZoomAware() = default;
    virtual void setTwipsSize(const QSizeF &twips, double zoom) = 0;
};

} // namespace tracory
