/*
 * Checks how figures read from a live table are counted, summed, inverted, copied between
 * collections and shown as link texts. The fixture starts a local test server with twelve sales
 * records, makes its connection the global one and puts a table with the columns Region and
 * Revenue on a frame. Values and links name that table by its object name, Table1, and reach it
 * through the frame. The table stays inactive until a test activates it, so the reading before and
 * after can be compared.
 */
#include "IntDirectValue.h"
#include "IntDirectLink.h"
#include "IntDirectValueCollection.h"

#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Twelve sales records.
const QString TwelveRecords = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 100
  record North | 50
  record South | 200
  record South | 80
  record West | 120
  record West | 10
  record East | 30
  record East | 40
  record North | 1
  record South | 2
  record West | 3
  record East | 4
)"_s;

class DirectValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // the server.
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Sales"_s);
        for (const auto &[kind, field] :
             {std::pair{fkDimension, u"Region"_s}, std::pair{fkDouble, u"Revenue"_s}}) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
        }
        ASSERT_TRUE(Server.loadFixtures(TwelveRecords));
    }
    // GlobalConnection points at a member of the fixture, so it is reset before that member is
    // destroyed; the next test would otherwise start with a dangling pointer.
    void TearDown() override { GlobalConnection = nullptr; }

    // The new item belongs to the shared collection, so it takes part in Values.Sum from then on.
    TIntDirectValue *AddValue(TDirectKind kind, const QString &field, bool invert = false)
    {
        TIntDirectValue *value = Values.Add();
        value->SetName(u"Table1"_s);
        value->SetKind(kind);
        value->SetField(field);
        value->SetInvert(invert);
        return value;
    }

    // Members are destroyed from the last to the first: the frame goes before the connection, and
    // the connection before the server.
    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntDirectValueCollection Values;
};

TEST_F(DirectValueTest, NewItemsAndLinks)
{
    TIntDirectValue *value = Values.Add();
    EXPECT_EQ(value->Kind(), dkValue);
    EXPECT_FALSE(value->UseName());
    EXPECT_FALSE(value->Invert());
    TIntDirectLink link;
    EXPECT_EQ(link.Kind(), dkNone);
    EXPECT_EQ(link.Format(), u"#,##0"_s);
    EXPECT_TRUE(link.Value().IsNull());
    EXPECT_EQ(link.Text(), QString());
    EXPECT_EQ(link.Caption(), QString());
    link.SetName(u"Table1"_s);
    link.SetField(u"Revenue"_s);
    link.Update(QString());
    EXPECT_EQ(link.Caption(), QString()) << "dkNone points nowhere";
    EXPECT_EQ(link.Text(), QString());
    link.SetKind(dkSum);
    // The caption follows the new kind without a further Update.
    EXPECT_EQ(link.Caption(), u"Table1=Revenue"_s);
}

TEST_F(DirectValueTest, CountOnALiveTableAndItsInversion)
{
    TIntDirectValue *count = AddValue(dkCount, QString());
    TIntDirectValue *inverted = AddValue(dkCount, QString(), true);
    EXPECT_EQ(count->DoubleValue(&Frame), 0) << "#Inactive reads 0";
    EXPECT_EQ(inverted->DoubleValue(&Frame), 0) << "and Invert changes nothing";
    Table->SetActive(true);
    ASSERT_TRUE(Table->Active());
    EXPECT_EQ(count->DoubleValue(&Frame), 12);
    EXPECT_EQ(inverted->DoubleValue(&Frame), -12);
    // 12 and -12 cancel out, so the next sum shows the revenue alone: 630 from the first eight
    // records and 1 + 2 + 3 + 4 from the last four.
    EXPECT_EQ(Values.Sum(&Frame), 0);
    AddValue(dkSum, u"Revenue"_s);
    EXPECT_EQ(Values.Sum(&Frame), 640);
    AddValue(dkSum, u"Cost"_s); // #FieldNotFound: adds 0
    EXPECT_EQ(Values.Sum(&Frame), 640);
}

TEST_F(DirectValueTest, CollectionFindsItsObjectsAndCopiesItems)
{
    TIntDirectValueCollection empty;
    EXPECT_EQ(empty.Sum(&Frame), 0);
    EXPECT_FALSE(empty.HasComponent(u"Table1"_s));
    TIntDirectValue *value = AddValue(dkSum, u"Revenue"_s, true);
    value->SetFilters({u"Region=North"_s});
    value->SetUseName(true);
    value->SetName(u"Table1"_s);
    // The name is matched without regard to case or surrounding blanks.
    EXPECT_TRUE(Values.HasComponent(u"  TABLE1 "_s));
    EXPECT_FALSE(Values.HasComponent(u"Table2"_s));

    TIntDirectValueCollection copy;
    // Two items put in beforehand show that Assign replaces the contents: a count of 3 would mean
    // it appended.
    copy.Add();
    copy.Add();
    copy.Assign(&Values);
    ASSERT_EQ(copy.Count(), 1);
    const TIntDirectValue *item = copy.Items(0);
    EXPECT_EQ(item->Name(), u"Table1"_s);
    EXPECT_EQ(item->Kind(), dkSum);
    EXPECT_EQ(item->Field(), u"Revenue"_s);
    EXPECT_EQ(item->Filters(), QStringList{u"Region=North"_s});
    EXPECT_TRUE(item->UseName());
    EXPECT_TRUE(item->Invert());
    copy.Assign(&Frame); // no collection: nothing
    EXPECT_EQ(copy.Count(), 1);
}

TEST_F(DirectValueTest, LinkTextsOnALiveTable)
{
    TIntDirectLink link;
    link.SetOwner(&Frame);
    link.SetName(u"Table1"_s);
    link.SetKind(dkValue);
    link.SetField(u"Cost"_s);
    link.Update(QString());
    // Cost is no column of the table, yet the inactive state is reported first.
    EXPECT_EQ(link.Text(), u"#Inactive"_s);

    Table->SetActive(true);
    link.Update(u"Table1"_s);
    EXPECT_EQ(link.Text(), u"#FieldNotFound: Cost"_s);

    link.SetKind(dkSum);
    link.SetField(u"Revenue"_s);
    link.Update(u"Chart1"_s); // another object's refresh: unchanged
    EXPECT_EQ(link.Text(), u"#FieldNotFound: Cost"_s);
    // A name given to Update limits the refresh to links to that object, again ignoring case and
    // blanks; an empty name refreshes whatever the link points at.
    link.Update(u" table1"_s);
    EXPECT_EQ(link.Value(), TVariant(640.0));
    EXPECT_EQ(link.Text(), FormatNumber(u"#,##0"_s, 640));
    link.SetFormat(u"0.0"_s);
    link.Update(QString());
    EXPECT_EQ(link.Text(), FormatNumber(u"0.0"_s, 640));

    // A name that no object bears clears value and text, so the 640 read before does not linger.
    link.SetName(u"Nobody"_s);
    link.Update(QString());
    EXPECT_TRUE(link.Value().IsNull());
    EXPECT_EQ(link.Text(), QString());
}

} // namespace
