/*
 * Checks the table as a data object against a local test server: the request it sends, the rows it
 * builds from the reply, and what it tells other objects on the worksheet. Most tests load a
 * reply, add columns, connect and then look at the last request, the rows or the number of
 * requests. That number shows whether a change caused a new query or only rebuilt the rows from
 * records already held. Other tests cover filter and frame messages, values read by tiles and
 * waterfalls, storing as text, and mouse and key input on the grid.
 */
#include "IntTable.h"

#include "ChartClasses.h"
#include "ComponentWriter.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "IntLabel.h"
#include "IntTile.h"
#include "IntWaterfall.h"
#include "LinkedTile.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDirect.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The reply to every record request of these tests: five sales records.
const QString SalesReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  statistic Server Milliseconds=3
  field Region String
  field City String
  field Revenue Double
  field Units Double
  record North | Hamburg | 100 | 10
  record North | Bremen | 50 | 5
  record South | Munich | 200 | 20
  record South | Stuttgart | 80 | 8
  record West | Cologne | 120 | 12
)"_s;

using TestSupport::RequestBody;

// Turns a body into a standard string, so that a failed comparison prints readable text.
std::string BodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

// Gives each test a running server, a connection and a frame with one empty table. No reply is
// loaded and no column exists until the test asks for them, and the column pointers stay null
// until SalesColumns has run.
class TableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        // The tables reach the server through this global pointer. It points into the fixture, so
        // TearDown sets it back to null.
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
        Table = NewTable(&Frame, u"Table1"_s);
    }
    void TearDown() override { GlobalConnection = nullptr; }

    static TIntTable *NewTable(TIntFrame *frame, const QString &name)
    {
        auto *table = new TIntTable(frame);
        table->setObjectName(name);
        table->SetSize(700, 400);
        return table;
    }

    // The field name serves as caption when none is given. The kind is set before IsDouble is
    // asked, and number columns get a mask without decimals.
    static TIntTableColumn *AddColumn(TIntTable *table, TFieldKind kind, const QString &field,
                                      const QString &caption = QString())
    {
        auto *column = new TIntTableColumn(table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(caption.isEmpty() ? field : caption);
        if (column->IsDouble())
            column->SetFormat(u"#,##0"_s);
        return column;
    }

    // Region, City, Revenue (summed) and Units on the table Sales.
    void SalesColumns()
    {
        Table->SetTable(u"Sales"_s);
        Region = AddColumn(Table, fkDimension, u"Region"_s);
        City = AddColumn(Table, fkDimension, u"City"_s);
        Revenue = AddColumn(Table, fkDouble, u"Revenue"_s);
        Units = AddColumn(Table, fkDouble, u"Units"_s);
        // One summed column is enough for a total row on top, so the five records of the standard
        // reply make six rows.
        Revenue->SetIsSum(true);
    }

    // A failed ASSERT leaves only this function and not the calling test, which then runs on
    // without a reply but is marked as failed.
    void Serve(const QString &fixtures = SalesReply) { ASSERT_TRUE(Server.loadFixtures(fixtures)); }

    // A tile whose first text counts the records of the named data object: what it shows is
    // what the last direct refresh for that object told it.
    TIntTile *NewCountTile(const QString &dataObject)
    {
        return NewLinkedTile(&Frame, dataObject, dkCount);
    }

    // A step of the waterfall counting the records of the named data object.
    static void AddCountStep(TIntWaterfall *waterfall, const QString &caption,
                             const QString &dataObject)
    {
        TIntWaterfallSum *sum = waterfall->Sums()->Add();
        sum->SetCaption(caption);
        TIntDirectValue *value = sum->DirectValues()->Add();
        value->SetName(dataObject);
        value->SetKind(dkCount);
    }

    // Reads the values the waterfall has built, not its definitions. A step added after the last
    // refresh is therefore not among them.
    static QList<double> Steps(const TIntWaterfall *waterfall)
    {
        QList<double> steps;
        for (const TWaterfallValue &value : waterfall->Values())
            steps.append(value.Double);
        return steps;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTableColumn *Region = nullptr;
    TIntTableColumn *City = nullptr;
    TIntTableColumn *Revenue = nullptr;
    TIntTableColumn *Units = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Stored properties

TEST_F(TableTest, NewTableValues)
{
    // This table has no frame, so the values come from the constructor alone.
    TIntTable table;
    EXPECT_FALSE(table.Active());
    EXPECT_TRUE(table.Table().isEmpty());
    EXPECT_FALSE(table.GroupsToFilters());
    EXPECT_TRUE(table.NullFactor());
    EXPECT_TRUE(table.Nulls());
    EXPECT_TRUE(table.Parallel());
    EXPECT_EQ(table.MaxRecords(), 20000);
    EXPECT_FALSE(table.ColumnAutoWidth());
    EXPECT_TRUE(table.Printable());
    EXPECT_EQ(table.PrinterOrientation(), poLandscape);
    EXPECT_FALSE(table.AppDrilldown());
    EXPECT_TRUE(table.LoadSaveSettings());
    EXPECT_FALSE(table.Margin());
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.Selected(), -1);
    EXPECT_EQ(table.TopRow(), -1);
    EXPECT_FALSE(table.Options().testFlag(TIntTable::Editing));
    EXPECT_TRUE(table.IntOptions().startsWith(u"ioDataConnect,ioDataDisconnect,ioDropToButton"_s));
    EXPECT_TRUE(table.IntOptions().endsWith(u"ioOverview,ioPopup"_s));
    EXPECT_TRUE(table.DrilldownAllowed());
}

// MaxRecords is written although nobody set it, because a new table starts with 20000 and the
// declared default is another value. The names in the second list must be absent, either because
// they equal their default or because they are not stored.
TEST_F(TableTest, NewTableWritesOnlyWhatDiffersFromTheDeclaredDefaults)
{
    TComponentWriter writer(&Frame);
    QStringList names;
    for (const TTextProperty &property : writer.WriteProperties(Table))
        names.append(property.Path);
    EXPECT_TRUE(names.contains(u"MaxRecords"_s));
    for (const QString &name :
         {u"IntOptions"_s, u"NullFactor"_s, u"Nulls"_s, u"Parallel"_s, u"LoadSaveSettings"_s,
          u"Printable"_s, u"PrinterOrientation"_s, u"Active"_s, u"Options"_s, u"RowCount"_s,
          u"CommandText"_s, u"CommandStatistic"_s, u"Margin"_s})
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
}

// 10000 is the declared default, so it is left out of the text. When the text is read, nothing
// sets the property and the 20000 of the new table stays. Changing either number changes what
// stored worksheets mean.
TEST_F(TableTest, MaxRecordsOfTheDeclaredDefaultIsNotWrittenAndReadsBackAsTheNewValue)
{
    Table->SetMaxRecords(10000);
    TComponentWriter writer(&Frame);
    for (const TTextProperty &property : writer.WriteProperties(Table))
        EXPECT_NE(property.Path, u"MaxRecords"_s);

    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    TIntFrame copy;
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&copy, u"Table1"_s));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MaxRecords(), 20000);
}

