#include "ChartClasses.h"
#include "Connection.h"
#include "GridNumbers.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int NumberColumns = 30;

// One name column and thirty number columns, each with numbers of its own length, in three
// records and their sum.
QString WideReply()
{
    QString reply = u"rule CONSOLIDATE RECORDS\n  output OK\n  field Name String\n"_s;
    for (int column = 1; column <= NumberColumns; ++column)
        reply += u"  field N%1 Double\n"_s.arg(column);
    for (int record = 1; record <= 3; ++record) {
        reply += u"  record Record %1"_s.arg(record);
        for (int column = 1; column <= NumberColumns; ++column) {
            const double size = std::pow(10.0, 1 + column % 8);
            reply += u" | %1"_s.arg((record == 2 ? -size : size) * 1.2345 * record, 0, 'f', 2);
        }
        reply += u'\n';
    }
    return reply;
}

// A record table that fits its columns to its width, on a worksheet as narrow as a phone.
class FittedTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(WideReply()));
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        Frame.resize(450, 400);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Wide"_s);
        Table->SetSize(450, 300);
        AddColumn(fkDimension, u"Name"_s);
        for (int column = 1; column <= NumberColumns; ++column)
            AddColumn(fkDouble, u"N%1"_s.arg(column))->SetIsSum(true);
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TIntTableColumn *AddColumn(TFieldKind kind, const QString &field)
    {
        auto *column = new TIntTableColumn(Table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        column->SetColumnWidth(80);
        if (column->IsDouble())
            column->SetFormat(u"#,##0.00"_s);
        return column;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
};

// Thirty columns of numbers at 450 pixels: no column is narrower than its widest number, the
// columns run past the table, and every number reads whole in view or scrolled to.
TEST_F(FittedTableTest, ThirtyNumberColumnsAt450KeepTheirNumbers)
{
    Table->SetColumnAutoWidth(true);
    Table->Connect();
    ASSERT_TRUE(Table->Active());
    ASSERT_GT(Table->RowCount(), 3);
    QCoreApplication::processEvents();
    double total = 0;
    for (const TIntTableColumn *column : Table->Columns())
        total += column->Width();
    EXPECT_GT(total, Table->width()) << "the columns run past the table";
    EXPECT_FALSE(Table->Options().testFlag(TIntTable::ColumnResize));
    TestSupport::ExpectTableNumbersWhole(*Table, [this](int click) {
        if (click == 0)
            TestSupport::saveScreenshot(&Frame, u"fitted-table-30-columns-450"_s);
    });
    // Made wide, the columns share the width again as designed: each of them as wide.
    Frame.resize(4000, 400);
    Table->SetSize(3900, 300);
    QCoreApplication::processEvents();
    const double width = Table->Columns().at(1)->Width();
    for (const TIntTableColumn *column : Table->Columns().mid(1))
        EXPECT_DOUBLE_EQ(column->Width(), width);
    TestSupport::ExpectTableNumbersWhole(*Table);
}

// Without ColumnAutoWidth the designed widths stand, numbers or not.
TEST_F(FittedTableTest, FreeColumnsKeepTheirDesignedWidths)
{
    Table->Connect();
    ASSERT_TRUE(Table->Active());
    for (const TIntTableColumn *column : Table->Columns())
        EXPECT_EQ(column->Width(), 80.0);
    Table->SetColumnAutoWidth(true);
    Table->SetColumnAutoWidth(false);
    for (const TIntTableColumn *column : Table->Columns())
        EXPECT_EQ(column->Width(), 80.0);
}

} // namespace
