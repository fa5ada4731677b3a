#include "ComponentProperties.h"
#include "Connection.h"
#include "GoldenSupport.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "StoredWorksheetTest.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The stored worksheet: a record table and a tree whose columns set nearly every property away
// from its default, so that what they store and send is held against golden files.
const QString StoredText = u"tests/worksheet/golden/columns-cycle.txt"_s;

const QString Replies = uR"(
rule SET FILE
  output OK

rule CONSOLIDATE RECORDS
  output OK
  field Area String
  field Revenue Double
  field Share Double
  record North | 100 | 10
  record South | 80 | 8

rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Units Double
  record 1 | Sum | All=All areas | 50
  record 2 | Item | North=North | 30
  record 2 | Item | South=South | 20
)"_s;

class ColumnsGoldenTest : public StoredWorksheetTest
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_NO_FATAL_FAILURE(ConnectServer(Replies));
    }

    // Sets a column's property as the inspector does and lets the objects ask again.
    void Change(const QString &column, const char *property, const QVariant &value)
    {
        QObject *object = FindOwnedComponent(&Frame, column);
        ASSERT_NE(object, nullptr) << column.toStdString();
        ASSERT_TRUE(object->setProperty(property, value)) << property;
        QCoreApplication::processEvents();
    }
};

// Read through the worksheet file routine and saved back, the columns store what they read to
// the byte; what the table and the tree ask, on loading and after each of the changes a user
// makes in the inspector, is the golden transcript to the byte.
TEST_F(ColumnsGoldenTest, StoredTextAndRequestsStayByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(OpenStored(u"Columns"_s, StoredText));

    Change(u"ColumnRegion"_s, "FieldSort", u"soAsc"_s);
    Change(u"ColumnRevenue"_s, "Division", u"dvMillion"_s);
    Change(u"ColumnRevenue"_s, "FieldCaption", u"Turnover"_s);
    Change(u"ColumnRegion"_s, "FieldCalc", u"fcCountItems"_s);
    Change(u"ColumnArea"_s, "Format", u"Code"_s);
    Change(u"ColumnUnits"_s, "DateOffset", 3);
    Change(u"ColumnUnits"_s, "GroupCaption", u"gcFilter"_s);
    Change(u"ColumnUnits"_s, "Kind", u"fkString"_s);
    Change(u"ColumnUnits"_s, "FieldCalc", u"fcMin"_s);

    EXPECT_TRUE(TestSupport::MatchesGoldenFile(
        TestSupport::RequestTranscript(Server, {u"CONSOLIDATE RECORDS"_s, u"CONSOLIDATE TREE"_s}),
        u"tests/worksheet/golden/columns-cycle.requests"_s));

    // The changed worksheet written back: the golden text with the changes.
    ASSERT_TRUE(Frame.Save());
    EXPECT_TRUE(
        TestSupport::MatchesGoldenFile(TestSupport::RequestTranscript(Server, {u"SET FILE"_s}),
                                       u"tests/worksheet/golden/columns-cycle.saved"_s));
}

// Unchanged, the worksheet is written back as it was stored.
TEST_F(ColumnsGoldenTest, UnchangedWorksheetIsWrittenBackAsStored)
{
    ASSERT_NO_FATAL_FAILURE(OpenStored(u"Columns"_s, StoredText));
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_TRUE(TestSupport::MatchesGoldenFile(text, StoredText));
}

} // namespace
