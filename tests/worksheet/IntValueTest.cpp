/*
 * Runs a value against a local test server that answers from scripted replies, and checks both the
 * request text sent and what the value then shows. Connect sends the request built from the table
 * and value items; the reply gives the shown text, arrow, colours and ring, and linked tiles are
 * told of the new state. Scripts therefore have to be loaded before Connect is called. Other tests
 * cover storing a value as text, failures, removed filters, a dropped file and the value items
 * themselves.
 */
#include "IntValue.h"

#include "Connection.h"
#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "IntTile.h"
#include "LinkedTile.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

std::string BodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

// Builds the server script for one field named Revenue, one line per record. Type Double with the
// record 1 gives the lines "field Revenue Double" and "record 1" after the rule and its OK; an
// empty list gives a valid reply without records.
QString OneFieldReply(const QString &type, const QStringList &records)
{
    QString text = u"rule CONSOLIDATE RECORDS\noutput OK\nfield Revenue "_s + type + u'\n';
    for (const QString &record : records)
        text += u"record "_s + record + u'\n';
    return text;
}

class ValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        // The server has to be running before the connection is pointed at it; a failed start ends
        // the set-up here.
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        SetDesignTabs(&Tabs);
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(400, 300);
        Value = new TIntValue(&Frame);
        Value->setObjectName(u"Value1"_s);
        Value->SetSize(240, 120);
    }
    void TearDown() override
    {
        SetDesignTabs(nullptr);
        GlobalConnection = nullptr;
    }

    // Revenue summed on Sales, shown under the header "Revenue".
    TIntValueItem *RevenueValue()
    {
        Value->SetTable(u"Sales"_s);
        TIntValueItem *item = Value->Values()->Add();
        // The empty caption falls back to the field name, so the request names this item
        // [Revenue].[Revenue].
        item->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        Value->SetHeader(u"Revenue"_s);
        Value->SetValue(u"Revenue"_s);
        return item;
    }

    // Declared first and so destroyed last: the connection and the frame with its value go before
    // the server does.
    TestServer Server;
    TConnection Connection;
    TRecordingTabs Tabs;
    TIntFrame Frame;
    TIntValue *Value = nullptr;
};

TEST_F(ValueTest, RequestHasNoMaxRecordsNullsOrDimensionAndItemIOfFieldI)
{
    // One field is enough as a reply to three items, since this test looks at the request and the
    // item indexes, not at the shown number.
    ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {u"1"_s})));
    RevenueValue();
    // The blanks around both names are there to be trimmed: the request has to carry [Sales] and
    // [North].
    Value->SetTableSubtable(u" Sales "_s, u" North "_s);
    Value->SetTablecalculation(u"Plan"_s);
    TIntValueItem *units = Value->Values()->Add();
    units->Init(fkDouble, fcAverage, u"Units"_s, u"Mean units"_s);
    // Offset and division end up in one line of the request, the division first: [1000],[-1].
    units->SetDateOffset(-1);
    units->SetDivision(dvThousand);
    TIntValueItem *margin = Value->Values()->Add();
    // The calculated kind decides the request line: it is CALCDOUBLE, although the calculation
    // passed is fcSum as for Revenue.
    margin->Init(fkCalcDouble, fcSum, u"Margin"_s, QString());
    Value->SetVisualScript({u"GROUP=Margin"_s});
    Value->SetParallel(false);
    Value->Connect();
    // The whole body is compared, so the order of the lines counts and an additional line fails
    // the test.
    EXPECT_EQ(BodyText(Server.lastRequest().body),
              BodyText(RequestBody(
                  {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"SUBTABLE=[North]"_s,
                   u"TABLECALCULATION=[Plan]"_s, u"GROUPSTOFILTERS=False"_s, u"NULLFACTOR=True"_s,
                   u"PARALLEL=False"_s, u"SUM=[Revenue].[Revenue].[Default]"_s,
                   u"GROUPAVERAGE=[Units].[Mean units].[1000],[-1].[None]"_s,
                   u"CALCDOUBLE=[Margin].[Margin].[Default]"_s, u"VISUALGROUP=Margin"_s})));
    for (int i = 0; i < Value->Values()->Count(); ++i)
        EXPECT_EQ(Value->Values()->Items(i)->FieldIndex, i);
}