TEST_F(TableTest, NegativeMaxRecordsStoresZeroAndSendsIt)
{
    Serve();
    Table->SetMaxRecords(-5);
    EXPECT_EQ(Table->MaxRecords(), 0);
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    Table->Connect();
    // The line breaks on both sides make sure that the whole line is matched and not the start of
    // a longer number.
    EXPECT_TRUE(Server.lastRequest().body.contains("\r\nMAXRECORDS=0\r\n"));
}

TEST_F(TableTest, TableNameIsTrimmedAndItsChangeDeactivates)
{
    Serve();
    SalesColumns();
    // The blanks are removed on storing, and the later comparison uses the trimmed name too. That
    // is why setting the name with a leading blank is no change and keeps the rows.
    Table->SetTable(u"  Sales  "_s);
    EXPECT_EQ(Table->Table(), u"Sales"_s);
    Table->Connect();
    ASSERT_TRUE(Table->Active());
    ASSERT_EQ(Table->RowCount(), 6);
    const qsizetype requests = Server.requestCount();

    Table->SetTable(u" Sales"_s); // the same name: nothing happens
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Table->RowCount(), 6);
    EXPECT_EQ(Server.requestCount(), requests);

    // The tile is created after the query and has been told nothing yet, so its text is empty. The
    // text it shows below can only come from the change of the table name.
    TIntTile *tile = NewCountTile(u"Table1"_s);
    EXPECT_EQ(tile->Text(0), QString());
    // A new name drops the rows, the request and the view at once, but sends no query. The table
    // stays inactive until it is connected again.
    Table->SetTable(u"Costs"_s);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(Table->RowCount(), 0);
    EXPECT_TRUE(Table->Command().Input().isEmpty());
    EXPECT_EQ(Table->View().RecordCount(), 0);
    EXPECT_EQ(Table->Columns().size(), 4); // columns are not touched
    EXPECT_EQ(Server.requestCount(), requests);
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s); // the tile was told the table has no data now
}

// Each property is set twice with the same value, in two cases once with extra blanks. One request
// for the connect and one each for the subtable, the visual script, the record limit and the table
// with its calculation make five.
TEST_F(TableTest, SettersRequeryOnlyAnActiveTableAndOnlyOnChange)
{
    Serve();
    SalesColumns();
    // The table is inactive, so no request goes out, but the value is kept and appears as
    // NULLS=False in the later request.
    Table->SetNulls(false); // inactive: only stored
    EXPECT_EQ(Server.requestCount(), 0);
    Table->Connect();
    EXPECT_EQ(Server.requestCount(), 1);

    Table->SetNulls(false);
    Table->SetSubtable(u" Sub "_s);
    EXPECT_EQ(Table->Subtable(), u"Sub"_s);
    Table->SetSubtable(u"Sub"_s);
    Table->SetVisualScript({u"GROUP=Margin"_s});
    Table->SetVisualScript({u"GROUP=Margin"_s});
    Table->SetMaxRecords(500);
    Table->SetMaxRecords(500);
    Table->SetTableTablecalculation(u"Sales"_s, u"Plan"_s);
    Table->SetTableTablecalculation(u" Sales "_s, u" Plan "_s);
    EXPECT_EQ(Server.requestCount(), 5);
    EXPECT_EQ(BodyText(Server.lastRequest().body),
              BodyText(RequestBody(
                  {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"SUBTABLE=[Sub]"_s,
                   u"TABLECALCULATION=[Plan]"_s, u"MAXRECORDS=500"_s, u"NULLFACTOR=True"_s,
                   u"NULLS=False"_s, u"GROUPSTOFILTERS=False"_s, u"PARALLEL=True"_s,
                   u"DIMENSION=[Region].[Region].[]"_s, u"DIMENSION=[City].[City].[]"_s,
                   u"SUM=[Revenue].[Revenue].[Default]"_s, u"SUM=[Units].[Units].[Default]"_s,
                   u"VISUALGROUP=Margin"_s})));
}

// Between Loading and Loaded the call is dropped, not put off: Loaded sends no request either. The
// worksheet connects its tables later by a message.
TEST_F(TableTest, ActiveIsIgnoredWhileTheWorksheetIsRead)
{
    Serve();
    SalesColumns();
    Table->Loading();
    Table->SetActive(true);
    EXPECT_FALSE(Table->Active());
    Table->Loaded();
    EXPECT_EQ(Server.requestCount(), 0);
    Table->SetActive(true);
    EXPECT_TRUE(Table->Active());
    Table->SetActive(false);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(Table->RowCount(), 0);
}

// Init is for a table newly put on a worksheet. It makes the table fill its parent and turns on
// two options, and the grid must follow the table's option.
TEST_F(TableTest, InitFillsItsPlaceWithAlternatingRowsAndRowSelection)
{
    Table->Init();
    EXPECT_EQ(Table->Align(), TControl::Client);
    EXPECT_TRUE(Table->Options().testFlag(TIntTable::AlternatingRowBackground));
    EXPECT_TRUE(Table->Options().testFlag(TIntTable::RowSelect));
    EXPECT_TRUE(Table->Grid()->AlternatingRows());
}

// ---------------------------------------------------------------------------------------------
// Request

