/*
 * Checks that values written with SET RECORD and SPREAD RECORDS show up in later replies, although
 * those replies start from fixed fixture rules. The fixture class starts a TestServer, loads the
 * rules and sets a SampleRecordStore as interceptor; the store gets the rules' own reply through
 * the callback given to its constructor. The tests post requests over HTTP and compare the whole
 * reply, byte for byte, with one built by ReplyWriter. The rules, the field lists and the expected
 * records therefore have to agree in field order and types.
 */
#include "SampleRecordStore.h"

#include "ServerTestSupport.h"
#include "TestServer.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The cells of a record follow the order of its field lines. In North=Northern region the part
// before the = is the name that the writes use in ITEM and FILTER lines, while the replies carry
// the whole cell.
const QString Fixtures = uR"(
rule CONSOLIDATE RECORDS
  match TABLE=[Sales]
  output OK
  field Region String
  field Revenue Double
  field Note String
  record North=Northern region | 100 | a
  record South | 200 | b
rule CONSOLIDATE TREE
  match TABLE=[Sales]
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 1 | Sum | All=All regions | 300
  record 2 | Item | North=Northern region | 100
  record 2 | Item | South | 200
)"_s;

const QList<ReplyField> TreeFields{{u"TreeLevel"_s, u"Integer"_s},
                                   {u"TreeKind"_s, u"String"_s},
                                   {u"TreeItem"_s, u"String"_s},
                                   {u"Revenue"_s, u"Double"_s}};

// The three amounts are independent: `all` is not added up from the other two, so a test can
// expect a sum that differs from its items.
QByteArray Tree(double all, double north, double south)
{
    return ReplyWriter()
        .output({u"OK"_s})
        .fields(TreeFields)
        .records({{1, u"Sum"_s, u"All=All regions"_s, all},
                  {2, u"Item"_s, u"North=Northern region"_s, north},
                  {2, u"Item"_s, u"South"_s, south}})
        .end()
        .bytes();
}

const QStringList ConsolidateTree{u"CONSOLIDATE TREE"_s, u"TABLE=[Sales]"_s,
                                  u"TREE=[Region].[Areas]"_s, u"LEVEL=0"_s};

const QList<ReplyField> SalesFields{
    {u"Region"_s, u"String"_s}, {u"Revenue"_s, u"Double"_s}, {u"Note"_s, u"String"_s}};

QByteArray Sales(const QList<ReplyRecord> &records)
{
    return ReplyWriter().output({u"OK"_s}).fields(SalesFields).records(records).end().bytes();
}

const QStringList Consolidate{u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s,
                              u"DIMENSION=[Region].[Region].[]"_s};

// The sample server's record writes, asked over HTTP as the client asks.
class SampleRecordStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test asks a server that
        // did not start.
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        Server.setInterceptor([this](const QStringList &lines) { return Store.answer(lines); });
    }

    QByteArray Ask(const QStringList &lines) { return TestSupport::PostRequest(Server, lines); }

    TestServer Server;
    SampleRecordStore Store{[this](const QStringList &lines) { return Server.ruleReply(lines); }};
};

TEST_F(SampleRecordStoreTest, WrittenValuesStayInLaterReplies)
{
    // The untouched reply is checked first, so that a later difference can only come from the
    // writes.
    EXPECT_EQ(Ask(Consolidate),
              Sales({{u"North=Northern region"_s, 100.0, u"a"_s}, {u"South"_s, 200.0, u"b"_s}}));
    const QByteArray ok = ReplyWriter().output({u"OK"_s}).end().bytes();
    // The value is sent with its = and line break as entities and has to come back decoded, as
    // x=y, a line break and z.
    EXPECT_EQ(Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[x&#61;y&#10;z]"_s,
                   u"ITEM=[Region].[North]"_s}),
              ok);
    EXPECT_EQ(Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[250.5]"_s,
                   u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s, u"FILTER=[Region].[South]"_s}),
              ok);
    // A write to another table or naming a dimension the reply lacks changes nothing here.
    Ask({u"SET RECORD"_s, u"TABLE=[Costs]"_s, u"VALUE=[Note].[c]"_s, u"ITEM=[Region].[South]"_s});
    Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[p]"_s, u"ITEM=[Product].[P1]"_s});
    // Each write lands in one cell only: North keeps its 100 and gets the new note, South goes
    // from 200 to 250.5 and keeps its note b.
    EXPECT_EQ(Ask(Consolidate), Sales({{u"North=Northern region"_s, 100.0, u"x=y\nz"_s},
                                       {u"South"_s, 250.5, u"b"_s}}));
}

// A value typed into a tree's node stays there: an item by its ITEM or FILTER line, a sum by its
// FILTERTREE line; a write that names more than the node changes no node.
TEST_F(SampleRecordStoreTest, ValuesWrittenToTreeNodesStayInLaterTreeReplies)
{
    EXPECT_EQ(Ask(ConsolidateTree), Tree(300, 100, 200));
    Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[150]"_s,
         u"ITEM=[Region].[North]"_s});
    Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"DISTRIBUTION=[Revenue].[900]"_s,
         u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s, u"FILTERTREE=[Region].[Areas].[All]"_s});
    Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[7]"_s, u"ITEM=[Region].[South]"_s,
         u"ITEM=[Product].[P1]"_s});
    Ask({u"SET RECORD"_s, u"TABLE=[Costs]"_s, u"VALUE=[Revenue].[8]"_s,
         u"ITEM=[Region].[South]"_s});
    // All shows the 900 written to it and not 150 + 200 = 350, and South stays at 200: a value
    // written to one node is neither added up nor spread to the others. The 7 and the 8 appear
    // nowhere.
    EXPECT_EQ(Ask(ConsolidateTree), Tree(900, 150, 200));
}

} // namespace
