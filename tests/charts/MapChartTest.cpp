/*
 * Checks the map chart from request to painted picture. A test server answers the consolidation
 * with rows of regions and values; the map matches each row's item to an area, picks a colour for
 * the value and repaints the pixels that have the template colour found at the area's point. Tests
 * commonly build the four-region map, connect it, then read single pixels, the last request or the
 * request count, which tells a new query from a mere repaint. The fixture works through
 * process-wide pointers and mode flags, so these are reset after each test. The recolouring
 * helpers are tested first, without server or fixture.
 */
#include "IntMapChart.h"

#include "ChartClasses.h"
#include "ChartDoubles.h"
#include "Connection.h"
#include "DropClasses.h"
#include "IntColorRange.h"
#include "IntColorRangeCollection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntMapChartArea.h"
#include "IntMapChartCollection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// Requests are compared as std::string so that a failed comparison prints them as readable text.
std::string Text(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

// Four regions of a 40 x 20 picture (odd colours, as a prepared template has them), white
// between them and a transparent corner.
constexpr TAlphaColor NorthOld = 0xFF102031;
// As with NorthOld, one odd channel is enough to make the colour odd: here blue is 0x51 while red
// and green are even.
constexpr TAlphaColor SouthOld = 0xFF304051;
constexpr TAlphaColor EastOld = 0xFF506071;
constexpr TAlphaColor WestOld = 0xFF708091;
constexpr TAlphaColor Green = 0xFF00B050;
constexpr TAlphaColor Red = 0xFFC00000;
// Red 0xFF and green 0xC1 are odd, so this colour is painted as 0xFFFEC000 and has to be compared
// through EvenColor. Green, Red and Grey are even in every channel and are painted as they stand.
constexpr TAlphaColor Yellow = 0xFFFFC100;
constexpr TAlphaColor Grey = 0xFF808080;

QImage RegionPicture()
{
    // The format keeps alpha and exact channel values, on which the matching of template colours
    // depends.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(0xFFFFFFFF);
    // The end coordinates are excluded: 0, 0, 19, 9 paints columns 0 to 18 and rows 0 to 8.
    // Columns 19 and 20 and rows 9 and 10 therefore stay white between the regions.
    const auto paint = [&picture](int x0, int y0, int x1, int y1, TAlphaColor color) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                picture.setPixel(x, y, color);
    };
    paint(0, 0, 19, 9, NorthOld);
    paint(21, 0, 40, 9, SouthOld);
    paint(0, 11, 19, 20, EastOld);
    paint(21, 11, 38, 20, WestOld);
    paint(38, 18, 40, 20, 0x00000000);
    // Has to follow the painting of West, whose rectangle covers these pixels.
    paint(22, 12, 24, 14, 0xFF506070); // even: an unprepared pixel is never repainted
    return picture;
}

// Revenue in thousands by region; "NO=North" gives the caption North to the area "no".
const QString RegionReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Units Double
  record NO=North | 12.3 | 5
  record South | -4 | 6
  record EAST | 1500 | 7
  record North | 99 | 8
)"_s;

// Members are destroyed in reverse order: the frame with its map goes first, then the tabs and the
// connection, and the server last, so nothing outlives what it talks to.
class MapChartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        // A process-wide pointer to a member of this fixture; TearDown has to clear it before the
        // member is gone.
        GlobalConnection = &Connection;
        SetDesignTabs(&Tabs);
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(500, 300);
        Map = new TIntMapChart(&Frame);
        Map->setObjectName(u"MapChart1"_s);
        Map->SetSize(400, 240);
    }
    void TearDown() override
    {
        // The design tabs belong to the fixture, and the editors and zoom to the bodies of single
        // tests. Left set, these pointers would lead the next test to destroyed objects.
        SetDesignTabs(nullptr);
        SetMapChartEditors(nullptr);
        SetMapChartZoom(nullptr);
        GlobalConnection = nullptr;
        // Some tests switch these flags; both go back to the values other tests start from.
        DesktopMode = true;
        DesignMode = false;
    }

    // The map of the four regions on Sales, coloured by Revenue in thousands.
    void RegionMap()
    {
        // The rule is loaded here, but no request is sent until a test calls Connect, so tests can
        // still change the map or the rules first.
        ASSERT_TRUE(Server.loadFixtures(RegionReply));
        Map->SetTable(u"Sales"_s);
        Map->SetReference(u"Region"_s);
        TIntValueItem *revenue = Map->Values()->Add();
        // The empty caption makes the request repeat the field name, as in [Revenue].[Revenue].
        revenue->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        // Sent to the server as [1000]. The reply is therefore already in thousands, and 12.3
        // stands for 12,300.
        revenue->SetDivision(dvThousand);
        revenue->SetFormat(u"0.0"_s);
        Map->SetTemplatePicture(RegionPicture());
        // A point needs to lie anywhere inside its region, since the template colour under it
        // selects the pixels to repaint. Names match the reply without regard to case: "no" takes
        // the record NO and "East" the record EAST.
        Map->Areas()->AddEditItem(u"no"_s, 5, 5);
        Map->Areas()->AddEditItem(u"South"_s, 30, 5);
        Map->Areas()->AddEditItem(u"East"_s, 5, 15);
        Map->Areas()->AddEditItem(u"West"_s, 30, 15);
    }

    // Reads the painted picture; the template itself keeps its colours and is reached through
    // TemplatePicture.
    TAlphaColor At(int x, int y) const { return Map->Picture().pixel(x, y); }

    TestServer Server;
    TConnection Connection;
    TDesignTabsDouble Tabs;
    TIntFrame Frame;
    TIntMapChart *Map = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Recolouring on a hand-made picture

