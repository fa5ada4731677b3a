/*
 * Checks a worksheet tile against a local test server: its texts, colour and sparkline, which are
 * read through links from a table, and its answers to drops, clicks and double clicks. The fixture
 * builds a frame with one table and one tile and leaves the table unconnected, so a test decides
 * when data arrives. Data runs from the canned reply through Connect into the table, and from
 * there to the tile on a refresh message or UpdateLinks. Connection, tabs, editors and mode flags
 * are globals, so whoever sets one has to put it back.
 */
#include "IntTile.h"

#include "Connection.h"
#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Revenue adds up to 120 + 75 + 50 = 245, the text expected wherever a link sums it; Zero stays 0
// in each record to try the edge cases.
const QString CityReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field City String
  field Revenue Double
  field Zero Double
  record A | 120 | 0
  record B | 75 | 0
  record C | 50 | 0
)"_s;

constexpr TAlphaColor Green = 0xFF00B050;
constexpr TAlphaColor Red = 0xFFC00000;

// Frame is declared after the server, connection and tabs, so it is destroyed before them, while
// they still exist. Table and Tile are created with Frame as their parent and are not deleted
// here.
class TileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        SetDesignTabs(&Tabs);
        ASSERT_TRUE(Server.loadFixtures(CityReply));
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(600, 400);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Sales"_s);
        for (const QString &field : {u"City"_s, u"Revenue"_s, u"Zero"_s}) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(field == u"City"_s ? fkDimension : fkDouble);
            column->SetField(field);
            column->SetFieldCaption(field);
        }
        Tile = new TIntTile(&Frame);
        Tile->setObjectName(u"Tile1"_s);
        Tile->Init();
        Tile->setGeometry(0, 0, 240, 160);
    }
    void TearDown() override
    {
        SetDesignTabs(nullptr);
        GlobalConnection = nullptr;
    }

    // Omitting the filters sets an empty list, so a link used again drops those of the call
    // before. The callers then trigger the reading themselves, by UpdateLinks, a message or
    // Connect.
    static void Link(TIntDirectLink *link, TDirectKind kind, const QString &name,
                     const QString &field, const QStringList &filters = {})
    {
        link->SetKind(kind);
        link->SetName(name);
        link->SetField(field);
        link->SetFilters(filters);
    }

    TestServer Server;
    TConnection Connection;
    TRecordingTabs Tabs;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTile *Tile = nullptr;
};

TEST_F(TileTest, ANewTileShowsTileOnBlueAndItsColourLinkHasNoEffect)
{
    TIntTile tile;
    tile.Init();
    EXPECT_EQ(tile.Text1(), u"Tile"_s);
    EXPECT_EQ(tile.Color(), 0xFF1BA1E2);
    EXPECT_EQ(tile.DrawColor(), 0xFF1BA1E2);
    EXPECT_EQ(tile.GreaterColor(), 0xFF000000);
    EXPECT_EQ(tile.LessColor(), 0xFF000000);
    EXPECT_EQ(tile.Text3Size(), 14);
    EXPECT_EQ(tile.Text4Size(), 12);
    Table->Connect();
    // The sum 245 can be read, but no threshold colour was set, so the tile keeps its own colour.
    Link(Tile->ColorLink(), dkSum, u"Table1"_s, u"Revenue"_s);
    Tile->UpdateLinks(QString());
    EXPECT_EQ(Tile->DrawColor(), 0xFF1BA1E2);
}

struct TColourCase
{
    const char *Name;
    TDirectKind Kind;
    QString Field;
    QStringList Filters;
    TAlphaColor Expected;
};

TEST_F(TileTest, TheColourLinkPaintsGreaterFirstThenLessElseTheColour)
{
    // With thresholds 100 and 50, 120 paints green, 75 lies between them and keeps the blue, and
    // 50 paints red because the lower limit itself counts. A text value or an absent object
    // changes no colour.
    const QList<TColourCase> cases{
        {"120", dkValue, u"Revenue"_s, {u"City=A"_s}, Green},
        {"75", dkValue, u"Revenue"_s, {u"City=B"_s}, 0xFF1BA1E2},
        {"50", dkValue, u"Revenue"_s, {u"City=C"_s}, Red},
        {"text", dkValue, u"City"_s, {u"City=A"_s}, 0xFF1BA1E2},
        {"missing object", dkValue, u"Revenue"_s, {u"City=A"_s}, 0xFF1BA1E2},
    };
    Table->Connect();
    Tile->SetGreaterValue(100);
    Tile->SetLessValue(50);
    Tile->SetGreaterColor(Green);
    Tile->SetLessColor(Red);
    for (const TColourCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The case's name picks the object, so renaming "missing object" would link Table1 and
        // paint 120 green.
        const QString name = qstrcmp(c.Name, "missing object") == 0 ? u"Gone"_s : u"Table1"_s;
        Link(Tile->ColorLink(), c.Kind, name, c.Field, c.Filters);
        Tile->UpdateLinks(QString());
        EXPECT_EQ(Tile->DrawColor(), c.Expected);
    }
    // Both thresholds 0: a value 0 paints the greater colour.
    Tile->SetGreaterValue(0);
    Tile->SetLessValue(0);
    // The sum 0 + 0 + 0 meets both limits, and the greater one is tested first.
    Link(Tile->ColorLink(), dkSum, u"Table1"_s, u"Zero"_s);
    Tile->UpdateLinks(QString());
    EXPECT_EQ(Tile->DrawColor(), Green);
}

