// The sample server's lookups over real HTTP, asked through the client's own lookup routines
// where the pickers use them: what they offer is what the sample data defines (written out here
// by hand from its ".data" files), narrowed lists are checked against SQL of the test's own, and
// a bad lookup gets one error line while the server keeps answering.
#include "CommandTable.h"
#include "Connection.h"
#include "ConnectionStream.h"
#include "SampleDatabase.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture shared by the tests below: each test runs against its own started server with freshly
// loaded sample data. Questions go two ways: the client's Load routines, which take no connection
// argument and rely on GlobalConnection, and Ask, which posts raw request lines. Database gives a
// third view of the same data, through SQL, to check the answers against.
class SampleCatalogueTest : public testing::Test
{
protected:
    // The order matters: the server must be running before the data is loaded and the connection
    // made. A failed ASSERT here makes the framework skip the test body, while TearDown still
    // runs.
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        Database = TestSupport::LoadSampleDatabase(Server);
        ASSERT_TRUE(Database);
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
    }
    // Connection is a member of the fixture and dies with it, so the global pointer is cleared
    // before it could dangle into the next test.
    void TearDown() override { GlobalConnection = nullptr; }

    // The reply's output lines and table; the table's first column as texts in `column`.
    QStringList Ask(const QStringList &lines, TCommandTable &table)
    {
        QStringList output;
        QStringList statistic;
        QString error;
        // A lookup the server refuses still counts as a reply that can be read: its error line
        // lands in `output`, while `error` tells why the reply itself could not be read. That is
        // why the tests of bad requests can use this method too.
        EXPECT_TRUE(TConnectionStream::Read(TestSupport::PostRequest(Server, lines), output,
                                            statistic, table, &error))
            << error.toStdString();
        return output;
    }

    // Asks and returns the values of one named field, one text per record in the order of the
    // reply. It also expects the output to be exactly "OK", so callers need not check that
    // themselves.
    QStringList Column(const QStringList &lines, const QString &field)
    {
        TCommandTable table;
        EXPECT_EQ(Ask(lines, table), QStringList{u"OK"_s});
        QStringList values;
        const int index = table.FindFieldIndex(field);
        EXPECT_GE(index, 0) << field.toStdString();
        // A field that is not in the table gives a negative index. The loop then does not run, and
        // the caller gets an empty list besides the failed expectation.
        for (int record = 0; index >= 0 && record < table.RecordCount(); ++record)
            values.append(table.GetValue(record, index).ToText());
        return values;
    }

    // The texts of one SQL query's first column.
    QStringList SqlColumn(const QString &sql)
    {
        // The query is run again for each row with a growing offset, so three rows take four
        // queries. `sql` must therefore end where a LIMIT clause can follow. A NULL value ends the
        // list just as the end of the rows does.
        QStringList values;
        for (int row = 0;; ++row) {
            const QVariant value =
                Database->queryValue(sql + u" LIMIT 1 OFFSET "_s + QString::number(row));
            if (value.isNull())
                return values;
            values.append(value.toString());
        }
    }

    // Members are destroyed in reverse order, so the connection goes before the server it points
    // to.
    TestServer Server;
    TConnection Connection;
    std::shared_ptr<SampleDatabase> Database;
};

// What one table is expected to offer. The lists are compared whole, so the order of the names
// counts as well as their presence.
struct TableFieldsCase
{
    const char *table;
    QStringList dimensions;
    QStringList numbers;
    QStringList texts;
};

