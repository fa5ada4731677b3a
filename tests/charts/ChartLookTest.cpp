/*
 * Checks the look a chart keeps beside its data: axes, hover, 3-D view, bar layout and value
 * captions. The text tests load a frame, read the values from the objects and compare the written
 * text as a whole. The drawing tests serve a reply, connect, change the chart's objects and call
 * Render before they look at the QChart. Series and axes are fetched from the QChart again after a
 * Render where a test draws repeatedly with different settings, since a redraw may put new Qt
 * objects in place of the old.
 */
#include "ChartFixture.h"
#include "ComponentWriter.h"
#include "IntChartLook.h"
#include "UtilComponents.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QHorizontalBarSeries>
#include <QPercentBarSeries>
#include <QStackedBarSeries>

namespace {

// The charting library's look kept with the chart: axes, hover, 3-D view, how bars stand.
using ChartLookTest = ChartTest;

// Reads the stored worksheet, samples the values that differ in kind (flags, angles, signed
// limits, series options) and then demands the identical text back. The samples show that the
// values reached the objects, which the text comparison alone would not prove.
TEST_F(ChartLookTest, GoldenTextWithTheLibraryLookRoundTrips)
{
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/chart-look-worksheet.txt"_s));
    TIntFrame frame;
    frame.setObjectName(u"Looks"_s);
    ASSERT_TRUE(TextToComponent(&frame, golden));
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&frame, u"ChartLook"_s));
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->AxisBehind());
    EXPECT_TRUE(chart->BottomAxis()->Inverted());
    EXPECT_EQ(chart->BottomAxis()->LabelsAngle(), 90);
    EXPECT_EQ(chart->LeftAxis()->Maximum(), 500.0);
    EXPECT_EQ(chart->LeftAxis()->Minimum(), -50.0);
    EXPECT_FALSE(chart->LeftAxis()->Grid()->Visible());
    EXPECT_FALSE(chart->Hover()->Visible());
    EXPECT_EQ(chart->View3DOptions()->Rotation(), 360);
    EXPECT_FALSE(chart->View3DWalls());
    // The size is asserted first because first() and last() must not be called on an empty list.
    // Series keep the order of the text: bars at the front, the area at the end.
    ASSERT_EQ(chart->Series().size(), 3);
    const auto *revenue = qobject_cast<TIntBarSeries *>(chart->Series().first());
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(revenue->MultiBar(), mbStacked);
    EXPECT_EQ(revenue->BarWidthPercent(), 50);
    EXPECT_EQ(revenue->StackGroup(), 1);
    EXPECT_EQ(qobject_cast<TIntAreaSeries *>(chart->Series().last())->StackGroup(), 2);
    QString text;
    ASSERT_TRUE(ComponentToText(&frame, text));
    EXPECT_EQ(text.toStdString(), golden.toStdString());
}

