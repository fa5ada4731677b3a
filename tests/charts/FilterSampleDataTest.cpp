/*
 * Runs filter selections against the sample data and checks which records come back. In the first
 * tests the two filters write their lines into a request that the fixture composes and runs
 * itself, so no table object is involved. Others send the requests for item lists directly, or
 * have a filter pick its actual item. The last test loads a whole worksheet from text and lets its
 * own table follow its own filters.
 */
#include "ChartClasses.h"
#include "Command.h"
#include "FilterTestSupport.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The demo's sales table under the selections of its two filters, answered by the sample data.
class FilterSampleData : public SampleDataTest
{
protected:
    // The base class prepares the sample data first. A fatal failure there just returns from its
    // own SetUp, so it has to be asked for here before the filters are built.
    void SetUp() override
    {
        SampleDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Regions = new TIntItemsFilter(&Frame);
        Regions->setObjectName(u"FilterRegion"_s);
        Regions->SetReference(u"Region"_s);
        Areas = new TIntTreeFilter(&Frame);
        Areas->setObjectName(u"FilterAreas"_s);
        // The dimension Region and its tree Sales areas, joined by "=".
        Areas->SetReference(u"Region=Sales areas"_s);
    }
    // The regions of the records the sales table gets.
    QStringList SalesRegions()
    {
        TCommand command(true);
        // The order of the lines is dimensions, then the filters' lines, then the sum.
        command.Input() = {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s,
                           u"DIMENSION=[Region].[Region].[]"_s, u"DIMENSION=[City].[City].[]"_s};
        // Both filters add to the same request, so a record has to pass both of them.
        Regions->Query(command.Input());
        Areas->Query(command.Input());
        command.Input().append(u"SUM=[Revenue].[Revenue].[Default]"_s);
        // A failed run returns a list with the word failed, because an empty list is a valid
        // result: the regions when no record passes.
        if (!command.Run(true))
            return {u"failed"_s};
        const TCommandTable &table = command.Table();
        const int field = table.FindFieldIndex(u"Region"_s);
        QStringList regions;
        for (int row = 0; row < table.RecordCount(); ++row) {
            const QString region = table.GetValue(row, field).ToText();
            // A region returns once for each of its cities. It is kept the first time, so the
            // result follows the order of the records and not that of the selection.
            if (!regions.contains(region))
                regions.append(region);
        }
        return regions;
    }

    TIntFrame Frame;
    TIntItemsFilter *Regions = nullptr;
    TIntTreeFilter *Areas = nullptr;
};

// Selections are written as key=caption, and the caption may be empty. Tree entries start with
// SUM: for a node that covers several regions or ITEM: for a single one. An empty list does not
// restrict anything.
struct TSampleCase
{
    QStringList Regions;
    QStringList Areas;
    // In the order of the records: North, South, West, East.
    QStringList Expected;
};

class FilterSampleDataCases : public FilterSampleData,
                              public testing::WithParamInterface<TSampleCase>
{
};

TEST_P(FilterSampleDataCases, SalesTableObeysBothFilters)
{
    Regions->SetItemsProperty(GetParam().Regions);
    Areas->SetItemsProperty(GetParam().Areas);
    EXPECT_EQ(SalesRegions(), GetParam().Expected);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// Within one filter the entries add up; between the filters they narrow. Mainland covers South,
// West and East, so together with North and South it leaves South, and with North alone nothing.
// Coast plus the item South gives North and South; with North and West selected as well, North is
// left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterSampleDataCases,
    testing::Values(
        TSampleCase{{u"North="_s, u"South="_s, u"East="_s, u"West="_s},
                    {},
                    {u"North"_s, u"South"_s, u"West"_s, u"East"_s}},
        TSampleCase{{}, {}, {u"North"_s, u"South"_s, u"West"_s, u"East"_s}},
        TSampleCase{{u"North=Northern region"_s}, {}, {u"North"_s}},
        TSampleCase{{u"West="_s, u"East="_s}, {}, {u"West"_s, u"East"_s}},
        TSampleCase{{}, {u"SUM:Mainland=Mainland regions"_s}, {u"South"_s, u"West"_s, u"East"_s}},
        TSampleCase{{u"North="_s, u"South="_s}, {u"SUM:Mainland="_s}, {u"South"_s}},
        TSampleCase{{u"North="_s}, {u"SUM:Mainland="_s}, {}},
        TSampleCase{{}, {u"ITEM:East=Eastern region"_s}, {u"East"_s}},
        // A sum and an item of another branch of one tree filter add up.
        TSampleCase{{},
                    {u"SUM:Coast=Coastal regions"_s, u"ITEM:South=Southern region"_s},
                    {u"North"_s, u"South"_s}},
        TSampleCase{{u"North="_s, u"West="_s},
                    {u"SUM:Coast=Coastal regions"_s, u"ITEM:South=Southern region"_s},
                    {u"North"_s}}));

