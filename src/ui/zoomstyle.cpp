// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zoomstyle.h"

#include <QApplication>
#include <QStyleFactory>

#include <cmath>

namespace tracory {

// A fresh instance of the application's style to wrap: the proxy owns what
// it wraps, and the application's own instance is not ours to give.
ZoomStyle::ZoomStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return int(std::lround(base * m_zoom));
    default:
        return base;
    }
}

} // namespace tracory
