// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/twips.h"

#include <gtest/gtest.h>

using namespace tracory;

// Checks how twips become pixels, how a zoom is fitted to a screen and when a shared zoom tells
// its listeners of a change.
TEST(Twips, RectanglesKeepNeighboursFlush)
{
    // At zoom 1 a pixel is 15 twips: the right edge, 1960 / 15 = 130.67, rounds to 131, and 131 -
    // 104 gives the width 27.
    EXPECT_EQ(twipsToPixels(QRectF(1560, 360, 400, 6400), 1.0), QRect(104, 24, 27, 427));
    // Two rectangles that touch in twips touch in pixels at any zoom.
    for (double zoom : {1.0, 1.37, 1.61, 2.0, 2.42}) {
        const QRect left = twipsToPixels(QRectF(600, 0, 360, 10), zoom);
        const QRect right = twipsToPixels(QRectF(960, 0, 255, 10), zoom);
        EXPECT_EQ(left.right() + 1, right.left()) << zoom;
    }
}

TEST(Twips, ZoomFitsTheDesignInItsProportions)
{
    const QSizeF design(11910, 8625);
    const struct
    {
        QSize screen;
        double zoom;
    } cases[] = {
        {{794, 575}, 1.0},
        {{1588, 1150}, 2.0},
        {{1588, 2000}, 2.0},          // height to spare
        {{3000, 1150}, 2.0},          // width to spare
        {{1280, 1024}, 1280.0 / 794}, // the width decides
        {{1920, 1050}, 1050.0 / 575}, // the height decides
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(zoomToFit(design, c.screen), c.zoom) << c.screen.width() << "x" << c.screen.height();
}

TEST(Twips, SharedZoomAnnouncesOnlyChanges)
{
    SharedZoom zoom;
    int announced = 0;
    QObject::connect(&zoom, &SharedZoom::zoomChanged, [&] { ++announced; });
    zoom.setZoom(1.0);
    zoom.setZoom(1.5);
    zoom.setZoom(1.5);
    // A zoom of 0 is refused: the value stays 1.5 and nothing is announced, as with the starting
    // 1.0 set again above.
    zoom.setZoom(0);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(zoom.zoom(), 1.5);
}
