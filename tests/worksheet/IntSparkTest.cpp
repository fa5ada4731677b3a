/*
 * Drives a TIntSpark grid against a test server and checks what it sends, how it maps the reply,
 * what it writes as text and settings, and what it passes on to the designer. SparkTest publishes
 * its connection and tabs through globals in SetUp and resets them in TearDown, so no pointer to a
 * fixture member stays behind. A typical test loads replies with Serve, builds the grid with
 * SalesGrid, calls Connect and compares the last request body or the request count.
 * SparkDesignTest adds recording doubles for selection and editors, and its tests switch the
 * global DesignMode and DesktopMode.
 */
#include "IntSpark.h"

#include "ComponentProperties.h"
#include "Connection.h"
#include "DesignDoubles.h"
#include "IntFilter.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "IntLabel.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// Region by month, two series: what the grid of these tests is answered.
const QString SparkReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Month String
  field Revenue Double
  field Units Double
  record N1=North | 01=Jan | 5 | 1
  record N1=North | 02=Feb | -3 | 2
  record S1=South | 01=Jan | 2 | 3
  record W1=West | 02=Feb | 7 | 4
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  record Region |
  record Month | Date
)"_s;

// Hands the message straight to the grid instead of broadcasting it, so a test chooses the sender
// freely. The filter tests depend on that choice: the same kind of message counts or not depending
// on who sent it.
void Send(TIntSpark *spark, TMessengerKind kind, QObject *sender)
{
    TMessenger messenger;
    messenger.SetKind(kind);
    messenger.SetSender(sender);
    spark->SetMessenger(messenger);
}

// Both sides of a body comparison go through this, so a mismatch is printed by gtest as readable
// text.
std::string BodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

// The pickers of a newly placed grid: the table picker names a table, the field picker adds
// fields as a designer would.
class TSparkEditorsDouble : public ISparkEditors
{
public:
    // The table is set before the answer is given, so even with TableOk false the grid ends up
    // naming the table.
    bool EditSparkTable(TIntSpark *spark) override
    {
        spark->SetTableSubtable(Table, QString());
        return TableOk;
    }
    // Adds the fields in list order, whatever FieldsOk says. AfterDrop may reorder the columns
    // afterwards, so a test must not expect the order given here.
    bool EditSparkFields(TIntSpark *spark) override
    {
        // std::as_const keeps the loop from detaching the QList.
        for (const auto &[kind, field] : std::as_const(Fields))
            spark->AddColumnOrValue(kind, field, QString());
        return FieldsOk;
    }
    // Repeated calls for one grid are all kept, so the size of Opened counts how often the editor
    // was asked for.
    void OpenSparkEditor(TIntSpark *spark) override { Opened.append(spark); }
    QString Table = u"Sales"_s;
    QList<std::pair<TFieldKind, QString>> Fields;
    bool TableOk = true;
    bool FieldsOk = true;
    QList<TIntSpark *> Opened;
};

class SparkTest : public testing::Test
{
public: // the request cases change the grid through the fixture
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
    // only resets globals and touches neither the server nor the grid.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        SetDesignTabs(&Tabs);
        // Both object names are part of the expected data: they appear in the worksheet text, and
        // Spark1 is also in the section names of the settings file.
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
        Spark = new TIntSpark(&Frame);
        Spark->setObjectName(u"Spark1"_s);
        // SparkDesignTest expects the inner grid to fill exactly this size.
        Spark->SetSize(700, 400);
    }
    // The globals point at members of this fixture, or at a double local to a test, so they are
    // cleared before the next fixture is built. A test that installs its own editors need not
    // remove them.
    void TearDown() override
    {
        GlobalConnection = nullptr;
        SetDesignTabs(nullptr);
        SetSparkEditors(nullptr);
    }

    // The object name is derived from the field, so adding one field twice would give two columns
    // the same name. The empty caption makes Init fall back to the field name, as the header
    // checks show.
    TIntSparkColumn *AddColumn(const QString &field)
    {
        auto *column = new TIntSparkColumn(Spark);
        column->setObjectName(u"Column"_s + field);
        column->Init(field, QString());
        return column;
    }
    // Makes a summed double series, which the request writes as a SUM line unless its kind or date
    // calculation is changed later.
    TIntSparkItem *AddSeries(const QString &field)
    {
        TIntSparkItem *series = Spark->Values()->Add();
        series->Init(fkDouble, fcSum, field, QString());
        return series;
    }
    // The example grid: Region sorted ascending, Month the chart column, Revenue.
    void SalesGrid()
    {
        // The order of these calls fixes the order of the request lines and so the field positions
        // read back: Region 0, Month 1, Revenue 2. The call only adds to the grid, so columns and
        // series of an earlier call have to be removed first.
        Spark->SetTable(u"Sales"_s);
        Region = AddColumn(u"Region"_s);
        Region->SetFieldSort(soAsc);
        Month = AddColumn(u"Month"_s);
        Month->SetChart(true);
        Revenue = AddSeries(u"Revenue"_s);
    }
    // The ASSERT leaves only this helper. A fixture text that fails to load marks the test as
    // failed, but the test itself runs on.
    void Serve(const QString &fixtures = SparkReply) { ASSERT_TRUE(Server.loadFixtures(fixtures)); }
    // Puts the two lines that open each expected request in front of the lines a test cares about.
    QStringList Lines(const QStringList &extra) const
    {
        QStringList lines{u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s};
        lines += extra;
        return lines;
    }

    // Members are destroyed in reverse order, so the frame goes before the tabs, the connection
    // and the server it was used with.
    TestServer Server;
    TConnection Connection;
    TRecordingTabs Tabs;
    TIntFrame Frame;
    TIntSpark *Spark = nullptr;
    TIntSparkColumn *Region = nullptr;
    TIntSparkColumn *Month = nullptr;
    TIntSparkItem *Revenue = nullptr;
};

