/*
 * Checks the lookup functions that ask the server for dimensions, items, trees, tables and fields
 * and copy names from the reply into string lists. The fixture starts a TestServer, connects to it
 * and sets GlobalConnection, because the lookups are called without a connection. A test loads a
 * set of rules first, then calls a lookup and compares the list, the recorded request bodies or
 * the messages shown. FilterLists adds a worksheet with filters, and its tests check which of them
 * a table takes over, judged by the dimensions the server reports for that table.
 */
#include "UtilLookup.h"

#include "Connection.h"
#include "IntFilterCollection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "ServicesDoubles.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// A rule names a request, its match lines give the parameters it answers to, and the record
// columns follow the order of the fields. The dimensions cover the combinations the lookups tell
// apart: Month and Week are fixed dates, Hour a fixed time, Quarter a date that is not fixed,
// Product fixed without a group, Region neither. The records Ignored and Other must not turn up in
// a list, as those two lookups read the first record alone. Plain has no fixed dimension, and
// NoFixed lacks the Fixed field. The last rule has no match and answers for tables such as Gone.
const QString Fixtures = uR"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  field Fixed Boolean
  record Region | | False
  record Month | Date | True
  record Week | Date | True
  record Hour | Time | True
  record Product | | True
  record Quarter | Date | False

rule SHOW ITEMS
  match DIMENSION=[Region]
  match MAXRECORDS=10000
  output OK
  field Item String
  field Caption1 String
  record North | Northern region
  record South | Southern region

rule SHOW DIMENSION
  match DIMENSION=Region
  output OK
  field StandardAttributes String
  record Manager,[Area, Code]
  record Ignored

rule SHOW TREES
  match DIMENSION=[Region]
  output OK
  field Tree String
  record Main
  record Sales

rule SHOW SUBTREES
  match DIMENSION=[Region]
  match TREE=[Main]
  output OK
  field Subtree String
  record East
  record West

rule SHOW TABLES
  output OK
  field Table String
  record Sales
  record Stock

rule SHOW SUBTABLES
  match TABLE=[Sales]
  output OK
  field Subtable String
  record Sales 2024

rule SHOW TABLECALCULATIONS
  match TABLE=[Sales]
  output OK
  field Tablecalculation String
  record Margin
  record Growth

rule SHOW TABLECALCULATION
  match TABLE=[Sales]
  match TABLECALCULATION=[Margin]
  output OK
  field Fields String
  record Revenue,Cost
  record Other

rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Dimension | Month | Date | True
  record Double | Revenue | | False
  record String | Remark | | False
  record Dimension | Product | | True

rule SHOW TABLE FIELDS
  match TABLE=[Stock]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Product | | True
  record Dimension | Hour | Time | True
  record Double | Amount | | False

rule SHOW TABLE FIELDS
  match TABLE=[Plain]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Double | Revenue | | False

rule SHOW TABLE FIELDS
  match TABLE=[NoFixed]
  output OK
  field Kind String
  field Name String
  field Group String
  record Dimension | Region |

rule SHOW TABLE FIELDS
  output Error: Table not found.
)"_s;

// Fixtures that lack a field or fail, loaded instead of the ones above.
const QString BrokenFixtures = uR"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  record Region |

rule SHOW TABLES
  output Error: Not connected.
)"_s;