TEST_F(TableTest, RequestOfTheTwoColumnExample)
{
    // The blank subtable and table calculation give no line at all. The last bracket is the format
    // for a dimension and the division for a number, here 1000, and the sort follows its column on
    // a line of its own.
    Serve();
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s)->SetFormat(QString());
    TIntTableColumn *revenue = AddColumn(Table, fkDouble, u"Revenue"_s);
    revenue->SetFieldCalc(fcSum);
    revenue->SetDivision(dvThousand);
    revenue->SetFieldSort(soDesc);
    Table->Connect();
    EXPECT_EQ(
        BodyText(Server.lastRequest().body),
        BodyText(RequestBody({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=20000"_s,
                              u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                              u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[]"_s,
                              u"SUM=[Revenue].[Revenue].[1000]"_s, u"SORT=[Revenue].[Desc]"_s})));
}

TEST_F(TableTest, RequestOfTheGroupedColumnExample)
{
    Serve();
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    TIntTableColumn *revenue = AddColumn(Table, fkDouble, u"Revenue"_s);
    revenue->SetDivision(dvThousand);
    revenue->SetFieldSort(soDesc);
    // The date calculation, its offset and the item group turn the SUM line into a GROUPSUM line.
    // The offset comes first in the added part, then the calculation, then the dimension with its
    // item.
    revenue->SetDateCalc(dcYearToDate);
    revenue->SetDateOffset(-1);
    TIntGroupItem *group = revenue->Groups()->Add();
    group->SetDimension(u"Product"_s);
    group->SetItem(u"P1"_s);
    Table->Connect();
    EXPECT_EQ(BodyText(Server.lastRequest().body),
              BodyText(RequestBody(
                  {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=20000"_s,
                   u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                   u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[]"_s,
                   u"GROUPSUM=[Revenue].[Revenue].[1000],[-1].[YearToDate],[Product].[P1]"_s,
                   u"SORT=[Revenue].[Desc]"_s})));
}

TEST_F(TableTest, RequestLinesInTheirOrder)
{
    Serve();
    // The filters are created with Region first but are added to the table with Year first. The
    // request follows the order in the table, with one FILTER line for each item.
    NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s, {u"North="_s});
    NewItemsFilter(&Frame, u"FilterYear"_s, u"Year"_s, {u"2024="_s, u"2025="_s});

    Table->SetTable(u"Sales"_s);
    Table->SetSubtable(u"Orders"_s);
    Table->SetTablecalculation(u"Margin"_s);
    Table->SetNullFactor(false);
    Table->SetGroupsToFilters(true);
    Table->SetParallel(false);
    AddColumn(Table, fkDimension, u"Region"_s, u"Area"_s)->SetFormat(u"Name"_s);
    // A column of this kind asks for no field, but its sort still gives a line, which uses the
    // caption Nothing.
    TIntTableColumn *none = AddColumn(Table, fkNone, u"Unused"_s, u"Nothing"_s);
    none->SetFieldSort(soAsc);
    TIntTableColumn *text = AddColumn(Table, fkString, u"Comment"_s, u"Remark"_s);
    text->SetFieldCalc(fcMax);
    AddColumn(Table, fkCalcDouble, u"Margin"_s)->SetDivision(dvMillion);
    AddColumn(Table, fkCalcString, u"Label"_s);
    TIntTableColumn *count = AddColumn(Table, fkDouble, u"Units"_s);
    count->SetFieldCalc(fcCount);
    // Without a caption the middle bracket stays empty, and the sort line falls back to the field
    // name Units.
    count->SetFieldCaption(QString());
    count->SetFieldSort(soAsc);
    // Only some lines of the script are sent, each with VISUAL in front. GROUPINFOS and the
    // positions ITEMX and ITEMY are left out of the request.
    Table->SetVisualScript({u"GROUP=Margin"_s, u"GROUPINFOS=x"_s, u"ITEM=Field"_s, u"ITEMID=1"_s,
                            u"ITEMINPUT=Revenue"_s, u"ITEMX=10"_s, u"ITEMY=20"_s});
    Table->Filters()->Add()->CreateName(u"FilterYear"_s);
    Table->Filters()->Add()->CreateName(u"FilterRegion"_s);
    Table->Connect();
    EXPECT_EQ(BodyText(Server.lastRequest().body),
              BodyText(RequestBody({u"CONSOLIDATE RECORDS"_s,
                                    u"TABLE=[Sales]"_s,
                                    u"SUBTABLE=[Orders]"_s,
                                    u"TABLECALCULATION=[Margin]"_s,
                                    u"MAXRECORDS=20000"_s,
                                    u"NULLFACTOR=False"_s,
                                    u"NULLS=True"_s,
                                    u"GROUPSTOFILTERS=True"_s,
                                    u"PARALLEL=False"_s,
                                    u"DIMENSION=[Region].[Area].[Name]"_s,
                                    u"SORT=[Nothing].[Asc]"_s,
                                    u"MAX=[Comment].[Remark].[Default]"_s,
                                    u"CALCDOUBLE=[Margin].[Margin].[1000000]"_s,
                                    u"CALCSTRING=[Label].[Label].[Default]"_s,
                                    u"COUNT=[Units].[].[Default]"_s,
                                    u"SORT=[Units].[Asc]"_s,
                                    u"VISUALGROUP=Margin"_s,
                                    u"VISUALITEM=Field"_s,
                                    u"VISUALITEMID=1"_s,
                                    u"VISUALITEMINPUT=Revenue"_s,
                                    u"FILTER=[Year].[2024]"_s,
                                    u"FILTER=[Year].[2025]"_s,
                                    u"FILTER=[Region].[North]"_s})));
    // Every column counts for its position; the one without a line reads no field.
    const QList<TIntTableColumn *> columns = Table->Columns();
    // The field index counts only columns that ask for a field: 0, -1, 1, 2, 3, 4. The second
    // column is skipped, so the last of six columns reads field 4.
    ASSERT_EQ(columns.size(), 6);
    EXPECT_EQ(columns.at(0)->FieldIndex, 0);
    EXPECT_EQ(columns.at(1)->FieldIndex, -1);
    EXPECT_EQ(columns.at(2)->FieldIndex, 1);
    EXPECT_EQ(columns.at(5)->FieldIndex, 4);
    EXPECT_EQ(columns.at(0)->Header(), u"Area"_s);
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(TableTest, BlankTableShowsNoTableAndSendsNothing)
{
    // The table was not active before, yet the failed connect still tells the tile, which changes
    // from empty to the inactive text.
    Serve();
    TIntTile *tile = NewCountTile(u"Table1"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    TestSupport::MessageRecorder messages;
    Table->Connect();
    EXPECT_EQ(messages.messages(), QStringList{u"No table."_s});
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
}

// A filter name without a filter stops the connect before anything is sent, since a request
// without it would show records the user meant to leave out. The prepared request is cleared as
// well.
TEST_F(TableTest, MissingFilterShowsItsMessageAndSendsNothing)
{
    Serve();
    SalesColumns();
    Table->Filters()->Add()->CreateName(u"Gone"_s);
    TestSupport::MessageRecorder messages;
    Table->Connect();
    EXPECT_EQ(messages.messages(), QStringList{u"Filter \"Gone\" not found."_s});
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(Table->RowCount(), 0);
    EXPECT_TRUE(Table->Command().Input().isEmpty());
}

// Here the request does go out, and the server answers with an error text in place of OK. The user
// sees it in one message, and the table offers no count but the inactive text.
TEST_F(TableTest, ServerFailureShowsTheMessageAndStaysInactive)
{
    Serve(u"rule CONSOLIDATE RECORDS\noutput Table Sales is unknown.\n"_s);
    SalesColumns();
    TestSupport::MessageRecorder messages;
    Table->Connect();
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(u"Table Sales is unknown."_s));
    EXPECT_EQ(Server.requestCount(), 1);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(Table->RowCount(), 0);
    EXPECT_EQ(Table->DirectRecordCount(), TVariant(u"#Inactive"_s));
}