// Lines that follow MAXRECORDS in the expected requests, whatever the case changes.
const QStringList Flags = {u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                           u"PARALLEL=True"_s};

// ---------------------------------------------------------------------------------------------
// Request

TEST_F(SparkTest, ExampleGridSendsItsElevenLinesAndReadsItsFields)
{
    Serve();
    SalesGrid();
    Spark->Connect();
    ASSERT_TRUE(Spark->Active());
    // Nine lines follow the two from Lines, which makes eleven. A SORT line stands directly after
    // the dimension it belongs to, and the series come after the dimensions.
    EXPECT_EQ(BodyText(Server.lastRequest().body),
              BodyText(RequestBody(Lines(
                  {u"MAXRECORDS=20000"_s, u"NULLFACTOR=True"_s, u"NULLS=True"_s,
                   u"GROUPSTOFILTERS=False"_s, u"PARALLEL=True"_s,
                   u"DIMENSION=[Region].[Region].[]"_s, u"SORT=[Region].[Asc]"_s,
                   u"DIMENSION=[Month].[Month].[]"_s, u"SUM=[Revenue].[Revenue].[Default]"_s}))));
    // The positions are those of the fields in the reply. Its fourth field, Units, is not asked
    // for here and no series takes it.
    EXPECT_EQ(Region->FieldIndex, 0);
    EXPECT_EQ(Month->FieldIndex, 1);
    EXPECT_EQ(Revenue->FieldIndex, 2);
    EXPECT_EQ(Spark->Data()->ChartColumn(), Month);
    EXPECT_EQ(Region->DataIndex, 0);
    // Four records fold into three rows, one for each Region: North has a record for Jan and one
    // for Feb, South and West have one each. Month, as the chart column, adds values to a row and
    // not rows.
    EXPECT_EQ(Spark->RowCount(), 3);
    // The field of the command keeps a link back to the column it was made from.
    EXPECT_EQ(Spark->Command().Table().Fields().at(0).Link, Region);
}

// One change to the example grid and the request it must lead to. Change also receives the
// fixture, because it may need the Revenue series that SalesGrid has just created.
struct TRequestCase
{
    const char *Name;
    std::function<void(SparkTest &, TIntSpark *)> Change;
    QStringList Expected; // the lines after TABLE=[Sales]
};

TEST_F(SparkTest, RequestCases)
{
    Serve();
    const QStringList columns = {u"DIMENSION=[Region].[Region].[]"_s, u"SORT=[Region].[Asc]"_s,
                                 u"DIMENSION=[Month].[Month].[]"_s};
    const QString revenue = u"SUM=[Revenue].[Revenue].[Default]"_s;
    // The lambdas read t.Revenue when they are called, not when the list is built. Each round
    // therefore works on its own series and not on one that an earlier round removed.
    const QList<TRequestCase> cases = {
        {"sub-table and table calculation",
         [](SparkTest &, TIntSpark *s) {
             // The blanks around the name are trimmed before it is sent, as the expected [Orders]
             // shows.
             s->SetSubtable(u" Orders "_s);
             s->SetTablecalculation(u"Plan"_s);
         },
         QStringList{u"SUBTABLE=[Orders]"_s, u"TABLECALCULATION=[Plan]"_s, u"MAXRECORDS=20000"_s} +
             Flags + columns + QStringList{revenue}},
        {"negative MaxRecords sends 0", [](SparkTest &, TIntSpark *s) { s->SetMaxRecords(-5); },
         QStringList{u"MAXRECORDS=0"_s} + Flags + columns + QStringList{revenue}},
        {"an invisible series is still requested",
         [](SparkTest &t, TIntSpark *s) {
             t.Revenue->SetVisible(false);
             TIntSparkItem *units = s->Values()->Add();
             units->Init(fkDouble, fcMax, u"Units"_s, QString());
         },
         QStringList{u"MAXRECORDS=20000"_s} + Flags + columns +
             QStringList{revenue, u"MAX=[Units].[Units].[Default]"_s}},
        {"a rolling series is a group line",
         [](SparkTest &t, TIntSpark *) { t.Revenue->SetDateCalc(dcRolling); },
         QStringList{u"MAXRECORDS=20000"_s} + Flags + columns +
             QStringList{u"GROUPSUM=[Revenue].[Revenue].[Default],[0].[Rolling]"_s}},
        {"a calculated series",
         [](SparkTest &t, TIntSpark *) {
             // The kind replaces SUM by CALCDOUBLE, and the division fills the last bracket, where
             // Default stood before, with 1000.
             t.Revenue->SetKind(fkCalcDouble);
             t.Revenue->SetDivision(dvThousand);
         },
         QStringList{u"MAXRECORDS=20000"_s} + Flags + columns +
             QStringList{u"CALCDOUBLE=[Revenue].[Revenue].[1000]"_s}},
    };
    // The grid is shared by the cases, so each round first removes the columns and series of the
    // one before and puts back the settings a case may have changed. Without this the next request
    // would carry leftover lines. Values()->Clear leaves Revenue pointing at a removed series
    // until SalesGrid assigns it again, so nothing may use it in between.
    for (const TRequestCase &c : cases) {
        for (TIntSparkColumn *column : Spark->Columns())
            delete column;
        Spark->Values()->Clear();
        Spark->SetSubtable(QString());
        Spark->SetTablecalculation(QString());
        // The value a new grid starts with, as the example request shows.
        Spark->SetMaxRecords(20000);
        SalesGrid();
        c.Change(*this, Spark);
        // From the second round on the grid is already active. The check relies on Connect sending
        // a new request even then, since lastRequest would otherwise still hold the body of the
        // previous case.
        Spark->Connect();
        EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(Lines(c.Expected))))
            << c.Name;
    }
    // The invisible series read field 2 and draw nothing; Units is the first series drawn.
    ASSERT_EQ(Spark->Values()->Count(), 1);
}

// FieldIndex counts what was requested, while the row data counts only what is drawn. Revenue
// keeps field 2, so Units has to read field 3, yet Units is entry 0 of the row values. Row 0 is
// North with Units 1 in Jan and 2 in Feb, and the later month comes first, which gives {2, 1}.
TEST_F(SparkTest, InvisibleSeriesReadsItsFieldButIsNotDrawn)
{
    Serve();
    SalesGrid();
    Revenue->SetVisible(false);
    TIntSparkItem *units = AddSeries(u"Units"_s);
    Spark->Connect();
    EXPECT_EQ(Revenue->FieldIndex, 2);
    EXPECT_EQ(units->FieldIndex, 3);
    ASSERT_EQ(Spark->Data()->ValueCount(), 1);
    EXPECT_EQ(Spark->Data()->Row(0).Values.at(0), (QList<double>{2, 1})) << "Units, Feb and Jan";
}

// AddFilter accepts a name that no component bears; the lookup fails only when the grid connects.
// AddFilter and Connect together give a single message, and once the entry is deleted the same
// grid connects. The GROUP line of the visual script then appears in the request as VISUALGROUP.
TEST_F(SparkTest, FilterLinesFollowTheScript)
{
    Serve();
    SalesGrid();
    Spark->SetVisualScript({u"GROUP=Margin"_s});
    TestSupport::MessageRecorder messages;
    Spark->AddFilter(u"Missing"_s);
    Spark->Connect();
    EXPECT_FALSE(Spark->Active()) << "a missing filter sends nothing";
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_EQ(messages.messages().size(), 1);
    Spark->DeleteFilter(0);
    Spark->Connect();
    ASSERT_TRUE(Spark->Active());
    EXPECT_TRUE(Server.lastRequest().body.contains("VISUALGROUP=Margin"));
}