TEST_F(TileTest, LinksFollowOnlyTheObjectTheyNameAndNothingWhileLoading)
{
    Link(Tile->Text2Link(), dkSum, u"Table1"_s, u"Revenue"_s);
    Tile->SetText3(u"typed"_s); // no link: stays as typed
    Tile->SetSparkLink(u"Table1=Revenue"_s);
    Frame.SetLoading(true);
    Table->Connect(); // announced while loading: ignored
    EXPECT_TRUE(Tile->Text2().isEmpty());
    EXPECT_TRUE(Tile->Spark().Empty());
    // Ending the loading state triggers no catch-up read: the linked text stays empty until a
    // matching message arrives.
    Frame.SetLoading(false);
    SendLocalMessage(mkDirectRefresh, &Frame, u"Other"_s, {u"TIntTile"_s});
    EXPECT_TRUE(Tile->Text2().isEmpty());
    EXPECT_TRUE(Tile->Spark().Empty());
    // An empty name addresses any linked object, unlike "Other" above, which matched no link.
    SendLocalMessage(mkDirectRefresh, &Frame, QString(), {u"TIntTile"_s});
    EXPECT_EQ(Tile->Text2(), u"245"_s);
    EXPECT_EQ(Tile->Text3(), u"typed"_s);
    EXPECT_EQ(Tile->Spark().Count(), 3);
    Table->Disconnect();
    EXPECT_EQ(Tile->Text2(), u"#Inactive"_s);
    EXPECT_TRUE(Tile->Spark().Empty());
}

TEST_F(TileTest, TheSparkNeedsANumberColumnWithAValueOtherThanZero)
{
    Table->Connect();
    // The second case shows that letter case and a blank after the name are ignored. The later
    // ones fail by a text column, a column of zeros, an unknown object and a missing field.
    const QList<std::pair<QString, bool>> cases{
        {u"Table1=Revenue"_s, true}, {u"table1 =Revenue"_s, true}, {u"Table1=City"_s, false},
        {u"Table1=Zero"_s, false},   {u"Gone=Revenue"_s, false},   {u"Table1"_s, false}};
    for (const auto &[link, drawn] : cases) {
        SCOPED_TRACE(link.toStdString());
        // The spark is read at once here, with no UpdateLinks; the failing links also have to
        // clear the curve drawn before.
        Tile->SetSparkLink(link);
        EXPECT_EQ(!Tile->Spark().Empty(), drawn);
    }
}

TEST_F(TileTest, TextsSitAtCornersAndTheSparkBetweenThem)
{
    Table->Connect();
    Tile->SetSparkLink(u"Table1=Revenue"_s);
    // The text height depends on the font, so the expected spark area is derived from it: for a
    // height of 20 it would run from y = 30 to 150.
    const double h1 = Tile->TextRect(0).height();
    ASSERT_GT(h1, 0);
    EXPECT_EQ(Tile->TextRect(0).topLeft(), QPointF(5, 5));
    EXPECT_EQ(Tile->SparkRect(), QRectF(QPointF(5, h1 + 10), QPointF(235, 150)));
    Tile->SetText3(u"+12 %"_s);
    Tile->SetText5(u"Sales"_s);
    EXPECT_DOUBLE_EQ(Tile->TextRect(2).right(), 235);
    EXPECT_DOUBLE_EQ(Tile->TextRect(4).bottom(), 155);
    EXPECT_NEAR(Tile->TextRect(4).center().x(), 120, 0.01);
    Tile->SetGreaterColor(Green);
    Link(Tile->ColorLink(), dkSum, u"Table1"_s, u"Revenue"_s);
    Link(Tile->Text4Link(), dkSum, u"Table1"_s, u"Revenue"_s);
    Tile->UpdateLinks(u"TABLE1"_s);
    EXPECT_EQ(Tile->Text4(), u"245"_s);
    TestSupport::saveScreenshot(Tile, u"tile-linked-spark"_s);
    Tile->SetSparkLines(true);
    TestSupport::saveScreenshot(Tile, u"tile-spark-lines"_s);
}

