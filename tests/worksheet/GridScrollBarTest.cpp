/*
 * Compares the pictures of a TGridScrollBar with those of a QScrollBar that has the same style and
 * state. Each look is painted twice by the grid's bar, so both a fresh drawing and a kept picture
 * are held against the plain bar. PaintsFromCache tells which way a bar paints: it must be true
 * for ordinary styles, and false under a style sheet or while the bar is pressed.
 */
#include "GridScrollBar.h"

#include "TestSupport.h"

#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid's scroll bar paints exactly what a plain scroll bar of the same look paints, whether it
// draws through the style or copies the picture it kept.
struct TBarCase
{
    const char *Name;
    Qt::Orientation Orientation;
    QSize Size;
    int Maximum;
    int PageStep;
    int Value;
    bool Enabled;
};

// The test of the pressed bar takes entry 1 by its index, so keep that entry enabled, vertical and
// 140 pixels high.
const TBarCase BarCases[] = {
    {"vertical at the top", Qt::Vertical, {15, 140}, 45, 5, 0, true},
    {"vertical in the middle", Qt::Vertical, {15, 140}, 45, 5, 20, true},
    {"vertical at the end", Qt::Vertical, {15, 140}, 45, 5, 45, true},
    {"vertical, tall, disabled", Qt::Vertical, {16, 400}, 10, 30, 3, false},
    {"horizontal", Qt::Horizontal, {230, 15}, 300, 200, 120, true},
};

void SetUpBar(QScrollBar &bar, const TBarCase &barCase, QStyle *style)
{
    bar.setStyle(style);
    bar.setOrientation(barCase.Orientation);
    bar.resize(barCase.Size);
    // The range must come before the value, because setValue clamps to the current range: with
    // Qt's default maximum of 99, the horizontal case's 120 would become 99.
    bar.setRange(0, barCase.Maximum);
    bar.setPageStep(barCase.PageStep);
    bar.setValue(barCase.Value);
    bar.setEnabled(barCase.Enabled);
}

QImage Painted(QWidget &widget)
{
    // QImage's comparison takes images of different formats as unequal, so both sides are brought
    // to one format.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class GridScrollBarTest : public testing::Test
{
protected:
    std::unique_ptr<QStyle> Fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    // The program puts a thin style of its own over the user's style.
    QProxyStyle *Proxy = new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Declared after Proxy because members are initialised in order and this one copies that
    // pointer. setStyle does not take ownership, so the fixture keeps both styles alive while the
    // tests' bars use them.
    std::unique_ptr<QStyle> ProxyOwner{Proxy};

    // Paints the grid's bar twice (drawn, then copied) beside a plain bar; the pictures equal.
    void ExpectPaintedAsPlainBar(QStyle *style, bool fromCache, const QString &styleSheet = {})
    {
        for (const TBarCase &barCase : BarCases) {
            SCOPED_TRACE(barCase.Name);
            QScrollBar plain;
            TGridScrollBar grid(barCase.Orientation, nullptr);
            SetUpBar(plain, barCase, style);
            SetUpBar(grid, barCase, style);
            plain.setStyleSheet(styleSheet);
            grid.setStyleSheet(styleSheet);
            EXPECT_EQ(grid.PaintsFromCache(), fromCache);
            const QImage expected = Painted(plain);
            EXPECT_EQ(Painted(grid), expected);
            EXPECT_EQ(Painted(grid), expected);
        }
    }
};

TEST_F(GridScrollBarTest, CopiesWhatTheStyleDrawsForEachLook)
{
    ExpectPaintedAsPlainBar(Fusion.get(), true);
}

TEST_F(GridScrollBarTest, CopiesThroughAProxyStyle)
{
    ExpectPaintedAsPlainBar(Proxy, true);
}

TEST_F(GridScrollBarTest, AStyleSheetDrawsEveryTime)
{
    ExpectPaintedAsPlainBar(Fusion.get(), false,
                            QStringLiteral("QScrollBar { background: #336699; width: 12px; }"));
}

TEST_F(GridScrollBarTest, APressedBarDrawsEveryTime)
{
    TGridScrollBar bar(Qt::Vertical, nullptr);
    SetUpBar(bar, BarCases[1], Fusion.get());
    EXPECT_TRUE(bar.PaintsFromCache());
    // Presses near the lower end of the 140 pixel bar. The release goes to the same point, after
    // which the bar must paint from its cache again.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(7, 130));
    EXPECT_FALSE(bar.PaintsFromCache());
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(7, 130));
    EXPECT_TRUE(bar.PaintsFromCache());
}

} // namespace