// A text as the program wrote it before the chart's fonts had a family of their own and its axes
// a format each: the chart's one format goes to every axis, the font's family to its name, and
// neither older name is written again. Values no chart can show keep what the object had.
TEST_F(ChartLookTest, OlderNamesAndBadValuesOfTheAxesAreReadIntoTheirObjects)
{
    // AxisFormat comes before the left axis's own format, so the reader has already spread the
    // common format when the single one arrives.
    const QString older = uR"(object Looks: TIntFrame
  object ChartLook: TIntChart
    Table = 'Sales'
    AxisFormat = '#,##0.0'
    BottomAxis.LabelsFont.Family = 'DejaVu Serif'
    BottomAxis.LabelsFont.Size = 0
    LeftAxis.AxisValuesFormat = '0 %'
    LeftAxis.LabelsFont.Name = 'DejaVu Sans'
    LeftAxis.LabelsFont.Size = 10000
    LeftAxis.LabelsFont.Style = [fsBold]
    LeftAxis.LabelsFont.Brush.Kind = BKGRADIENT
    LeftAxis.Ticks.Width = -3
    RightAxis.LabelsFont.Brush.Kind = bkSomethingElse
    RightAxis.LabelsFont.Size = 14
  end
end
)"_s;
    TIntFrame frame;
    frame.setObjectName(u"Looks"_s);
    ASSERT_TRUE(TextToComponent(&frame, older));
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&frame, u"ChartLook"_s));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->BottomAxis()->AxisValuesFormat(), u"#,##0.0"_s);
    // The axis's own line wins over the common format; the bottom and top axes, which have none,
    // keep '#,##0.0'.
    EXPECT_EQ(chart->LeftAxis()->AxisValuesFormat(), u"0 %"_s);
    EXPECT_EQ(chart->TopAxis()->AxisValuesFormat(), u"#,##0.0"_s);
    const TTeeFont *bottom = chart->BottomAxis()->LabelsFont();
    const TTeeFont *left = chart->LeftAxis()->LabelsFont();
    const TTeeFont *right = chart->RightAxis()->LabelsFont();
    EXPECT_EQ(bottom->Name(), u"DejaVu Serif"_s);
    // A size of 0 is refused, and so is the 10000 of the left axis; both keep 12.
    EXPECT_EQ(bottom->Size(), 12.0);
    EXPECT_EQ(left->Name(), u"DejaVu Sans"_s);
    EXPECT_EQ(left->Size(), 12.0);
    EXPECT_EQ(left->Style(), TFont::TFontStyles(TFont::fsBold));
    // The name of a value is matched without regard to case. It is written back below in its
    // proper spelling, bkGradient.
    EXPECT_EQ(left->Brush()->Kind(), bkGradient);
    // The width of -3 is refused and the default of 1 stays; it is not turned into 0 or 3.
    EXPECT_EQ(chart->LeftAxis()->Ticks()->Width(), 1);
    // An unknown name leaves the kind as it was, and the size on the line after it is still read
    // as 14.
    EXPECT_EQ(right->Brush()->Kind(), bkSolid);
    EXPECT_EQ(right->Size(), 14.0);
    QString text;
    ASSERT_TRUE(ComponentToText(&frame, text));
    // Refused values do not show up, because the objects still hold their defaults: no size for
    // the bottom and left fonts, no tick width, no brush kind for the right. Labels, Filter and
    // MaxRecords are written although the older text had none of them. AxisFormat has become one
    // line for each of the four axes.
    EXPECT_EQ(text.toStdString(), uR"(object Looks: TIntFrame
  object ChartLook: TIntChart
    Table = 'Sales'
    Labels = <>
    Filter = <>
    MaxRecords = 5000
    BottomAxis.AxisValuesFormat = '#,##0.0'
    BottomAxis.LabelsFont.Name = 'DejaVu Serif'
    LeftAxis.AxisValuesFormat = '0 %'
    LeftAxis.LabelsFont.Brush.Kind = bkGradient
    LeftAxis.LabelsFont.Name = 'DejaVu Sans'
    LeftAxis.LabelsFont.Style = [fsBold]
    RightAxis.AxisValuesFormat = '#,##0.0'
    RightAxis.LabelsFont.Size = 14.000000000000000000
    TopAxis.AxisValuesFormat = '#,##0.0'
  end
end
)"_s.toStdString());
}

