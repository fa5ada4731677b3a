#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntSparkColumn.h"
#include "IntSparkItem.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The demo's "Reports\Monthly revenue": a sparkline grid of revenue and units by region over the
// months, whose rows drill into the region filter that the table of the months obeys.
class DemoSpark : public SampleDataTest
{
};

TEST_F(DemoSpark, MonthlyRevenueDrillsFromARowIntoTheTablesRegion)
{
    for (const bool desktop : {true, false}) {
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"MonthlyRevenue"_s);
        frame.resize(desktop ? QSize(900, 700) : QSize(400, 800));
        frame.show();
        frame.SetFileName(u"Reports\\Monthly revenue"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *spark = qobject_cast<TIntSpark *>(FindOwnedComponent(&frame, u"SparkMonthly"_s));
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&frame, u"TableMonthly"_s));
        auto *filter =
            qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&frame, u"FilterMonthlyRegion"_s));
        ASSERT_NE(spark, nullptr);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(filter, nullptr);
        ASSERT_TRUE(spark->Active());
        ASSERT_EQ(spark->RowCount(), 4);
        EXPECT_EQ(spark->Data()->KeyCount(), 12);
        EXPECT_EQ(spark->Data()->ValueCount(), 2);
        EXPECT_EQ(spark->CellText(0, 0), u"East"_s);
        ASSERT_TRUE(table->Active());
        ASSERT_EQ(table->RowCount(), 12);
        // The table of the months shows its cells and headers in a larger bold font.
        EXPECT_EQ(table->TextSettings()->Font()->Size(), 16);
        EXPECT_EQ(table->TextSettings()->Font()->Style(), TFont::TFontStyles(TFont::fsBold));
        const QFont shown = table->SourceTextLook(table->font(), Qt::black).Font;
        EXPECT_TRUE(shown.bold());
        EXPECT_GT(shown.pointSizeF(),
                  spark->SourceTextLook(spark->font(), Qt::black).Font.pointSizeF());
        const QString total = table->CellText(1, 0);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-monthly-revenue"_s
                                                    : u"demo-monthly-revenue-phone"_s);

        // Selecting South drills into the region filter; the table shows South's months.
        spark->SetAppDrilldown(true);
        spark->SelectRow(2);
        EXPECT_EQ(filter->Items(), QStringList{u"South="_s});
        ASSERT_TRUE(table->Active());
        ASSERT_EQ(table->RowCount(), 12);
        EXPECT_NE(table->CellText(1, 0), total);
        EXPECT_TRUE(Server.lastRequest().body.contains("FILTER=[Region].[South]"));
        EXPECT_EQ(spark->RowCount(), 4) << "the grid obeys no filter";
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-monthly-revenue-south"_s
                                                    : u"demo-monthly-revenue-south-phone"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// The filters take a drilled-down item only for their own dimension: the items filter as it
// came, the tree filter as an "Item:" line, a tree filter of sums not at all.
TEST_F(DemoSpark, FiltersTakeADrilledDownItemOfTheirDimension)
{
    TIntFrame frame;
    auto *items = new TIntItemsFilter(&frame);
    items->SetReference(u"Region"_s);
    auto *tree = new TIntTreeFilter(&frame);
    tree->SetReference(u"Region=Sales areas"_s);
    IIntDrilldownFilter *itemsTarget = items;
    IIntDrilldownFilter *treeTarget = tree;
    EXPECT_FALSE(itemsTarget->DrilldownItem(u"City"_s, u"Hamburg"_s));
    EXPECT_TRUE(items->Items().isEmpty());
    EXPECT_TRUE(itemsTarget->DrilldownItem(u" region "_s, u"N1=North"_s));
    EXPECT_EQ(items->Items(), QStringList{u"N1=North"_s});
    EXPECT_TRUE(itemsTarget->DrilldownItem(u"Region"_s, u"North"_s));
    EXPECT_EQ(items->Items(), QStringList{u"North="_s});
    EXPECT_TRUE(treeTarget->DrilldownItem(u"Region"_s, u"N1=North"_s));
    EXPECT_EQ(tree->Items(), QStringList{u"Item:N1=North"_s});
    tree->SetSumsOnly(true);
    EXPECT_FALSE(treeTarget->DrilldownItem(u"Region"_s, u"South"_s));
    EXPECT_EQ(tree->Items(), QStringList{u"Item:N1=North"_s});
}

// A grid of regions by month whose third row has no region (its item is empty), and a table of
// the months that obeys the region filter the grid drills into.
const QString EmptyRegionReply = uR"(
rule CONSOLIDATE RECORDS
  match DIMENSION=[Region].[Region].[]
  output OK
  field Region String
  field Month String
  field Revenue Double
  record N1=North | 01=Jan | 5
  record S1=South | 01=Jan | 2
  record "" | 01=Jan | 3
