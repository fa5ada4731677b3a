#include "ChartClasses.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "DrawnTextPlaces.h"
#include "IntFrame.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

// The "Sales areas" tree of the demo in the main window, scrolled sideways as a user scrolls it.
class GridScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    // The main window of that width, logged on, with "Reports\Sales areas" open.
    void OpenAreas(int width, int height)
    {
        Form = NewStartForm();
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(width, height);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        GlobalConnection->SetWorksheet(u"Start"_s);
        ASSERT_TRUE(Logon(true));
        Form->TabControl()->Load(u"Reports\\Sales areas"_s, false);
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        ASSERT_NE(frame, nullptr);
        Tree = frame->findChild<TIntTree *>(u"TreeAreas"_s);
        ASSERT_NE(Tree, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Tree->Active() && Tree->RowCount() > 0; }, 5000));
        QCoreApplication::processEvents();
        Bar = nullptr;
        for (QScrollBar *bar : Tree->Grid()->findChildren<QScrollBar *>()) {
            if (bar->orientation() == Qt::Horizontal)
                Bar = bar;
        }
        ASSERT_NE(Bar, nullptr);
    }

    // The texts of the tree that a person sees, with their places in the grid.
    QList<TestSupport::TDrawnTextPlace> SeenTexts() const
    {
        TTableGrid *grid = Tree->Grid();
        TestSupport::TDrawnTextPlaces device(grid->size());
        QPainter painter(&device);
        grid->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        return device.Seen();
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

    TestServer Server;
    QPointer<TStartForm> Form;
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

TEST_F(GridScrollTest, SalesAreasOnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"GridScrollPhone.*"_s));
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

} // namespace