TEST(MapRecolor, EvenColorsAndTheFirstAreaOfAColour)
{
    // Each colour channel loses its lowest bit while alpha stays: 0xFF becomes 0xFE and 0x01
    // becomes 0x00. A colour that is already even comes back unchanged.
    EXPECT_EQ(EvenColor(0xFFFFFFFF), 0xFFFEFEFEu);
    EXPECT_EQ(EvenColor(0xFFC00001), 0xFFC00000u);
    EXPECT_EQ(EvenColor(Green), Green);
    TColorAreaArray areas;
    AddColorArea(areas, NorthOld, Green);
    // The second entry for the same template colour is dropped, so the area that comes first
    // decides the colour.
    AddColorArea(areas, NorthOld, Red);
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas.first().New, Green);
}

TEST(MapRecolor, OnlyOddTemplateColoursOfTheTableArePainted)
{
    struct TCase
    {
        const char *Name;
        TAlphaColor Pixel;
        TAlphaColor Expected;
    };
    const QList<TCase> cases{
        {"odd and known", NorthOld, Green}, {"odd and unknown", SouthOld, SouthOld},
        {"white", 0xFFFFFFFF, 0xFFFFFFFF},  {"transparent", 0x00000000, 0x00000000},
        {"even", 0xFF506070, 0xFF506070},   {"half transparent odd", 0x80102031, Red},
    };
    // White and the even colour are listed here with Red on purpose: they stay unpainted because
    // of what they are, not because the table lacks them. The half transparent entry shares its
    // colour channels with NorthOld but gets Red, so alpha takes part in the match.
    const TColorAreaArray areas{
        {NorthOld, Green}, {0x80102031, Red}, {0xFFFFFFFF, Red}, {0xFF506070, Red}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Three by two pixels, so that a mix-up of rows and columns would show.
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(c.Pixel);
        RecolorPicture(picture, areas);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                EXPECT_EQ(picture.pixel(x, y), c.Expected);
    }
}