// What the value shows for replies of one field.
struct TDisplayCase
{
    const char *Name;
    QString Type;
    QStringList Records;
    QString Header;
    QString Format;
    // Header and formatted number joined by a line break; without a value it is the header alone.
    QString Text;
    // The number behind the text, not rounded by the format; 0 when there is no usable number.
    double Double;
};

// The division chooser reaches every value item that does not keep its own division: the
// value asks again with the new divisor and flags the worksheet; a division that changes no
// item neither asks nor flags.
TEST_F(ValueTest, ChangeDivisionMovesOnlyFreeItemsRequeriesAndFlags)
{
    ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {u"1"_s})));
    TIntValueItem *revenue = RevenueValue();
    // Only this item is released. The units item keeps its division fixed as it was created, which
    // is why it stays at dvDefault below.
    revenue->SetDivisionFixed(false);
    TIntValueItem *units = Value->Values()->Add();
    units->Init(fkDouble, fcSum, u"Units"_s, QString());
    Value->Connect();
    ASSERT_TRUE(Value->Active());
    // Requests are counted from here, so those sent while connecting do not matter.
    const qsizetype asked = TestSupport::RequestBodies(Server).size();

    Value->ChangeDivision(dvThousand);
    EXPECT_EQ(revenue->Division(), dvThousand);
    EXPECT_EQ(units->Division(), dvDefault);
    EXPECT_EQ(Tabs.Modified, 1);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), asked + 1);
    EXPECT_TRUE(bodies.last().contains("SUM=[Revenue].[Revenue].[1000]\r\n"))
        << bodies.last().toStdString();

    // Revenue already has this division and units is fixed, so no item changes: no further
    // request, and the flag count stays at 1.
    Value->ChangeDivision(dvThousand);
    EXPECT_EQ(TestSupport::RequestBodies(Server).size(), asked + 1);
    EXPECT_EQ(Tabs.Modified, 1);
}

TEST_F(ValueTest, OnlyAOneRecordReplyGivesAValue)
{
    // The format rounds only the text: 1234.5 shows as 1,235 while the double stays 1234.5. A null
    // header leaves out the line break, a blank one is trimmed but keeps it. None or two records
    // show the header alone, whereas a single record that is no finite number still counts as a
    // value and shows 0.
    const QList<TDisplayCase> cases{
        {"masked",
         u"Double"_s,
         {u"1234.5"_s},
         u"Revenue"_s,
         u"#,##0"_s,
         u"Revenue\r\n1,235"_s,
         1234.5},
        {"no header", u"Double"_s, {u"1234.5"_s}, QString(), u"#,##0.0"_s, u"1,234.5"_s, 1234.5},
        {"blank header", u"Double"_s, {u"7"_s}, u" "_s, u"0"_s, u"\r\n7"_s, 7},
        {"no record", u"Double"_s, {}, u"Revenue"_s, u"#,##0"_s, u"Revenue"_s, 0},
        {"two records", u"Double"_s, {u"1"_s, u"2"_s}, u"Revenue"_s, u"#,##0"_s, u"Revenue"_s, 0},
        {"nan", u"Double"_s, {u"nan"_s}, u"Revenue"_s, u"#,##0"_s, u"Revenue\r\n0"_s, 0},
        {"infinite", u"Double"_s, {u"inf"_s}, u"Revenue"_s, u"#,##0"_s, u"Revenue\r\n0"_s, 0},
        {"text", u"String"_s, {u"abc"_s}, u"Revenue"_s, u"#,##0"_s, u"Revenue\r\n0"_s, 0},
    };
    TIntValueItem *item = RevenueValue();
    for (const TDisplayCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The same value and item serve all rows; the previous rule has to go so that the next
        // Connect gets this row's reply.
        Server.clearRules();
        ASSERT_TRUE(Server.loadFixtures(OneFieldReply(c.Type, c.Records)));
        Value->SetHeader(c.Header);
        item->SetFormat(c.Format);
        Value->Connect();
        EXPECT_TRUE(Value->Active());
        EXPECT_EQ(Value->ShownText(), c.Text);
        EXPECT_EQ(Value->ShownDouble(), c.Double);
    }
}