// A table name alone is not enough: with no columns there is nothing to ask for, so no request is
// sent, but linked tiles are still told.
TEST_F(TableTest, NoColumnsSendsNothingAndShowsNothing)
{
    Serve();
    TIntTile *tile = NewCountTile(u"Table1"_s);
    Table->SetTable(u"Sales"_s);
    Table->Connect();
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
}

// ---------------------------------------------------------------------------------------------
// Messages

TEST_F(TableTest, FilterEditRequeriesForAFilterTheTableObeys)
{
    Serve();
    SalesColumns();
    // The user's new selection in a filter is what tells the worksheet's data objects.
    TIntItemsFilter *filter = NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s);
    TIntItemsFilter *other = NewItemsFilter(&Frame, u"FilterOther"_s, u"Product"_s);
    // The name is written in lower case on purpose, because filters are matched without regard to
    // case.
    Table->Filters()->Add()->CreateName(u"filterregion"_s);

    // A changed filter does not wake an inactive table. The table uses the new items when it is
    // connected.
    ASSERT_TRUE(filter->SetItems(u"North="_s)); // inactive: nothing
    EXPECT_EQ(Server.requestCount(), 0);

    Table->Connect();
    ASSERT_TRUE(filter->SetItems(u"South="_s));
    EXPECT_EQ(Server.requestCount(), 2);
    // The table does not name this filter, so its change costs no request.
    ASSERT_TRUE(other->SetItems(u"P1="_s));
    EXPECT_EQ(Server.requestCount(), 2);

    // Named by a column's item group, or by the visual script.
    Revenue->Groups()->Add()->SetFilter(u"FilterOther"_s);
    // Adding the item group sent nothing by itself, so the count goes from 2 to 3 through the
    // filter alone.
    ASSERT_TRUE(other->SetItems(u"P2="_s));
    EXPECT_EQ(Server.requestCount(), 3);
    TIntItemsFilter *third = NewItemsFilter(&Frame, u"FilterThird"_s, u"Year"_s);
    Table->SetVisualScript({u"ITEMINPUT=filterTHIRD"_s});
    // Setting the script on an active table sends a request of its own, so the count is taken
    // after it.
    const qsizetype requests = Server.requestCount();
    ASSERT_TRUE(third->SetItems(u"2024="_s));
    EXPECT_EQ(Server.requestCount(), requests + 1);
}

// Both worksheets have a filter of the same name. The name alone must not be enough, because the
// sender belongs to another frame.
TEST_F(TableTest, FilterEditFromAnotherWorksheetChangesNothing)
{
    Serve();
    SalesColumns();
    NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s);
    Table->Filters()->Add()->CreateName(u"FilterRegion"_s);
    Table->Connect();
    ASSERT_EQ(Server.requestCount(), 1);
    TIntFrame other;
    other.setObjectName(u"Frame_2"_s);
    TIntItemsFilter *filter = NewItemsFilter(&other, u"FilterRegion"_s, u"Region"_s);
    // The global form of the message: it reaches this worksheet's table too.
    TMessenger messenger;
    messenger.SetKind(mkFilterEdit);
    messenger.SetSender(filter);
    // The message is handed straight to the table, so the result depends only on how the table
    // judges the sender.
    Table->SetMessenger(messenger);
    EXPECT_EQ(Server.requestCount(), 1);
}

TEST_F(TableTest, FilterChangeDropsTheNameAndRequeries)
{
    Serve();
    SalesColumns();
    TIntItemsFilter *filter = NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s);
    Table->Filters()->Add()->CreateName(u"FilterRegion"_s);
    Revenue->Groups()->Add()->SetFilter(u"FilterRegion"_s);
    Table->Connect();
    EXPECT_EQ(Server.requestCount(), 1);
    // The designer renames the filter: the table drops the name it knew it by.
    filter->Rename(u"FilterArea"_s);
    // The name is dropped from the filter list and from the column's item group, and both together
    // cause only one request. After the second rename nothing refers to the filter, so the count
    // stays.
    EXPECT_EQ(Table->Filters()->Count(), 0);
    EXPECT_FALSE(Revenue->Groups()->FindFilter(u"FilterRegion"_s));
    EXPECT_EQ(Server.requestCount(), 2);
    filter->Rename(u"FilterZone"_s); // nothing left to drop
    EXPECT_EQ(Server.requestCount(), 2);
}

TEST_F(TableTest, FrameLoadedConnectsAndFrameRefreshQueriesAnInactiveTable)
{
    Serve();
    SalesColumns();
    // The two messages differ in one point: a loaded frame connects only a table that is not
    // active yet, while a refresh queries anew and also wakes a disconnected table. A template
    // message does neither.
    SendLocalKind(mkFrameLoaded, &Frame);
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Server.requestCount(), 1);
    SendLocalKind(mkFrameLoaded, &Frame); // already active
    EXPECT_EQ(Server.requestCount(), 1);

    Table->Disconnect();
    EXPECT_FALSE(Table->Active());
    SendLocalKind(mkFrameRefresh, &Frame);
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Server.requestCount(), 2);
    SendLocalKind(mkTemplate, &Frame);
    EXPECT_EQ(Server.requestCount(), 2);
}