// Two ways of having nothing to ask for. Without a table each attempt gives a message, whether it
// comes from the loaded message or from Connect. With a table but no columns the grid stays
// inactive without a word. Neither reaches the server.
TEST_F(SparkTest, BlankTableShowsNoTableAndNoColumnsSendsNothing)
{
    Serve();
    TestSupport::MessageRecorder messages;
    AddColumn(u"Region"_s);
    Send(Spark, mkFrameLoaded, &Frame);
    EXPECT_EQ(messages.messages(), QStringList{u"No table."_s});
    Spark->Connect();
    EXPECT_EQ(messages.messages().size(), 2) << "once per attempt";

    TIntSpark empty(&Frame);
    empty.SetTable(u"Sales"_s);
    Send(&empty, mkFrameLoaded, &Frame);
    EXPECT_FALSE(empty.Active());
    EXPECT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(SparkTest, MessagesQueryOnlyWhatConcernsTheGrid)
{
    Serve();
    SalesGrid();
    Send(Spark, mkFrameRefresh, &Frame);
    EXPECT_EQ(Server.requestCount(), 1) << "refresh queries an inactive grid";
    // The grid is active by now, so adding the filter queries at once and takes the count from 1
    // to 2. The item North= arrives as [North] in a FILTER line behind the series.
    TIntItemsFilter *own = NewItemsFilter(&Frame, u"RegionFilter"_s, u"Region"_s, {u"North="_s});
    Spark->AddFilter(u"RegionFilter"_s);
    EXPECT_EQ(Server.requestCount(), 2);
    EXPECT_EQ(
        BodyText(Server.lastRequest().body),
        BodyText(RequestBody(Lines(
            QStringList{u"MAXRECORDS=20000"_s} + Flags +
            QStringList{u"DIMENSION=[Region].[Region].[]"_s, u"SORT=[Region].[Asc]"_s,
                        u"DIMENSION=[Month].[Month].[]"_s, u"SUM=[Revenue].[Revenue].[Default]"_s,
                        u"FILTER=[Region].[North]"_s}))));
    // The foreign filter has the same name and field as the grid's own, so only the worksheet it
    // belongs to can tell them apart.
    TIntFrame other;
    TIntItemsFilter *foreign = NewItemsFilter(&other, u"RegionFilter"_s, u"Region"_s);
    Send(Spark, mkFilterEdit, foreign);
    EXPECT_EQ(Server.requestCount(), 2) << "another worksheet's filter";
    Send(Spark, mkFilterEdit, own);
    EXPECT_EQ(Server.requestCount(), 3);
    // Being inactive stops the query but not the bookkeeping: the edit message sends nothing,
    // while the change message still takes the filter off the grid's list.
    Spark->Disconnect();
    Send(Spark, mkFilterEdit, own);
    EXPECT_EQ(Server.requestCount(), 3) << "an inactive grid";
    Send(Spark, mkFilterChange, own);
    EXPECT_EQ(Spark->Filters()->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Properties and text form

TEST_F(SparkTest, SetterRules)
{
    TIntSparkItem *series = AddSeries(u"Revenue"_s);
    // A series refuses a text kind and keeps the one it had.
    series->SetKind(fkString);
    EXPECT_EQ(series->Kind(), fkDouble);
    series->SetKind(fkCalcDouble);
    series->SetFieldCalc(fcMax);
    EXPECT_EQ(series->FieldCalc(), fcSum) << "a calculated series has no calculation";

    TIntSparkColumn *first = AddColumn(u"Region"_s);
    // Widths below 10 are raised to 10, and the stored width and the displayed one follow
    // together.
    first->SetColumnWidth(4);
    EXPECT_EQ(first->ColumnWidth(), 10.0f);
    EXPECT_EQ(first->Width(), 10.0);
    TIntSparkColumn *second = AddColumn(u"Month"_s);
    // Setting the mark on one column takes it from the other. This holds for the setter; reading a
    // worksheet text goes another way and can leave two marks.
    first->SetChart(true);
    second->SetChart(true);
    EXPECT_FALSE(first->Chart()) << "one chart column";
    EXPECT_TRUE(second->Chart());

    // The script names a series by its caption, so renaming the series has to rewrite its GROUP
    // line or the entry would lose its series. Other lines, such as ITEM=x, stay as they are.
    Spark->SetVisualScript({u"GROUP=Revenue"_s, u"ITEM=x"_s});
    series->SetFieldCaption(u"Net Revenue"_s);
    EXPECT_EQ(Spark->VisualScript(), (QStringList{u"GROUP=Net Revenue"_s, u"ITEM=x"_s}));

    // Assign takes over the field but leaves the caption and the minimum color of the target. The
    // copy gets different ones first, so that overwriting them would show.
    TIntSparkItem *copy = Spark->Values()->Add();
    series->SetMinColor(0xFF00FF00);
    copy->SetFieldCaption(u"Copy"_s);
    copy->SetMinColor(0xFF0000FF);
    copy->Assign(series);
    EXPECT_EQ(copy->FieldCaption(), u"Copy"_s);
    EXPECT_EQ(copy->MinColor(), 0xFF0000FFu);
    EXPECT_EQ(copy->Field(), u"Revenue"_s);
    // Both lookups ignore case. After Assign two series have the field Revenue, so the 0 from
    // FindField also shows that the first match wins.
    EXPECT_EQ(Spark->Values()->FindCaption(u"net revenue"_s), 0);
    EXPECT_EQ(Spark->Values()->FindField(u"REVENUE"_s), 0);

    // Choosing a scheme recolors the existing series, each by its position in the list.
    Spark->SetColorSchema(csCold);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Spark->Values()->Items(i)->Color(), SchemaColor(csCold, i));
}

TEST_F(SparkTest, NewGridWritesOnlyWhatDiffersAndTheTextRoundTrips)
{
    SalesGrid();
    Region->setObjectName(u"ColumnRegion"_s);
    // Set by hand, so that the golden file can hold known values.
    Region->SetUid(u"U1"_s);
    Month->SetUid(u"U2"_s);
    Revenue->SetUid(u"S1"_s);
    Spark->SetColorSchema(csModern);
    Spark->SetLayout(slLines);
    Spark->SetPrinterCaption(u"Revenue by region"_s);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/spark-worksheet.txt"_s));
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    // The copy needs the same name as the original, since the name is in the first line of the
    // text and the two texts are compared in full at the end.
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *spark = qobject_cast<TIntSpark *>(FindOwnedComponent(&copy, u"Spark1"_s));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->ColorSchema(), csModern) << "the stored scheme is kept";
    EXPECT_EQ(spark->Values()->Items(0)->Color(), SchemaColor(csModern, 0));
    EXPECT_EQ(spark->Columns().size(), 2);
    EXPECT_TRUE(spark->Columns().at(1)->Chart());
    // Writing the copy again must give the same text, which shows that reading neither lost a
    // property nor added one.
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    EXPECT_EQ(again.toStdString(), text.toStdString());
}

// A value of 10000 leaves no line in the text. A newly created grid starts at 20000, and with no
// line to change that, it keeps 20000 after reading.
TEST_F(SparkTest, MaxRecordsOfTenThousandIsNotWrittenAndReadsBackAsTwenty)
{
    Spark->SetMaxRecords(10000);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_FALSE(text.contains(u"MaxRecords"_s));
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *spark = qobject_cast<TIntSpark *>(FindOwnedComponent(&copy, u"Spark1"_s));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->MaxRecords(), 20000);
}

