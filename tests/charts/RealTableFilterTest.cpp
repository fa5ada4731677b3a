/*
 * Checks how selections in worksheet filters change the record queries a table sends, with two
 * identical sheets joined through one workbench. Each test changes a filter on a sheet, then
 * compares the request bodies the test server received with the unfiltered query plus the expected
 * filter lines. The recorded requests accumulate, so tests clear them before a step whose requests
 * they count alone.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// One open worksheet with the demo's two filters and a record table on Sales that obeys both.
struct TTableSheet
{
    explicit TTableSheet(const QString &name)
    {
        Frame = std::make_unique<TIntFrame>();
        Frame->setObjectName(name);
        Regions = new TIntItemsFilter(Frame.get());
        Regions->setObjectName(u"FilterRegion"_s);
        Regions->SetReference(u"Region"_s);
        Areas = new TIntTreeFilter(Frame.get());
        Areas->setObjectName(u"FilterAreas"_s);
        Areas->SetReference(u"Region=Sales areas"_s);
        Table = NewSalesTable(Frame.get(), u"TableSales"_s, {u"FilterRegion"_s, u"FilterAreas"_s});
    }

    // The frame is the parent handed to the filters and the table, so the raw pointers below are
    // valid only while it lives.
    std::unique_ptr<TIntFrame> Frame;
    TIntItemsFilter *Regions = nullptr;
    TIntTreeFilter *Areas = nullptr;
    TIntTable *Table = nullptr;
};

class RealTableFilters : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.Started());
        // Both frames must be listed before a test selects anything, since a selection in one
        // sheet is expected to reach the other.
        Workbench.Frames = {A.Frame.get(), B.Frame.get()};
        SetMessengerWorkbench(&Workbench);
        // By now each sheet's table has asked once without a filter. The two bodies must be equal,
        // because Plain serves as the baseline for both sheets.
        const QStringList bodies = Server.Bodies(u"CONSOLIDATE RECORDS"_s);
        ASSERT_EQ(bodies.size(), 2);
        Plain = bodies.first();
        ASSERT_EQ(bodies.last(), Plain);
        Server.Server.clearRequests();
    }
    // Workbench is a member of the fixture, so the messenger must drop its pointer before the
    // fixture is destroyed.
    void TearDown() override { SetMessengerWorkbench(nullptr); }

    QStringList Queries() const { return Server.Bodies(u"CONSOLIDATE RECORDS"_s); }

    // Members are built in this order and destroyed in reverse, so the server exists before the
    // sheets' tables send their first queries and outlives them.
    TestSupport::MessageRecorder Messages;
    TFilterServer Server;
    TFramesWorkbench Workbench;
    TTableSheet A{u"SheetA"_s};
    TTableSheet B{u"SheetB"_s};
    QString Plain;
};

TEST_F(RealTableFilters, SelectionInOneWorksheetRequeriesTheTablesOfBoth)
{
    A.Regions->SetItems(QStringList{u"North=Northern region"_s, u"South=Southern region"_s});
    // Only the part before the equals sign enters the request: "North=Northern region" becomes
    // [Region].[North].
    const QString regions =
        WithFilterLines(Plain, {u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[South]"_s});
    EXPECT_EQ(Queries(), QStringList({regions, regions}));
    EXPECT_EQ(B.Regions->Items(), A.Regions->Items());

    Server.Server.clearRequests();
    B.Areas->SetItems(QStringList{u"SUM:Mainland=Mainland regions"_s});
    // The region lines stay, as the earlier selection still holds. The tree line joins the
    // reference "Region=Sales areas" with the item, without its "SUM:" prefix.
    const QString both =
        WithFilterLines(Plain, {u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[South]"_s,
                                u"FILTERTREE=[Region].[Sales areas].[Mainland]"_s});
    EXPECT_EQ(Queries(), QStringList({both, both}));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(RealTableFilters, RenamedFilterNoLongerReachesTheTable)
{
    A.Regions->SetItems(QStringList{u"North="_s});
    Server.Server.clearRequests();
    A.Regions->Rename(u"FilterRegion2"_s);
    EXPECT_EQ(A.Table->Filters()->FindName(u"FilterRegion"_s), -1);
    // Losing the filter makes A's table ask again without it; B's table sends nothing.
    EXPECT_EQ(Queries(), QStringList({Plain}));
    Server.Server.clearRequests();
    A.Regions->SetItems(QStringList{u"East="_s});
    EXPECT_TRUE(Queries().isEmpty());
}

TEST_F(RealTableFilters, EmptySelectionOfANotEmptyFilterStopsTheRequest)
{
    // Nothing is selected yet, so setting the flag alone brings the message and holds back the
    // query.
    A.Regions->SetNotEmpty(true);
    EXPECT_EQ(Messages.messages(), QStringList({u"Filter \"FilterRegion\" is empty."_s}));
    EXPECT_TRUE(Queries().isEmpty());
}

TEST_F(RealTableFilters, FieldAndAttributesFiltersAddTheirLinesAfterTheColumns)
{
    auto *price = new TIntFieldFilter(A.Frame.get());
    price->setObjectName(u"FilterPrice"_s);
    price->SetReference(u"Price"_s);
    auto *customer = new TIntAttributesFilter(A.Frame.get());
    customer->setObjectName(u"FilterCustomer"_s);
    customer->SetReference(u"Customer"_s);
    A.Table->Filters()->Add()->CreateName(u"FilterPrice"_s);
    A.Table->Filters()->Add()->CreateName(u"FilterCustomer"_s);
    Server.Server.clearRequests();

    price->SetItem(u"Greater=1000.5"_s);
    customer->SetItems(QStringList{u"Country=DE,AT"_s});
    const QString field = u"FILTERFIELD=[Price].[Greater].[1000.5]"_s;
    // These filters exist only in sheet A, so each change yields one request. The second keeps the
    // price line, and "DE,AT" becomes one attribute line per value.
    EXPECT_EQ(
        Queries(),
        QStringList({WithFilterLines(Plain, {field}),
                     WithFilterLines(Plain, {field, u"FILTERATTRIBUTE=[Customer].[Country].[DE]"_s,
                                             u"FILTERATTRIBUTE=[Customer].[Country].[AT]"_s})}));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace
