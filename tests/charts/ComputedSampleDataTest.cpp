// The program's own objects against the sample server, whose data answers the sample database
// computes: a table with any fields shows the database's sums, filters and subtables narrow it,
// a value typed into a tree is in its parent's sum after a refresh, and every demo worksheet
// opens without a message.
#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "MessageRecorder.h"
#include "SampleDatabase.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilInput.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every test builds its objects on Frame and compares what they show with fixed sums or with
// Database, which is queried directly instead of through a table. Server and Messages are not
// declared here, so they come from the base fixture.
class ComputedSampleData : public SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would carry on half done.
        ASSERT_FALSE(HasFatalFailure());
        // A database of the test's own behind the same rules, to ask it directly.
        Database = TestSupport::LoadSampleDatabase(Server);
        ASSERT_TRUE(Database);
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
    }

    // A table on Sales with the columns a designer ticks: two dimensions, two key figures.
    TIntTable *NewSalesTable(const QString &first, const QString &second, const QString &a,
                             const QString &b)
    {
        // The frame is passed as the parent, so no test deletes the table itself.
        auto *table = new TIntTable(&Frame);
        // The counter keeps object names distinct when a test makes several tables: Table1, Table2
        // and so on.
        table->setObjectName(u"Table"_s + QString::number(++Tables));
        table->SetSize(700, 400);
        table->SetTable(u"Sales"_s);
        // The order of adding fixes the column numbers the tests rely on: dimensions in 0 and 1,
        // figures in 2 and 3.
        for (const QString &field : {first, second})
            table->AddColumn(fkDimension, fcSum, field, field);
        for (const QString &field : {a, b})
            table->AddColumn(fkDouble, fcSum, field, field);
        table->SetActive(true);
        return table;
    }

    // Takes the row's two dimension values from columns 0 and 1, so first and second must be the
    // names given to NewSalesTable, in the same order. Field names are joined into the statement
    // because placeholders can stand only for values; the cell values are bound.
    double Sql(const QString &figure, const QString &first, const QString &second,
               const TIntTable *table, int row) const
    {
        return Database
            ->queryValue(u"SELECT SUM(\""_s + figure + u"\") FROM \"Sales\" WHERE \""_s + first +
                             u"\" = ? AND \""_s + second + u"\" = ?"_s,
                         {table->CellValue(0, row).ToText(), table->CellValue(1, row).ToText()})
            .toDouble();
    }

    QStringList Column(const TIntTable *table, int column) const
    {
        QStringList values;
        for (int row = 0; row < table->RowCount(); ++row)
            values.append(table->CellValue(column, row).ToText());
        return values;
    }

    std::shared_ptr<SampleDatabase> Database;
    TIntFrame Frame;
    int Tables = 0;
};

// One choice of fields: First and Second become the dimension columns, A and B the summed columns
// 2 and 3.
struct FieldCase
{
    const char16_t *First;
    const char16_t *Second;
    const char16_t *A;
    const char16_t *B;
};