// Reading does not apply the setter's rule of one chart column, so both marks survive. The choice
// is made when the data is built: of columns 0 and 1, both marked, column 1 is used.
TEST_F(SparkTest, ReadingKeepsTwoChartColumnsAndTheLaterOneCharts)
{
    Serve();
    const QString text = uR"(object Frame_1: TIntFrame
  object Spark1: TIntSpark
    Table = 'Sales'
    Values = <
      item
        Field = 'Revenue'
        FieldCaption = 'Revenue'
        Groups = <>
      end>
    object A: TIntSparkColumn
      Update = False
      Field = 'Month'
      FieldCaption = 'Month'
      Chart = True
    end
    object B: TIntSparkColumn
      Update = False
      Field = 'Region'
      FieldCaption = 'Region'
      Chart = True
    end
  end
end
)"_s;
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *spark = qobject_cast<TIntSpark *>(FindOwnedComponent(&copy, u"Spark1"_s));
    ASSERT_NE(spark, nullptr);
    ASSERT_EQ(spark->Columns().size(), 2);
    EXPECT_TRUE(spark->Columns().at(0)->Chart());
    EXPECT_TRUE(spark->Columns().at(1)->Chart());
    spark->Connect();
    EXPECT_EQ(spark->Data()->ChartColumn(), spark->Columns().at(1));
}

// ---------------------------------------------------------------------------------------------
// Interaction and designer operations