class Lookup : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
    }
    // Connection is a member and goes away with the test, so the global pointer is cleared before
    // that.
    void TearDown() override { GlobalConnection = nullptr; }
    void Load(const QString &fixtures)
    {
        ASSERT_TRUE(Server.loadFixtures(fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
    }
    // Returns the bodies in the order received, so comparing the whole list also checks how many
    // requests were sent.
    QStringList Bodies() const
    {
        QStringList bodies;
        for (const RecordedRequest &request : Server.requests())
            bodies.append(QString::fromUtf8(request.body));
        return bodies;
    }

    // Declared before Connection, so it is destroyed after it and the server outlives the client.
    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages;
    // Starts with a leftover, so that a lookup has to empty the list even when it fails or sends
    // nothing.
    QStringList List = {u"old"_s};
};

struct TLookupCase
{
    // Becomes part of the test name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char *Name;
    std::function<void(QStringList &)> Fill;
    QStringList Expected;
    QStringList Bodies;
};

// GoogleTest finds this by argument type and prints the case name in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TLookupCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

// Lookup already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in the same base a second time.
class LookupLists : public Lookup, public testing::WithParamInterface<TLookupCase>
{
};

TEST_P(LookupLists, SendsTheRequestAndCopiesTheColumn)
{
    Load(Fixtures);
    GetParam().Fill(List);
    EXPECT_EQ(List, GetParam().Expected);
    EXPECT_EQ(Bodies(), GetParam().Bodies);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// For Sales, LoadTableDimensionsDate with true sends a second request, since Month is a fixed
// date: Week and Hour are appended, Month and Product are not repeated, and Quarter stays out as
// it is not fixed. Plain has no fixed date or time dimension and saves that request.
// LoadTableDateDimensions also takes Quarter, but keeps to the kind the table uses: dates for
// Sales, Hour for Stock. The record "Manager,[Area, Code]" splits at the comma outside the
// brackets. A name with a leading blank is sent as it is, whereas one of blanks alone sends
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Fillers, LookupLists,
    testing::Values(
        TLookupCase{"Dimensions",
                    [](QStringList &l) { LoadDimensions(l); },
                    {u"Region"_s, u"Month"_s, u"Week"_s, u"Hour"_s, u"Product"_s, u"Quarter"_s},
                    {u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"FixedDimensions",
                    [](QStringList &l) { LoadFixedDimensions(l); },
                    {u"Month"_s, u"Week"_s, u"Hour"_s, u"Product"_s},
                    {u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"DateDimensions",
                    [](QStringList &l) {
                        // Both lists are checked through one expected value: "|" marks where the
                        // dates end and the times begin. The leftover x shows that the second list
                        // is emptied too.
                        QStringList times{u"x"_s};
                        LoadDateTimeDimensions(l, times);
                        l.append(u"|"_s);
                        l.append(times);
                    },
                    {u"Month"_s, u"Week"_s, u"Quarter"_s, u"|"_s, u"Hour"_s},
                    {u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"DimensionItems",
                    [](QStringList &l) { LoadDimensionItems(u"Region"_s, l, 10000); },
                    {u"North"_s, u"South"_s},
                    {u"SHOW ITEMS\r\nDIMENSION=[Region]\r\nMAXRECORDS=10000\r\nUid=U1\r\n"_s}},
        TLookupCase{"StandardAttributesOfTheFirstRecordUnbracketed",
                    [](QStringList &l) { LoadStandardAttributes(u"Region"_s, l); },
                    {u"Manager"_s, u"Area, Code"_s},
                    {u"SHOW DIMENSION\r\nDIMENSION=Region\r\nUid=U1\r\n"_s}},
        TLookupCase{"Trees",
                    [](QStringList &l) { LoadTrees(u"Region"_s, l); },
                    {u"Main"_s, u"Sales"_s},
                    {u"SHOW TREES\r\nDIMENSION=[Region]\r\nUid=U1\r\n"_s}},
        TLookupCase{"Subtrees",
                    [](QStringList &l) { LoadSubtrees(u"Region"_s, u"Main"_s, l); },
                    {u"East"_s, u"West"_s},
                    {u"SHOW SUBTREES\r\nDIMENSION=[Region]\r\nTREE=[Main]\r\nUid=U1\r\n"_s}},
        TLookupCase{"Tables",
                    [](QStringList &l) { LoadTables(l); },
                    {u"Sales"_s, u"Stock"_s},
                    {u"SHOW TABLES\r\nUid=U1\r\n"_s}},
        TLookupCase{"Subtables",
                    [](QStringList &l) { LoadSubtables(u"Sales"_s, l); },
                    {u"Sales 2024"_s},
                    {u"SHOW SUBTABLES\r\nTABLE=[Sales]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableCalculations",
                    [](QStringList &l) { LoadTableCalculations(u"Sales"_s, l); },
                    {u"Margin"_s, u"Growth"_s},
                    {u"SHOW TABLECALCULATIONS\r\nTABLE=[Sales]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableCalculationFields",
                    [](QStringList &l) { LoadTableCalculationFields(u"Sales"_s, u"Margin"_s, l); },
                    {u"Revenue"_s, u"Cost"_s},
                    {u"SHOW TABLECALCULATION\r\nTABLE=[Sales]\r\nTABLECALCULATION=[Margin]\r\n"
                     u"Uid=U1\r\n"_s}},
        TLookupCase{"TableDimensions",
                    [](QStringList &l) { LoadTableDimensions(u"Sales"_s, l); },
                    {u"Region"_s, u"Month"_s, u"Product"_s},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Sales]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableDimensionsWithEveryFixedDimensionOnce",
                    [](QStringList &l) { LoadTableDimensionsDate(u"Sales"_s, l, true); },
                    {u"Region"_s, u"Month"_s, u"Product"_s, u"Week"_s, u"Hour"_s},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Sales]\r\nUid=U1\r\n"_s,
                     u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableDimensionsWithoutFixedDateOrTime",
                    [](QStringList &l) { LoadTableDimensionsDate(u"Plain"_s, l, true); },
                    {u"Region"_s},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Plain]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableFieldsNameSentUntrimmed",
                    [](QStringList &l) { LoadTableDimensions(u" Sales"_s, l); },
                    {},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[ Sales]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableFieldsWithoutFixedFieldFillNothing",
                    [](QStringList &l) { LoadTableDimensionsDate(u"NoFixed"_s, l, true); },
                    {},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[NoFixed]\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableOfBlanksSendsNothing",
                    [](QStringList &l) { LoadTableDimensions(u"  "_s, l); },
                    {},
                    {}},
        TLookupCase{"TableDateDimensions",
                    [](QStringList &l) { LoadTableDateDimensions(u"Sales"_s, l); },
                    {u"Month"_s, u"Week"_s, u"Quarter"_s},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Sales]\r\nUid=U1\r\n"_s,
                     u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableTimeDimensions",
                    [](QStringList &l) { LoadTableDateDimensions(u"Stock"_s, l); },
                    {u"Hour"_s},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Stock]\r\nUid=U1\r\n"_s,
                     u"SHOW DIMENSIONS\r\nUid=U1\r\n"_s}},
        TLookupCase{"TableDateDimensionsOfAPlainTable",
                    [](QStringList &l) { LoadTableDateDimensions(u"Plain"_s, l); },
                    {},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Plain]\r\nUid=U1\r\n"_s}},
        TLookupCase{"UnknownTableSilentlyEmpty",
                    [](QStringList &l) { LoadTableDimensions(u"Gone"_s, l); },
                    {},
                    {u"SHOW TABLE FIELDS\r\nTABLE=[Gone]\r\nUid=U1\r\n"_s}}),
    [](const testing::TestParamInfo<TLookupCase> &info) { return std::string(info.param.Name); });

