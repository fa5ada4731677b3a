/*
 * Checks how selecting a row in a tree, table or spark grid writes the row's item into the
 * worksheet filter that the object or its column names. The Drilldown fixture supplies a test
 * server with scripted replies, a connection and a frame that owns grids and filters. Two
 * parameterised suites vary the filter's class and reference; the other tests cover group rows,
 * the phone, a tree that starts at a filter's sum and a grid that obeys the filter it sets.
 * Replies must be loaded before an object connects, because connecting queries the server.
 */
#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTree.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// Six nodes of the sales areas, levels 1, 2, 3, 3, 2, 3, and a key figure on top.
const QString AreasReply = uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 1 | Sum | All=All areas | 5500
  record 2 | Sum | North=North | 1500
  record 3 | Item | Hamburg=Hamburg | 1000
  record 3 | Item | Bremen | 500
  record 2 | Sum | South=South | 4000
  record 3 | Sum/Kpi | Margin=Margin % | 12
)"_s;

// Region and city by month. Once the region filter holds South, South's cities come first, so
// a row shows another city than before the filter was set.
const QString SparkReply = uR"(
rule CONSOLIDATE RECORDS
  match FILTER=[Region].[S1]
  output OK
  field Region String
  field City String
  field Month String
  field Revenue Double
  record S1=South | M1=Munich | 01=Jan | 2
  record S1=South | A1=Augsburg | 01=Jan | 3
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field City String
  field Month String
  field Revenue Double
  record N1=North | H1=Hamburg | 01=Jan | 5
  record S1=South | A1=Augsburg | 01=Jan | 3
  record S1=South | M1=Munich | 02=Feb | 7
)"_s;

// Three sales records of a region and a city.
const QString SalesReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field City String
  field Revenue Double
  record North | Hamburg | 100
  record South | Munich | 200
  record North | Bremen | 50
)"_s;

// The worksheet filters that grid objects drill into, as the program makes them.
class Drilldown : public testing::Test
{
protected:
    // The classes are registered first because NewFilter creates filters by class name through the
    // registry. No replies are loaded here; the tests or their helpers load the ones they need.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
    }
    // Both are globals that outlive the fixture: the pointer would refer to a destroyed member,
    // and a phone test would leave its mode to the tests that follow.
    void TearDown() override
    {
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    // A filter of the stored class, named, on the reference, with one old entry.
    QObject *NewFilter(const QString &className, const QString &name, const QString &reference)
    {
        QObject *filter = GlobalClassRegistry().CreateObject(className, &Frame);
        EXPECT_NE(filter, nullptr) << className.toStdString();
        // The EXPECT above does not leave the function, and an ASSERT cannot be used in one that
        // returns a value, so null is returned and callers can assert on it.
        if (!filter)
            return nullptr;
        filter->setObjectName(name);
        // Properties are set by name because the filter's class is known only at run time.
        filter->setProperty("Reference", reference);
        // The entry "old" lets a test tell a filter that was left alone, {"old"}, from one that
        // was emptied, {}.
        Selection(filter, {u"old"_s});
        return filter;
    }
    // The entries of a filter: Items, or the one Item of a field filter.
    static QStringList Selection(const QObject *filter)
    {
        // QObject::property returns an invalid variant for a property the class does not have,
        // which is how the two kinds of filter are told apart.
        if (filter->property("Items").isValid())
            return filter->property("Items").toStringList();
        const QString item = filter->property("Item").toString();
        return item.isEmpty() ? QStringList() : QStringList{item};
    }
    // For a filter with a single Item just the first entry is used; value(0) of an empty list is
    // an empty string, which clears it.
    static void Selection(QObject *filter, const QStringList &items)
    {
        if (filter->property("Items").isValid())
            filter->setProperty("Items", items);
        else
            filter->setProperty("Item", items.value(0));
    }

    // The tree Region=Sales areas of Sales with its caption column and Revenue, queried, drilling
    // into FilterArea.
    TIntTree *AreasTree()
    {
        EXPECT_TRUE(Server.loadFixtures(AreasReply));
        auto *tree = new TIntTree(&Frame);
        tree->setObjectName(u"Tree1"_s);
        tree->SetSize(700, 400);
        tree->SetTable(u"Sales"_s);
        tree->SetTree(u"Region=Sales areas"_s);
        tree->Init();
        tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
        // The spaces around the name are deliberate: the filter is called "FilterArea", so the
        // name has to be found trimmed. The filter need not exist yet, as callers create it after
        // the tree.
        tree->SetDrilldownFilter(u" FilterArea "_s);
        tree->Connect();
        EXPECT_TRUE(tree->Active());
        return tree;
    }

    // The table of Sales with the dimensions Region and City and the number Revenue, queried.
    TIntTable *SalesTable()
    {
        EXPECT_TRUE(Server.loadFixtures(SalesReply));
        auto *table = new TIntTable(&Frame);
        table->setObjectName(u"Table1"_s);
        table->SetSize(600, 300);
        table->SetTable(u"Sales"_s);
        // The order fixes the column indexes the tests use: 0 is Region, 1 is City and 2 is
        // Revenue.
        for (const auto &[kind, field] : QList<std::pair<TFieldKind, QString>>{
                 {fkDimension, u"Region"_s}, {fkDimension, u"City"_s}, {fkDouble, u"Revenue"_s}}) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
        }
        table->Connect();
        EXPECT_TRUE(table->Active());
        return table;
    }

    // Members are destroyed in reverse order, so the frame and its widgets go first, while the
    // connection, the server and the message recorder still exist. Keep the frame last.
    TestSupport::MessageRecorder Messages;
    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
};