TEST_F(ValueTest, ADividedItemShowsTheNumberAsTheServerDeliveredIt)
{
    // The server divides what the request line asks for: 1234.5 thousand arrive as 1.2345.
    ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {u"1.2345"_s})));
    TIntValueItem *item = RevenueValue();
    item->SetFormat(u"#,##0.0"_s);
    item->SetDivision(dvThousand);
    // The delivered 1.2345 is above 1 and gives the up arrow. Dividing it a second time would give
    // 0.0012345, which is below the threshold.
    Value->SetGreaterValue(1);
    Value->Connect();
    EXPECT_TRUE(BodyText(Server.lastRequest().body).find("SUM=[Revenue].[Revenue].[1000]") !=
                std::string::npos);
    EXPECT_EQ(Value->ShownText(), u"Revenue\r\n1.2"_s);
    EXPECT_EQ(Value->ActiveArrow(), CellDrawingEnums::arUp); // thresholds in the same units
}

struct TThresholdCase
{
    const char *Name;
    QString Record;
    TArrow Arrow;
    TAlphaColor ArrowColor;
    TAlphaColor TextColor;
};

TEST_F(ValueTest, ThresholdsChooseArrowAndColours)
{
    // Both limits are inclusive: exactly 10 is already up and exactly 5 already down, while 7 lies
    // between and has no arrow. The arrow colour is defined even then. Only the greater row
    // changes the text colour, because only that colour is set below.
    const QList<TThresholdCase> cases{
        {"between", u"7"_s, CellDrawingEnums::arNone, 0xFFFFC100, 0xFF000000},
        {"greater", u"10"_s, CellDrawingEnums::arUp, 0xFF00B050, 0xFF0000FF},
        {"less", u"5"_s, CellDrawingEnums::arDown, 0xFFC00000, 0xFF000000},
    };
    RevenueValue();
    Value->SetGreaterValue(10);
    Value->SetLessValue(5);
    Value->SetGreaterTextColor(0xFF0000FF);
    for (const TThresholdCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Server.clearRules();
        ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {c.Record})));
        Value->Connect();
        EXPECT_EQ(Value->ActiveArrow(), c.Arrow);
        EXPECT_EQ(Value->ActiveArrowColor(), c.ArrowColor);
        EXPECT_EQ(Value->ActiveTextColor(), c.TextColor);
    }
}