TEST_F(TileTest, DroppingAWorksheetFileMakesAClickOpenItAndFlagsTheWorksheet)
{
    TDragItem item;
    item.Source = TDragItem::FileItem;
    item.Kind = FileItemTag;
    item.Path = u"App\\Reports"_s;
    item.Text = u"Reports"_s;
    EXPECT_TRUE(Tile->DropItem(item));
    EXPECT_EQ(Tile->Action(), ButtonActions::baOpen);
    EXPECT_EQ(Tile->Parameter1(), u"App\\Reports"_s);
    EXPECT_EQ(Tile->Text1(), u"Reports"_s);
    EXPECT_EQ(Tabs.Modified, 1);
    // Path and Text still hold the file's values; the changed Source makes the object name the
    // parameter.
    item.Source = TDragItem::Control;
    item.Dragged = Table;
    EXPECT_TRUE(Tile->DropItem(item)); // a table may be the action's target
    EXPECT_EQ(Tile->Parameter1(), u"Table1"_s);
}

TEST_F(TileTest, AClickRunsTheActionOnPressOnTheDesktopAndOnReleaseOnThePhone)
{
    QStringList runs;
    // The runner captures runs by reference and is removed again before runs goes out of scope.
    SetButtonActionRunner(
        [&runs](QObject *, TButtonAction, const QString &p1, const QString &) { runs.append(p1); });
    Tile->SetAction(ButtonActions::baOpen);
    Tile->SetParameter1(u"Reports\\KeyFigures"_s);
    Frame.show();
    const bool desktop = DesktopMode;
    // A click is a press and a release, so acting on both in one mode would leave more than two
    // entries.
    for (const bool mode : {true, false}) {
        DesktopMode = mode;
        QTest::mouseClick(Tile, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
    DesktopMode = desktop;
    SetButtonActionRunner(nullptr);
    EXPECT_EQ(runs, (QStringList{u"Reports\\KeyFigures"_s, u"Reports\\KeyFigures"_s}));
}

// A designer's double click asks for the first text under the caption "Text1"; a new tile
// asks under "Tile". Outside the designer a double click asks nothing.
TEST_F(TileTest, ADoubleClickInTheDesignerAsksForText1)
{
    TRecordingEditors editors;
    SetWorksheetEditors(&editors);
    const bool design = DesignMode;
    DesignMode = false;
    QTest::mouseDClick(Tile, Qt::LeftButton);
    EXPECT_TRUE(editors.Captions.isEmpty());
    DesignMode = true;
    QTest::mouseDClick(Tile, Qt::LeftButton);
    EXPECT_EQ(editors.Captions, QStringList{u"Text1"_s});
    EXPECT_EQ(editors.Texts, QStringList{u"Tile"_s});
    EXPECT_EQ(Tile->Text1(), u"Edited"_s);
    EXPECT_EQ(editors.Inspector, 1);
    EXPECT_EQ(Tabs.Modified, 1);
    EXPECT_TRUE(Tile->AfterDrop());
    EXPECT_EQ(editors.Captions.last(), u"Tile"_s);
    DesignMode = design;
    SetWorksheetEditors(nullptr);
}

TEST_F(TileTest, StoredTileReadsBackWithItsLinks)
{
    Tile->SetGreaterColor(0xFF1BA1E2); // the declared default: not written, reads back none
    Link(Tile->Text2Link(), dkSum, u"Table1"_s, u"Revenue"_s);
    Tile->SetSparkLink(u"Table1=Revenue"_s);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *read = copy.findChild<TIntTile *>(u"Tile1"_s);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GreaterColor(), 0xFF000000);
    EXPECT_EQ(read->Text2Link()->Kind(), dkSum);
    EXPECT_EQ(read->Text2Link()->Field(), u"Revenue"_s);
    EXPECT_EQ(read->SparkLink(), u"Table1=Revenue"_s);
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    // The first text has no GreaterColor line, so the copy keeps black, which differs from the
    // declared default and is written. The second text therefore has one line more, put in here
    // before comparing.
    EXPECT_EQ(again.toStdString(),
              text.replace(u"    LessColor"_s, u"    GreaterColor = claBlack\n    LessColor"_s)
                  .toStdString());
}

} // namespace
