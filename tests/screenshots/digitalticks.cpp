// SPDX-License-Identifier: GPL-3.0-or-later
#include "digitalticks.h"

#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "ui/designsurface.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace tracory {

namespace {

// Dark means the three channels add up to less than 200 of 765: grey 60 (180) counts, while grey
// 70 (210) and pure red (255) do not.
bool isDark(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 200;
}

// A mark drawn at a fraction of a pixel may fall on either neighbour.
bool darkNear(const QImage &screen, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx) {
        if (isDark(screen.pixel(x + dx, y)))
            return true;
    }
    return false;
}

} // namespace

// Positions are worked out in global coordinates and used directly as pixels of the picture, so it
// must be a grab of the whole screen, with the window not moved or resized since.
void expectDigitalTickScale(const QImage &screen, TracoryMain &main)
{
    MainControls &ui = main.controls();
    DesignSurface &surface = *ui.surface;
    const double zoom = surface.zoom();
    auto onScreen = [&](double xTwips, double yTwips) {
        return surface.mapToGlobal(QPoint(int(std::lround(twipsToPixels(xTwips, zoom))),
                                          int(std::lround(twipsToPixels(yTwips, zoom)))));
    };
    // Below the lowest strip (its foot at 6975 twips) and above the slider.
    const int y = onScreen(0, 7080).y();
    std::vector<int> xs;
    for (const LineControl *tick : ui.TimingDig) {
        // A hidden tick ends only this function; the caller carries on.
        ASSERT_TRUE(tick->isVisible());
        xs.push_back(onScreen(tick->twips().x1(), 0).x());
    }
    for (std::size_t k = 0; k < xs.size(); ++k) {
        EXPECT_TRUE(darkNear(screen, xs[k], y)) << "tick " << k << " at x " << xs[k];
        if (k + 1 < xs.size()) {
            // Without a light midpoint, one unbroken dark line would pass as ticks: for ticks at
            // 100 and 150, column 125 must not be dark.
            EXPECT_FALSE(isDark(screen.pixel((xs[k] + xs[k + 1]) / 2, y))) << "between ticks " << k << " and " << k + 1;
            EXPECT_GT(xs[k + 1] - xs[k], 20) << "ticks " << k << " and " << k + 1 << " crowd together";
        }
    }
    const QRect strip = ui.Picture4[0]->geometry();
    const int border = int(std::lround(twipsToPixels(PictureBox::kBorderTwips, zoom)));
    // The tick scale is held against the area inside the border, so the border comes off both
    // ends.
    const int stripLeft = surface.mapToGlobal(strip.topLeft()).x() + border;
    const int stripRight = surface.mapToGlobal(strip.topRight()).x() - border;
    EXPECT_LE(std::abs(xs.front() - stripLeft), 2);
    EXPECT_LE(std::abs(xs.back() - stripRight), 2);
}

} // namespace tracory
