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
        server, {u"charts"_s, u"worksheets"_s, u"filters"_s, u"records"_s}));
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
        // The table asks first; the chart below it asks after.
        EXPECT_EQ(server.requests().at(server.requests().size() - 2).body,
                  QByteArray("CONSOLIDATE RECORDS\r\nTABLE=[Sales]\r\nMAXRECORDS=20000\r\n"
                             "NULLFACTOR=True\r\nNULLS=True\r\nGROUPSTOFILTERS=False\r\n"
                             "PARALLEL=True\r\nDIMENSION=[Region].[Region].[]\r\n"
                             "DIMENSION=[City].[City].[]\r\nSUM=[Revenue].[Revenue].[Default]\r\n"
                             "SUM=[Cost].[Cost].[Default]\r\nSUM=[Units].[Units].[Default]\r\n"
                             "Uid=U1\r\n"));
        // The total row, four regions with their four cities each, largest revenue first.
        ASSERT_EQ(table->RowCount(), 21);
        EXPECT_EQ(table->CellText(2, 0), FormatNumber(u"#,##0"_s, 13814400));
        EXPECT_EQ(table->CellText(0, 1), u"South"_s);
        EXPECT_EQ(table->CellText(1, 2), u"Munich"_s);
        EXPECT_EQ(table->Selected(), 2);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-table"_s);
    }
    GlobalConnection = nullptr;
}

} // namespace
