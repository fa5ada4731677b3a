#include "ComponentProperties.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet as an older client stored it: its columns have a header and a width, but no
// FieldCaption, Uid or ColumnWidth. Its table asks for sales by region.
const QString StoredWorksheet = uR"(
rule GET FILE
  match FILE=[App\Stored]
  output OK
  field Text String
  record "object Frame_1: TIntFrame"
  record "  object TableSales: TIntTable"
  record "    Size.Width = 700.000000000000000000"
  record "    Size.Height = 400.000000000000000000"
  record "    Table = 'Sales'"
  record "    object ColumnRegion: TIntTableColumn"
  record "      Header = 'Region header'"
  record "      Width = 120.000000000000000000"
  record "      Field = 'Region'"
  record "    end"
  record "  end"
  record "  object TableFitted: TIntTable"
  record "    Size.Width = 300.000000000000000000"
  record "    Size.Height = 200.000000000000000000"
  record "    Table = 'Sales'"
  record "    ColumnAutoWidth = True"
  record "    object ColumnLeft: TIntTableColumn"
  record "      Header = 'Left'"
  record "      Width = 50.000000000000000000"
  record "      Field = 'Region'"
  record "    end"
  record "    object ColumnRight: TIntTableColumn"
  record "      Header = 'Right'"
  record "      Width = 150.000000000000000000"
  record "      Field = 'Region'"
  record "    end"
  record "  end"
  record "end"

rule CONSOLIDATE RECORDS
  output OK
  field Region header String
  record North
  record South
)"_s;

class LoadedTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(StoredWorksheet));
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        InitFolders();
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(1000, 700);
    }
    void TearDown() override { GlobalConnection = nullptr; }

    // The table of the stored worksheet, read through the worksheet file routine; null when the
    // worksheet did not load.
    TIntTable *LoadedTable(const QString &name)
    {
        Frame.SetFileName(u"Stored"_s);
        if (!Frame.Load(true))
            return nullptr;
        QCoreApplication::processEvents();
        return qobject_cast<TIntTable *>(FindOwnedComponent(&Frame, name));
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
};

// The worksheet is read through the real file routine: the table's columns take what they lack
// before the table asks the server, so the request names the column by its header and the
// header shown after the reply is the stored one.
TEST_F(LoadedTableTest, ColumnsStoredWithoutCaptionIdentityAndWidthAreCompletedOnLoad)
{
    TIntTable *table = LoadedTable(u"TableSales"_s);
    ASSERT_NE(table, nullptr);
    TIntTableColumn *column = table->Column(0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->FieldCaption(), u"Region header"_s);
    EXPECT_EQ(column->ColumnWidth(), 120.0F);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(column->Uid()).hasMatch())
        << column->Uid().toStdString();

    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_GE(bodies.size(), 2);
    EXPECT_EQ(
        QString::fromUtf8(bodies.at(1)).toStdString(),
        QString::fromUtf8(TestSupport::RequestBody(
                              {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=20000"_s,
                               u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                               u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region header].[]"_s}))
            .toStdString());
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(column->Header(), u"Region header"_s);
    EXPECT_EQ(table->CellText(0, 0), u"North"_s);
}

TEST_F(LoadedTableTest, EveryColumnGetsItsOwnIdentityAndAutomaticWidthsAreComputed)
{
    TIntTable *fitted = LoadedTable(u"TableFitted"_s);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(fitted->Columns().size(), 2);
    TIntTableColumn *left = fitted->Column(0);
    TIntTableColumn *right = fitted->Column(1);
    EXPECT_NE(left->Uid(), right->Uid());
    EXPECT_EQ(left->FieldCaption(), u"Left"_s);
    EXPECT_EQ(right->FieldCaption(), u"Right"_s);
    // The stored widths are the designed ones; the shown widths grow to share the table's
    // width in their proportion.
    EXPECT_EQ(left->ColumnWidth(), 50.0F);
    EXPECT_EQ(right->ColumnWidth(), 150.0F);
    EXPECT_GT(left->Width(), 50);
    EXPECT_GT(right->Width(), 150);
    EXPECT_GT(right->Width(), 2 * left->Width());
    EXPECT_LE(left->Width() + right->Width(), fitted->width());
}

// A column written before it had a designed width says so with -1; it reads back as such
// (not as the minimum of 10) and takes its shown width like a column stored without one.
TEST_F(LoadedTableTest, StoredMinusOneColumnWidthTakesTheShownWidth)
{
    const QString text = uR"(object Frame_1: TIntFrame
  object TableSales: TIntTable
    object ColumnRegion: TIntTableColumn
      Header = 'Region'
      Width = 90.000000000000000000
      ColumnWidth = -1.000000000000000000
    end
  end
end
)"_s;
    ASSERT_TRUE(TextToComponent(&Frame, text));
    auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&Frame, u"TableSales"_s));
    ASSERT_NE(table, nullptr);
    TIntTableColumn *column = table->Column(0);
    EXPECT_EQ(column->ColumnWidth(), -1.0F);
    EXPECT_EQ(column->Width(), 90.0);
    Frame.NormaliseLoadedObjects();
    EXPECT_EQ(column->ColumnWidth(), 90.0F);
    EXPECT_EQ(column->Width(), 90.0);
}

} // namespace