TEST_F(SparkTest, AfterDropMakesTheDateDimensionTheChartColumnAndQueries)
{
    Serve();
    // Month is listed before Region on purpose. The dimension reply puts Month in the Date group,
    // so AfterDrop marks it as the chart column and it ends up last, at index 1, with a width of
    // 240 against 80 for Region.
    TSparkEditorsDouble editors;
    editors.Fields = {
        {fkDimension, u"Month"_s}, {fkDimension, u"Region"_s}, {fkDouble, u"Revenue"_s}};
    SetSparkEditors(&editors);
    ASSERT_TRUE(Spark->AfterDrop(false));
    ASSERT_EQ(Spark->Columns().size(), 2);
    TIntSparkColumn *month = Spark->Columns().at(1);
    EXPECT_EQ(month->Field(), u"Month"_s);
    EXPECT_TRUE(month->Chart());
    EXPECT_EQ(month->ColumnWidth(), 240.0f);
    EXPECT_EQ(Spark->Columns().at(0)->ColumnWidth(), 80.0f);
    EXPECT_TRUE(Spark->Active());
    EXPECT_EQ(Spark->Values()->Items(0)->Color(), SchemaColor(csColorful1, 0));

    // A picker that answers false makes AfterDrop answer false as well.
    TIntSpark second(&Frame);
    editors.FieldsOk = false;
    EXPECT_FALSE(second.AfterDrop(false));
    editors.TableOk = false;
    EXPECT_FALSE(second.AfterDrop(false));
}

TEST_F(SparkTest, ChangeDimensionDivisionAndTemplate)
{
    Serve();
    SalesGrid();
    Spark->Connect();
    // Later checks compare with this count, so only the requests caused by the changes themselves
    // matter.
    const int requests = Server.requestCount();
    // The name is compared without blanks and case, so " region " counts as the present dimension
    // and costs no query. Product is a real change: the field and its caption follow, and one
    // request goes out.
    Spark->ChangeDimension(u" region "_s);
    EXPECT_EQ(Server.requestCount(), requests) << "its own dimension in other letters";
    Spark->ChangeDimension(u"Product"_s);
    EXPECT_EQ(Region->Field(), u"Product"_s);
    EXPECT_EQ(Region->FieldCaption(), u"Product"_s);
    EXPECT_EQ(Server.requestCount(), requests + 1);
    // Changes the chart column, where ChangeDimension changed the other one.
    Spark->ChangeSparkDimension(u"Day"_s);
    EXPECT_EQ(Month->Field(), u"Day"_s);

    // A new series starts with a fixed division, which ChangeDivision passes over. Only Revenue is
    // released, so it alone turns to thousands while Units keeps the default.
    TIntSparkItem *fixed = AddSeries(u"Units"_s);
    Revenue->SetDivisionFixed(false);
    const int before = Server.requestCount();
    Spark->ChangeDivision(dvThousand);
    EXPECT_EQ(Revenue->Division(), dvThousand);
    EXPECT_EQ(fixed->Division(), dvDefault);
    EXPECT_EQ(Server.requestCount(), before + 1) << "one query";

    // TemplateValues is global and TearDown does not reset it, so it is emptied as soon as the
    // message has been handled.
    TemplateValues = {u"ColorSchema=Cold"_s};
    Send(Spark, mkTemplate, &Frame);
    TemplateValues.clear();
    EXPECT_EQ(Spark->ColorSchema(), csCold);
    EXPECT_EQ(fixed->Color(), SchemaColor(csCold, 1));
}