TEST_F(SampleCatalogueTest, TableFieldsOfferEveryDimensionAndFigureOfTheModelAndNothingElse)
{
    const TableFieldsCase cases[] = {
        {"Sales",
         {u"Region"_s, u"City"_s, u"Product"_s, u"Year"_s, u"Quarter"_s, u"Month"_s},
         {u"Revenue"_s, u"Cost"_s, u"Units"_s, u"Prior"_s, u"Margin"_s, u"MarginPercent"_s,
          u"Cost ratio"_s, u"Trend"_s, u"Growth"_s, u"Quantity"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s,
          u"Q4"_s},
         {u"Remark"_s}},
        {"Plan", {u"Region"_s, u"Product"_s}, {u"Amount"_s}, {u"Comment"_s}},
        {"Budget", {u"Region"_s, u"Year"_s}, {u"Budget"_s, u"Actual"_s, u"Deviation"_s}, {}}};
    for (const TableFieldsCase &each : cases) {
        const QString table = QString::fromLatin1(each.table);
        SCOPED_TRACE(each.table);
        QStringList dimensions;
        QStringList numbers;
        QStringList texts;
        QStringList dates;
        QStringList times;
        // One call fills all five lists, so a field put under the wrong kind shows up twice:
        // missing from one list and surplus in another.
        LoadTableFields(table, &dimensions, &numbers, &texts, &dates, &times, false);
        EXPECT_EQ(dimensions, each.dimensions);
        EXPECT_EQ(numbers, each.numbers);
        EXPECT_EQ(texts, each.texts);
        // A table with a calendar dimension offers the database's calendar dimensions.
        EXPECT_EQ(dates, dimensions.contains(u"Year"_s)
                             ? (QStringList{u"Year"_s, u"Quarter"_s, u"Month"_s})
                             : QStringList());
        EXPECT_TRUE(times.isEmpty());
        // Every dimension and base figure offered is a column of the database's table.
        const QStringList columns =
            SqlColumn(u"SELECT name FROM pragma_table_info('"_s + table + u"')"_s);
        // The numbers are not looked up here, because some of them, such as Margin, come from
        // calculations. Dimensions and texts must be real columns.
        for (const QString &name : dimensions + texts)
            EXPECT_TRUE(columns.contains(name)) << name.toStdString();
    }
    // "Customer" and "Day" are no part of the sample data; City and Quarter are.
    QStringList dimensions;
    LoadDimensions(dimensions);
    EXPECT_EQ(dimensions, (QStringList{u"Region"_s, u"City"_s, u"Product"_s, u"Year"_s,
                                       u"Quarter"_s, u"Month"_s}));
    QStringList fixed;
    LoadFixedDimensions(fixed);
    EXPECT_EQ(fixed, (QStringList{u"Year"_s, u"Quarter"_s, u"Month"_s}));
}

