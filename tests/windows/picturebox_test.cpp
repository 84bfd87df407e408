// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/designsurface.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace tracory;

class Picture : public ::testing::Test
{
protected:
    // A bordered box 9255 x 6375 twips (9195 x 6315 inside) on a surface.
    DesignSurface surface{QSizeF(12000, 8000)};
    // Owned by the surface, its parent, which deletes it; the tests must not.
    PictureBox *box = new PictureBox(&surface);

    void SetUp() override
    {
        surface.place(box, {2400, 360, 9255, 6375});
        box->setScaleWidth(256);
        box->setScaleHeight(256);
    }
};

TEST_F(Picture, UnitsMapOntoTheInnerArea)
{
    // The border takes 30 twips on each side, so 60 come off both measures. Half of the 256 units
    // down is then 6315 / 2 = 3157.5.
    EXPECT_EQ(box->innerTwipsSize(), QSizeF(9195, 6315));
    EXPECT_EQ(box->unitsToTwips({256, 128}), QPointF(9195, 3157.5));
    EXPECT_EQ(box->twipsToUnits({9195, 6315}), QPointF(256, 256));
    PictureBox plain(&surface);
    plain.setHasBorder(false);
    surface.place(&plain, {0, 0, 400, 6400});
    EXPECT_EQ(plain.scaleHeight(), 6400); // twips until a scale is set
    // Makes one unit 19.04295 twips. Without a border all 6400 twips count, so 33 units are about
    // 628.4 twips.
    plain.setScaleHeight(6400 / 19.04295);
    EXPECT_NEAR(plain.unitsToTwips({0, 33}).y(), 33 * 19.04295, 1e-9);
}

TEST_F(Picture, DrawingIsKeptWhereItWasDrawn)
{
    box->pset(0, 128, 0x000000FF);
    // Starts where pset left the current point, which is why the stored line begins at (0, 128).
    box->lineTo(128, 64, 0x000000FF);
    box->lineTo(256, 256, 0x00FF0000);
    ASSERT_EQ(box->drawnLines().size(), 3u);
    EXPECT_TRUE(box->drawnLines()[0].isPoint);
    EXPECT_EQ(box->drawnLines()[1].from, box->unitsToTwips({0, 128}));
    EXPECT_EQ(box->drawnLines()[2].to, QPointF(9195, 6315));
    EXPECT_EQ(box->currentPoint(), QPointF(256, 256));

    // A new scale moves nothing already drawn, but places what comes next.
    box->setScaleWidth(2000);
    EXPECT_EQ(box->drawnLines()[2].to, QPointF(9195, 6315));
    box->line(0, 0, 1000, 0, 0);
    // With 2000 units across, 1000 is half of the inner width, 4597.5 twips.
    EXPECT_NEAR(box->drawnLines().back().to.x(), 9195.0 / 2, 1e-9);

    box->cls();
    EXPECT_TRUE(box->drawnLines().empty());
    EXPECT_EQ(box->currentPoint(), QPointF(0, 0));
}

TEST_F(Picture, OverlayLinesKeepTheirPlaceWhenTheScaleChanges)
{
    LineControl grid(*box, box, QStringLiteral("Line1_5"));
    grid.setEnds(0, 128, 256, 128);
    EXPECT_EQ(grid.twips(), QLineF(0, 3157.5, 9195, 3157.5));
    box->setScaleHeight(270);
    EXPECT_EQ(grid.twips().y1(), 3157.5);
    // The line has not moved, but its position reads differently: 128 of 256 is 135 of 270.
    // Setting 135 below therefore lands on the same twips.
    EXPECT_NEAR(grid.y1(), 128.0 * 270 / 256, 1e-9);
    grid.setY1(135);
    EXPECT_NEAR(grid.twips().y1(), 3157.5, 1e-9);
    EXPECT_EQ(box->findChild<LineControl *>(QStringLiteral("Line1_5")), &grid);
}

