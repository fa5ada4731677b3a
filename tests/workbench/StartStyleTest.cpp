/*
 * Compares the icons that TStartStyle hands out with those of the style it is built on, pixel for
 * pixel. Both tests take the name of the application's current style, build a TStartStyle from it
 * and a plain instance through QStyleFactory, and ask both for the same pixmap. The parameterized
 * test covers the tool bar extension buttons; the other takes the directory icon.
 */
#include <gtest/gtest.h>

#include "StartStyle.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <memory>

namespace {

struct TIconCase
{
    const char *Name;
    QStyle::StandardPixmap Pixmap;
    Qt::LayoutDirection Direction;
};

class StartStyleIcons : public ::testing::TestWithParam<TIconCase>
{
};

// The shortcut must give the very icon the base style gives: every size, every pixel.
TEST_P(StartStyleIcons, MatchTheBaseStyle)
{
    const TIconCase &c = GetParam();
    const QString baseName = QApplication::style()->name();
    TStartStyle style(baseName);
    const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName));
    ASSERT_TRUE(base);
    QStyleOption option;
    option.direction = c.Direction;
    const QIcon mine = style.standardIcon(c.Pixmap, &option);
    const QIcon theirs = base->standardIcon(c.Pixmap, &option);
    // Two null icons would both report no sizes and pass the loop without a single comparison.
    ASSERT_FALSE(mine.isNull());
    // The loop walks only the base icon's sizes, so an extra size in the other icon would go
    // unnoticed there.
    ASSERT_EQ(mine.availableSizes(), theirs.availableSizes());
    for (const QSize size : theirs.availableSizes()) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(mine.pixmap(size).toImage(), theirs.pixmap(size).toImage());
    }
}

// Name ends the test's name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Extension, StartStyleIcons,
    ::testing::Values(
        TIconCase{"Horizontal", QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        TIconCase{"HorizontalRightToLeft", QStyle::SP_ToolBarHorizontalExtensionButton,
                  Qt::RightToLeft},
        TIconCase{"Vertical", QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight}),
    [](const ::testing::TestParamInfo<TIconCase> &info) { return std::string(info.param.Name); });

TEST(StartStyle, OtherIconsAreTheBaseStyles)
{
    const QString baseName = QApplication::style()->name();
    TStartStyle style(baseName);
    const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName));
    EXPECT_EQ(style.standardIcon(QStyle::SP_DirIcon).pixmap(16).toImage(),
              base->standardIcon(QStyle::SP_DirIcon).pixmap(16).toImage());
}

} // namespace