TEST_F(TableTest, DirectRefreshReachesTilesAndWaterfallsAfterConnectDisconnectAndRename)
{
    Serve();
    SalesColumns();
    TIntTile *tile = NewCountTile(u"Table1"_s);
    // No object is called Sales at first, so this tile must stay silent until the table takes that
    // name.
    TIntTile *renamed = NewCountTile(u"Sales"_s);
    auto *waterfall = new TIntWaterfall(&Frame);
    AddCountStep(waterfall, u"Records"_s, u"Table1"_s);
    AddCountStep(waterfall, u"Renamed"_s, u"Sales"_s);
    auto *label = new TIntLabel(&Frame);
    Q_UNUSED(label);

    Table->Connect();
    // The tile counts the five records of the reply, not the rows shown, which include a total
    // row.
    EXPECT_EQ(tile->Text(0), u"5"_s);
    EXPECT_EQ(renamed->Text(0), QString()); // told about another object
    EXPECT_TRUE(waterfall->Active());
    EXPECT_EQ(Steps(waterfall), (QList<double>{5, 0, -5})); // records, renamed, back to zero

    Table->Disconnect();
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
    EXPECT_EQ(Steps(waterfall), (QList<double>{0, 0, 0}));

    // What the tile shows and a step the waterfall has not built yet stay as they are unless a
    // refresh reaches them, whichever object it names.
    tile->SetText(0, u"unchanged"_s);
    // The step is only defined here. As long as no refresh arrives, the waterfall keeps its three
    // values, which proves that the second disconnect sends nothing.
    AddCountStep(waterfall, u"Later"_s, u"Table1"_s);
    Table->Disconnect(); // inactive: nothing
    EXPECT_EQ(tile->Text(0), u"unchanged"_s);
    EXPECT_EQ(waterfall->Values().size(), 3);

    // Changing the object name is itself followed by a refresh under the new name, so the second
    // tile now finds the table, which is inactive.
    Table->setObjectName(u"Sales"_s);
    EXPECT_EQ(renamed->Text(0), u"#Inactive"_s);
    // The refresh names the new name only: the tile shows again what it last read of Table1
    // without reading it anew (there is no Table1 any more: that would show nothing).
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
    EXPECT_EQ(Steps(waterfall), (QList<double>{0, 0, 0, 0})); // now with the later step
}

// ---------------------------------------------------------------------------------------------
// Reply, view and cells

TEST_F(TableTest, BindsEveryFieldToItsColumnAndShowsTheRows)
{
    Serve();
    SalesColumns();
    Table->Connect();
    ASSERT_TRUE(Table->Active());
    const TCommandTable &reply = Table->Command().Table();
    ASSERT_EQ(reply.FieldCount(), 4);
    // Each field of the reply points back to the column that asked for it, in the order of the
    // request.
    EXPECT_EQ(reply.Fields().at(0).Link, Region);
    EXPECT_EQ(reply.Fields().at(3).Link, Units);
    EXPECT_EQ(Table->RowCount(), 6); // a total row for the summed revenue, then the records
    EXPECT_EQ(Table->CommandStatistic().first(), u"Server Milliseconds=3"_s);
    EXPECT_EQ(Table->CommandText().first(), u"CONSOLIDATE RECORDS"_s);
}

TEST_F(TableTest, GroupRowsShowSumsAndLeaveUnsummedNumbersEmpty)
{
    Serve();
    SalesColumns();
    Region->SetIsGroup(true);
    Table->Connect();
    // Total, North, 2 records, South, 2 records, West, 1 record.
    ASSERT_EQ(Table->RowCount(), 9);
    EXPECT_TRUE(Table->IsGroupRow(0));
    // The total is 100 + 50 + 200 + 80 + 120 = 550. Units has no sum flag, so its cell in the same
    // row stays empty and does not show 55.
    EXPECT_EQ(Table->CellValue(2, 0), TVariant(550.0));
    EXPECT_TRUE(Table->CellValue(3, 0).IsEmpty());
    EXPECT_TRUE(Table->IsGroupRow(1));
    EXPECT_EQ(Table->CellValue(0, 1), TVariant(u"North"_s));
    EXPECT_EQ(Table->CellValue(1, 1), TVariant(u"(All)"_s)); // a dimension shows its group text
    // The group row of North adds its two records, 100 and 50. The record rows below still show
    // the single numbers.
    EXPECT_EQ(Table->CellValue(2, 1), TVariant(150.0));
    EXPECT_TRUE(Table->CellValue(3, 1).IsEmpty());
    EXPECT_EQ(Table->CellText(3, 1), QString());
    EXPECT_FALSE(Table->IsGroupRow(2));
    EXPECT_EQ(Table->CellValue(3, 2), TVariant(10.0));
    EXPECT_EQ(Table->CellText(1, 2), u"Hamburg"_s);
    // Out of range: no value.
    EXPECT_TRUE(Table->CellValue(4, 2).IsEmpty());
    EXPECT_TRUE(Table->CellValue(0, 9).IsEmpty());
    EXPECT_TRUE(Table->CellValue(-1, 0).IsEmpty());
}

// The text goes through the mask, while the value keeps its decimals. The word nan in the reply
// arrives as a real not-a-number value and not as 0 or an empty one.
TEST_F(TableTest, NumbersAreFormattedWithTheColumnMask)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 1234567.891
  record South | nan
)"_s);
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    TIntTableColumn *revenue = AddColumn(Table, fkDouble, u"Revenue"_s);
    revenue->SetFormat(u"#,##0.00"_s);
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 2);
    EXPECT_EQ(Table->CellText(1, 0), FormatNumber(u"#,##0.00"_s, 1234567.891));
    EXPECT_TRUE(std::isnan(Table->CellValue(1, 1).AsDouble()));
}