TEST_F(SampleCatalogueTest, TablesSubtablesTreesAndAttributesAreThoseOfTheSampleData)
{
    // One list serves all the lookups below, so each has to replace what the last one left. Plan's
    // empty answer, straight after the two subtables of Sales, shows that it does.
    QStringList list;
    LoadTables(list);
    EXPECT_EQ(list, (QStringList{u"Budget"_s, u"Plan"_s, u"Sales"_s}));
    const QList<TTableCaption> captions = LoadTableCaptions();
    // The size is asserted first because at() needs a valid index. Index 1 is Plan, going by the
    // order Budget, Plan, Sales.
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions.at(1).Caption, u"Sales plan"_s);
    LoadSubtables(u"Sales"_s, list);
    EXPECT_EQ(list, (QStringList{u"Sales North"_s, u"Sales South"_s}));
    LoadSubtables(u"Plan"_s, list);
    EXPECT_TRUE(list.isEmpty());
    LoadTableCalculations(u"Sales"_s, list);
    EXPECT_EQ(list, QStringList{u"Margin"_s});
    LoadTableCalculationFields(u"Sales"_s, u"Margin"_s, list);
    EXPECT_EQ(list, QStringList{u"Margin"_s});
    LoadTrees(u"City"_s, list);
    EXPECT_EQ(list, (QStringList{u"Sales areas"_s, u"Regions"_s}));
    LoadSubtrees(u"Product"_s, u"Product groups"_s, list);
    EXPECT_EQ(list, (QStringList{u"Vehicles"_s, u"Accessories"_s}));
    LoadSubtrees(u"City"_s, u"Regions"_s, list);
    EXPECT_EQ(list, (QStringList{u"North"_s, u"South"_s, u"East"_s, u"West"_s}));
    LoadStandardAttributes(u"Region"_s, list);
    EXPECT_EQ(list, (QStringList{u"Manager"_s, u"Country"_s}));
    ASSERT_TRUE(LoadDimensionItems(u"Product"_s, list, 3));
    EXPECT_EQ(list, (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    // The lower-case "d*" finds names with a capital D, so case is ignored. The cities are
    // expected in the order given, which is not alphabetical.
    EXPECT_EQ(Column({u"SHOW ITEMS"_s, u"DIMENSION=[City]"_s, u"FIND=d*"_s, u"MAXRECORDS=1000"_s},
                     u"Item"_s),
              (QStringList{u"Dusseldorf"_s, u"Dortmund"_s, u"Dresden"_s}));
    // Text without a pattern begins the name or the caption.
    EXPECT_EQ(
        Column({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND=eastern"_s, u"MAXRECORDS=1000"_s},
               u"Caption1"_s),
        QStringList{u"Eastern region"_s});
    // "n" finds North by the start of its name. Names that merely contain an n, such as Eastern
    // region, must stay out.
    EXPECT_EQ(Column({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND=n"_s, u"MAXRECORDS=1000"_s},
                     u"Item"_s),
              QStringList{u"North"_s});
}

// The record input dialog's request: the figures of the one record its filters choose.
TEST_F(SampleCatalogueTest, RecordsAreTheValuesOfTheRecordTheFiltersChoose)
{
    struct Case
    {
        const char *region;
        const char *product;
    };
    // Pairs for which Plan holds a record; East with P1, asked further down, has none.
    for (const Case &each : {Case{"North", "P1"}, Case{"South", "P2"}, Case{"West", "P1"}}) {
        SCOPED_TRACE(each.region);
        const QString region = QString::fromLatin1(each.region);
        const QString product = QString::fromLatin1(each.product);
        TCommandTable table;
        ASSERT_EQ(Ask({u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].["_s + region + u']',
                       u"FILTER=[Product].["_s + product + u']', u"FIELD=[Amount]"_s,
                       u"FIELD=[Comment]"_s},
                      table),
                  QStringList{u"OK"_s});
        // Fatal on failure, since the reads below take record 0 for granted.
        ASSERT_EQ(table.RecordCount(), 1);
        // The values are bound to the question marks by position, so region must come before
        // product, as in the WHERE clause.
        const QVariantList position{region, product};
        const QString where = u" FROM \"Plan\" WHERE \"Region\" = ? AND \"Product\" = ?"_s;
        // SUM and MAX bring the SQL answer down to a single value, which is what queryValue
        // returns. With the one record chosen here they give that record's own amount and comment.
        EXPECT_EQ(table.GetValue(0, table.FindFieldIndex(u"Amount"_s)).ToDouble(),
                  Database->queryValue(u"SELECT SUM(\"Amount\")"_s + where, position).toDouble());
        EXPECT_EQ(table.GetValue(0, table.FindFieldIndex(u"Comment"_s)).ToText(),
                  Database->queryValue(u"SELECT MAX(\"Comment\")"_s + where, position).toString());
    }
    // Where no record is, no record is answered; a sum over a region adds its records up.
    TCommandTable table;
    ASSERT_EQ(Ask({u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].[East]"_s,
                   u"FILTER=[Product].[P1]"_s, u"FIELD=[Amount]"_s},
                  table),
              QStringList{u"OK"_s});
    EXPECT_EQ(table.RecordCount(), 0);
    // An empty answer still carries its header: the field is found at index 0 although there are
    // no records.
    EXPECT_EQ(table.FindFieldIndex(u"Amount"_s), 0);
    // No product is named, so records that match city and month are merged into one.
    ASSERT_EQ(Ask({u"SHOW RECORDS"_s, u"TABLE=[Sales]"_s, u"FILTER=[City].[Berlin]"_s,
                   u"FILTER=[Month].[2026-03]"_s, u"FIELD=[Revenue]"_s, u"FIELD=[Margin]"_s},
                  table),
              QStringList{u"OK"_s});
    ASSERT_EQ(table.RecordCount(), 1);
    const QVariantList berlin{u"Berlin"_s, u"2026-03"_s};
    const QString where = u" FROM \"Sales\" WHERE \"City\" = ? AND \"Month\" = ?"_s;
    EXPECT_EQ(table.GetValue(0, 0).ToDouble(),
              Database->queryValue(u"SELECT SUM(\"Revenue\")"_s + where, berlin).toDouble());
    // Margin is expected as the difference of the two sums, taken over the same records as the
    // revenue above.
    EXPECT_EQ(table.GetValue(0, 1).ToDouble(),
              Database->queryValue(u"SELECT SUM(\"Revenue\") - SUM(\"Cost\")"_s + where, berlin)
                  .toDouble());
}

// Builds the request for the items of one dimension of Sales: the item's name first, then ten
// captions, then the caller's filters, and last an empty search text and the record limit.
QStringList TableItems(const QString &dimension, const QStringList &others)
{
    QStringList lines{u"SHOW TABLE ITEMS"_s, u"TABLE=[Sales]"_s,
                      u"DIMENSION=["_s + dimension + u"].[Item].[Name]"_s};
    // For Region the first round gives "DIMENSION=[Region].[Caption1].[Caption1]" and the last one
    // Caption10.
    for (int i = 1; i <= 10; ++i) {
        const QString field = u"Caption"_s + QString::number(i);
        lines.append(u"DIMENSION=["_s + dimension + u"].["_s + field + u"].["_s + field + u']');
    }
    return lines + others + QStringList{u"FIND="_s, u"MAXRECORDS=1000"_s};
}

// A table filter member lists the items that occur under the other members' choices.
TEST_F(SampleCatalogueTest, TableItemsAreNarrowedByTheOtherMembers)
{
    // `others` holds the filter lines sent to the server, and `sql` the same choice written as a
    // query, so the two must be changed together.
    struct Case
    {
        const char *dimension;
        QStringList others;
        const char *sql;
    };
    // The cases cover a filter on another dimension, two filters on one dimension, which widen the
    // choice (North or West), a tree node standing for its items (Vehicles for P1 and P2), and no
    // filter at all.
    const Case cases[] = {
        {"Region",
         {u"FILTER=[City].[Berlin]"_s},
         "SELECT DISTINCT \"Region\" FROM \"Sales\" WHERE \"City\" = 'Berlin'"},
        {"City",
         {u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[West]"_s},
         "SELECT DISTINCT \"City\" FROM \"Sales\" WHERE \"Region\" IN ('North', 'West')"},
        {"City",
         {u"FILTERTREE=[Product].[Product groups].[Vehicles]"_s},
         "SELECT DISTINCT \"City\" FROM \"Sales\" WHERE \"Product\" IN ('P1', 'P2')"},
        {"Region", {}, "SELECT DISTINCT \"Region\" FROM \"Sales\""}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.sql);
        const QString dimension = QString::fromLatin1(each.dimension);
        QStringList expected = SqlColumn(QString::fromLatin1(each.sql));
        QStringList names = Column(TableItems(dimension, each.others), u"Item"_s);
        // Both sides are sorted before they are compared, so this test checks which items are
        // listed and not their order.
        QStringList sortedNames = names;
        sortedNames.sort();
        expected.sort();
        EXPECT_EQ(sortedNames, expected);
    }
    // The captions come as name "=" caption, as the dialog reads them.
    EXPECT_EQ(Column(TableItems(u"Region"_s, {u"FILTER=[City].[Berlin]"_s}), u"Caption1"_s),
              QStringList{u"East=Eastern region"_s});
    // The subtable narrows the list along with the filter. No city is both in the North and in
    // Sales South, so the list is empty, yet the reply is still "OK".
    EXPECT_EQ(Column(TableItems(u"City"_s, {u"FILTER=[Region].[North]"_s}) +
                         QStringList{u"SUBTABLE=[Sales South]"_s},
                     u"Item"_s),
              QStringList{});
}

QStringList TreeNames(const QStringList &others)
{
    return QStringList{u"SHOW TREE ITEMS"_s, u"DIMENSION=[Region]"_s, u"TREE=[Sales areas]"_s} +
           others;
}

// A tree filter's dialog lists the nodes of the tree, as the data defines them; inside a table
// filter only those the table has under the other members' choices.
TEST_F(SampleCatalogueTest, TreeItemsFollowTheTreeAndTheTable)
{
    // Level 0 sets no limit on depth. The nodes come parent first, each followed by its children:
    // Coast, then North below it, then Mainland with its three regions.
    EXPECT_EQ(Column(TreeNames({u"LEVEL=0"_s, u"SUMSONLY=False"_s}), u"Name"_s),
              (QStringList{u"Germany"_s, u"Coast"_s, u"North"_s, u"Mainland"_s, u"South"_s,
                           u"East"_s, u"West"_s}));
    EXPECT_EQ(Column(TreeNames({u"LEVEL=0"_s}), u"Level"_s),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"2"_s, u"3"_s, u"3"_s, u"3"_s}));
    // Level 2 keeps the nodes of levels 1 and 2, which drops the four regions at level 3.
    EXPECT_EQ(Column(TreeNames({u"LEVEL=2"_s}), u"Name"_s),
              (QStringList{u"Germany"_s, u"Coast"_s, u"Mainland"_s}));
    // Of the seven nodes three are sums, and the four regions are left out.
    EXPECT_EQ(Column(TreeNames({u"LEVEL=0"_s, u"SUMSONLY=True"_s}), u"Type"_s),
              (QStringList{u"Sum"_s, u"Sum"_s, u"Sum"_s}));
    // The chosen subtree starts with its own node, not with the children below it.
    EXPECT_EQ(Column(TreeNames({u"SUBTREE=[Mainland]"_s, u"LEVEL=0"_s}), u"Name"_s),
              (QStringList{u"Mainland"_s, u"South"_s, u"East"_s, u"West"_s}));
    // value(0) yields an empty text if the list is empty, so a failed lookup fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(Column(TreeNames({u"LEVEL=0"_s}), u"Caption1"_s).value(0), u"All regions"_s);

    // The cities of the table under a region filter, with the sums above them.
    const QStringList names = Column({u"SHOW TABLE TREE"_s, u"TABLE=[Sales]"_s,
                                      u"TREE=[City].[Sales areas]"_s, u"FILTER=[Region].[North]"_s,
                                      u"LEVEL=0"_s, u"SUMSONLY=False"_s, u"INVISIBLES=False"_s},
                                     u"Name"_s);
    QStringList cities = SqlColumn(
        u"SELECT DISTINCT \"City\" FROM \"Sales\" WHERE \"Region\" = 'North' ORDER BY 1"_s);
    ASSERT_EQ(cities.size(), 4);
    ASSERT_GE(names.size(), 2);
    // The two sums on the path down to the northern cities come first. What follows must be
    // exactly the cities from the SQL query, so a sum of another region among them would fail the
    // comparison below.
    EXPECT_EQ(names.mid(0, 2), (QStringList{u"All"_s, u"North"_s}));
    QStringList leaves = names.mid(2);
    leaves.sort();
    EXPECT_EQ(leaves, cities);
}