TEST_F(ValueTest, ANewValueShowsUpForZeroAndDownBelowAndStoresItsDefaults)
{
    // One rule with two replies, given out in order: the first Connect reads 0, the second -3.
    ASSERT_TRUE(Server.loadFixtures(
        u"rule CONSOLIDATE RECORDS\noutput OK\nfield Revenue Double\nrecord 0\nreply\n"
        "output OK\nfield Revenue Double\nrecord -3\n"_s));
    RevenueValue();
    Value->Connect();
    EXPECT_EQ(Value->ActiveArrow(), CellDrawingEnums::arUp);
    Value->Connect();
    EXPECT_EQ(Value->ActiveArrow(), CellDrawingEnums::arDown);

    // Values out of range are moved to the nearest limit, not refused: 12 becomes 10, -3 becomes 0
    // and 500 becomes 128.
    Value->SetBorderWidth(12);
    EXPECT_EQ(Value->BorderWidth(), 10);
    Value->SetChartMargin(-3);
    EXPECT_EQ(Value->ChartMargin(), 0);
    Value->SetChartSize(500);
    EXPECT_EQ(Value->ChartSize(), 128);

    Value->SetActive(false);
    Value->SetGreaterArrow(CellDrawingEnums::arNone); // the declared default: not written
    Value->SetLessArrow(CellDrawingEnums::arUp);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_FALSE(text.contains(u"GreaterArrow"_s));
    EXPECT_TRUE(text.contains(u"LessArrow = arUp"_s)) << text.toStdString();
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *read = copy.findChild<TIntValue *>(u"Value1"_s);
    ASSERT_NE(read, nullptr);
    // The text has no GreaterArrow line, so the copy keeps what a new value starts with, which is
    // arUp and not the arNone of the source.
    EXPECT_EQ(read->GreaterArrow(), CellDrawingEnums::arUp);
    EXPECT_EQ(read->LessArrow(), CellDrawingEnums::arUp);
    EXPECT_EQ(read->BorderWidth(), 10);
    ASSERT_EQ(read->Values()->Count(), 1);
    EXPECT_EQ(read->Values()->Items(0)->Field(), u"Revenue"_s);
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    // Writing the copy gives the same text plus one line: its GreaterArrow is arUp, which differs
    // from the declared default and is therefore written.
    EXPECT_EQ(again.toStdString(),
              text.replace(u"    LessArrow"_s, u"    GreaterArrow = arUp\n    LessArrow"_s)
                  .toStdString());
}

// The ring's parts by the colour of a point in each quadrant.
TEST_F(ValueTest, RingShowsTheValueAsAPercentageFromTheTopClockwise)
{
    ASSERT_TRUE(Server.loadFixtures(
        u"rule CONSOLIDATE RECORDS\noutput OK\nfield Revenue Double\nrecord 25\nreply\n"
        "output OK\nfield Revenue Double\nrecord 130\n"_s));
    RevenueValue();
    Value->Init();
    Value->SetHeader(QString());
    Value->SetChartVisible(true);
    Value->SetChartSize(10);
    Value->SetAlign(TControl::None);
    // The pixel positions below rest on this size: the centre is at 60,60 and a ring 10 wide
    // reaches from radius 50 to 60. The offset 38,38 is about 53.7 from the centre and so lies on
    // the ring.
    Value->SetSize(120, 120);
    Value->setGeometry(0, 0, 120, 120);
    Value->Connect();
    const QColor percent = QColor::fromRgba(Value->ChartPercentColor());
    const QColor rest = QColor::fromRgba(Value->ChartColor());
    QImage image = Value->grab().toImage();
    TestSupport::saveScreenshot(Value, u"value-ring-quarter"_s);
    // On the ring (radius 55), a quarter past the top is the percentage part.
    EXPECT_EQ(image.pixelColor(60 + 38, 60 - 38), percent);
    EXPECT_EQ(image.pixelColor(60 + 38, 60 + 38), rest);
    EXPECT_EQ(image.pixelColor(60 - 38, 60 - 38), rest);
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::white));
    // Anything over 100 fills the ring and no more; the top left quadrant is the last to be
    // filled, so it is the one checked.
    Value->Connect(); // 130: a full ring
    image = Value->grab().toImage();
    EXPECT_EQ(image.pixelColor(60 - 38, 60 - 38), percent);

    Value->SetSize(60, 60);
    Value->setGeometry(0, 0, 60, 60);
    // The ring needs twice its width, so at this size it is left out entirely; the points near the
    // top, left and bottom edges have to stay white.
    Value->SetChartSize(40); // 80 exceeds 60: no ring
    image = Value->grab().toImage();
    for (const QPoint &p : {QPoint(30, 3), QPoint(3, 30), QPoint(30, 57)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::white));
}