TEST_F(TableTest, RequeryKeepsTopRowAndSelection)
{
    Frame.show();
    // The table has to be too low for its six rows, because otherwise it could not be scrolled and
    // the top row would stay 0.
    Table->SetSize(500, 110); // the header and a few rows in sight
    QCoreApplication::processEvents();
    ASSERT_EQ(Table->height(), 110);
    Serve();
    SalesColumns();
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 6);
    // Nothing was selected before: the first record row (after the total row) is.
    EXPECT_EQ(Table->Selected(), 1);
    EXPECT_EQ(Table->TopRow(), 0);
    // Neither value is what a first query would choose, so finding 2 and 1 after the second
    // connect shows that both were kept.
    Table->SelectRow(2);
    Table->SetTopRow(1);
    ASSERT_EQ(Table->TopRow(), 1);
    Table->Connect();
    EXPECT_EQ(Table->Selected(), 2);
    EXPECT_EQ(Table->TopRow(), 1);
}

TEST_F(TableTest, RequeryWithFewerRowsSelectsTheFirstRecordRow)
{
    // The part after reply is the answer to the second request. The first connect gets the five
    // records, the next one only two.
    Serve(SalesReply + uR"(
  reply
  output OK
  field Region String
  field City String
  field Revenue Double
  field Units Double
  record East | Dresden | 10 | 1
  record East | Leipzig | 20 | 2
)"_s);
    SalesColumns();
    Region->SetIsGroup(true);
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 9);
    // Row 8 is the last of nine rows and does not exist among the four that follow, so the old
    // selection cannot be kept.
    Table->SelectRow(8);
    Table->Connect();
    // Total, East, Dresden, Leipzig: the first record row is selected.
    ASSERT_EQ(Table->RowCount(), 4);
    EXPECT_EQ(Table->Selected(), 2);
}

// The rows are total, North, two records, then South in row 4. That row exists after the new query
// too, but a group row is not kept as selection, so row 2, the first record, is taken.
TEST_F(TableTest, SelectedGroupRowMovesToTheFirstRecordRow)
{
    Serve();
    SalesColumns();
    Region->SetIsGroup(true);
    Table->Connect();
    Table->SelectRow(4); // the group row South
    Table->Connect();
    EXPECT_EQ(Table->Selected(), 2);
}

// A table without height yet (its query ran before the layout gave it one) must not open with
// its total and group rows scrolled out of sight above the first record row.
TEST_F(TableTest, ATableWithoutHeightOpensAtTheTopOnceLaidOut)
{
    Frame.show();
    // At height 0 no row is in sight. Selecting the first record row must not scroll the table,
    // because the scroll position would remain once it gets its height.
    Table->SetSize(500, 0);
    QCoreApplication::processEvents();
    Serve();
    SalesColumns();
    Region->SetIsGroup(true);
    Table->Connect();
    ASSERT_EQ(Table->Selected(), 2); // Total, East, then the first record row
    EXPECT_EQ(Table->TopRow(), 0);
    Table->SetSize(500, 110);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table->Selected(), 2);
    EXPECT_EQ(Table->TopRow(), 0);
}

// Grouping by region adds three group rows to the six rows. The records are already held, so the
// single request at the end is the one from the connect.
TEST_F(TableTest, ColumnChangesRebuildTheViewWithoutAQuery)
{
    Serve();
    SalesColumns();
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 6);
    Region->SetIsGroup(true);
    EXPECT_EQ(Table->RowCount(), 9);
    Table->SetUpdateFlag(true);
    Region->SetIsGroup(false);
    EXPECT_EQ(Table->RowCount(), 9); // held while the flag is set
    // Clearing the flag does not catch up on what was held back. UpdateView has to be called for
    // the rows to follow the columns again.
    Table->SetUpdateFlag(false);
    Table->UpdateView();
    EXPECT_EQ(Table->RowCount(), 6);
    EXPECT_EQ(Server.requestCount(), 1);
}

TEST_F(TableTest, ViewFilterHidesRecords)
{
    Serve();
    SalesColumns();
    // Field, comparison and value are separated by tabs. South has two of the five records, and
    // the total row stays on top of them.
    Table->SetViewFilter({u"Region\tEqual\tSouth"_s});
    Table->Connect();
    EXPECT_EQ(Table->RowCount(), 3); // the total row and two records
}

// Position and field part ways here: the third column shows the second field, and the column
// between them shows nothing. Reading fields by column position would put Extra under Revenue.
TEST_F(TableTest, ColumnWithoutALineKeepsTheLaterColumnsOnTheirFields)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Extra String
  record North | 100 | x
)"_s);
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    AddColumn(Table, fkNone, u"Nothing"_s);
    AddColumn(Table, fkDouble, u"Revenue"_s);
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 1);
    EXPECT_EQ(Table->CellText(0, 0), u"North"_s);
    EXPECT_TRUE(Table->CellValue(1, 0).IsEmpty());
    EXPECT_EQ(Table->CellValue(2, 0), TVariant(100.0));
    // The field the table did not ask for has no column and is shown nowhere.
    EXPECT_EQ(Table->Command().Table().Fields().at(2).Link, nullptr);
}

// The view knows the columns only through this interface, so each kind must map to the right one
// of its four groups. Calculated kinds count like the plain ones.
TEST_F(TableTest, ColumnsTellTheViewWhatTheyAre)
{
    const struct
    {
        TFieldKind Kind;
        IViewColumn::TViewKind ViewKind;
    } rows[] = {{fkNone, IViewColumn::TViewKind::None},
                {fkDimension, IViewColumn::TViewKind::Dimension},
                {fkDouble, IViewColumn::TViewKind::Number},
                {fkCalcDouble, IViewColumn::TViewKind::Number},
                {fkString, IViewColumn::TViewKind::Text},
                {fkCalcString, IViewColumn::TViewKind::Text}};
    for (const auto &row : rows) {
        TIntTableColumn column;
        column.SetKind(row.Kind);
        // The cast finds the interface only if the column class declares it to Qt, so a missing
        // declaration fails here.
        auto *view = qobject_cast<IViewColumn *>(&column);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ViewKind(), row.ViewKind) << int(row.Kind);
    }
    TIntTableColumn column;
    column.SetKind(fkDouble);
    column.FieldIndex = 3;
    column.SetIsSum(true);
    column.SetSortOrder(soDesc);
    column.SetSummaryCalc({u"Column=Sales"_s, u"Calculation=Percent"_s, u"Column=Budget"_s});
    const IViewColumn &view = column;
    EXPECT_EQ(view.ViewFieldIndex(), 3);
    EXPECT_TRUE(view.ViewIsSum());
    EXPECT_FALSE(view.ViewIsGroup());
    EXPECT_EQ(view.ViewSortOrder(), IViewColumn::TViewSort::Desc);
    EXPECT_EQ(view.ViewSummaryCalc().size(), 3);
    // The calculation name is matched without regard to case, and 50 of 200 gives 25.
    EXPECT_EQ(view.ViewCalculation(u"percent"_s, 50, 200), 25.0);
}