rule CONSOLIDATE RECORDS
  output OK
  field Month String
  field Revenue Double
  record 01=Jan | 10
)"_s;

class SparkEmptyItem : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(EmptyRegionReply));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
        Spark = new TIntSpark(&Frame);
        Spark->setObjectName(u"SparkRegions"_s);
        Spark->setGeometry(0, 0, 500, 300);
        Spark->SetTable(u"Sales"_s);
        Spark->SetOptions(Spark->Options() | TIntTable::RowSelect);
        Region = new TIntSparkColumn(Spark);
        Region->setObjectName(u"ColumnRegion"_s);
        Region->Init(u"Region"_s, QString());
        auto *month = new TIntSparkColumn(Spark);
        month->setObjectName(u"ColumnMonth"_s);
        month->Init(u"Month"_s, QString());
        month->SetChart(true);
        Spark->Values()->Add()->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"TableMonths"_s);
        Table->setGeometry(0, 320, 500, 200);
        Table->SetTable(u"Sales"_s);
        Table->AddColumn(fkDimension, fcSum, u"Month"_s, u"Month"_s);
        Table->AddColumn(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s);
        Frame.show();
    }
    void TearDown() override { GlobalConnection = nullptr; }

    // The filter line of the table's last request.
    QStringList TableFilterLines() const
    {
        QStringList lines;
        for (const QString &line : QString::fromUtf8(Server.lastRequest().body).split(u'\n')) {
            if (line.trimmed().startsWith(u"FILTER"_s))
                lines.append(line.trimmed());
        }
        return lines;
    }

    TestSupport::MessageRecorder Messages;
    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntSpark *Spark = nullptr;
    TIntSparkColumn *Region = nullptr;
    TIntTable *Table = nullptr;
};

// The row whose region is empty drills the empty item: an items filter selects "=", a tree
// filter "Item:=", and the table that obeys the filter asks for the empty region instead of
// showing every region.
TEST_F(SparkEmptyItem, ARowWithoutItemSelectsTheEmptyItem)
{
    auto *items = new TIntItemsFilter(&Frame);
    items->setObjectName(u"FilterRegion"_s);
    items->SetReference(u"Region"_s);
    auto *tree = new TIntTreeFilter(&Frame);
    tree->setObjectName(u"FilterRegionTree"_s);
    tree->SetReference(u"Region=Sales areas"_s);
    Table->AddFilter(u"FilterRegion"_s);
    Spark->Connect();
    Table->Connect();
    ASSERT_TRUE(Spark->Active());
    ASSERT_EQ(Spark->RowCount(), 3);
    const int empty = Spark->CellText(0, 0).isEmpty() ? 0 : Spark->CellText(0, 1).isEmpty() ? 1 : 2;
    ASSERT_TRUE(Spark->CellText(0, empty).isEmpty());

    Region->SetDrilldownFilter(u"FilterRegion"_s);
    Spark->SelectRow(empty);
    EXPECT_EQ(items->Items(), QStringList{u"="_s});
    ASSERT_TRUE(Table->Active());
    EXPECT_EQ(TableFilterLines(), QStringList{u"FILTER=[Region].[]"_s});
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&Frame, u"spark-empty-item-drilldown"_s);

    Region->SetDrilldownFilter(u"FilterRegionTree"_s);
    Spark->SelectRow(-1);
    Spark->SelectRow(empty);
    EXPECT_EQ(tree->Items(), QStringList{u"Item:="_s});
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// A selected row that the grid's data does not hold (the data went while the grid still shows
// the row) drills nothing: no item is read beyond the data, the filter keeps its selection.
TEST_F(SparkEmptyItem, ARowBeyondTheReplyDrillsNothing)
{
    auto *items = new TIntItemsFilter(&Frame);
    items->setObjectName(u"FilterRegion"_s);
    items->SetReference(u"Region"_s);
    Region->SetDrilldownFilter(u"FilterRegion"_s);
    Spark->Connect();
    ASSERT_EQ(Spark->RowCount(), 3);
    Spark->SelectRow(1);
    const QStringList chosen = items->Items();
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_TRUE(chosen.constFirst().endsWith(u"=North"_s) ||
                chosen.constFirst().endsWith(u"=South"_s));
    for (const int row : {3, 50, std::numeric_limits<int>::max()})
        EXPECT_FALSE(Region->DrilldownText(row).has_value()) << row;
    Spark->Data()->Clear();
    ASSERT_EQ(Spark->Selected(), 1);
    Spark->Drilldown();
    EXPECT_EQ(items->Items(), chosen);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