TEST_F(ValueTest, ArrowAndHeaderScreens)
{
    ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {u"1234.5"_s})));
    RevenueValue();
    Value->Init();
    Value->SetAlign(TControl::None);
    Value->setGeometry(0, 0, 240, 120);
    Value->SetArrowPosition(apLeft);
    Value->SetBorderWidth(2);
    Value->Connect();
    EXPECT_EQ(Value->TextMargins(), QMarginsF()); // centred text keeps its margins
    TestSupport::saveScreenshot(Value, u"value-arrow-up"_s);
    Value->SetActive(false);
    EXPECT_EQ(Value->ShownText(), u"Revenue"_s);
    EXPECT_EQ(Value->ActiveArrow(), CellDrawingEnums::arNone);
    TestSupport::saveScreenshot(Value, u"value-inactive"_s);
    // The value is inactive and shows no arrow here, yet leading text still leaves 52 free on the
    // left, the side set for the arrow.
    Value->TextSettings()->SetHorzAlign(TTextSettings::Leading);
    EXPECT_EQ(Value->TextMargins(), QMarginsF(52, 0, 0, 0));
}

TEST_F(ValueTest, FailuresLeaveTheValueInactive)
{
    TestSupport::MessageRecorder messages;
    // The item is there but the table is not, so Connect stops with a message before anything is
    // sent.
    Value->Values()->Add()->Init(fkDouble, fcSum, u"Revenue"_s, QString());
    Value->Connect();
    EXPECT_EQ(messages.messages(), QStringList{u"No table."_s});
    EXPECT_EQ(Server.requestCount(), 0);

    // Lives on the stack although the frame is its parent: it is destroyed first and takes itself
    // off the frame's children, so it is not deleted twice.
    TIntValue empty(&Frame);
    empty.SetTable(u"Sales"_s);
    empty.Connect(); // no items: nothing, no message
    EXPECT_FALSE(empty.Active());
    EXPECT_EQ(messages.messages().size(), 1);

    // Any output other than OK is a failure reply: the value stays inactive and shows its header
    // alone.
    ASSERT_TRUE(Server.loadFixtures(u"rule CONSOLIDATE RECORDS\noutput Table unknown.\n"_s));
    Value->SetTable(u"Sales"_s);
    Value->SetHeader(u"Revenue"_s);
    Value->Connect();
    EXPECT_FALSE(Value->Active());
    EXPECT_EQ(Value->ShownText(), u"Revenue"_s);
    EXPECT_EQ(Value->DirectValue(dkSum, u"Revenue"_s, {}, false).ToText(), u"#Inactive"_s);
}

TEST_F(ValueTest, ConnectDisconnectAndRenameTellTilesAndWaterfalls)
{
    ASSERT_TRUE(Server.loadFixtures(OneFieldReply(u"Double"_s, {u"3"_s})));
    RevenueValue();
    // Tiles summing the revenue of the value under its first and under its new name: what each
    // shows is what the last direct refresh for its object told it.
    const auto sumTile = [this](const QString &name) {
        return NewLinkedTile(&Frame, name, dkSum, u"Revenue"_s);
    };
    TIntTile *tile = sumTile(u"Value1"_s);
    TIntTile *renamed = sumTile(u"Turnover"_s);
    Value->Connect();
    EXPECT_EQ(Value->DirectValue(dkSum, u"Revenue"_s, {}, false).ToDouble(), 3);
    EXPECT_EQ(tile->Text(0), u"3"_s);
    EXPECT_EQ(renamed->Text(0), QString());
    Value->Disconnect();
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
    // A marker text: a refresh would overwrite it, so finding it unchanged proves that the second
    // Disconnect told nobody.
    tile->SetText(0, u"unchanged"_s);
    Value->Disconnect(); // inactive: nothing
    EXPECT_EQ(tile->Text(0), u"unchanged"_s);
    // Renaming refreshes the tiles that refer to the new name. The value is inactive by now, so
    // the tile that was empty so far reads #Inactive.
    Value->setObjectName(u"Turnover"_s);
    EXPECT_EQ(renamed->Text(0), u"#Inactive"_s);
    // The refresh names the new name only: the first tile shows again what it last read of
    // Value1 without reading it anew (there is no Value1 any more: that would show nothing).
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
}