TEST_F(ComputedSampleData, ATableWithAnyTwoDimensionsAndFiguresShowsTheDatabasesSums)
{
    const FieldCase cases[] = {{u"Region", u"Product", u"Revenue", u"Cost"},
                               {u"City", u"Quarter", u"Units", u"Revenue"},
                               {u"Month", u"Region", u"Cost", u"Units"}};
    for (const FieldCase &each : cases) {
        const QString first = QString::fromUtf16(each.First);
        const QString second = QString::fromUtf16(each.Second);
        const QString a = QString::fromUtf16(each.A);
        const QString b = QString::fromUtf16(each.B);
        SCOPED_TRACE(QString(first + u' ' + second + u' ' + a + u' ' + b).toStdString());
        TIntTable *table = NewSalesTable(first, second, a, b);
        ASSERT_TRUE(table->Active());
        // With no rows the loop below would compare nothing and the case would pass.
        ASSERT_GT(table->RowCount(), 0);
        for (int row = 0; row < table->RowCount(); ++row) {
            // Each row is checked by a query of its own: column 2 against the sum of the third
            // field, column 3 against the fourth.
            EXPECT_DOUBLE_EQ(table->CellValue(2, row).ToDouble(),
                             Sql(a, first, second, table, row));
            EXPECT_DOUBLE_EQ(table->CellValue(3, row).ToDouble(),
                             Sql(b, first, second, table, row));
        }
    }
    TestSupport::saveScreenshot(&Frame, u"computed-sample-table"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(ComputedSampleData, AFilterClickNarrowsTheTableAndSalesNorthShowsOnlyNorth)
{
    auto *regions = new TIntItemsFilter(&Frame);
    regions->setObjectName(u"FilterRegion"_s);
    // AddFilter below refers to the filter by this object name, so the two strings must agree.
    regions->SetReference(u"Region"_s);
    TIntTable *table = NewSalesTable(u"Region"_s, u"City"_s, u"Revenue"_s, u"Cost"_s);
    table->AddFilter(u"FilterRegion"_s);
    // The filter has no items yet, so every pair of region and city shows: four regions with four
    // cities each.
    ASSERT_EQ(table->RowCount(), 16);

    // The part before the equals sign is the value found in the Region column; the rest is a
    // caption. The table is not reactivated here, so it must have followed the filter by itself.
    regions->SetItems(QStringList{u"South=Southern region"_s});
    ASSERT_TRUE(table->Active());
    EXPECT_EQ(Column(table, 0), QStringList(4, u"South"_s));
    // The order counts too: Munich is in row 0, which the revenue check below reads.
    EXPECT_EQ(Column(table, 1),
              (QStringList{u"Munich"_s, u"Stuttgart"_s, u"Nuremberg"_s, u"Augsburg"_s}));
    EXPECT_DOUBLE_EQ(table->CellValue(2, 0).ToDouble(), 1893400);

    // This table never gets AddFilter, so the filter still set to South does not reach it and the
    // subtable alone narrows it.
    TIntTable *north = NewSalesTable(u"Region"_s, u"City"_s, u"Revenue"_s, u"Units"_s);
    north->SetSubtable(u"Sales North"_s);
    // NewSalesTable has already activated the table, so it is activated again after the subtable
    // is set and before any rows are read.
    north->SetActive(true);
    ASSERT_TRUE(north->Active());
    EXPECT_EQ(Column(north, 0), QStringList(4, u"North"_s));
    EXPECT_DOUBLE_EQ(north->CellValue(2, 0).ToDouble(), 1284500);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(ComputedSampleData, AValueTypedIntoTheTreeIsInItsParentsSumAfterARefresh)
{
    auto *tree = new TIntTree(&Frame);
    tree->setObjectName(u"TreeAreas"_s);
    tree->SetTable(u"Sales"_s);
    tree->SetTree(u"City=Sales areas"_s);
    tree->Init();
    // The tree's own caption column comes first, which makes revenue grid column 1 in the write
    // below.
    TIntTreeColumn *revenue = tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
    revenue->SetItemEditing(ieRecord);
    tree->Connect();
    ASSERT_TRUE(tree->Active());
    // All areas, North region, then Hamburg.
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 0).ToDouble(), 13814400);
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 1).ToDouble(), 2964500);
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 2).ToDouble(), 1284500);

    // Column 1, row 2 is Hamburg's revenue. It rises from 1,284,500 to 1,300,000, which is 15,500
    // more.
    ASSERT_TRUE(WriteTreeCell(tree, 1, 2, u"1300000"_s));
    // Connecting again fetches the sums anew; the rows above Hamburg are checked only after this.
    tree->Connect();
    ASSERT_TRUE(tree->Active());
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 2).ToDouble(), 1300000);
    // Both levels above must grow by the same 15,500: the region to 2,980,000 and the total to
    // 13,829,900.
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 1).ToDouble(), 2964500 + 15500);
    EXPECT_DOUBLE_EQ(tree->CellValue(revenue, 0).ToDouble(), 13814400 + 15500);
    EXPECT_EQ(tree->CellText(revenue, tree->CellValue(revenue, 1), 1), u"2,980,000"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(ComputedSampleData, EveryDemoWorksheetOpensWithoutAMessage)
{
    QStringList files{u"Start"_s};
    for (const QString &name : TestSupport::DemoReportNames())
        files.append(u"Reports\\"_s + name);
    // Start alone would make the loop pass, so this demands at least five reports besides it.
    ASSERT_GT(files.size(), 5);
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        TIntFrame frame;
        frame.setObjectName(u"Demo"_s);
        frame.resize(1100, 720);
        frame.SetFileName(file);
        EXPECT_TRUE(frame.Load(true));
        // Handles events queued while loading, so that a message they cause is counted for this
        // worksheet.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'\n').toStdString();
        // The expectations above do not stop the loop, so the messages are emptied to keep one
        // worksheet's from failing the next.
        Messages.clear();
    }
}

} // namespace
