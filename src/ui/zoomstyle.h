// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace tracory {

// The desktop's style with the marks of check boxes and option buttons, and
// the gap between a mark and its caption, grown with the zoom as every other
// part of a design is; at zoom 1 it is the desktop's style as it stands.
class ZoomStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ZoomStyle();

    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    double m_zoom = 1.0;
};

} // namespace tracory