// The lookups that read a fixed set of lines refuse one they do not have, as the data requests
// do, where the other lookups pass over it.
TEST_F(SampleCatalogueTest, EachLookupRefusesAKeywordItDoesNotHave)
{
    // Each of these requests is valid as it stands and finds records, which the loop checks first.
    // A refusal afterwards can then come only from the added line.
    const QList<QStringList> lookups{
        {u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].[North]"_s,
         u"FILTER=[Product].[P1]"_s, u"FIELD=[Amount]"_s},
        TableItems(u"City"_s, {u"FILTER=[Region].[North]"_s}),
        TreeNames(
            {u"SUBTREE=[Mainland]"_s, u"LEVEL=0"_s, u"SUMSONLY=False"_s, u"INVISIBLES=True"_s}),
        {u"SHOW TABLE FIELDS"_s, u"TABLE=[Sales]"_s},
        {u"SHOW TABLE TREE"_s, u"TABLE=[Sales]"_s, u"TREE=[City].[Sales areas]"_s,
         u"FILTER=[Region].[North]"_s, u"LEVEL=0"_s, u"SUMSONLY=False"_s, u"INVISIBLES=False"_s}};
    for (const QStringList &lines : lookups) {
        SCOPED_TRACE(lines.first().toStdString());
        TCommandTable table;
        ASSERT_EQ(Ask(lines, table), QStringList{u"OK"_s});
        EXPECT_GT(table.RecordCount(), 0);
        // Three ways to be unknown: a new keyword, one that merely begins like FILTER, and a line
        // with no equals sign. The second would slip through if keywords were matched by their
        // beginning.
        for (const QString &extra : {u"COLOUR=red"_s, u"FILTERX=[Region].[North]"_s, u"North"_s}) {
            const QStringList output = Ask(lines + QStringList{extra}, table);
            EXPECT_EQ(output, QStringList{u"Error: The request line \""_s + extra +
                                          u"\" is not known to this server."_s});
            // The same table held records from the valid request, so this also shows that a
            // refused one leaves none of them behind.
            EXPECT_EQ(table.RecordCount(), 0);
            // The keyword is the line's, wherever it stands.
            EXPECT_EQ(Ask(QStringList{lines.first(), extra} + lines.mid(1), table).size(), 1);
        }
        // The unchanged request works again after the refusals, so they left nothing behind that
        // spoils later lookups.
        EXPECT_EQ(Ask(lines, table), QStringList{u"OK"_s});
    }
}