// Setters called from code keep their limits too, not only the text reader: a bar width is moved
// to the nearest limit, while a number that is not finite is not taken at all.
TEST_F(ChartLookTest, BadValuesAreKeptInRange)
{
    auto *bars = AddSeries<TIntBarSeries>(u"Revenue"_s);
    // The range is 1 to 100: 0 and -5 become 1, 250 becomes 100, and 35 passes unchanged. The
    // values run through the same series one after the other, so an earlier limit must not stick.
    const struct
    {
        int Given;
        int Kept;
    } widths[] = {{0, 1}, {-5, 1}, {100, 100}, {250, 100}, {35, 35}};
    for (const auto &width : widths) {
        bars->SetBarWidthPercent(width.Given);
        EXPECT_EQ(bars->BarWidthPercent(), width.Kept) << width.Given;
    }
    // Neither value can be an end of an axis. Both ends stay at 0, and the axis goes on finding
    // its range from the data, as FixedRange tells.
    Chart->LeftAxis()->SetMaximum(std::numeric_limits<double>::quiet_NaN());
    Chart->LeftAxis()->SetMinimum(std::numeric_limits<double>::infinity());
    EXPECT_EQ(Chart->LeftAxis()->Maximum(), 0.0);
    EXPECT_EQ(Chart->LeftAxis()->Minimum(), 0.0);
    EXPECT_FALSE(Chart->LeftAxis()->FixedRange());
    // The angle is cut off at 360, not wrapped round to 40.
    Chart->LeftAxis()->SetLabelsAngle(400);
    EXPECT_EQ(Chart->LeftAxis()->LabelsAngle(), 360);
}

// Runs two bar series through the ways of standing and checks the kind of Qt series, the bar width
// and the reach of the value axis.
TEST_F(ChartLookTest, BarsStandAsMultiBarSaysWithTheirWidth)
{
    Serve();
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    Revenue = AddSeries<TIntBarSeries>(u"Revenue"_s);
    AddSeries<TIntBarSeries>(u"Cost"_s);
    Chart->Connect();
    QChart *chart = PlotOf(*Chart);
    // Side by side, the tallest bar is West with 120. Stacked, the tallest pile is North with 100
    // + 60 = 160, and the axis must reach at least 180 to clear it. Stacked to a hundred, the axis
    // shows percentages.
    const struct
    {
        TMultiBar MultiBar;
        QAbstractSeries::SeriesType Type;
        double Top; // the value axis reaches at least this
    } cases[] = {
        {mbSide, QAbstractSeries::SeriesTypeBar, 120},
        {mbNone, QAbstractSeries::SeriesTypeBar, 120},
        {mbStacked, QAbstractSeries::SeriesTypeStackedBar, 180},
        {mbSelfStack, QAbstractSeries::SeriesTypeStackedBar, 180},
        {mbStacked100, QAbstractSeries::SeriesTypePercentBar, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.MultiBar));
        // Only the first bar series is told how to stand. The count of 2 below checks that the
        // second joins it in the same Qt series.
        Revenue->SetMultiBar(c.MultiBar);
        Revenue->SetBarWidthPercent(40);
        Chart->Render();
        // Fetched after each Render: Qt has a class of its own for side-by-side, stacked and
        // percent bars, so another way of standing needs another object.
        auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->type(), c.Type);
        EXPECT_EQ(bars->count(), 2);
        // Qt wants a fraction of the category's width, so 40 per cent becomes 0.4.
        EXPECT_DOUBLE_EQ(bars->barWidth(), 0.4);
        auto *axis = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Vertical).first());
        EXPECT_GE(axis->max(), c.Top);
    }
    TestSupport::saveScreenshot(Chart, u"chart-bars-percent"_s);
}