TEST_F(ValueTest, ARemovedFilterIsDroppedAlsoWhileInactive)
{
    RevenueValue();
    auto *filter = NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s);
    Value->AddFilter(u"FilterRegion"_s);
    // Filter names are compared without regard to case, so this is a duplicate: nothing is added
    // and null comes back.
    EXPECT_EQ(Value->AddFilter(u"filterregion"_s), nullptr);
    TIntGroupItem *group = Value->Values()->Items(0)->Groups()->Add();
    group->SetFilter(u"FilterRegion"_s);
    ASSERT_FALSE(Value->Active());
    // Deleting the object takes its name off the filter list and also removes the group that uses
    // it. The value is inactive, so no request follows.
    delete filter; // the designer removes it
    EXPECT_EQ(Value->Filters()->Count(), 0);
    EXPECT_EQ(Value->Values()->Items(0)->Groups()->Count(), 0);
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(ValueTest, DroppingAWorksheetFileMakesAClickOpenItAndFlagsTheWorksheet)
{
    TDragItem item;
    item.Source = TDragItem::FileItem;
    item.Kind = FileItemTag;
    item.Path = u"App\\Sales\\Overview"_s;
    // Calls the drop handler directly instead of sending drag events; this fixture does not set
    // design mode.
    EXPECT_TRUE(Value->DropItem(item));
    EXPECT_EQ(Value->Action(), ButtonActions::baOpen);
    EXPECT_EQ(Value->Parameter1(), u"App\\Sales\\Overview"_s);
    EXPECT_EQ(Tabs.Modified, 1);
}

// ---------------------------------------------------------------------------------------------
// Value items

TEST_F(ValueTest, ItemsInitAssignFindAndRenameTheirScriptGroup)
{
    TIntValueItem *profit = Value->Values()->Add();
    profit->Init(fkDouble, fcSum, u"Profit"_s, QString());
    EXPECT_EQ(profit->FieldCaption(), u"Profit"_s);
    EXPECT_EQ(profit->Format(), u"#,##0"_s);
    EXPECT_EQ(profit->Uid().size(), 32);
    // The search ignores case but does not trim: PROFIT is found at 0, while a leading blank gives
    // -1.
    EXPECT_EQ(Value->Values()->FindCaption(u"PROFIT"_s), 0);
    EXPECT_EQ(Value->Values()->FindCaption(u" Profit"_s), -1);
    EXPECT_EQ(Value->Values()->FindField(u"profit"_s), 0);
    for (TFieldKind kind : {fkString, fkDimension, fkCalcString}) {
        profit->SetKind(kind); // refused: value items hold numbers only
        EXPECT_EQ(profit->Kind(), fkDouble);
    }

    TIntValueItem *copy = Value->Values()->Add();
    // Uid and caption are set before Assign to show that it leaves them alone: they identify the
    // item, so the copy takes over field and division but stays distinguishable from its source.
    copy->SetUid(u"A1"_s);
    copy->SetFieldCaption(u"Copy"_s);
    profit->SetDivision(dvMillion);
    profit->SetDateCalc(dcYear);
    copy->Assign(profit);
    EXPECT_EQ(copy->Uid(), u"A1"_s);
    EXPECT_EQ(copy->FieldCaption(), u"Copy"_s);
    EXPECT_EQ(copy->Field(), u"Profit"_s);
    EXPECT_EQ(copy->Division(), dvMillion);
    EXPECT_TRUE(copy->HasGroups());

    // The script refers to items by caption, so a new caption has to be carried into its GROUP
    // line or the group would lose its item.
    Value->SetVisualScript({u"GROUP=Copy"_s, u"LINE=1"_s, u"GROUP=Other"_s});
    copy->SetFieldCaption(u"Second"_s);
    EXPECT_EQ(Value->VisualScript().first(), u"GROUP=Second"_s);
}

} // namespace