// ---------------------------------------------------------------------------------------------
// Direct values

TEST_F(TableTest, DirectValues)
{
    Serve();
    SalesColumns();
    // An inactive table answers with a text in the variant and not with an empty value, so a tile
    // can show the reason as it is.
    EXPECT_EQ(Table->DirectValue(dkSum, u"Revenue"_s, {}, false), TVariant(u"#Inactive"_s));
    EXPECT_EQ(Table->DirectRecord(u"Revenue"_s, 0), TVariant(u"#Inactive"_s));
    EXPECT_EQ(Table->DirectRecordCount(), TVariant(u"#Inactive"_s));
    Table->Connect();

    EXPECT_EQ(Table->DirectValue(dkSum, u"revenue"_s, {}, false), TVariant(550.0));
    // Conditions narrow the records: South has 200 and 80, which makes 280. Field names and items
    // are compared without regard to case, as revenue and west show.
    EXPECT_EQ(Table->DirectValue(dkSum, u"Revenue"_s, {u"Region=South"_s}, false), TVariant(280.0));
    EXPECT_EQ(Table->DirectValue(dkValue, u"City"_s, {u"Region=west"_s}, false),
              TVariant(u"Cologne"_s));
    // Counting needs no field name, and the result is a whole number where sums are floating
    // point.
    EXPECT_EQ(Table->DirectValue(dkCount, QString(), {u"Region=North"_s}, false),
              TVariant(qint32(2)));
    EXPECT_EQ(Table->DirectValue(dkSum, u"Profit"_s, {}, false),
              TVariant(u"#FieldNotFound: Profit"_s));
    EXPECT_EQ(Table->DirectValue(dkSum, u"Revenue"_s, {u"Country=DE"_s}, false),
              TVariant(u"#FieldNotFound: Country"_s));
    // Units=10 would match a record, but a number field cannot serve as a condition, so the answer
    // names the field.
    EXPECT_EQ(Table->DirectValue(dkSum, u"Revenue"_s, {u"Region=North"_s, u"Units=10"_s}, false),
              TVariant(u"#WrongField: Units"_s));

    EXPECT_EQ(Table->DirectRecord(u" city "_s, 0), TVariant(u"Hamburg"_s));
    EXPECT_EQ(Table->DirectRecord(u"Revenue"_s, 4), TVariant(120.0));
    // Records are addressed from 0, but the message counts from 1: index 5 is reported as 6 and -1
    // as 0.
    EXPECT_EQ(Table->DirectRecord(u"Revenue"_s, 5), TVariant(u"#InvalidNumber: 6"_s));
    EXPECT_EQ(Table->DirectRecord(u"Revenue"_s, -1), TVariant(u"#InvalidNumber: 0"_s));
    EXPECT_EQ(Table->DirectRecord(u"Profit"_s, 0), TVariant(u"#FieldNotFound: Profit"_s));
    EXPECT_EQ(Table->DirectRecordCount(), TVariant(qint32(5)));

    // Through the worksheet's dispatch.
    EXPECT_EQ(GetDirectValue(&Frame, u"Table1"_s, dkSum, u"Units"_s, {}, false), TVariant(55.0));

    QStringList fields;
    // An empty list of kinds means all fields. The second call uses the same list again, which
    // must then hold only its own result.
    Table->DirectFields({}, fields);
    EXPECT_EQ(fields, (QStringList{u"Region"_s, u"City"_s, u"Revenue"_s, u"Units"_s}));
    Table->DirectFields({fkDouble}, fields);
    EXPECT_EQ(fields, (QStringList{u"Revenue"_s, u"Units"_s}));
}

// The reply has N=North, and a direct read gives North, the part after the equals sign.
TEST_F(TableTest, DimensionRecordValueIsItsValuePart)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  record N=North
)"_s);
    Table->SetTable(u"Sales"_s);
    AddColumn(Table, fkDimension, u"Region"_s);
    Table->Connect();
    EXPECT_EQ(Table->DirectRecord(u"Region"_s, 0), TVariant(u"North"_s));
}

TEST_F(TableTest, DivisionChangeReachesColumnsThatDoNotKeepTheirs)
{
    Serve();
    SalesColumns();
    // Only Revenue gives up its fixed division, so Units must stay at the default. The division is
    // worked out by the server, which is why the change needs a second request.
    Revenue->SetDivisionFixed(false);
    Table->Connect();
    SetObjectDivision(Table, u"Table1"_s, dvMillion);
    EXPECT_EQ(Revenue->Division(), dvMillion);
    EXPECT_EQ(Units->Division(), dvDefault);
    EXPECT_EQ(Server.requestCount(), 2);
    EXPECT_TRUE(Server.lastRequest().body.contains("SUM=[Revenue].[Revenue].[1000000]"));
}

// ---------------------------------------------------------------------------------------------
// View filter dialog hook

class TFilterEditorDouble : public ITableViewFilterEditor
{
public:
    int Calls = 0;
    bool EditTableViewFilter(TIntTable *table) override
    {
        ++Calls;
        table->SetViewFilter({u"Region\tEqual\tNorth"_s});
        return true;
    }
};