// One selection in the tree and its outcome. Row counts the records of AreasReply from 0: 0 is All
// areas, 1 North, 2 Hamburg, 3 Bremen, 4 South and 5 the key figure.
struct TTreeCase
{
    const char *Name;
    QString Class;
    QString Reference;
    bool SumsOnly;
    int Row;
    QStringList After; // the filter's entries after the row was selected
};

class TreeDrilldown : public Drilldown, public testing::WithParamInterface<TTreeCase>
{
};

// Selecting a row of the tree fills the filter it names: an items filter on the tree's dimension
// with an item, a tree filter on the tree itself with the kind and the node; a filter of any
// other class or reference keeps what it holds.
TEST_P(TreeDrilldown, SelectingARowFillsOnlyItemsAndTreeFiltersOfTheTree)
{
    const TTreeCase &each = GetParam();
    TIntTree *tree = AreasTree();
    QObject *filter = NewFilter(each.Class, u"FilterArea"_s, each.Reference);
    ASSERT_NE(filter, nullptr);
    // SumsOnly is set through the property system and only where the case asks for it, since not
    // all the filter classes used here need to have it.
    if (each.SumsOnly)
        filter->setProperty("SumsOnly", true);
    tree->SelectRow(each.Row); // the user's choice drills down
    EXPECT_EQ(Selection(filter), each.After);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

const QString Items = u"TIntItemsFilter"_s;
const QString Trees = u"TIntTreeFilter"_s;

// An expected {} means the filter matches the tree but cannot take the node, so it is emptied;
// {"old"} means it does not match and is left alone. Bremen is stored without a caption, so its
// entry becomes "Bremen=", while Hamburg keeps "Hamburg=Hamburg". The references "region" and
// "REGION=sales areas" show that case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeDrilldown,
    testing::Values(
        TTreeCase{"item", Items, u"region"_s, false, 2, {u"Hamburg=Hamburg"_s}},
        TTreeCase{"bare item", Items, u"Region"_s, false, 3, {u"Bremen="_s}},
        TTreeCase{"sum into items", Items, u"Region"_s, false, 1, {}},
        TTreeCase{
            "sum into tree", Trees, u"REGION=sales areas"_s, false, 1, {u"Sum:North=North"_s}},
        TTreeCase{"item into tree", Trees, u"Region=Sales areas"_s, false, 3, {u"Item:Bremen="_s}},
        TTreeCase{"item into sums only", Trees, u"Region=Sales areas"_s, true, 3, {}},
        TTreeCase{
            "sum into sums only", Trees, u"Region=Sales areas"_s, true, 4, {u"Sum:South=South"_s}},
        TTreeCase{"other dimension", Items, u"Product"_s, false, 2, {u"old"_s}},
        TTreeCase{"items filter on the tree", Items, u"Region=Sales areas"_s, false, 2, {u"old"_s}},
        TTreeCase{"tree filter on the dimension", Trees, u"Region"_s, false, 2, {u"old"_s}},
        TTreeCase{
            "attributes filter", u"TIntAttributesFilter"_s, u"Region"_s, false, 2, {u"old"_s}},
        TTreeCase{"field filter", u"TIntFieldFilter"_s, u"Region"_s, false, 2, {u"old"_s}}),
    [](const testing::TestParamInfo<TTreeCase> &info) {
        // Test names may hold only letters, digits and underscores, so "sum into tree" becomes
        // "sum_into_tree". Names must still differ after this replacement.
        std::string name = info.param.Name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// One selection in the sales table and its outcome. The test selects row 1, the record South,
// Munich, so a filter that takes the item ends up with South. Desktop and AppDrilldown decide
// whether a selection drills at all.
struct TTableCase
{
    const char *Name;
    QString Class;
    QString Reference;
    bool SumsOnly;
    bool Desktop;
    bool AppDrilldown;
    QStringList AfterSecondRow;
};

class TableDrilldown : public Drilldown, public testing::WithParamInterface<TTableCase>
{
};

TEST_P(TableDrilldown, SelectingARowSetsTheFilterOfTheColumnsDimension)
{
    const TTableCase &each = GetParam();
    TIntTable *table = SalesTable();
    QObject *filter = NewFilter(each.Class, u"RegionFilter"_s, each.Reference);
    ASSERT_NE(filter, nullptr);
    if (each.SumsOnly)
        filter->setProperty("SumsOnly", true);
    table->Columns().at(0)->SetDrilldownFilter(u"RegionFilter"_s);
    // The mode changes after the query and before the selection, so the cases differ in the
    // drilldown and not in how the table was loaded.
    DesktopMode = each.Desktop;
    table->SetAppDrilldown(each.AppDrilldown);
    table->SelectRow(1);
    EXPECT_EQ(Selection(filter), each.AfterSecondRow);
}

// The records hold bare names, so an items filter gets "South=" and a tree filter "Item:South=". A
// tree filter of sums keeps "old" here, whereas the same filter is emptied when an item is
// selected in a tree.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableDrilldown,
    testing::Values(
        TTableCase{"items", Items, u"Region"_s, false, true, false, {u"South="_s}},
        TTableCase{"tree", Trees, u"Region=Sales areas"_s, false, true, false, {u"Item:South="_s}},
        TTableCase{"sums only", Trees, u"Region=Sales areas"_s, true, true, false, {u"old"_s}},
        TTableCase{
            "attributes", u"TIntAttributesFilter"_s, u"Region"_s, false, true, false, {u"old"_s}},
        TTableCase{"phone", Items, u"Region"_s, false, false, false, {u"old"_s}},
        TTableCase{
            "phone with AppDrilldown", Items, u"Region"_s, false, false, true, {u"South="_s}}),
    [](const testing::TestParamInfo<TTableCase> &info) {
        std::string name = info.param.Name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// Row 2 is North, Bremen. The City column names the region filter too, but that filter is on
// another dimension, so the result must be "North=" and not "Bremen=".
TEST_F(Drilldown, ATablesGroupRowEmptiesTheFilterAndOtherDimensionsAreLeftAlone)
{
    TIntTable *table = SalesTable();
    auto *regions = new TIntItemsFilter(&Frame);
    regions->setObjectName(u"RegionFilter"_s);
    regions->SetReference(u"Region"_s);
    auto *cities = new TIntItemsFilter(&Frame);
    cities->setObjectName(u"CityFilter"_s);
    cities->SetReference(u"City"_s);
    table->Columns().at(0)->SetDrilldownFilter(u"RegionFilter"_s);
    table->Columns().at(1)->SetDrilldownFilter(u"RegionFilter"_s); // a filter on another dimension
    table->SelectRow(2);
    EXPECT_EQ(regions->Items(), QStringList{u"North="_s});
    EXPECT_TRUE(cities->Items().isEmpty());
    // Grouping by Region with Revenue summed puts a group row above the records, and row 0 becomes
    // such a row once the view is updated.
    table->Columns().at(0)->SetIsGroup(true);
    table->Columns().at(2)->SetIsSum(true);
    table->UpdateView();
    ASSERT_TRUE(table->IsGroupRow(0));
    // Row 1 comes first so that selecting row 0 is a change of selection, whichever row was
    // selected after the update.
    table->SelectRow(1);
    table->SelectRow(0);
    // The filter held "North=" before the grouping, so an empty list shows that the group row
    // cleared it.
    EXPECT_TRUE(regions->Items().isEmpty());
}

TEST_F(Drilldown, ThePhoneDrillsFromATreeOnlyWithAppDrilldown)
{
    TIntTree *tree = AreasTree();
    QObject *filter = NewFilter(Items, u"FilterArea"_s, u"Region"_s);
    DesktopMode = false;
    tree->SelectRow(3);
    EXPECT_EQ(Selection(filter), QStringList{u"old"_s});
    tree->SetAppDrilldown(true);
    // Another row than before, so this is a new selection and not a repeat of row 3.
    tree->SelectRow(2);
    EXPECT_EQ(Selection(filter), QStringList{u"Hamburg=Hamburg"_s});
}

TEST_F(Drilldown, TopFromFilterStartsAtTheTreeFiltersSumAndLeavesItsLinesOut)
{
    TIntTree *tree = AreasTree();
    auto *areas = new TIntTreeFilter(&Frame);
    areas->setObjectName(u"FilterAreas"_s);
    // The spelling differs from the tree's "Region=Sales areas" on purpose, as does the small
    // "sum:" below: the filter must be recognised regardless of case.
    areas->SetReference(u"region=SALES AREAS"_s);
    areas->SetItemsProperty({u"sum:Coast=The coast"_s});
    // An items filter on the tree's dimension holding a sum-like entry is no tree filter.
    auto *items = new TIntItemsFilter(&Frame);
    items->setObjectName(u"FilterRegion"_s);
    // This filter carries the tree's full reference and is added before the real tree filter, so a
    // check of the reference alone would start the tree at Inland instead of Coast.
    items->SetReference(u"Region=Sales areas"_s);
    items->SetItemsProperty({u"Sum:Inland=Inland"_s});
    tree->AddFilter(u"FilterRegion"_s);
    tree->AddFilter(u"FilterAreas"_s);
    // AreasTree has already connected once without filters; connecting again sends a request that
    // includes them.
    tree->Connect();
    const QString plain = QString::fromUtf8(Server.lastRequest().body);
    // The line break right after the tree's name shows that no starting node follows it. The
    // filter's own line keeps the filter's spelling and uses the key Coast, not the caption "The
    // coast".
    EXPECT_TRUE(plain.contains(u"TREE=[Region].[Sales areas]\r\n"_s)) << plain.toStdString();
    EXPECT_TRUE(plain.contains(u"FILTERTREE=[region].[SALES AREAS].[Coast]"_s));

    // No Connect follows: changing the property has to query again by itself, or the last request
    // would still be the one above.
    tree->SetTopFromFilter(true);
    const QString top = QString::fromUtf8(Server.lastRequest().body);
    EXPECT_TRUE(top.contains(u"TREE=[Region].[Sales areas].[Coast]\r\n"_s)) << top.toStdString();
    // The tree now starts at Coast, so the line that limited it to Coast is no longer sent.
    EXPECT_FALSE(top.contains(u"FILTERTREE=[region].[SALES AREAS].[Coast]"_s));
}

// A spark grid that obeys the region filter it drills into: setting the region queries the grid
// again, and its rows change; the city filter still gets the city of the row the user selected.
TEST_F(Drilldown, SparkReadsEveryColumnsItemBeforeSettingAFilter)
{
    ASSERT_TRUE(Server.loadFixtures(SparkReply));
    auto *regions = new TIntItemsFilter(&Frame);
    regions->setObjectName(u"FilterRegion"_s);
    regions->SetReference(u"Region"_s);
    auto *cities = new TIntItemsFilter(&Frame);
    cities->setObjectName(u"FilterCity"_s);
    cities->SetReference(u"City"_s);
    auto *spark = new TIntSpark(&Frame);
    spark->setObjectName(u"Spark1"_s);
    spark->SetSize(700, 400);
    spark->SetTable(u"Sales"_s);
    spark->SetOptions(spark->Options() | TIntTable::RowSelect);
    TIntSparkColumn *region = spark->AddColumn(u"Region"_s, QString());
    TIntSparkColumn *city = spark->AddColumn(u"City"_s, QString());
    TIntSparkColumn *month = spark->AddColumn(u"Month"_s, QString());
    month->SetChart(true);
    spark->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
    region->SetDrilldownFilter(u"FilterRegion"_s);
    city->SetDrilldownFilter(u"FilterCity"_s);
    // Month names the city filter as well, so if the chart column did drill, the city filter could
    // end up with a month.
    month->SetDrilldownFilter(u"FilterCity"_s); // the chart column drills nowhere
    spark->AddFilter(u"FilterRegion"_s);
    Frame.show();
    spark->Connect();
    ASSERT_TRUE(spark->Active());
    ASSERT_EQ(spark->RowCount(), 3);
    // Pins the starting point: row 2 is Munich before the region filter is set.
    ASSERT_EQ(spark->CellText(1, 2), u"Munich"_s);

    // Setting the region to South reloads the grid with two rows, so row 2 is gone by the time the
    // city filter is set. Munich can arrive only if both items were read before the first filter
    // changed.
    spark->SelectRow(2); // South, Munich
    EXPECT_EQ(regions->Items(), QStringList{u"S1=South"_s});
    EXPECT_EQ(cities->Items(), QStringList{u"M1=Munich"_s});
    EXPECT_TRUE(QString::fromUtf8(Server.lastRequest().body).contains(u"FILTER=[Region].[S1]"_s));
    EXPECT_EQ(spark->RowCount(), 2) << "the grid obeys the region filter";

    QStringList links;
    spark->CopyDrilldownNames(links, u"Red"_s);
    // One entry for Region and one for City; the chart column adds no second FilterCity entry.
    EXPECT_EQ(links, (QStringList{u"FilterRegion=Red"_s, u"FilterCity=Red"_s}));

    ASSERT_EQ(spark->CellText(1, 0), u"Augsburg"_s);
    DesktopMode = false;
    spark->SelectRow(0);
    EXPECT_EQ(cities->Items(), QStringList{u"M1=Munich"_s}) << "the phone needs AppDrilldown";
    spark->SetAppDrilldown(true);
    // Row 0 was already chosen on the phone without effect, so row 1 is selected in between to
    // make row 0 a new choice.
    spark->SelectRow(1);
    spark->SelectRow(0);
    EXPECT_EQ(cities->Items(), QStringList{u"A1=Augsburg"_s});
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
