/*
 * Checks the legend and title objects of a business chart in two directions: what Qt Charts is
 * given when they change, and what is kept when they are read from or written to component text.
 * The drawing test changes the chart's own objects, calls Render and then reads the QChart behind
 * the view, so the reply must be served and Connect called first. The text tests fill a frame of
 * their own with TextToComponent, look the charts up by name and, where the way back matters,
 * inspect what ComponentToText writes. Defaults differ between a chart that went through Init and
 * one that was only constructed.
 */
#include "ChartLegendTitle.h"
#include "ChartFixture.h"
#include "IntWaterfall.h"
#include "UtilComponents.h"

#include <QCoreApplication>
#include <QLegend>

namespace {

// The legend and the title of a business chart: kept as sub-objects, given to Qt Charts, read
// from older texts.
using ChartLegendTitleTest = ChartTest;

// A newly placed chart: the legend below, without a frame, one entry per series, plain texts.
TEST_F(ChartLegendTitleTest, InitGivesANewChartItsLegendAndTitle)
{
    // The fixture's SetUp has already called Init on this chart, so these are the values Init
    // leaves behind, not those of the constructor.
    const TChartLegend *legend = Chart->Legend();
    EXPECT_EQ(legend->Alignment(), laBottom);
    EXPECT_FALSE(legend->Frame()->Visible());
    EXPECT_EQ(legend->LegendStyle(), lsSeries);
    EXPECT_EQ(legend->TextStyle(), ltsPlain);
    EXPECT_TRUE(legend->Visible());
    // Colours are held as alpha, red, green, blue: this one is opaque black.
    EXPECT_EQ(Chart->Title()->Font()->Color(), 0xFF000000u);
    // Without the designer's look, the library's.
    TIntChart plain;
    // Init is not called on this one. Charts read from a text start from these same values, as the
    // test of bad values further down shows with laRight.
    EXPECT_EQ(plain.Legend()->Alignment(), laRight);
    EXPECT_TRUE(plain.Legend()->Frame()->Visible());
    EXPECT_EQ(plain.Legend()->TextStyle(), ltsLeftValue);
}

// What Qt Charts is given for the legend and the title, case by case.
TEST_F(ChartLegendTitleTest, QtChartsShowsTheLegendAndTitleAsTheirObjectsSay)
{
    // The reply has to be loaded before Connect, which asks the server for the data.
    Serve();
    RegionChart();
    Chart->Connect();
    // Fetched once and used for all the cases: the test relies on Render drawing into the same
    // QChart again instead of replacing it.
    QChart *chart = PlotOf(*Chart);
    ASSERT_NE(chart, nullptr);
    // Taken before a case touches the title, as the measure for a title whose font was not given.
    // A check holds it by reference, so it must stay declared ahead of the table and outlive it.
    const QFont libraryTitle = chart->titleFont();
    const struct
    {
        const char *Name;
        std::function<void(TIntChart &)> Set;
        std::function<void(const QChart &)> Check;
    } cases[] = {
        {"legend at the bottom", [](TIntChart &) {},
         [](const QChart &c) {
             EXPECT_EQ(c.legend()->alignment(), Qt::AlignBottom);
             EXPECT_TRUE(c.legend()->isVisible());
             EXPECT_FALSE(c.legend()->isBackgroundVisible()) << "no frame";
             EXPECT_EQ(c.legend()->markerShape(), QLegend::MarkerShapeFromSeries);
         }},
        {"legend on the left", [](TIntChart &t) { t.Legend()->SetAlignment(laLeft); },
         [](const QChart &c) { EXPECT_EQ(c.legend()->alignment(), Qt::AlignLeft); }},
        {"legend on the right", [](TIntChart &t) { t.Legend()->SetAlignment(laRight); },
         [](const QChart &c) { EXPECT_EQ(c.legend()->alignment(), Qt::AlignRight); }},
        {"legend at the top", [](TIntChart &t) { t.Legend()->SetAlignment(laTop); },
         [](const QChart &c) { EXPECT_EQ(c.legend()->alignment(), Qt::AlignTop); }},
        {"legend hidden", [](TIntChart &t) { t.Legend()->SetVisible(false); },
         [](const QChart &c) { EXPECT_FALSE(c.legend()->isVisible()); }},
        {"legend font",
         [](TIntChart &t) {
             t.Legend()->Font()->SetSize(20);
             t.Legend()->Font()->SetStyle(TFont::fsItalic);
         },
         [](const QChart &c) {
             // Sizes are converted to points by three quarters: 20 becomes 20 × 0.75 = 15.
             EXPECT_DOUBLE_EQ(c.legend()->font().pointSizeF(), 15);
             EXPECT_TRUE(c.legend()->font().italic());
         }},
        {"legend frame",
         [](TIntChart &t) {
             t.Legend()->Frame()->SetVisible(true);
             t.Legend()->Frame()->SetWidth(3);
         },
         [](const QChart &c) {
             EXPECT_TRUE(c.legend()->isBackgroundVisible());
             EXPECT_EQ(c.legend()->pen().width(), 3);
             // The case sets no colour, so black is the frame pen's own default.
             EXPECT_EQ(c.legend()->pen().color(), QColor(Qt::black));
         }},
        {"title text", [](TIntChart &t) { t.Title()->SetText(u"Revenue by region"_s); },
         [&libraryTitle](const QChart &c) {
             EXPECT_EQ(c.title(), u"Revenue by region"_s);
             EXPECT_EQ(c.titleFont(), libraryTitle) << "a font not given: the library's";
             EXPECT_EQ(c.titleBrush().color(), QColor(Qt::black));
         }},
        {"title font",
         [](TIntChart &t) {
             t.Title()->SetText(u"Revenue by region"_s);
             t.Title()->Font()->SetSize(24);
             t.Title()->Font()->SetStyle(TFont::fsBold);
             t.Title()->Font()->Brush()->SetColor(0xFF0000FF);
         },
         [](const QChart &c) {
             // The same conversion as for the legend: 24 × 0.75 = 18.
             EXPECT_DOUBLE_EQ(c.titleFont().pointSizeF(), 18);
             EXPECT_TRUE(c.titleFont().bold());
             // The font's brush colours the text, and Qt Charts takes that as the title brush,
             // apart from the font. 0xFF0000FF is opaque blue.
             EXPECT_EQ(c.titleBrush().color(), QColor(Qt::blue));
         }},
        {"title hidden",
         [](TIntChart &t) {
             // A text is given so that the empty title in the check can only come from the title
             // being hidden.
             t.Title()->SetText(u"Revenue by region"_s);
             t.Title()->SetVisible(false);
         },
         [](const QChart &c) { EXPECT_TRUE(c.title().isEmpty()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // One chart serves all the cases, so what an earlier case changed must be undone first. An
        // untouched chart after Init lends its fonts, which are copied over the used ones; without
        // this the italic 20 of the legend case would stay for those after it.
        TIntChart fresh;
        fresh.Init();
        Chart->Legend()->Font()->Assign(*fresh.Legend()->Font());
        Chart->Title()->Font()->Assign(*fresh.Title()->Font());
        // Puts back the alignment below and the hidden frame. Visibility and frame width are set
        // by hand as well, because the cases for the hidden legend and the framed one change them.
        // A new case that changes another property needs its reset here too.
        Chart->Legend()->Init();
        Chart->Legend()->SetVisible(true);
        Chart->Legend()->Frame()->SetWidth(1);
        Chart->Title()->SetText(QString());
        Chart->Title()->SetVisible(true);
        // The order is fixed: Set changes only the business chart's objects, Render hands them to
        // Qt Charts, and Check reads the result there.
        c.Set(*Chart);
        Chart->Render();
        c.Check(*chart);
    }
    Chart->Legend()->SetAlignment(laRight);
    Chart->Title()->SetText(u"Revenue by region"_s);
    Chart->Title()->Font()->SetSize(22);
    Chart->Render();
    TestSupport::saveScreenshot(Chart, u"chart-legend-right-title"_s);
}

// Texts written before the legend and the title were objects: the flat LegendVisible and the
// string Title are read into them, and written back under the new paths only.
TEST_F(ChartLegendTitleTest, OlderTextsAreReadIntoTheLegendAndTitle)
{
    // Neither older name has a dot: Title stands for today's Title.Text and LegendVisible for
    // Legend.Visible.
    const QString older = uR"(object Frame_2: TIntFrame
  object ChartOld: TIntChart
    Table = 'Sales'
    Title = 'Revenue by region'
    LegendVisible = False
  end
end
)"_s;
    TIntFrame frame;
    frame.setObjectName(u"Frame_2"_s);
    ASSERT_TRUE(TextToComponent(&frame, older));
    auto *chart = frame.findChild<TIntChart *>(u"ChartOld"_s);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Title()->Text(), u"Revenue by region"_s);
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_EQ(chart->Table(), u"Sales"_s);
    QString written;
    ASSERT_TRUE(ComponentToText(&frame, written));
    // The leading spaces and the line end make this match a whole property line at the depth of
    // the chart, not a part of some longer name.
    EXPECT_TRUE(written.contains(u"    Title.Text = 'Revenue by region'\n"_s))
        << written.toStdString();
    EXPECT_TRUE(written.contains(u"    Legend.Visible = False\n"_s));
    EXPECT_FALSE(written.contains(u"LegendVisible"_s));
    // The blank and equals sign after the name matter: they let Title.Text pass and catch only the
    // older string property.
    EXPECT_FALSE(written.contains(u"    Title = "_s));
}

// Every property of the legend, the title and the waterfall's look is read and written back
// without a line lost, and the objects hold the values.
TEST_F(ChartLegendTitleTest, GoldenTextOfLegendTitleAndWaterfallLookRoundTrips)
{
    // The file is compared with the written text as a whole at the end, so the order of its lines,
    // its number format and its indentation count as much as its values.
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/legend-title-worksheet.txt"_s));
    TIntFrame frame;
    frame.setObjectName(u"Texts"_s);
    ASSERT_TRUE(TextToComponent(&frame, golden));
    auto *chart = frame.findChild<TIntChart *>(u"ChartTexts"_s);
    auto *waterfall = frame.findChild<TIntWaterfall *>(u"WaterfallTexts"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(waterfall, nullptr);
    EXPECT_EQ(chart->Legend()->Alignment(), laRight);
    EXPECT_EQ(chart->Legend()->Font()->Name(), u"DejaVu Sans"_s);
    EXPECT_EQ(chart->Legend()->Font()->Size(), 14.0);
    EXPECT_EQ(chart->Legend()->Frame()->Width(), 2);
    EXPECT_EQ(chart->Legend()->LegendStyle(), lsValues);
    EXPECT_EQ(chart->Legend()->TextStyle(), ltsRightPercent);
    EXPECT_EQ(chart->Title()->Text(), u"Revenue by region"_s);
    EXPECT_EQ(chart->Title()->Font()->Style(), TFont::TFontStyles(TFont::fsBold));
    EXPECT_FALSE(waterfall->AxisBehind());
    EXPECT_EQ(waterfall->LeftAxis()->Maximum(), 200.0);
    EXPECT_EQ(waterfall->BottomAxis()->LabelsAngle(), 45);
    EXPECT_EQ(waterfall->Legend()->Alignment(), laTop);
    EXPECT_EQ(waterfall->Title()->Text(), u"Revenue to margin"_s);
    EXPECT_EQ(waterfall->Title()->Font()->Size(), 20.0);
    EXPECT_TRUE(waterfall->View3D());
    EXPECT_EQ(waterfall->View3DOptions()->Rotation(), 300);
    EXPECT_FALSE(waterfall->View3DWalls());
    QString text;
    ASSERT_TRUE(ComponentToText(&frame, text));
    EXPECT_EQ(text.toStdString(), golden.toStdString());
}

// Bad values in a stored text: the property keeps its default, the rest is read.
TEST_F(ChartLegendTitleTest, BadLegendAndTitleValuesKeepTheirDefaults)
{
    // Good lines stand after bad ones in both objects, so a reader that stopped at the first bad
    // value would be noticed.
    const QString bad = uR"(object Frame_3: TIntFrame
  object ChartBad: TIntChart
    Legend.Alignment = laNowhere
    Legend.Font.Size = 0.000000000000000000
    Legend.TextStyle = LTSPLAIN
    Title.Font.Size = 10000.000000000000000000
    Title.Text = 'Still read'
  end
  object WaterfallBad: TIntWaterfall
    Legend.LegendStyle = lsEverything
    Title.Font.Size = 0
    Title.Text = 'Kept'
    LeftAxis.LabelsFont.Size = 10000.000000000000000000
    BottomAxis.Visible = False
  end
end
)"_s;
    TIntFrame frame;
    frame.setObjectName(u"Frame_3"_s);
    // The result is left unchecked, unlike in the tests above; what counts here is what the
    // objects hold afterwards.
    TextToComponent(&frame, bad);
    auto *chart = frame.findChild<TIntChart *>(u"ChartBad"_s);
    auto *waterfall = frame.findChild<TIntWaterfall *>(u"WaterfallBad"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(waterfall, nullptr);
    // The default kept is that of a constructed chart. Init would have given laBottom.
    EXPECT_EQ(chart->Legend()->Alignment(), laRight);
    // Both ends of the size range are tried: 0 here and 10000 in the title below are refused, and
    // 12 stays.
    EXPECT_EQ(chart->Legend()->Font()->Size(), 12.0);
    EXPECT_EQ(chart->Legend()->TextStyle(), ltsPlain) << "read without regard to case";
    EXPECT_EQ(chart->Title()->Font()->Size(), 12.0);
    EXPECT_EQ(chart->Title()->Text(), u"Still read"_s);
    EXPECT_EQ(waterfall->Legend()->LegendStyle(), lsAuto);
    EXPECT_EQ(waterfall->Title()->Font()->Size(), 12.0);
    EXPECT_EQ(waterfall->Title()->Text(), u"Kept"_s);
    EXPECT_FALSE(waterfall->BottomAxis()->Visible());
    // Drawn with what was kept.
    waterfall->Connect();
    // The text names no table for the waterfall, so this only asks that an image comes out with
    // the kept look.
    EXPECT_FALSE(waterfall->RenderImage(QSize(400, 300)).isNull());
}

} // namespace
