#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntGridSpark.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "SampleDatabase.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The start worksheet against the sample server: its rules and its database, which the test
// also asks with SQL of its own.
class TableSampleData : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            server, {u"charts"_s, u"worksheets"_s, u"filters"_s, u"margin"_s, u"records"_s}));
        database = TestSupport::LoadSampleDatabase(server);
        ASSERT_TRUE(database);
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TestServer server;
    TConnection connection;
    std::shared_ptr<SampleDatabase> database;
};

TEST_F(TableSampleData, DemoStartWorksheetShowsSalesByRegionAndCity)
{
    {
        TIntFrame frame;
        frame.setObjectName(u"Frame_1"_s);
        frame.resize(1100, 720);
        frame.show();
        frame.SetFileName(u"Start"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&frame, u"TableSales"_s));
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->Active());
        // The table asks first; the chart below it asks after.
        EXPECT_EQ(server.requests().at(server.requests().size() - 2).body,
                  TestSupport::RequestBody(TestSupport::DemoSalesRequestLines()));
        // The total row, four regions with their four cities each, largest revenue first.
        ASSERT_EQ(table->RowCount(), 21);
        EXPECT_EQ(table->CellText(2, 0), FormatNumber(u"#,##0"_s, 13814400));
        EXPECT_EQ(table->CellText(0, 1), u"South"_s);
        EXPECT_EQ(table->CellText(1, 2), u"Munich"_s);
        // Margin is calculated by the server from the table's visual script.
        EXPECT_EQ(table->CellText(5, 2), FormatNumber(u"#,##0"_s, 632600));
        QStringList script = TestSupport::readTextFile(
                                 TestSupport::sourcePath(u"tests/visual/golden/margin.script"_s))
                                 .split(u'\n');
        script.removeAll(QString());
        EXPECT_EQ(table->VisualScript(), script);
        EXPECT_EQ(table->Selected(), 2);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-table"_s);
    }
}

// The "Quarters" column draws each city's four quarters as bars: the table asks for them in
// hidden columns, and the sparkline of every city row holds the revenue of its quarters.
TEST_F(TableSampleData, DemoStartWorksheetDrawsTheFourQuartersOfEveryCity)
{
    {
        TIntFrame frame;
        frame.resize(1100, 720);
        frame.show();
        frame.SetFileName(u"Start"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&frame, u"TableSales"_s));
        auto *quarters =
            qobject_cast<TIntTableColumn *>(FindOwnedComponent(&frame, u"ColumnQuarters"_s));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(quarters, nullptr);
        ASSERT_TRUE(table->Active());
        // Every row: the total, each region's group row and its cities ("(All)" where a row
        // sums over a dimension).
        int cities = 0;
        for (int row = 0; row < table->RowCount(); ++row) {
            const QString region = table->CellText(0, row);
            const QString city = table->CellText(1, row);
            SCOPED_TRACE(QString(region + u' ' + city).toStdString());
            QString where = u" WHERE \"Quarter\" = ?"_s;
            QVariantList position{QString()};
            const std::pair<QString, QString> items[] = {{u"Region"_s, region}, {u"City"_s, city}};
            for (const auto &[dimension, item] : items) {
                if (item == u"(All)"_s)
                    continue;
                where += u" AND \""_s + dimension + u"\" = ?"_s;
                position.append(item);
            }
            cities += city == u"(All)"_s ? 0 : 1;
            TIntGridSpark spark;
            table->LoadSpark(spark, quarters, row, 0xFF000000);
            ASSERT_EQ(spark.Count(), 4);
            EXPECT_FALSE(spark.Empty());
            for (int quarter = 0; quarter < 4; ++quarter) {
                position[0] = QString(u"Q"_s + QString::number(quarter + 1));
                const QVariant expected = database->queryValue(
                    u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s + where, position);
                ASSERT_FALSE(expected.isNull());
                EXPECT_EQ(spark.GetItem(quarter).Double, expected.toDouble());
            }
        }
        EXPECT_EQ(cities, 16);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-quarters"_s);
    }
}

} // namespace