TEST_F(SparkTest, DropsAddColumnsSeriesTablesAndFilters)
{
    // Only growth is checked, because building the fixture may already have reported changes.
    const int modified = Tabs.Modified;
    ASSERT_TRUE(Spark->DropItem(33, u"Sales"_s, QString()));
    EXPECT_EQ(Spark->Table(), u"Sales"_s);
    Spark->SetSubtable(u"Old"_s);
    ASSERT_TRUE(Spark->DropItem(33, u"Sales"_s, QString()));
    EXPECT_TRUE(Spark->Subtable().isEmpty()) << "a dropped table clears the sub-table";
    ASSERT_TRUE(Spark->DropItem(13, u"Month"_s, QString()));
    ASSERT_EQ(Spark->Columns().size(), 1);
    EXPECT_EQ(Spark->Columns().at(0)->Width(), 80.0);
    EXPECT_EQ(Spark->Columns().at(0)->Header(), u"Month"_s);
    ASSERT_TRUE(Spark->DropItem(15, u"Revenue"_s, QString()));
    EXPECT_EQ(Spark->Values()->Count(), 1);
    // The answer tells whether the drop was accepted, not whether something was added: Note gives
    // true and leaves the grid alone, Tree gives false.
    EXPECT_TRUE(Spark->DropItem(30, u"Note"_s, QString()));
    EXPECT_EQ(Spark->Columns().size(), 1) << "a text field adds nothing";
    EXPECT_FALSE(Spark->DropItem(36, u"Tree"_s, QString()));
    EXPECT_GT(Tabs.Modified, modified);
    // The first call returns the new entry, and the second, with the same name, returns null
    // instead of adding a duplicate.
    EXPECT_NE(Spark->AddFilter(u"F"_s), nullptr);
    EXPECT_EQ(Spark->AddFilter(u"F"_s), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Designer selection through the grid

// The grid covers the whole object, so the designer reaches the object only through what the
// grid passes on.
class SparkDesignTest : public SparkTest
{
protected:
    // The base SetUp has to come first, since it creates the grid that everything below works on.
    // The closing checks make sure that the fixed click points of the tests hit a real row.
    void SetUp() override
    {
        SparkTest::SetUp();
        GlobalDesignSelection = &Selection;
        SetSparkEditors(&Editors);
        Serve();
        SalesGrid();
        // With row selection on, a press that the grid handles itself shows up in Selected, which
        // is how the press cases tell whether the row was taken.
        Spark->SetOptions(Spark->Options() | TIntTable::RowSelect);
        // Rows of 100 give a header of 150, so the first row runs from 150 to 250 and the y of 200
        // in FirstRow hits its middle. A y of 60 lands on the header.
        Spark->SetRowHeight(100);
        Frame.show();
        // Fits the inner grid to its object before any mouse event is sent to it.
        Frame.AlignChildren();
        Spark->Connect();
        ASSERT_EQ(Spark->RowCount(), 3);
        ASSERT_EQ(Spark->Grid()->size(), QSize(700, 400));
    }
    // The two modes are global and changed by the tests, so they go back to run mode on the
    // desktop, or the next test would start in the wrong one.
    void TearDown() override
    {
        GlobalDesignSelection = nullptr;
        DesignMode = false;
        DesktopMode = true;
        SparkTest::TearDown();
    }
    // A point on the first row, below the header (one and a half rows high).
    static QPoint FirstRow() { return {20, 200}; }

    TRecordingSelection Selection;
    TSparkEditorsDouble Editors;
};

// The name becomes part of the gtest test name, so it has to be unique and made of letters, digits
// or underscores.
struct SparkPressCase
{
    const char *name;
    bool desktop;
    bool design;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool clicked;  // the designer's selection heard the click
    bool placed;   // the object became the selection at once
    bool rowTaken; // the grid went on to select the row
};

class SparkPress : public SparkDesignTest, public testing::WithParamInterface<SparkPressCase>
{
};

TEST_P(SparkPress, GridPassesTheMouseDownToTheDesigner)
{
    const SparkPressCase &c = GetParam();
    DesktopMode = c.desktop;
    DesignMode = c.design;
    // The event goes to the inner grid and not to the object around it, so the point is in the
    // grid's own coordinates.
    QTest::mousePress(Spark->Grid(), c.button, c.modifiers, FirstRow());
    // Whole lists are compared, so a click reported twice fails as well as one not reported.
    EXPECT_EQ(Selection.Clicked, c.clicked ? QList<QWidget *>{Spark} : QList<QWidget *>{});
    EXPECT_EQ(Selection.Placed, c.placed ? QList<QWidget *>{Spark} : QList<QWidget *>{});
    EXPECT_EQ(Spark->Selected(), c.rowTaken ? 0 : -1);
}

// On the desktop a left press reaches Clicked in design and in run mode, and Shift keeps the grid
// from also taking the row. The right button goes to Placed instead, and the row stays untouched.
// With desktop off the selection hears nothing, although design mode is on, and the row is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SparkPress,
    testing::Values(
        SparkPressCase{"DesignPlainClickSelectsAndLetsTheRowBeTaken",
                       true,
                       true,
                       Qt::LeftButton,
                       {},
                       true,
                       false,
                       true},
        SparkPressCase{"DesignShiftClickIsTakenByTheSelection", true, true, Qt::LeftButton,
                       Qt::ShiftModifier, true, false, false},
        SparkPressCase{"DesignRightButtonPlacesTheSelection",
                       true,
                       true,
                       Qt::RightButton,
                       {},
                       false,
                       true,
                       false},
        SparkPressCase{"DesktopRunModeStillTellsTheSelection",
                       true,
                       false,
                       Qt::LeftButton,
                       {},
                       true,
                       false,
                       true},
        SparkPressCase{
            "PhoneLeavesTheSelectionAlone", false, true, Qt::LeftButton, {}, false, false, true}),
    [](const testing::TestParamInfo<SparkPressCase> &info) { return info.param.name; });

// Two double clicks in desktop design, one on a row and one on the header, both open the editor.
// Then one mode at a time is switched off, which shows that each is needed on its own.
TEST_F(SparkDesignTest, DoubleClickOnTheGridOpensTheEditorOnlyInDesktopDesign)
{
    DesignMode = true;
    QTest::mouseDClick(Spark->Grid(), Qt::LeftButton, {}, FirstRow());
    EXPECT_EQ(Editors.Opened, QList<TIntSpark *>{Spark});
    QTest::mouseDClick(Spark->Grid(), Qt::LeftButton, {}, QPoint(20, 60)); // on the header
    EXPECT_EQ(Editors.Opened.size(), 2);

    DesktopMode = false;
    QTest::mouseDClick(Spark->Grid(), Qt::LeftButton, {}, FirstRow());
    DesktopMode = true;
    DesignMode = false;
    QTest::mouseDClick(Spark->Grid(), Qt::LeftButton, {}, FirstRow());
    EXPECT_EQ(Editors.Opened.size(), 2) << "neither the phone nor run mode opens the editor";
}

TEST_F(SparkDesignTest, ResizeTellsTheDesignerAndRefitsTheGrid)
{
    DesignMode = true;
    // Setting up the grid may already have been recorded, so the list starts empty and the check
    // can demand exactly one entry.
    Selection.Resized.clear();
    Spark->SetSize(500, 300);
    Frame.AlignChildren();
    EXPECT_EQ(Selection.Resized, QList<QWidget *>{Spark});
    // The geometry is relative to the object, so equality with its rect means that the grid fills
    // it again.
    EXPECT_EQ(Spark->Grid()->geometry(), Spark->rect());
    TestSupport::saveScreenshot(&Frame, u"spark-design-resized"_s);
}

// ---------------------------------------------------------------------------------------------
// View settings

TEST_F(SparkTest, SettingsSectionsAndStoredOrder)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"view.ini"_s);
    TIntSparkColumn *a = AddColumn(u"A"_s);
    TIntSparkColumn *b = AddColumn(u"B"_s);
    TIntSparkColumn *c = AddColumn(u"C"_s);
    // The Uid ends the section name of a column, after the object name of the grid and the table:
    // Spark_Spark1_Sales_Column_UA. The Uids and the table have to be set before saving for the
    // sections to match.
    a->SetUid(u"UA"_s);
    b->SetUid(u"UB"_s);
    c->SetUid(u"UC"_s);
    Spark->SetTable(u"Sales"_s);
    b->SetSortOrder(soDesc);
    c->SetColumnVisible(false);
    {
        // This instance has its own scope and writes the file out before it is compared and before
        // a second one is opened on the same path.
        TRegistryIni ini(path);
        Spark->SaveSettings(ini);
        ini.UpdateFile();
    }
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/spark-view.ini"_s));
    EXPECT_EQ(TestSupport::readTextFile(path).toStdString(), golden.toStdString());

    TRegistryIni ini(path);
    // The stored positions are 2 for UA, 0 for UB and 1 for UC, so loading has to turn the order
    // UA, UB, UC into UB, UC, UA.
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UA"_s, u"Index"_s, 2);
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UB"_s, u"Index"_s, 0);
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UC"_s, u"Index"_s, 1);
    ini.WriteFloat(u"Spark_Spark1_Sales_Column_UB"_s, u"Width"_s, 120);
    // Differs from the saved soDesc, so the later check can pass only if loading brings the sort
    // order back.
    b->SetSortOrder(soNone);
    Spark->LoadSettings(ini);
    EXPECT_EQ(Spark->Columns(), (QList<TIntSparkColumn *>{b, c, a}));
    EXPECT_EQ(b->Width(), 120.0);
    EXPECT_EQ(b->SortOrder(), soDesc);
    EXPECT_FALSE(c->Visible());

    // Unchecked stored values: an index off the grid and a width of 0 leave the column be.
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UA"_s, u"Index"_s, 7);
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UB"_s, u"Index"_s, -1);
    ini.WriteFloat(u"Spark_Spark1_Sales_Column_UB"_s, u"Width"_s, 0);
    Spark->LoadSettings(ini);
    EXPECT_EQ(Spark->Columns(), (QList<TIntSparkColumn *>{b, c, a}));
    EXPECT_EQ(b->Width(), 120.0);

    // With the switch off a stored index is ignored. Index 0 would move UC to the front, but it
    // stays at position 1.
    Spark->SetLoadSaveSettings(false);
    ini.WriteInteger(u"Spark_Spark1_Sales_Column_UC"_s, u"Index"_s, 0);
    Spark->LoadSettings(ini);
    EXPECT_EQ(Spark->Columns().at(1), c);
}

} // namespace

#include "IntSparkTest.moc"
