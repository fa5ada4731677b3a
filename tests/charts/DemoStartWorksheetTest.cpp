#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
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

TEST(TableSampleData, DemoStartWorksheetShowsSalesByRegionAndCity)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(
        server, {u"worksheets"_s, u"filters"_s, u"margin"_s, u"records"_s}));
    TConnection connection;
    TestSupport::ConnectTo(connection, server);
    GlobalConnection = &connection;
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
        EXPECT_EQ(server.lastRequest().body,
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
    GlobalConnection = nullptr;
}

} // namespace