TEST(MapRecolor, TemplateBytesThatAreNoPictureGiveNone)
{
    QImage picture;
    EXPECT_FALSE(ReadMapTemplate(QByteArray(), picture));
    // Starts with the PNG signature but has no valid content after it, so recognising the format
    // alone is not enough.
    EXPECT_FALSE(ReadMapTemplate(QByteArrayLiteral("\x89PNG\r\n\x1a\nbroken"), picture));
    // The failed reads have left the caller's picture untouched.
    EXPECT_TRUE(picture.isNull());
    // A header announcing a picture larger than the limit is refused before it is decoded.
    QImage huge(1, 1, QImage::Format_ARGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    huge.save(&buffer, "PNG");
    // The PNG header's width and height sit at bytes 16..23 (big-endian).
    bytes[16] = 0;
    // Bytes 16 to 19 now read 0x00010000, a width of 65536, and the next four give the same
    // height. At four bytes a pixel, decoding that would take 16 GiB.
    bytes[17] = 0x01;
    bytes[18] = 0;
    bytes[19] = 0;
    bytes[20] = 0;
    bytes[21] = 0x01;
    bytes[22] = 0;
    bytes[23] = 0;
    EXPECT_FALSE(ReadMapTemplate(bytes, picture));
}

// ---------------------------------------------------------------------------------------------
// Request

struct TRequestCase
{
    const char *Name;
    // Runs on a map that already has its table, reference and the Revenue value, so a case states
    // just what it adds.
    std::function<void(TIntMapChart *)> Change;
    QStringList Lines;
};

TEST_F(MapChartTest, RequestLinesInOrderAndFieldIndexesFromOne)
{
    // The request starts with these lines in each case. A subtable and a calculation go between
    // them and the flags, which is why head and flags are kept apart.
    const QStringList head{u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s};
    const QStringList flags{u"MAXRECORDS=5000"_s, u"NULLFACTOR=True"_s, u"NULLS=True"_s,
                            u"GROUPSTOFILTERS=False"_s, u"PARALLEL=True"_s};
    const QString dimension = u"DIMENSION=[Region].[Region].[]"_s;
    const QString sum = u"SUM=[Revenue].[Revenue].[1000]"_s;
    const QList<TRequestCase> cases{
        {"plain", [](TIntMapChart *) {}, head + flags + QStringList{dimension, sum}},
        {"subtable, calculation, format",
         [](TIntMapChart *map) {
             // The blanks around the name are trimmed before it is sent, giving SUBTABLE=[North].
             map->SetTableSubtable(u"Sales"_s, u" North "_s);
             map->SetTablecalculation(u"Plan"_s);
             map->SetReferenceFormat(u"Code"_s);
             // A negative limit is raised to 0, as MAXRECORDS=0 in the expected lines shows.
             map->SetMaxRecords(-5);
             map->SetNulls(false);
         },
         head + QStringList{u"SUBTABLE=[North]"_s, u"TABLECALCULATION=[Plan]"_s, u"MAXRECORDS=0"_s,
                            u"NULLFACTOR=True"_s, u"NULLS=False"_s, u"GROUPSTOFILTERS=False"_s,
                            u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[Code]"_s, sum}},
        {"grouped, calculated, script",
         [](TIntMapChart *map) {
             TIntValueItem *units = map->Values()->Add();
             units->Init(fkDouble, fcAverage, u"Units"_s, u"Mean units"_s);
             // Adds ",[-1].[None]" to the line of this value. Having no division, it is sent with
             // [Default] where Revenue has [1000].
             units->SetDateOffset(-1);
             TIntValueItem *margin = map->Values()->Add();
             margin->Init(fkCalcDouble, fcSum, u"Margin"_s, QString());
             map->SetVisualScript({u"GROUP=Margin"_s});
         },
         head + flags +
             QStringList{dimension, sum,
                         u"GROUPAVERAGE=[Units].[Mean units].[Default],[-1].[None]"_s,
                         u"CALCDOUBLE=[Margin].[Margin].[Default]"_s, u"VISUALGROUP=Margin"_s}},
    };
    for (const TRequestCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new map for each case, so that the values and settings of one case do not carry over
        // into the next.
        TIntMapChart map(&Frame);
        map.SetTable(u"Sales"_s);
        map.SetReference(u"Region"_s);
        TIntValueItem *revenue = map.Values()->Add();
        revenue->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        revenue->SetDivision(dvThousand);
        c.Change(&map);
        Server.clearRules();
        ASSERT_TRUE(Server.loadFixtures(RegionReply));
        map.Connect();
        EXPECT_EQ(Text(Server.lastRequest().body), Text(RequestBody(c.Lines)));
        // A value's index is its position plus one, because the reference takes column 0 of the
        // reply. In the last case Revenue, Units and Margin get 1, 2 and 3, although the prepared
        // reply ends at column 2.
        for (int i = 0; i < map.Values()->Count(); ++i)
            EXPECT_EQ(map.Values()->Items(i)->FieldIndex, i + 1);
    }
}

TEST_F(MapChartTest, FilterLinesFollowTheValues)
{
    RegionMap();
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    filter->SetReference(u"Region"_s);
    filter->SetItemsProperty({u"N=North"_s});
    // A filter is obeyed by its object name, compared without regard to case, so the second
    // attempt adds nothing and returns null.
    ASSERT_NE(Map->AddFilter(u"FilterRegion"_s), nullptr);
    EXPECT_EQ(Map->AddFilter(u"filterregion"_s), nullptr);
    Map->Connect();
    EXPECT_EQ(Text(Server.lastRequest().body),
              Text(RequestBody({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=5000"_s,
                                u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                                u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[]"_s,
                                u"SUM=[Revenue].[Revenue].[1000]"_s, u"FILTER=[Region].[N]"_s})));
}

TEST_F(MapChartTest, NoTableShowsItsMessageNoValuesSendNothing)
{
    TestSupport::MessageRecorder messages;
    // Without a table the map stops at its message; once a table is set, the lack of values keeps
    // it from asking. Neither call reaches the server, and the map stays inactive.
    Map->Connect();
    EXPECT_EQ(messages.messages(), QStringList{u"No table."_s});
    Map->SetTable(u"Sales"_s);
    Map->Connect();
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(Map->Active());
}

// ---------------------------------------------------------------------------------------------
// Stored form

TEST_F(MapChartTest, NewMapWritesMaxRecordsOnlyAndTwoThousandReadsBackAsFiveThousand)
{
    QString text;
    ASSERT_TRUE(ComponentToText(Map, text));
    EXPECT_EQ(text.toStdString(), TestSupport::readTextFile(
                                      TestSupport::sourcePath(u"tests/charts/golden/new-map.txt"_s))
                                      .toStdString());
    // The stored form leaves out 2000, while a new map starts with 5000. A new map therefore has
    // to write its limit, and one set to 2000 writes no line and reads back with the 5000 it was
    // created with.
    Map->SetMaxRecords(2000);
    ASSERT_TRUE(ComponentToText(Map, text));
    EXPECT_FALSE(text.contains(u"MaxRecords"_s));
    TIntMapChart read;
    ASSERT_TRUE(TextToComponent(&read, text));
    EXPECT_EQ(read.MaxRecords(), 5000);
}

TEST_F(MapChartTest, TemplateAreasAndRangesSurviveTheTextForm)
{
    RegionMap();
    TIntColorRange *range = Map->AddRange();
    range->SetMax(100);
    range->SetColor(0xFF0070C0);
    Map->SetLabels(mlCaptionValue);
    QString text;
    // The whole frame is written, so the map is read back as a child that the reader creates by
    // its registered class.
    ASSERT_TRUE(ComponentToText(&Frame, text));
    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *read = copy.findChild<TIntMapChart *>(u"MapChart1"_s);
    ASSERT_NE(read, nullptr);
    // Matching works on exact template colours, so a stored picture that changed a pixel would
    // cost a region its colour.
    EXPECT_EQ(read->TemplatePicture(), RegionPicture()); // every pixel kept
    ASSERT_EQ(read->Areas()->Count(), 4);
    EXPECT_EQ(read->Areas()->Items(0)->Item(), u"no"_s);
    EXPECT_EQ(read->Areas()->Items(3)->X(), 30);
    ASSERT_EQ(read->ColorRanges()->Count(), 1);
    EXPECT_EQ(read->ColorRanges()->Items(0)->Color(), 0xFF0070C0u);
    EXPECT_EQ(read->Labels(), mlCaptionValue);
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    // Writing the copy gives the same text again, which also covers the properties that are not
    // compared one by one above.
    EXPECT_EQ(again.toStdString(), text.toStdString());
}

TEST_F(MapChartTest, BrokenTemplateShowsThePlaceholderAndOneMessage)
{
    RegionMap();
    TestSupport::MessageRecorder messages;
    Map->SetTemplate(QByteArrayLiteral("no picture"));
    // The bytes are kept even though they cannot be shown, so saving the worksheet would not drop
    // them.
    EXPECT_EQ(Map->Template(), QByteArrayLiteral("no picture")); // nothing lost
    Map->Connect();
    // Makes the map draw again with the same broken template; the message count below shows that
    // this brings no second message.
    Map->SetLabels(mlValue);
    EXPECT_TRUE(Map->Active());
    // The data did arrive, so the map is active, but the small placeholder takes the place of the
    // template.
    EXPECT_EQ(Map->Picture().size(), QSize(64, 64));
    EXPECT_EQ(messages.messages().size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Colours and labels

TEST_F(MapChartTest, RegionsTakeRangesThenDividedThresholds)
{
    RegionMap();
    // Thresholds are set in undivided units and divided like the values, so 1,000,000 is compared
    // as 1000. East with 1500 is above it, South with -4 is below 0, and the region "no" with 12.3
    // lies between.
    Map->SetGreaterValue(1000000); // 1000 in thousands
    Map->SetLessValue(0);
    Map->Connect();
    ASSERT_TRUE(Map->Active());
    EXPECT_EQ(At(5, 5), EvenColor(Yellow)); // no: 12.3, between the thresholds
    EXPECT_EQ(At(30, 5), Red);              // South: -4
    EXPECT_EQ(At(5, 15), Green);            // EAST: 1500 thousands
    EXPECT_EQ(At(30, 15), Grey);            // West: not in the reply
    EXPECT_EQ(At(22, 12), 0xFF506070u);     // even pixels stay
    EXPECT_EQ(At(20, 10), 0xFFFFFFFFu);     // white stays
    EXPECT_EQ(At(39, 19), 0x00000000u);     // transparent stays
    const int requests = Server.requestCount();
    // The range 0 to 100 contains 12.3 and goes before the thresholds, so the region turns from
    // yellow to the range's colour. Its blue 0xC1 is odd and is painted as 0xC0.
    TIntColorRange *range = Map->AddRange();
    range->SetMin(0);
    range->SetMax(100);
    range->SetColor(0xFF0070C1);
    EXPECT_GT(Server.requestCount(), requests); // a colour range re-queries
    EXPECT_EQ(At(5, 5), 0xFF0070C0u);
    const int after = Server.requestCount();
    range->SetColor(0xFF0070C1); // unchanged: no query
    Map->SetDefaultColor(0xFFFFFFFF);
    // Compared as 2000, so East with 1500 now lies between the thresholds and outside the range.
    // It takes the default colour, white, which is painted as 0xFFFEFEFE.
    Map->SetGreaterValue(2000000);
    EXPECT_EQ(Server.requestCount(), after); // colours and thresholds only recolour
    EXPECT_EQ(At(5, 15), 0xFFFEFEFEu);       // white is painted one step darker
}

TEST_F(MapChartTest, ValueNamingNoItemLeavesEveryRegionEmpty)
{
    RegionMap();
    Map->SetLabels(mlValue);
    // With no value item of that name there is nothing to colour by, so every region is grey
    // although the reply has rows for three of them.
    Map->SetValue(u"Nothing"_s);
    Map->Connect();
    // No label box covers the points.
    for (const QPoint &p : {QPoint(5, 5), QPoint(30, 5), QPoint(5, 15), QPoint(30, 15)})
        EXPECT_EQ(At(p.x(), p.y()), Grey);
    Map->SetLabels(mlNone);
    // The reply is still held, so naming a real value colours the regions without another Connect.
    Map->SetValue(u"revenue"_s); // without regard to case
    EXPECT_EQ(At(30, 5), Red);
}

TEST_F(MapChartTest, AReplyWhoseReferenceIsNoTextColoursNoRegion)
{
    RegionMap();
    Server.clearRules();
    // Region comes as an integer here, so the rows name no area. The map still becomes active, but
    // every region takes the colour for missing data.
    ASSERT_TRUE(Server.loadFixtures(u"rule CONSOLIDATE RECORDS\noutput OK\nfield Region Integer\n"
                                    "field Revenue Double\nrecord 1 | 12.3\nrecord 2 | -4\n"_s));
    Map->SetLabels(mlValue);
    Map->Connect();
    ASSERT_TRUE(Map->Active());
    for (const QPoint &p : {QPoint(5, 5), QPoint(30, 5), QPoint(5, 15), QPoint(30, 15)})
        EXPECT_EQ(At(p.x(), p.y()), Grey);
}

TEST_F(MapChartTest, AreasOutsideThePictureAddNothingAndTheFirstAreaDecides)
{
    RegionMap();
    // An item that already has an area is moved instead of added. The picture is 40 pixels wide,
    // so x = 400 yields no template colour and nothing replaces South's.
    Map->Areas()->AddEditItem(u"South"_s, 400, 5); // moved outside: South keeps its colour
    // Without this rule West, which has no value, could turn the northern region grey; the area
    // "no" comes first and its 12.3 makes it green.
    Map->Areas()->AddEditItem(u"West"_s, 1, 1);    // same colour as no, which comes first
    Map->Connect();
    EXPECT_EQ(At(30, 5), SouthOld);
    EXPECT_EQ(At(5, 5), EvenColor(Green));
    EXPECT_EQ(Map->Areas()->Count(), 4);
}

TEST_F(MapChartTest, LabelsWriteValueAndCaptionWithoutARequest)
{
    RegionMap();
    // Enlarged so that labels fit inside a region. The default scaling repeats pixels without
    // blending, so the template colours stay exact and can still be matched.
    Map->SetTemplatePicture(RegionPicture().scaled(400, 200));
    // Moves the existing areas: their old points would lie near the edge of the enlarged regions.
    Map->Areas()->AddEditItem(u"no"_s, 100, 50);
    Map->Areas()->AddEditItem(u"South"_s, 300, 50);
    Map->Areas()->AddEditItem(u"East"_s, 100, 150);
    Map->Areas()->AddEditItem(u"West"_s, 300, 150);
    Map->Connect();
    const QImage unlabelled = Map->Picture();
    const int requests = Server.requestCount();
    // White pixels around a point: the label's box (glyphs are never pure white).
    const auto whiteAround = [this](int cx, int cy) {
        // Counts pure white in a window of 21 by 9 pixels. The regions are coloured, so any white
        // found there belongs to a label's box.
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 10; x <= cx + 10; ++x)
                count += Map->Picture().pixel(x, y) == 0xFFFFFFFF ? 1 : 0;
        return count;
    };
    const QList<TMapChartLabel> modes{mlValue, mlCaption, mlValueCaption, mlCaptionValue};
    for (TMapChartLabel mode : modes) {
        SCOPED_TRACE(int(mode));
        Map->SetLabels(mode);
        EXPECT_NE(Map->Picture(), unlabelled);
        EXPECT_GT(whiteAround(100, 50), 0);
        EXPECT_EQ(whiteAround(300, 150), 0); // West has no value: no label
    }
    // Four changes of the label mode were drawn from the data already held.
    EXPECT_EQ(Server.requestCount(), requests);
    Map->SetLabelsBackground(false);
    // Without a background the glyphs are written straight onto the region, so no white is left
    // around the point.
    EXPECT_EQ(whiteAround(100, 50), 0);
    TestSupport::saveScreenshot(Map, u"mapchart-labels"_s);
}

// A large picture shown small: its labels are written so large that, scaled with the picture,
// they read at least as large as the worksheet's own text (or their own font, when smaller),
// whatever size the map is given.
TEST_F(MapChartTest, LabelsOfAPictureShownSmallReadAsLargeAsTheWorksheetsText)
{
    RegionMap();
    Map->SetTemplatePicture(RegionPicture().scaled(1600, 800));
    Map->Areas()->AddEditItem(u"no"_s, 400, 180);
    Map->Areas()->AddEditItem(u"South"_s, 1200, 180);
    Map->Areas()->AddEditItem(u"East"_s, 400, 600);
    Map->Areas()->AddEditItem(u"West"_s, 1200, 600);
    Map->SetLabels(mlValue);
    Frame.show();
    // The window has to be on screen first, so that the map has its real size and fonts when the
    // labels are measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    Map->Connect();
    // The worksheet's own text, or the labels' own font when that is smaller.
    const QImage picture = Map->TemplatePicture();
    // Both heights are measured with the picture as the paint device, because font metrics depend
    // on the device's resolution and the labels are painted on a picture.
    const double least =
        std::min(QFontMetricsF(Map->font(), &picture).height(),
                 QFontMetricsF(Map->Font()->QtFont(Map->font()), &picture).height());
    // The rows of the label's white box: the North region around it is coloured.
    const auto boxRows = [this] {
        const QImage picture = Map->Picture();
        int rows = 0;
        // The regions are enlarged 40 times, so North covers x 0 to 759 and y 0 to 359. The
        // scanned window lies inside it and meets no white gap between regions.
        for (int y = 30; y < 330; ++y) {
            bool white = false;
            for (int x = 200; x < 600 && !white; ++x)
                white = picture.pixel(x, y) == 0xFFFFFFFF;
            rows += white ? 1 : 0;
        }
        return rows;
    };
    int previous = 0;
    for (const QSize size : {QSize(400, 240), QSize(800, 480), QSize(1600, 900)}) {
        SCOPED_TRACE(size.width());
        Map->SetSize(size.width(), size.height());
        // Lets pending resize events be handled before the labels are measured.
        QCoreApplication::processEvents();
        // The picture keeps its proportions, so the tighter side decides: 400 by 240 gives
        // min(0.25, 0.3) = 0.25, then 0.5, and 1600 by 900 gives 1.
        const double scale = std::min(size.width() / 1600.0, size.height() / 800.0);
        const int rows = boxRows();
        // Turns picture rows into rows on screen, with one row allowed for rounding. If 16 are
        // needed, the scale 0.25 asks for at least 60 rows in the picture.
        EXPECT_GE(rows * scale, least - 1) << rows << " rows at the scale " << scale;
        if (previous > 0)
            EXPECT_LE(rows, previous) << "a map shown larger needs no larger labels";
        previous = rows;
    }
    Map->SetSize(400, 240);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(Map, u"mapchart-labels-shown-small"_s);
}

TEST_F(MapChartTest, DataSettersRequeryTableAndReferenceDeactivate)
{
    RegionMap();
    Map->Connect();
    int requests = Server.requestCount();
    Map->SetNulls(false);
    // Raising the count inside the check demands exactly one further request, neither none nor
    // two.
    EXPECT_EQ(Server.requestCount(), ++requests);
    Map->SetValue(u"Revenue"_s);
    Map->SetLabels(mlValue);
    Map->Font()->SetSize(20);
    // Deleting an unknown item changes nothing, while the next call finds South without regard to
    // case, which leaves three areas.
    Map->Areas()->DeleteItem(u"Nowhere"_s);
    Map->Areas()->DeleteItem(u"SOUTH"_s);
    EXPECT_EQ(Server.requestCount(), requests);
    EXPECT_EQ(Map->Areas()->Count(), 3);
    Map->SetLabels(mlNone);         // the large labels would cover the small picture
    EXPECT_EQ(At(30, 5), SouthOld); // repainted without the area
    // The rows held belong to the old dimension, so the map drops to inactive and shows the
    // placeholder until it is connected again.
    Map->SetReference(u"Country"_s);
    EXPECT_FALSE(Map->Active());
    EXPECT_EQ(Map->Picture().size(), QSize(64, 64));
    // Connects once more because the map is already inactive, and the table setter needs an active
    // map to act on.
    Map->Connect();
    Map->SetTable(u"Costs"_s);
    EXPECT_FALSE(Map->Active());
}

TEST_F(MapChartTest, AreaEditsIgnoreCaseAndKeepTheItemsSpelling)
{
    TIntMapChartCollection *areas = Map->Areas();
    areas->AddEditItem(u"North"_s, 1, 2);
    areas->AddEditItem(u"East"_s, 3, 4);
    areas->AddEditItem(u"South"_s, 5, 6);
    // Differs from the first item just in case, so it moves that area to 10, 20 and leaves the
    // stored spelling "North".
    areas->AddEditItem(u"north"_s, 10, 20);
    ASSERT_EQ(areas->Count(), 3);
    EXPECT_EQ(areas->Items(0)->Item(), u"North"_s);
    EXPECT_EQ(areas->Items(0)->X(), 10);
    EXPECT_EQ(areas->Items(0)->Y(), 20);
    EXPECT_EQ(areas->FindItem(u"SOUTH"_s), 2);
    // Case is ignored but blanks are not: with a trailing blank the name is not found.
    EXPECT_EQ(areas->FindItem(u"South "_s), -1);
    // Removes the areas whose items are not in the list, here East, and keeps the others in their
    // order.
    areas->CheckItems({u"North"_s, u"South"_s});
    ASSERT_EQ(areas->Count(), 2);
    EXPECT_EQ(areas->Items(0)->Item(), u"North"_s);
    EXPECT_EQ(areas->Items(1)->Item(), u"South"_s);
    TIntColorRange range;
    // The limits are not swapped when they are reversed: 7 is below the minimum 10 and above the
    // maximum 5, so nothing fits.
    range.SetMin(10);
    range.SetMax(5);
    EXPECT_FALSE(range.Contains(7));
}

// ---------------------------------------------------------------------------------------------
// Direct values

TEST_F(MapChartTest, DirectValueFiltersTheReferenceByTheFirstLineOnly)
{
    RegionMap();
    // An inactive map answers with an error text rather than 0, and an unknown field is named in
    // the same way.
    EXPECT_EQ(Map->DirectValue(dkSum, u"Revenue"_s, {}, false).ToText(), u"#Inactive"_s);
    Map->Connect();
    EXPECT_EQ(Map->DirectValue(dkSum, u"Cost"_s, {}, false).ToText(), u"#FieldNotFound: Cost"_s);
    // North is compared with the captions of the rows, so NO=North and North both count and give
    // 111.3. The Year line is ignored, though the reply has no such field.
    EXPECT_DOUBLE_EQ(VariantToDouble(Map->DirectValue(dkSum, u"Revenue"_s,
                                                      {u"Region=North"_s, u"Year=2024"_s}, false)),
                     12.3 + 99); // both records show the caption North
    EXPECT_DOUBLE_EQ(VariantToDouble(Map->DirectValue(dkSum, u"Revenue"_s, {}, false)),
                     12.3 - 4 + 1500 + 99);
    QStringList fields;
    Map->DirectFields({fkDimension}, fields);
    EXPECT_EQ(fields, QStringList{u"Region"_s});
    // The same list is passed again and is replaced, not extended. No kinds given means all fields
    // of the map; Units is in the reply but is no value of the map, so it is missing here.
    Map->DirectFields({}, fields);
    EXPECT_EQ(fields, (QStringList{u"Region"_s, u"Revenue"_s}));
}

// ---------------------------------------------------------------------------------------------
// Output, zoom and drops

TEST_F(MapChartTest, WorksheetPrintTakesActiveMapsIntoItsJob)
{
    RegionMap();
    Map->SetPrinterCaption(u"Revenue by region"_s);
    Map->Connect();
    // Has no data and is printed along with the active map; a single page in the file shows that
    // it was skipped.
    auto *inactive = new TIntMapChart(&Frame);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"mapchart-print.pdf"_s);
    printer.setOutputFileName(path);
    TIntFrame::PrintObjects({Map, inactive}, printer);
    EXPECT_EQ(TestSupport::pdfPageCount(path), 1) << "the inactive map prints nothing";
}

TEST_F(MapChartTest, FilterMessagesDropTheNameOrRequeryAndLoadingActivates)
{
    RegionMap();
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    filter->SetReference(u"Region"_s);
    Map->AddFilter(u"FilterRegion"_s);
    // Loading the frame is what connects the map here; no call of Connect is needed.
    SendLocalMessage(mkFrameLoaded, &Frame, QString(), {});
    ASSERT_TRUE(Map->Active());
    int requests = Server.requestCount();
    // An edited selection leads to one new request, and the map goes on obeying the filter.
    SendLocalMessage(mkFilterEdit, filter, QString(), {});
    EXPECT_EQ(Server.requestCount(), ++requests);
    // After this message the map drops the filter's name and asks again, because its rows were
    // narrowed by a filter it no longer obeys.
    SendLocalMessage(mkFilterChange, filter, QString(), {});
    EXPECT_EQ(Map->Filters()->Count(), 0);
    EXPECT_EQ(Server.requestCount(), ++requests);
    SendLocalMessage(mkFilterEdit, filter, QString(), {}); // no longer obeyed
    EXPECT_EQ(Server.requestCount(), requests);
    // Dropping a filter object obeys it once.
    TDragItem item;
    item.Source = TDragItem::Control;
    item.Dragged = filter;
    EXPECT_TRUE(Map->DropItem(item));
    // The second drop is accepted as well, but the filter is not entered twice.
    EXPECT_TRUE(Map->DropItem(item));
    EXPECT_EQ(Map->Filters()->Count(), 1);
}

// Stands in for the zoomed view. It notes whether the map was enabled during the call, since this
// can no longer be seen once the call has returned.
class TMapZoomDouble : public IMapChartZoom
{
public:
    QList<TIntMapChart *> Zoomed;
    bool EnabledMeanwhile = true;
    void ZoomMapChart(TIntMapChart *map) override
    {
        Zoomed.append(map);
        EnabledMeanwhile = map->isEnabled();
    }
};

TEST_F(MapChartTest, SharedPictureIsScaledCentredAndCutAtTheBottom)
{
    RegionMap();
    Map->SetPrinterCaption(u"Regions"_s);
    // An inactive map has no picture to share and reports failure.
    EXPECT_FALSE(Map->Share(TestSupport::outputFolder() + u"/inactive-map.jpg"_s));
    Map->Connect();
    const QImage landscape = Map->ShareImage();
    EXPECT_EQ(landscape.width(), 1100);
    EXPECT_LE(landscape.height(), 790);
    Map->SetPrinterOrientation(poPortrait);
    const QImage portrait = Map->ShareImage();
    // At this width the 2:1 picture is 395 pixels high. Centred in the free height it ends well
    // above the bottom of the page, and the empty rows below are cut off.
    EXPECT_EQ(portrait.width(), 790);
    // The 2:1 picture fills the width, centred in the free height; the rows below it are cut.
    EXPECT_GT(portrait.height(), 700);
    EXPECT_LT(portrait.height(), 800);
    // Each template pixel is about 19.75 pixels wide here, so x = 100 falls in template column 5
    // and five rows above the edge is still the last template row, both inside East.
    EXPECT_EQ(portrait.pixel(100, portrait.height() - 5), Green); // East, just above the cut
    Map->SetPrinterOrientation(poLandscape);
    const QString path = TestSupport::outputFolder() + u"/mapchart-share.jpg"_s;
    ASSERT_TRUE(Map->Share(path));
    EXPECT_EQ(QImageReader(path).size().width(), 1100);
}

TEST_F(MapChartTest, PhoneClickZoomsDesktopClickDoesNot)
{
    TMapZoomDouble zoom;
    SetMapChartZoom(&zoom);
    Map->show();
    DesktopMode = true;
    QTest::mouseClick(Map, Qt::LeftButton);
    EXPECT_TRUE(zoom.Zoomed.isEmpty());
    DesktopMode = false;
    QTest::mouseClick(Map, Qt::LeftButton);
    ASSERT_EQ(zoom.Zoomed.size(), 1);
    // The map is disabled while the zoomed view runs, so it cannot be clicked again meanwhile, and
    // enabled once the view returns.
    EXPECT_FALSE(zoom.EnabledMeanwhile);
    EXPECT_TRUE(Map->isEnabled());
    Map->SetZoomOnClick(false);
    QTest::mouseClick(Map, Qt::LeftButton);
    EXPECT_EQ(zoom.Zoomed.size(), 1);
}

// Stands in for the editor windows: Opened keeps the drag-and-drop flag of each call, and Pick set
// to false plays a user who cancels the choice of a dimension.
class TMapEditorsDouble : public IMapChartEditors
{
public:
    QList<bool> Opened;
    bool Pick = true;
    void OpenMapChartEditor(TIntMapChart *, bool dragDrop) override { Opened.append(dragDrop); }
    bool PickMapDimension(TIntMapChart *map) override
    {
        if (Pick)
            map->SetReference(u"Region"_s);
        return Pick;
    }
};

TEST_F(MapChartTest, DoubleClickOpensTheEditorInDesignModeOnly)
{
    TMapEditorsDouble editors;
    SetMapChartEditors(&editors);
    Map->show();
    DesignMode = false;
    QTest::mouseDClick(Map, Qt::LeftButton);
    EXPECT_TRUE(editors.Opened.isEmpty());
    DesignMode = true;
    QTest::mouseDClick(Map, Qt::LeftButton);
    // One entry, with false because the editor was opened by a double click and not by a drop.
    EXPECT_EQ(editors.Opened, QList<bool>{false});
}

TEST_F(MapChartTest, AfterDropAsksTableDimensionFieldsThenOpensThePicturePage)
{
    TMapEditorsDouble editors;
    SetMapChartEditors(&editors);
    DesignMode = true;
    // The choosers take the place of the table and field dialogs. They receive a plain QObject, so
    // the table is set by property name and the map is reached by a cast.
    SetTableChooser([](QObject *object, const QString &) {
        object->setProperty("Table", u"Sales"_s);
        return true;
    });
    SetFieldChooser([](QObject *object, const QString &) {
        qobject_cast<TIntMapChart *>(object)->AddValue(fkDouble, fcSum, u"Revenue"_s, {});
        return true;
    });
    EXPECT_TRUE(Map->AfterDrop(false));
    EXPECT_EQ(Map->Reference(), u"Region"_s);
    EXPECT_EQ(Map->Values()->Count(), 1);
    // The flag true tells the editor that it was opened after a drop.
    EXPECT_EQ(editors.Opened, QList<bool>{true});
    editors.Pick = false;
    TIntMapChart refused(&Frame);
    // Cancelling the dimension ends the sequence with false, although a table had been chosen.
    EXPECT_FALSE(refused.AfterDrop(false));
    // TearDown does not reset the choosers, so the test has to do it itself, or they would stay
    // set for later tests.
    SetTableChooser(nullptr);
    SetFieldChooser(nullptr);
}

TEST_F(MapChartTest, DropsSetTheTableReferenceAndValuesAndFlagTheWorksheet)
{
    struct TDropCase
    {
        const char *Name;
        int Kind;
        QString Name2;
        QString Parent;
        // 0 demands that the worksheet is not flagged at all, 1 that it is flagged at least once.
        int Modified;
    };
    // The cases run in order on one map and build on each other: the subtable and calculation name
    // Sales, set by the first, and "same dimension" needs Region from the case before it.
    const QList<TDropCase> cases{
        {"table", 33, u"Sales"_s, QString(), 1},
        {"subtable", 31, u"North"_s, u"Sales"_s, 1},
        {"calculation", 34, u"Plan"_s, u"Sales"_s, 1},
        {"dimension", 13, u"Region"_s, QString(), 1},
        {"same dimension", 13, u" region "_s, QString(), 0},
        {"number", 15, u"Revenue"_s, QString(), 1},
    };
    for (const TDropCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The counter is shared by all cases, so it starts again at 0 for each one.
        Tabs.Modified = 0;
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = c.Kind;
        item.Name = c.Name2;
        item.ParentName = c.Parent;
        // A drop that changes nothing is still accepted: " region " matches Region once trimmed
        // and compared without case.
        EXPECT_TRUE(Map->DropItem(item));
        EXPECT_GE(Tabs.Modified, c.Modified);
        if (c.Modified == 0)
            EXPECT_EQ(Tabs.Modified, 0);
    }
    EXPECT_EQ(Map->Table(), u"Sales"_s);
    EXPECT_EQ(Map->Subtable(), u"North"_s);
    EXPECT_EQ(Map->Tablecalculation(), u"Plan"_s);
    // The spelling of the first drop is kept; " region " did not replace it.
    EXPECT_EQ(Map->Reference(), u"Region"_s);
    ASSERT_EQ(Map->Values()->Count(), 1);
    // A number field dropped on the map becomes a value that is summed.
    EXPECT_EQ(Map->Values()->Items(0)->FieldCalc(), fcSum);
    TDragItem file;
    file.Source = TDragItem::FileItem;
    file.Kind = FileItemTag;
    // A file is nothing the map can use, so the drop is refused with false.
    EXPECT_FALSE(Map->DropItem(file));
}

} // namespace
