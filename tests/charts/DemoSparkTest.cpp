#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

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

} // namespace
