#include "IntTree.h"
#include "IntTreeColumn.h"
#include "SampleWindowFixture.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "WidgetTestSupport.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

// The "Sales areas" tree of the demo in the main window, scrolled sideways as a user scrolls it.
class GridScrollTest : public SampleWindowTest
{
protected:
    // The main window of that width, logged on, with "Reports\Sales areas" open.
    void OpenAreas(int width, int height)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(width, height));
        Tree = OpenObject<TIntTree>(u"Reports\\Sales areas"_s, u"TreeAreas"_s);
        ASSERT_NE(Tree, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Tree->Active() && Tree->RowCount() > 0; }, 5000));
        QCoreApplication::processEvents();
        Bar = SidewaysBar(Tree->Grid());
        ASSERT_NE(Bar, nullptr);
    }

    // The texts of the tree that a person sees, with their places in the grid.
    QList<TestSupport::TDrawnTextPlace> SeenTexts() const
    {
        return SampleWindowTest::SeenTexts(Tree->Grid());
    }

    // Scrolled fully right by the bar's arrow, as a user clicks it: no number is cut at the left
    // edge, and every text of the last column shows whole.
    void ExpectEveryDigitFullyRight(const QString &screenshot)
    {
        ASSERT_TRUE(Bar->isVisible()) << "the columns are wider than the tree: a bar is needed";
        const QPoint rightArrow(Bar->width() - 3, Bar->height() / 2);
        for (int click = 0; click < 10 && Bar->value() < Bar->maximum(); ++click)
            QTest::mouseClick(Bar, Qt::LeftButton, {}, rightArrow);
        ASSERT_EQ(Bar->value(), Bar->maximum());
        QCoreApplication::processEvents();
        const QList<TestSupport::TDrawnTextPlace> seen = SeenTexts();
        ASSERT_FALSE(seen.isEmpty());
        for (const TestSupport::TDrawnTextPlace &text : seen) {
            if (IsNumberText(text.Text))
                EXPECT_FALSE(text.CutAtLeft())
                    << "\"" << text.Text.toStdString() << "\" is cut at the left edge";
        }
        // The last column: its header and the values of the rows in sight, each whole.
        const TIntTreeColumn *last = Tree->Columns().constLast();
        // (The phone wraps a header into lines: its values are checked there.)
        QStringList expected;
        if (DesktopMode)
            expected.append(last->Header());
        const int top = Tree->Grid()->TopRow();
        for (int row = top; row < top + Tree->Grid()->VisibleRowCount() && row < Tree->RowCount();
             ++row)
            expected.append(Tree->CellText(last, Tree->CellValue(last, row), row));
        for (const QString &text : std::as_const(expected)) {
            if (text.isEmpty())
                continue;
            const auto found = std::find_if(
                seen.cbegin(), seen.cend(),
                [&](const TestSupport::TDrawnTextPlace &place) { return place.Text == text; });
            ASSERT_NE(found, seen.cend()) << "\"" << text.toStdString() << "\" is not drawn whole";
            EXPECT_FALSE(found->CutAtLeft()) << text.toStdString();
            EXPECT_FALSE(found->CutAtRight()) << text.toStdString();
        }
        TestSupport::saveScreenshot(Form, screenshot);
    }

    // A wheel event over the middle of the tree's grid, as a mouse or a touchpad sends it;
    // whether the grid took it.
    bool Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = {},
               Qt::ScrollPhase phase = Qt::NoScrollPhase, QPoint pixels = {}) const
    {
        TTableGrid *grid = Tree->Grid();
        const QPointF at(grid->width() / 2.0, grid->height() / 2.0);
        QWheelEvent event(at, grid->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, phase,
                          false);
        QCoreApplication::sendEvent(grid, &event);
        return event.isAccepted();
    }

    // Sideways wheels move the view by whole columns as the bar's arrows do, each way, to the
    // last column and no further.
    void ExpectWheelScrollsByColumns()
    {
        TTableGrid *grid = Tree->Grid();
        ASSERT_TRUE(Bar->isVisible());
        ASSERT_GT(Bar->maximum(), 0);
        ASSERT_EQ(grid->LeftColumn(), 0);
        const int top = grid->TopRow();
        EXPECT_TRUE(Wheel({-120, 0})) << "one notch of a sideways wheel to the right";
        EXPECT_EQ(grid->LeftColumn(), 1);
        EXPECT_EQ(Bar->value(), 1);
        EXPECT_TRUE(Wheel({120, 0}));
        EXPECT_EQ(grid->LeftColumn(), 0);
        EXPECT_TRUE(Wheel({0, -120}, Qt::ShiftModifier)) << "Shift and the wheel turned down";
        EXPECT_EQ(grid->LeftColumn(), 1);
        EXPECT_TRUE(Wheel({0, 120}, Qt::ShiftModifier));
        EXPECT_EQ(grid->LeftColumn(), 0);
        EXPECT_EQ(grid->TopRow(), top) << "the rows stay";
        // A two-finger swipe: small steps that add up to a column.
        Wheel({0, 0}, {}, Qt::ScrollBegin);
        for (int step = 0; step < 3; ++step) {
            Wheel({-30, 0}, {}, Qt::ScrollUpdate, {-15, 0});
            EXPECT_EQ(grid->LeftColumn(), 0) << "a part of a column moves nothing yet";
        }
        Wheel({-30, 0}, {}, Qt::ScrollUpdate, {-15, 0});
        EXPECT_EQ(grid->LeftColumn(), 1);
        Wheel({0, 0}, {}, Qt::ScrollEnd);
        EXPECT_EQ(grid->LeftColumn(), 1) << "a turn of nothing moves nothing";
        EXPECT_TRUE(Wheel({-1000000, 0}));
        EXPECT_EQ(grid->LeftColumn(), Bar->maximum()) << "a huge turn ends at the last column";
        EXPECT_TRUE(Wheel({1000000, 0}, Qt::ShiftModifier));
        EXPECT_EQ(grid->LeftColumn(), 0);
        EXPECT_EQ(grid->TopRow(), top);
    }

    TIntTree *Tree = nullptr;
    QScrollBar *Bar = nullptr;
};

