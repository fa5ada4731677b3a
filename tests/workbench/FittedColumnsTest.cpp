#include "GridNumbers.h"
#include "SampleWindowFixture.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "WidgetTestSupport.h"

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

// A table of the demo that fits its columns to its width, and the worksheet that holds it.
struct TFittedTable
{
    const char *Worksheet; // empty: the start worksheet
    const char *Table;
};

const TFittedTable FittedTables[] = {{"", "TableSales"}, {"Reports\\Filters", "TableFiltered"}};

// The demo's tables with ColumnAutoWidth in the main window, read as a user reads them: by the
// texts the grid draws, scrolled sideways by its bar's arrow.
class FittedColumnsTest : public SampleWindowTest
{
protected:
    // The table, filled, on its worksheet brought forward.
    TIntTable *OpenTable(const TFittedTable &fitted)
    {
        TIntTable *table = OpenObject<TIntTable>(QString::fromLatin1(fitted.Worksheet),
                                                 QString::fromLatin1(fitted.Table));
        if (!table ||
            !QTest::qWaitFor([table] { return table->Active() && table->RowCount() > 0; }, 5000))
            return nullptr;
        QCoreApplication::processEvents();
        return table;
    }

    // Every number of the table's rows in sight reads whole in view or scrolled to.
    void ExpectEveryNumberWhole(TIntTable *table, const QString &screenshot)
    {
        TestSupport::ExpectTableNumbersWhole(*table, [&](int click) {
            if (click == 0)
                TestSupport::saveScreenshot(Form, screenshot);
        });
    }
};

// At 760 pixels each number reads whole in view or after scrolling sideways.
TEST_F(FittedColumnsTest, At760EveryNumberReadsWhole)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(760, 700));
    for (const TFittedTable &fitted : FittedTables) {
        SCOPED_TRACE(fitted.Table);
        TIntTable *table = OpenTable(fitted);
        ASSERT_NE(table, nullptr);
        ExpectEveryNumberWhole(table, u"fitted-columns-760-"_s + QString::fromLatin1(fitted.Table));
    }
}

// At 1600 pixels each column takes its share of the width as designed, the first the rest,
// unless its share is narrower than its widest number: it is then as wide as that number.
TEST_F(FittedColumnsTest, At1600EachColumnTakesItsShareOrItsNumbersWidth)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(1600, 900));
    TIntTable *table = OpenTable(FittedTables[0]);
    ASSERT_NE(table, nullptr);
    // Hidden columns take no part in the fitting.
    double designed = 0;
    for (const TIntTableColumn *column : table->Columns()) {
        if (column->ColumnVisible())
            designed += column->ColumnWidth() + 1;
    }
    const double factor = (table->width() - 8 - 20) / designed;
    for (int index = 1; index < table->Columns().size(); ++index) {
        const TIntTableColumn *column = table->Columns().at(index);
        if (!column->ColumnVisible())
            continue;
        const double share = column->ColumnWidth() * factor;
        EXPECT_NEAR(column->Width(), std::max(share, table->GridColumnMinimumWidth(index)), 0.001)
            << column->Header().toStdString();
    }
    ExpectEveryNumberWhole(table, u"fitted-columns-1600"_s);
}

TEST_F(FittedColumnsTest, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"FittedColumnsPhone.*"_s));
}

class FittedColumnsPhone : public FittedColumnsTest
{
};

// At 450 pixels the columns of numbers keep the width of their widest number; the rest of the
// columns lie to the right, reached with the bar.
TEST_F(FittedColumnsPhone, At450EveryNumberReadsWholeInViewOrScrolledTo)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by FittedColumnsTest";
    ASSERT_NO_FATAL_FAILURE(OpenWindow(450, 800));
    for (const TFittedTable &fitted : FittedTables) {
        SCOPED_TRACE(fitted.Table);
        TIntTable *table = OpenTable(fitted);
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(SidewaysBar(table->Grid())->isHidden()) << "the columns run past the table";
        ExpectEveryNumberWhole(table,
                               u"fitted-columns-phone-450-"_s + QString::fromLatin1(fitted.Table));
    }
}

} // namespace