TEST_F(TableTest, FilterOpensTheRegisteredDialogAndRebuildsTheRows)
{
    Serve();
    SalesColumns();
    Table->Connect();
    Table->Filter(); // none registered: nothing
    EXPECT_EQ(Table->RowCount(), 6);
    TFilterEditorDouble editor;
    // The table calls the editor through a registered pointer. The editor lives only in this test,
    // so the pointer is taken back before it goes out of scope.
    SetTableViewFilterEditor(&editor);
    Table->Filter();
    SetTableViewFilterEditor(nullptr);
    EXPECT_EQ(editor.Calls, 1);
    // The total row and the two records of North remain. The single request shows that the filter
    // works on the records already held.
    EXPECT_EQ(Table->RowCount(), 3);
    EXPECT_EQ(Server.requestCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Worksheet text

TEST_F(TableTest, WorksheetWithATableRoundTrips)
{
    // Most values are chosen to differ from those of a new table, as equal ones would be left out
    // of the text and prove nothing.
    Table->SetTable(u"Sales"_s);
    Table->SetSubtable(u"Orders"_s);
    Table->SetNulls(false);
    Table->SetMaxRecords(500);
    Table->SetViewFilter({u"Region\tEqual\tNorth"_s});
    Table->SetVisualScript({u"GROUP=Margin"_s, u"ITEM=Field"_s});
    Table->SetPrinterCaption(u"Sales by region"_s);
    Table->SetPrinterOrientation(poPortrait);
    Table->SetLoadSaveSettings(false);
    Table->Filters()->Add()->CreateName(u"FilterRegion"_s);
    Table->Init();
    TIntTableColumn *region = AddColumn(Table, fkDimension, u"Region"_s);
    region->setObjectName(u"ColumnRegion"_s);
    region->SetIsGroup(true);
    region->SetColumnWidth(80);
    TIntTableColumn *revenue = AddColumn(Table, fkDouble, u"Revenue"_s);
    revenue->setObjectName(u"ColumnRevenue"_s);
    revenue->SetIsSum(true);
    revenue->SetColumnWidth(120);

    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/table-worksheet.txt"_s));
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    TIntFrame copy;
    // The frame needs the same name as the first one, because the two texts are compared in full
    // at the end.
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&copy, u"Table1"_s));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Table(), u"Sales"_s);
    EXPECT_EQ(table->Columns().size(), 2);
    // A column read from text must belong to the new table and not just be in its list.
    EXPECT_EQ(table->Columns().at(1)->Table(), table);
    EXPECT_EQ(table->Filters()->Count(), 1);
    // Writing the copy again catches properties that are written but not read back, which the
    // single checks above could miss.
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    EXPECT_EQ(again.toStdString(), text.toStdString());
}

TEST_F(TableTest, ColumnAutoWidthSharesTheWidthAndStopsUserResizing)
{
    Frame.show();
    Table->SetSize(428, 200);
    QCoreApplication::processEvents();
    ASSERT_EQ(Table->width(), 428);
    // The automatic width changes Width but leaves the stored ColumnWidth alone. That is how the
    // first column gets its 99 back when the option is switched off, and with it the user may
    // resize columns again.
    TIntTableColumn *first = AddColumn(Table, fkDimension, u"Region"_s);
    first->SetColumnWidth(99);
    TIntTableColumn *second = AddColumn(Table, fkDouble, u"Revenue"_s);
    second->SetColumnWidth(299);
    Table->SetColumnAutoWidth(true);
    EXPECT_EQ(second->Width(), 299.0);
    EXPECT_EQ(first->Width(), 100.0);
    EXPECT_FALSE(Table->Options().testFlag(TIntTable::ColumnResize));
    Table->SetColumnAutoWidth(false);
    EXPECT_EQ(first->Width(), 99.0);
    EXPECT_TRUE(Table->Options().testFlag(TIntTable::ColumnResize));
}

TEST_F(TableTest, ColumnListFollowsColumnsComingAndGoing)
{
    SalesColumns();
    EXPECT_EQ(Table->Columns(), (QList<TIntTableColumn *>{Region, City, Revenue, Units}));
    TIntTable *other = NewTable(&Frame, u"Table2"_s);
    // A column belongs to the table that is its parent. Moving it takes it out of one list and
    // puts it into the other, and deleting it removes it too, so the list holds no dangling
    // pointer.
    City->setParent(other);
    EXPECT_EQ(City->Table(), other);
    EXPECT_EQ(other->Columns(), QList<TIntTableColumn *>{City});
    EXPECT_EQ(Table->Columns(), (QList<TIntTableColumn *>{Region, Revenue, Units}));
    delete Revenue;
    // The member would otherwise keep pointing at the deleted column.
    Revenue = nullptr;
    EXPECT_EQ(Table->Columns(), (QList<TIntTableColumn *>{Region, Units}));
    EXPECT_EQ(Table->FindColumn(u" units "_s), Units);
}

TEST_F(TableTest, ClicksKeysAndHeaderDragsOnTheGrid)
{
    // The grid must be shown and laid out before the clicks, since the positions below are taken
    // from its real size.
    Frame.show();
    Table->SetSize(500, 200);
    QCoreApplication::processEvents();
    Serve();
    SalesColumns();
    Table->Connect();
    ASSERT_EQ(Table->RowCount(), 6);
    TTableGrid *grid = Table->Grid();
    const int rowHeight = grid->RowHeight();
    // The header takes the first row height; a click in the fourth row selects it.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(50, rowHeight * 4 + rowHeight / 2));
    EXPECT_EQ(Table->Selected(), 3);
    // The keys act on the selection the click left: down goes from 3 to 4, End to the last of six
    // rows and Home to the total row.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(Table->Selected(), 4);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(Table->Selected(), 5);
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(Table->Selected(), 0);

    // Dragging the right edge of the first column's header makes it wider.
    const int edge = static_cast<int>(Region->Width()) - 1;
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(edge, rowHeight / 2));
    // The move is built by hand so that it carries the left button as held down while no button
    // changes, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, rowHeight / 2),
                     grid->mapToGlobal(QPointF(edge + 40, rowHeight / 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &move);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(edge + 40, rowHeight / 2));
    // The drag covers 40 pixels and started one pixel before the edge, so the new width is edge +
    // 41. The stored width follows, so the change is kept with the worksheet.
    EXPECT_EQ(Region->Width(), edge + 41.0);
    EXPECT_EQ(Region->ColumnWidth(), static_cast<float>(edge + 41));
}

TEST_F(TableTest, ScreenshotOfGroupedRowsWithSums)
{
    Serve();
    Frame.show();
    Table->SetSize(520, 290);
    Table->Init();
    // Init makes the table fill its parent, so the alignment is taken back to keep the size set
    // above for the picture.
    Table->SetAlign(TControl::None);
    SalesColumns();
    Region->SetIsGroup(true);
    Units->SetIsSum(true);
    Revenue->SetFormat(u"#,##0.00"_s);
    Table->Connect();
    QCoreApplication::processEvents();
    const QString path = TestSupport::saveScreenshot(Table, u"record-table-grouped"_s);
    // Only the saving is checked. The picture is for looking at and is not compared with another
    // one.
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
