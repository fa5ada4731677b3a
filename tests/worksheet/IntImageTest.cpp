/*
 * Checks where a picture is laid within an image control and how opacity mixes it with the
 * background. The placement is tested on the function alone, the opacity on pixels of a rendered
 * control.
 */
#include "IntImage.h"
#include "TestSupport.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Where each wrap mode lays a picture of 40 × 20 into a control of 100 × 50 at (10, 10), and
// one of 400 × 100 (larger than the control).
TEST(IntImageTest, WrapModePlacesThePicture)
{
    struct Case
    {
        TImageWrapMode mode;
        QSizeF picture;
        QRectF target;
    };
    const QRectF rect(10, 10, 100, 50);
    const Case cases[] = {
        {ImageEnums::Original, {40, 20}, {10, 10, 40, 20}},
        {ImageEnums::Fit, {40, 20}, {10, 10, 100, 50}},
        {ImageEnums::Stretch, {40, 20}, {10, 10, 100, 50}},
        {ImageEnums::Tile, {40, 20}, {10, 10, 40, 20}},
        {ImageEnums::Center, {40, 20}, {40, 25, 40, 20}},
        {ImageEnums::Place, {40, 20}, {40, 25, 40, 20}},
        {ImageEnums::Fit, {400, 100}, {10, 22.5, 100, 25}},
        {ImageEnums::Place, {400, 100}, {10, 22.5, 100, 25}},
        {ImageEnums::Center, {400, 100}, {-140, -15, 400, 100}},
    };
    // Centring 40 x 20 gives x = 10 + (100 - 40) / 2 = 40 and y = 10 + (50 - 20) / 2 = 25. Place
    // does the same for a small picture but shrinks 400 x 100 to 100 x 25, while Center keeps its
    // size and lets it overhang.
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(ImageWrapTarget(c.mode, rect, c.picture), c.target);
    }
}

// A half opaque picture lets the background through; the value stays within 0 .. 1.
TEST(IntImageTest, OpacityDrawsThePictureSeeThrough)
{
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TIntImage image;
    image.resize(60, 60);
    image.SetPicture(red);
    image.SetWrapMode(ImageEnums::Stretch);
    // Renders over white without the window background, so white is what shines through.
    const auto centre = [&image] {
        QImage shot(image.size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        image.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        return shot.pixelColor(30, 30);
    };
    EXPECT_EQ(centre(), QColor(Qt::red));
    image.SetOpacity(0.5);
    const QColor half = centre();
    EXPECT_EQ(half.red(), 255);
    // Half of the white's 255 remains in green; red is 255 in both layers and stays.
    EXPECT_NEAR(half.green(), 128, 2);
    image.SetOpacity(3);
    EXPECT_EQ(image.Opacity(), 1.0);
    image.SetOpacity(-1);
    EXPECT_EQ(image.Opacity(), 0.0);
}

} // namespace