TEST_F(SampleCatalogueTest, BadLookupsGetOneErrorLineAndTheServerAnswersTheNext)
{
    // The requests fail for different reasons: unknown tables, dimensions, trees, items or fields,
    // a missing table line, an unclosed bracket, a filter or tree without its second part, and a
    // dimension the table does not have. Kiel exists as a city but cannot be opened as a subtree.
    // The last name is 70000 characters long.
    const QList<QStringList> bad{
        {u"SHOW TABLE FIELDS"_s, u"TABLE=[Customers]"_s},
        {u"SHOW TABLE FIELDS"_s},
        {u"SHOW SUBTABLES"_s, u"TABLE=[Nowhere]"_s},
        {u"SHOW DIMENSION"_s, u"DIMENSION=[Customer]"_s},
        {u"SHOW SUBTREES"_s, u"DIMENSION=[Product]"_s, u"TREE=[Nothing]"_s},
        {u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].[North"_s, u"FIELD=[Amount]"_s},
        {u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].[Atlantis]"_s,
         u"FIELD=[Amount]"_s},
        {u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FIELD=[Nothing]"_s},
        {u"SHOW TABLE ITEMS"_s, u"TABLE=[Plan]"_s, u"DIMENSION=[City].[Item].[Name]"_s},
        {u"SHOW TABLE ITEMS"_s, u"TABLE=[Sales]"_s, u"DIMENSION=[City].[Item].[Name]"_s,
         u"FILTER=[Region]"_s},
        {u"SHOW TABLE TREE"_s, u"TABLE=[Sales]"_s, u"TREE=[City]"_s},
        {u"SHOW TREE ITEMS"_s, u"DIMENSION=[City]"_s, u"TREE=[Regions]"_s, u"SUBTREE=[Mars]"_s},
        {u"SHOW TREE ITEMS"_s, u"DIMENSION=[City]"_s, u"TREE=[Regions]"_s, u"SUBTREE=[Kiel]"_s},
        {u"SHOW ITEM"_s, u"DIMENSION=Region"_s, u"ITEM=Atlantis"_s},
        {u"SHOW ITEMS"_s, u"DIMENSION=["_s + QString(70000, u'x') + u']'}};
    // Taken before the bad requests and compared at the end, to show that none of them changed the
    // plan's amounts.
    const double before =
        Database->queryValue(u"SELECT SUM(\"Amount\") FROM \"Plan\""_s).toDouble();
    for (const QStringList &lines : bad) {
        // Cut to 200 characters, or the request with the 70000 characters would flood the failure
        // message.
        SCOPED_TRACE(lines.join(u" | "_s).left(200).toStdString());
        TCommandTable table;
        const QStringList output = Ask(lines, table);
        // Fatal on failure, because first() must not be called on an empty list.
        ASSERT_EQ(output.size(), 1);
        EXPECT_TRUE(output.first().startsWith(u"Error: "_s)) << output.first().toStdString();
        // The bound matters for the overlong name: the error line cannot repeat it in full.
        EXPECT_LE(output.first().size(), 400);
        EXPECT_EQ(table.RecordCount(), 0);
        QStringList tables;
        // A good lookup after each bad one, made through the client's connection, shows that the
        // server still answers and still knows its three tables.
        LoadTables(tables);
        EXPECT_EQ(tables.size(), 3);
    }
    EXPECT_EQ(Database->queryValue(u"SELECT SUM(\"Amount\") FROM \"Plan\""_s).toDouble(), before);
}

} // namespace