// At 760 pixels the tree is narrower than its columns: it shows a horizontal bar whose arrow
// moves the view by one column, and scrolled fully right every digit is in sight.
TEST_F(GridScrollTest, SalesAreasAt760ScrollsByColumnsToEveryDigit)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(OpenAreas(760, 600));
    TTableGrid *grid = Tree->Grid();
    ASSERT_TRUE(Bar->isVisible());
    ASSERT_EQ(grid->LeftOffset(), 0);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(Bar->width() - 3, Bar->height() / 2));
    EXPECT_EQ(grid->LeftColumn(), 1);
    EXPECT_EQ(grid->LeftOffset(), 180) << "the width of the first column, \"Area\"";
    ExpectEveryDigitFullyRight(u"grid-scroll-sales-areas-760"_s);
}

// A sideways wheel, Shift with the wheel and a touchpad's swipe move the view by whole columns.
TEST_F(GridScrollTest, SalesAreasAt760ScrollsSidewaysWithTheWheel)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(OpenAreas(760, 600));
    ExpectWheelScrollsByColumns();
    // Scrolled by the wheel to the right end, every digit is in sight as with the arrows.
    Wheel({-1000000, 0});
    ExpectEveryDigitFullyRight(u"grid-scroll-sales-areas-760-wheel"_s);
}

TEST_F(GridScrollTest, SalesAreasOnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(
        TestSupport::RunPhoneChild(u"GridScrollPhone.SalesAreasAt450ScrollsToEveryDigit"_s));
}

TEST_F(GridScrollTest, SalesAreasOnThePhoneWithTheWheel)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(
        u"GridScrollPhone.SalesAreasAt450ScrollsSidewaysWithTheWheel"_s));
}

class GridScrollPhone : public GridScrollTest
{
};

TEST_F(GridScrollPhone, SalesAreasAt450ScrollsToEveryDigit)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by GridScrollTest";
    ASSERT_NO_FATAL_FAILURE(OpenAreas(450, 800));
    ExpectEveryDigitFullyRight(u"grid-scroll-sales-areas-phone-450"_s);
}

TEST_F(GridScrollPhone, SalesAreasAt450ScrollsSidewaysWithTheWheel)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by GridScrollTest";
    ASSERT_NO_FATAL_FAILURE(OpenAreas(450, 800));
    ExpectWheelScrollsByColumns();
}

} // namespace