// The picture is painted from its store: a trace and a line control show at
// their places, and the trace survives being painted again.
TEST_F(Picture, PaintsTracesBeneathLineControls)
{
    box->setBackColour(0x00FFFFFF);
    box->line(0, 64, 256, 64, 0x000000FF);
    LineControl marker(*box, box, QStringLiteral("Line2"));
    marker.setEnds(128, 0, 128, 256);
    marker.setColour(0x00FF0000);
    marker.setWidth(4);

    // The second pass would come out blank if painting used up the stored lines.
    for (int pass = 0; pass < 2; ++pass) {
        QImage image(box->size(), QImage::Format_RGB32);
        box->render(&image);
        const double k = twipsToPixels(1.0, surface.zoom());
        const int border = int(PictureBox::kBorderTwips * k);
        const int traceY = border + int(box->unitsToTwips({0, 64}).y() * k);
        const int markerX = border + int(box->unitsToTwips({128, 0}).x() * k);
        EXPECT_EQ(QColor(image.pixel(border + 20, traceY)), QColor(255, 0, 0)) << pass;
        EXPECT_EQ(QColor(image.pixel(markerX, border + 100)), QColor(0, 0, 255)) << pass;
        EXPECT_EQ(QColor(image.pixel(markerX, traceY)), QColor(0, 0, 255)) << pass; // the line control is on top
        // A spot off both lines, to show that the background is filled.
        EXPECT_EQ(QColor(image.pixel(border + 20, border + 100)), QColor(255, 255, 255)) << pass;
    }
}

// What other controls line up with: a point given in units is drawn at the
// pixel unitsToPixels names, at any zoom.
TEST_F(Picture, UnitsToPixelsIsWhereAPointIsDrawn)
{
    const double xs[] = {0.0, 25.6, 100.0, 230.4};
    box->setBackColour(0x00FFFFFF);
    for (const double x : xs)
        box->line(x, 0, x, 256, 0x000000FF);
    for (const double zoom : {1.0, 1.6, 2.0}) {
        surface.setZoom(zoom);
        QImage image(box->size(), QImage::Format_RGB32);
        box->render(&image);
        for (const double x : xs) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", x " << x);
            const QPointF at = box->unitsToPixels({x, 128});
            std::vector<int> red;
            for (int column = std::max(0, int(at.x()) - 3); column <= int(at.x()) + 3; ++column) {
                if (QColor(image.pixel(column, int(at.y()))) == QColor(255, 0, 0))
                    red.push_back(column);
            }
            ASSERT_EQ(red.size(), 1u);
            EXPECT_NEAR(red.front(), at.x(), 1);
        }
    }
}

TEST_F(Picture, WhatIsDrawnIsPaintedOnTheScreenOnceTheLoopComesRound)
{
    struct PaintCounter : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            // False lets the event go on to the box, so counting does not prevent the painting.
            return false;
        }
        int paints = 0;
    } counter;
    surface.show();
    // The window's first paint has to be over before the filter goes in, or it would be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    box->installEventFilter(&counter);
    auto paintsAfter = [&](const std::function<void()> &draw) {
        counter.paints = 0;
        draw();
        QCoreApplication::processEvents();
        return counter.paints;
    };
    // A capture's worth of lines is painted once; lines drawn after that paint are painted again.
    EXPECT_EQ(paintsAfter([&] {
                  // Each call only asks for a repaint, and requests made before the event loop
                  // runs are merged into one.
                  for (int x = 0; x < 2048; ++x)
                      box->lineTo(x / 8.0, x % 256, 0x0000FF00);
              }),
              1);
    EXPECT_EQ(paintsAfter([&] { box->pset(10, 10, 0x000000FF); }), 1);
    EXPECT_EQ(paintsAfter([&] { box->cls(); }), 1);
    // Drawn while the box was hidden and after it was shown again.
    box->hide();
    // Nothing can be painted while the box is hidden; the line waits in the store and showing the
    // box paints it.
    box->line(0, 0, 256, 256, 0x000000FF);
    EXPECT_EQ(paintsAfter([&] { box->show(); }), 1);
    EXPECT_EQ(paintsAfter([&] { box->line(0, 256, 256, 0, 0x000000FF); }), 1);
}