// Changes the axis objects after the first drawing, so it also shows that a later Render brings an
// existing chart up to date.
TEST_F(ChartLookTest, AxesFollowTheirObjects)
{
    Serve();
    RegionChart();
    Chart->Connect();
    QChart *chart = PlotOf(*Chart);
    Chart->LeftAxis()->Grid()->SetVisible(false);
    Chart->LeftAxis()->SetMinimum(-100);
    Chart->LeftAxis()->SetMaximum(400);
    Chart->LeftAxis()->SetAxisValuesFormat(u"#,##0.0"_s);
    Chart->LeftAxis()->SetInverted(true);
    Chart->BottomAxis()->SetLabelsAngle(90);
    Chart->Render();
    auto *values = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Vertical).first());
    QAbstractAxis *categories = chart->axes(Qt::Horizontal).first();
    EXPECT_FALSE(values->isGridLineVisible());
    EXPECT_EQ(values->min(), -100.0);
    EXPECT_EQ(values->max(), 400.0);
    // The value axis is a category axis whose labels are texts, which is how the program's own
    // number format gets onto it: 400 appears as 400.0.
    EXPECT_TRUE(values->categoriesLabels().contains(u"400.0"_s))
        << values->categoriesLabels().join(u' ').toStdString();
    EXPECT_TRUE(values->isReverse());
    // Qt turns labels the other way round, so the sign changes on the way.
    EXPECT_EQ(categories->labelsAngle(), -90);
    EXPECT_TRUE(values->isVisible() && categories->isVisible());
    TestSupport::saveScreenshot(Chart, u"chart-axes"_s);

    // Hiding one axis object must leave the other direction alone.
    Chart->LeftAxis()->SetVisible(false);
    Chart->Render();
    EXPECT_FALSE(chart->axes(Qt::Vertical).first()->isVisible());
    EXPECT_TRUE(chart->axes(Qt::Horizontal).first()->isVisible());
    // Shown again first, so that the hidden axes below are due to the chart's common switch and
    // not to the axis's own flag.
    Chart->LeftAxis()->SetVisible(true);
    Chart->SetAxisVisible(false);
    Chart->Render();
    for (QAbstractAxis *axis : chart->axes())
        EXPECT_FALSE(axis->isVisible());
}

// No mouse is moved: the test emits the bar set's hovered signal itself, with true for entering
// and false for leaving, and reads the selection that follows.
TEST_F(ChartLookTest, TheBarUnderTheMouseIsHighlightedWhileHoverIsVisible)
{
    Serve();
    RegionChart();
    Chart->Connect();
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        Chart->Hover()->SetVisible(visible);
        Chart->Render();
        auto *bars = qobject_cast<QAbstractBarSeries *>(PlotOf(*Chart)->series().first());
        ASSERT_NE(bars, nullptr);
        QBarSet *set = bars->barSets().first();
        // Index 2 is the third bar, West; the check on bar 0 makes sure that only the bar under
        // the mouse changes.
        emit set->hovered(true, 2);
        EXPECT_EQ(set->isBarSelected(2), visible);
        EXPECT_FALSE(set->isBarSelected(0));
        emit set->hovered(false, 2);
        EXPECT_FALSE(set->isBarSelected(2));
    }
}

// Captions come series by series: two for revenue, whose South value is nan, then three for cost,
// which makes five.
TEST_F(ChartLookTest, ValueCaptionsUseTheSeriesFormat)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
  record North | 1500.25 | 900
  record South | nan | 1200
  record West | 2750 | 1000
)"_s);
    RegionChart();
    Chart->SetNulls(false);
    // 1500.25 lies exactly between two steps of one decimal and is rounded up to 1,500.3. Cost is
    // given no format and shows whole numbers with a thousands separator.
    Revenue->SetFormat(u"#,##0.0"_s);
    Revenue->SetMarksVisible(true);
    Cost->SetMarksVisible(true);
    Chart->Connect();
    QCoreApplication::processEvents();
    // The gap of South's revenue has none.
    EXPECT_EQ(Chart->ValueCaptions(),
              QStringList({u"1,500.3"_s, u"2,750.0"_s, u"900"_s, u"1,200"_s, u"1,000"_s}));
    TestSupport::saveScreenshot(Chart, u"chart-value-captions"_s);
    // Stacking moves the bars but must not lose or add a caption.
    Revenue->SetMultiBar(mbStacked);
    Chart->Render();
    EXPECT_EQ(Chart->ValueCaptions().size(), 5);
    Revenue->SetMarksVisible(false);
    Cost->SetMarksVisible(false);
    Chart->Render();
    EXPECT_TRUE(Chart->ValueCaptions().isEmpty());
}

} // namespace
