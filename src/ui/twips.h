// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace tracory {

// Every place and size in the code is in twips (1/1440 inch). At zoom 1 a
// twip is 1/15 of a device-independent pixel (96 px to the inch); the zoom
// scales the whole design to the screen.
inline constexpr double kTwipsPerPixel = 15.0;

inline double twipsToPixels(double twips, double zoom)
{
    return twips / kTwipsPerPixel * zoom;
}

inline double pixelsToTwips(double pixels, double zoom)
{
    return pixels * kTwipsPerPixel / zoom;
}

// Rounds the edges, not the size, so that neighbouring controls stay flush.
QRect twipsToPixels(const QRectF &twips, double zoom);

// The largest zoom at which a design of the given size fits the pixels
// available, keeping its proportions.
double zoomToFit(const QSizeF &designTwips, const QSize &availablePixels);

// The zoom shared by all windows of the program: the main window sets it from
// its size, the secondary windows follow it.
class SharedZoom : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

Q_SIGNALS:
    void zoomChanged(double zoom);

private:
    double m_zoom = 1.0;
};

} // namespace tracory