TEST_F(Lookup, TableFieldsByKindWithDateAndTimeLists)
{
    Load(Fixtures);
    QStringList dimensions, numbers, texts, dates{u"x"_s}, times{u"y"_s};
    // With false as the last argument, dimensions stays at the table's own three. The date list
    // takes fixed dimensions of the group Date, so Month and Week but not Quarter, which
    // LoadTableDateDimensions does include.
    LoadTableFields(u"Sales"_s, &dimensions, &numbers, &texts, &dates, &times, false);
    EXPECT_EQ(dimensions, (QStringList{u"Region"_s, u"Month"_s, u"Product"_s}));
    EXPECT_EQ(numbers, QStringList{u"Revenue"_s});
    EXPECT_EQ(texts, QStringList{u"Remark"_s});
    // The table has a fixed date dimension only: the database's date dimensions, no time ones.
    EXPECT_EQ(dates, (QStringList{u"Month"_s, u"Week"_s}));
    EXPECT_TRUE(times.isEmpty());
}

TEST_F(Lookup, MissingFieldFillsNothingEvenWhereItIsNotUsed)
{
    Load(BrokenFixtures);
    // The reply has Dimension and Group but no Fixed. LoadDimensions copies names without regard
    // to Fixed, yet the whole reply is refused, and silently.
    LoadDimensions(List);
    EXPECT_TRUE(List.isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(Lookup, FailedRequestShowsNoMessage)
{
    Load(BrokenFixtures);
    LoadTables(List);
    EXPECT_TRUE(List.isEmpty());
    EXPECT_EQ(Server.requests().size(), 1);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(Lookup, NotLoggedOnShowsNoMessage)
{
    Load(Fixtures);
    // An empty Uid keeps the lookup from sending a request; the list is emptied all the same.
    Connection.SetUid(QString());
    LoadTables(List);
    EXPECT_TRUE(List.isEmpty());
    GlobalConnection = nullptr;
    List = QStringList{u"old"_s};
    LoadTables(List);
    EXPECT_TRUE(List.isEmpty());
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace

namespace {

class FilterLists : public Lookup
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it starts the server that Load then gives its rules.
        Lookup::SetUp();
        Load(Fixtures);
        // The names are created out of order and in mixed case, so that sorting shows. Gamma has
        // no dimension and is a field filter; Beta's Customer is a dimension none of the tables
        // above has; Zeta's reference carries more than its dimension, Quarter.
        new TTestFilter(&Worksheet, u"Gamma"_s, u"Revenue"_s);
        new TTestFilter(&Worksheet, u"Epsilon"_s, u"Hour"_s, u"Hour"_s);
        new TTestFilter(&Worksheet, u"alpha"_s, u"Region"_s, u"Region"_s);
        new TTestFilter(&Worksheet, u"Beta"_s, u"Customer"_s, u"Customer"_s);
        new TTestFilter(&Worksheet, u"Delta"_s, u"Week"_s, u"Week"_s);
        new TTestFilter(&Worksheet, u"Zeta"_s, u"Quarter=Main"_s, u"Quarter"_s);
        new TTestFilter(&Worksheet, u"Plain"_s, QString());
        Table = new TTestDataObject(&Worksheet, u"Table"_s);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Table->Filters()->Count(); ++i)
            names.append(Table->Filters()->Items(i)->Name());
        return names;
    }

    TTestWorksheet Worksheet;
    TTestDataObject *Table = nullptr;
};

TEST_F(FilterLists, FilterNamesWithReferencesSortedWithoutRegardToCase)
{
    TNamedObjectList list;
    // Must be gone afterwards: the loop below reads the Object of each entry, and this one has
    // none.
    list.append(TNamedObject{u"old"_s, nullptr});
    LoadFilterNames(&Worksheet, list);
    QStringList texts;
    for (const TNamedObject &entry : list) {
        texts.append(entry.Text);
        // The filter's name is the text before the first blank, "alpha" in "alpha (Region)", which
        // works as no name here contains a blank.
        EXPECT_EQ(entry.Object->objectName(), entry.Text.section(u' ', 0, 0));
    }
    EXPECT_EQ(texts, (QStringList{u"alpha (Region)"_s, u"Beta (Customer)"_s, u"Delta (Week)"_s,
                                  u"Epsilon (Hour)"_s, u"Gamma (Revenue)"_s, u"Plain"_s,
                                  u"Zeta (Quarter=Main)"_s}));
}

// Region brings alpha, Week brings Delta and Hour brings Epsilon. Beta stays out because Customer
// is not among the dimensions. The result follows the names, although Epsilon was created before
// alpha.
TEST_F(FilterLists, TableGetsTheFiltersOfItsDimensionsAndOfItsDateGroup)
{
    AssignTableFilters(&Worksheet, *Table->Filters(), u"Sales"_s);
    // Sales has a fixed date dimension: every fixed dimension joins its list, and the date
    // filter on Quarter joins because the table uses dates. The field filter never does.
    EXPECT_EQ(Names(), (QStringList{u"alpha"_s, u"Delta"_s, u"Epsilon"_s, u"Zeta"_s}));
    EXPECT_EQ(Table->CheckConnectCount, 0);
}

// Region is this table's one dimension, and as it is no fixed date, neither Week, Hour nor Quarter
// is let in.
TEST_F(FilterLists, PlainTableGetsOnlyItsOwnDimensions)
{
    AssignTableFilters(&Worksheet, *Table->Filters(), u"Plain"_s);
    EXPECT_EQ(Names(), QStringList{u"alpha"_s});
}

TEST_F(FilterLists, CollectionWithAnItemOrEmptyTableIsLeftAlone)
{
    // Beta would not be chosen for Sales, so finding it alone shows that nothing was added or
    // replaced.
    Table->Filters()->Add()->CreateName(u"Beta"_s);
    AssignTableFilters(&Worksheet, *Table->Filters(), u"Sales"_s);
    EXPECT_EQ(Names(), QStringList{u"Beta"_s});
    // Cleared, so that the empty table name is the one reason left to do nothing.
    Table->Filters()->Clear();
    AssignTableFilters(&Worksheet, *Table->Filters(), QString());
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(Server.requests().isEmpty());
}

} // namespace

namespace {

TEST_F(Lookup, DemoDatabaseListsItsTablesAndFields)
{
    // The sample server: its rules, and its database for the lookups no rule answers.
    ASSERT_TRUE(TestSupport::LoadSampleData(Server));
    LoadTables(List);
    EXPECT_EQ(List, (QStringList{u"Budget"_s, u"Plan"_s, u"Sales"_s}));
    QStringList numbers;
    // Lists that are not wanted are passed as null; numbers alone is filled.
    LoadTableFields(u"Sales"_s, nullptr, &numbers, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(numbers, (QStringList{u"Revenue"_s, u"Cost"_s, u"Units"_s, u"Prior"_s, u"Margin"_s,
                                    u"MarginPercent"_s, u"Cost ratio"_s, u"Trend"_s, u"Growth"_s,
                                    u"Quantity"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s, u"Q4"_s}));
    // A table with a calendar dimension gets the database's other calendar dimensions too.
    LoadTableDimensionsDate(u"Budget"_s, List, true);
    EXPECT_EQ(List, (QStringList{u"Region"_s, u"Year"_s, u"Quarter"_s, u"Month"_s}));
}

} // namespace
