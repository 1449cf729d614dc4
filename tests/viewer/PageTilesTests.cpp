// The tiles of the page on screen.

#include "viewer/PageTiles.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace orv;

TEST(PageTiles, AScreenScaledTwiceGetsTheTilesAtTwiceThePixels)
{
    TPageTiles tiles;
    tiles.setZoom(100);
    QImage screen(600, 600, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    // Half a page pixel: one device pixel when drawn at the screen's ratio.
    tiles.paint(painter, 1, QSize(300, 300), QPoint(0, 0), QRect(0, 0, 300, 300),
                [](QPainter& page) { page.fillRect(QRectF(0, 0, 0.5, 300), Qt::black); });
    painter.end();
    int black = 0;
    for (int x = 0; x < 4; ++x)
        black += screen.pixelColor(x, 10) == Qt::black ? 1 : 0;
    EXPECT_EQ(black, 1);
}