TEST_F(FilterSampleData, DialogListsHaveEveryCaption)
{
    TCommand items(true);
    items.Input() = {u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND="_s, u"MAXRECORDS=1000"_s};
    ASSERT_TRUE(items.Run(true));
    EXPECT_EQ(items.Table().RecordCount(), 4);
    // A column that is found has an index of 0 or more, so this checks that the answer has it.
    EXPECT_GE(items.Table().FindFieldIndex(u"Caption10"_s), 0);

    TCommand tree(true);
    tree.Input() = {u"SHOW TREE ITEMS"_s, u"DIMENSION=[Region]"_s, u"TREE=[Sales areas]"_s,
                    u"LEVEL=2"_s,         u"SUMSONLY=False"_s,     u"INVISIBLES=True"_s};
    ASSERT_TRUE(tree.Run(true));
    EXPECT_EQ(tree.Table().RecordCount(), 3);
    EXPECT_GE(tree.Table().FindFieldIndex(u"Level"_s), 0);
    EXPECT_GE(tree.Table().FindFieldIndex(u"Caption10"_s), 0);
}

TEST_F(FilterSampleData, DroppedYearTakesTheActualYear)
{
    auto *year = new TIntItemsFilter(&Frame);
    year->SetReference(u"Year"_s);
    // True means an actual item was found and selected. It is stored with its caption, which here
    // equals the key.
    EXPECT_TRUE(year->UpdateActual(false));
    EXPECT_EQ(year->Items(), QStringList({u"2026=2026"_s}));
    Regions->SetItemsProperty({});
    EXPECT_FALSE(Regions->UpdateActual(false)); // no actual item: silently nothing
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace

namespace {

// The demo's start worksheet with the filters of its side panel (the text the sample data is to
// serve): it reads and writes back unchanged, and its sales table obeys the filters.
TEST_F(FilterSampleData, StartWorksheetTableObeysItsFilters)
{
    const QString text = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/start-worksheet.txt"_s));
    ASSERT_FALSE(text.isEmpty());

    // A frame of its own: the fixture's frame already holds filters with the same names, and the
    // searches below must find those of the text.
    TIntFrame start;
    start.setObjectName(u"Start"_s);
    ASSERT_TRUE(TextToComponent(&start, text));
    // Written back before the table is activated or a selection is made, since either could alter
    // the text.
    QString written;
    ASSERT_TRUE(ComponentToText(&start, written));
    EXPECT_EQ(written, text);

    auto *table = start.findChild<TIntTable *>(u"TableSales"_s);
    auto *regions = start.findChild<TIntItemsFilter *>(u"FilterRegion"_s);
    auto *areas = start.findChild<TIntTreeFilter *>(u"FilterAreas"_s);
    // Stops the test if the text lacks one of the three, before the pointers are used.
    ASSERT_TRUE(table && regions && areas);
    table->SetActive(true);
    EXPECT_EQ(table->Command().Table().RecordCount(), 16);
    // Unlike SetItemsProperty, SetItems makes the table query again, so the new count can be read
    // at once. All four regions give 16 records, North and East 8. Mainland then removes North,
    // which leaves the 4 of East.
    regions->SetItems(QStringList{u"North=Northern region"_s, u"East=Eastern region"_s});
    EXPECT_EQ(table->Command().Table().RecordCount(), 8);
    areas->SetItems(QStringList{u"SUM:Mainland=Mainland regions"_s});
    EXPECT_EQ(table->Command().Table().RecordCount(), 4);
    // The button shows the captions without the keys, and Eastern region comes first although
    // North was selected before it.
    EXPECT_EQ(regions->Text(), u"Region:\nEastern region\nNorthern region"_s);
    EXPECT_EQ(areas->Text(), u"Sales area:\nMainland regions"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace
