/*
 * Checks how the look of a single series reaches Qt Charts, with one table of cases that change a
 * chart and examine the drawn result. For each case the fixture builds a new chart on the same
 * frame and server, lets the case change the series objects, connects and renders, and passes the
 * QChart to the check. Helpers find the Qt objects again by type, name or colour, because the
 * drawing creates them and the tests hold no pointers to them. Values come from the region reply:
 * revenue 100, 0 and 120, cost 60, 80 and 0.
 */
#include "ChartFixture.h"
#include "ComponentWriter.h"
#include "IntChartSeries.h"
#include "UtilComponents.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>

#include <functional>

namespace {

// The series' own look drawn: whether they show, their value captions, markers, pens, the axes
// they stand against and a pie's slice pulled out.
class ChartSeriesLookTest : public ChartTest
{
protected:
    // The chart drawn from the region reply with revenue as bars and cost as a line.
    void SetUp() override
    {
        // The base must run first: it starts the server that takes the reply and makes the chart
        // that gets the series.
        ChartTest::SetUp();
        Serve();
        RegionChart();
    }

    // A new chart as the designer places it, with the same series.
    void FreshChart()
    {
        // Region, Revenue and Cost still point to the old chart's objects after this line.
        // RegionChart sets them anew, so nothing may use them in between, and no Qt object found
        // in an earlier drawing may be kept.
        delete Chart;
        Chart = new TIntChart(&Frame);
        Chart->setObjectName(u"Chart1"_s);
        Chart->SetSize(700, 400);
        Chart->Init();
        RegionChart();
    }

    // Called after the case has made its changes, so that both the request and the drawing see
    // them. Returns null if the chart has no view of the expected kind.
    QChart *Drawn()
    {
        Chart->Connect();
        Chart->Render();
        return PlotOf(*Chart);
    }

    // Keeps the order in which the series were added, which the outline case depends on. Derived
    // classes match as well, so asking for QAbstractBarSeries finds bars however they stand.
    template<class T>
    static QList<T *> SeriesOf(const QChart *chart)
    {
        QList<T *> found;
        for (QAbstractSeries *one : chart->series()) {
            if (auto *typed = qobject_cast<T *>(one))
                found.append(typed);
        }
        return found;
    }

    // Goes through the bar sets, because in Qt Charts the name of a group of bars belongs to the
    // set and not to the series. Null means that it was not drawn.
    static QBarSet *SetNamed(const QChart *chart, const QString &name)
    {
        for (QAbstractBarSeries *bars : SeriesOf<QAbstractBarSeries>(chart)) {
            for (QBarSet *set : bars->barSets()) {
                if (set->label() == name)
                    return set;
            }
        }
        return nullptr;
    }

    // The coloured line of a series (not its outline).
    static QLineSeries *LineNamed(const QChart *chart, const QString &name)
    {
        // An outline is a second line series, told apart only by its black pen. A series that is
        // itself black would therefore not be found.
        for (QLineSeries *line : SeriesOf<QLineSeries>(chart)) {
            if (line->name() == name && line->pen().color() != QColor(Qt::black))
                return line;
        }
        return nullptr;
    }

    // Tells on which side the series' axis of this direction stands; an empty alignment means that
    // no such axis is attached.
    static Qt::Alignment AlignmentOf(QAbstractSeries *series, Qt::Orientation orientation)
    {
        for (const QAbstractAxis *axis : series->attachedAxes()) {
            if (axis->orientation() == orientation)
                return axis->alignment();
        }
        return {};
    }

    // The value captions drawn over the chart.
    static QList<const QGraphicsSimpleTextItem *> Captions(const QChart *chart)
    {
        // Looks at the chart's direct children only. Graphics items are not QObjects, hence
        // dynamic_cast instead of qobject_cast.
        QList<const QGraphicsSimpleTextItem *> items;
        for (const QGraphicsItem *item : chart->childItems()) {
            if (const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
                items.append(text);
        }
        return items;
    }

    // Replaces both series by one pie over revenue; the label stays. The pointers are cleared, so
    // Bars and Line return null for the rest of the case, until FreshChart sets them again.
    TIntPieSeries *PieInstead()
    {
        delete Revenue;
        delete Cost;
        Revenue = nullptr;
        Cost = nullptr;
        return AddSeries<TIntPieSeries>(u"Revenue"_s);
    }
};

// Opens the protected parts of the fixture to the cases: their lambdas are not members and could
// not reach them otherwise.
class ChartSeriesLookCases : public ChartSeriesLookTest
{
public:
    TIntBarSeries *Bars() const { return Revenue; }
    TIntLineSeries *Line() const { return Cost; }
    // Each call adds another pie, so a case should call it once and keep the pointer.
    TIntPieSeries *Pie() { return PieInstead(); }
    using ChartSeriesLookTest::AlignmentOf;
    using ChartSeriesLookTest::Captions;
    using ChartSeriesLookTest::LineNamed;
    using ChartSeriesLookTest::SeriesOf;
    using ChartSeriesLookTest::SetNamed;
};

// One row of the table. Set works on the series before the drawing; Check gets the drawn QChart
// and the business chart that owns it, since value captions are asked of the latter. Checks stop
// with ASSERT, which leaves only the lambda, so the following cases still run.
struct TLookCase
{
    const char *Name;
    std::function<void(ChartSeriesLookCases &)> Set;
    std::function<void(const QChart *, const TIntChart &)> Check;
};

// The rows are independent of each other and of their order, apart from the screenshot, which
// shows the last one.
TEST_F(ChartSeriesLookCases, WhatTheChartLibraryIsGiven)
{
    using Test = ChartSeriesLookCases;
    const TLookCase cases[] = {
        {"an inactive series is not drawn", [](Test &t) { t.Line()->SetActive(false); },
         [](const QChart *chart, const TIntChart &) {
             EXPECT_EQ(LineNamed(chart, u"Cost"_s), nullptr);
             EXPECT_NE(SetNamed(chart, u"Revenue"_s), nullptr);
         }},
        {"an inactive bar series leaves the line alone",
         [](Test &t) { t.Bars()->SetActive(false); },
         [](const QChart *chart, const TIntChart &) {
             EXPECT_EQ(SetNamed(chart, u"Revenue"_s), nullptr);
             EXPECT_NE(LineNamed(chart, u"Cost"_s), nullptr);
         }},
        {"visible marks caption every point in the series' font",
         [](Test &t) {
             t.Bars()->Marks()->SetVisible(true);
             t.Bars()->Marks()->Font()->SetSize(20);
             t.Bars()->Marks()->Font()->Brush()->SetColor(0xFFFF0000);
         },
         [](const QChart *chart, const TIntChart &owner) {
             // South's 0 is a value here, not a null, and is captioned like the others.
             EXPECT_EQ(owner.ValueCaptions(), (QStringList{u"100"_s, u"0"_s, u"120"_s}));
             for (const QGraphicsSimpleTextItem *item : Captions(chart)) {
                 // A font size of 20 is given to Qt as 20 × 0.75 = 15 points.
                 EXPECT_DOUBLE_EQ(item->font().pointSizeF(), 15.0);
                 EXPECT_EQ(item->brush().color(), QColor(Qt::red));
             }
         }},
        {"marks show label and value",
         [](Test &t) {
             t.Bars()->Marks()->SetVisible(true);
             t.Bars()->Marks()->SetStyle(smLabelValue);
         },
         [](const QChart *, const TIntChart &owner) {
             EXPECT_EQ(owner.ValueCaptions(),
                       (QStringList{u"North 100"_s, u"South 0"_s, u"West 120"_s}));
         }},
        {"marks show the share in the percent format",
         [](Test &t) {
             // The share is taken of the series' own sum, 60 + 80 + 0 = 140: 60 / 140 is 42.9 per
             // cent, shown as 43, and 80 / 140 is 57.1, shown as 57.
             t.Line()->Marks()->SetVisible(true);
             t.Line()->Marks()->SetStyle(smPercent);
             t.Line()->SetPercentFormat(u"#,##0 %"_s);
         },
         [](const QChart *, const TIntChart &owner) {
             EXPECT_EQ(owner.ValueCaptions(), (QStringList{u"43 %"_s, u"57 %"_s, u"0 %"_s}));
         }},
        {"hidden marks caption nothing", [](Test &t) { t.Bars()->Marks()->SetVisible(false); },
         [](const QChart *chart, const TIntChart &owner) {
             // Asked in both places, so that neither the list of captions nor the items on the
             // chart are left over.
             EXPECT_TRUE(owner.ValueCaptions().isEmpty());
             EXPECT_TRUE(Captions(chart).isEmpty());
         }},
        {"the pointer shows markers of its size",
         [](Test &t) {
             t.Line()->Pointer()->SetVisible(true);
             t.Line()->Pointer()->SetHorizSize(6);
             t.Line()->Pointer()->SetVertSize(3);
             t.Line()->Pointer()->SetStyle(psDiamond);
         },
         [](const QChart *chart, const TIntChart &) {
             QLineSeries *line = LineNamed(chart, u"Cost"_s);
             ASSERT_NE(line, nullptr);
             EXPECT_TRUE(line->pointsVisible());
             // The 6 is a half size: 2 × 6 + 1 = 13. The smaller vertical 3 does not change it.
             EXPECT_DOUBLE_EQ(line->markerSize(), 13.0);
             // The shape is handed over as an image of its own, which must be there for the
             // diamond to show.
             EXPECT_FALSE(line->lightMarker().isNull());
         }},
        {"a hidden pointer shows no markers",
         [](Test &t) { t.Line()->Pointer()->SetVisible(false); },
         [](const QChart *chart, const TIntChart &) {
             QLineSeries *line = LineNamed(chart, u"Cost"_s);
             ASSERT_NE(line, nullptr);
             EXPECT_FALSE(line->pointsVisible());
         }},
        {"the line is as wide as its pen, the hidden pen draws no outline",
         [](Test &t) { t.Line()->LinePen()->SetWidth(5); },
         [](const QChart *chart, const TIntChart &) {
             QLineSeries *line = LineNamed(chart, u"Cost"_s);
             ASSERT_NE(line, nullptr);
             EXPECT_EQ(line->pen().width(), 5);
             // A second line series would be the outline, so exactly one proves there is none.
             EXPECT_EQ(SeriesOf<QLineSeries>(chart).size(), 1);
         }},
        {"a visible line pen outlines the line in black",
         [](Test &t) { t.Line()->LinePen()->SetVisible(true); },
         [](const QChart *chart, const TIntChart &) {
             const QList<QLineSeries *> lines = SeriesOf<QLineSeries>(chart);
             ASSERT_EQ(lines.size(), 2);
             // The outline comes first and so lies under the coloured line. It is 4 wide against
             // 2, which leaves 1 of black on either side.
             EXPECT_EQ(lines.first()->pen().color(), QColor(Qt::black));
             EXPECT_EQ(lines.first()->pen().width(), 4);
             EXPECT_EQ(lines.last()->pen().width(), 2);
             // The outline is a series for Qt, and without this the legend would list Cost twice.
             for (QLegendMarker *marker : chart->legend()->markers(lines.first()))
                 EXPECT_FALSE(marker->isVisible());
         }},
        {"a visible bar pen outlines the bars",
         [](Test &t) {
             t.Bars()->BarPen()->SetVisible(true);
             t.Bars()->BarPen()->SetWidth(3);
         },
         [](const QChart *chart, const TIntChart &) {
             QBarSet *set = SetNamed(chart, u"Revenue"_s);
             ASSERT_NE(set, nullptr);
             EXPECT_EQ(set->pen().width(), 3);
             EXPECT_EQ(set->pen().color(), QColor(Qt::black));
         }},
        {"a series on the right axis shows that axis",
         [](Test &t) { t.Line()->SetVertAxis(vaRight); },
         [](const QChart *chart, const TIntChart &) {
             QLineSeries *line = LineNamed(chart, u"Cost"_s);
             ASSERT_NE(line, nullptr);
             // Only the line moves; the bars stay on the left, so both upright axes are needed and
             // shown.
             EXPECT_EQ(AlignmentOf(line, Qt::Vertical), Qt::AlignRight);
             EXPECT_EQ(AlignmentOf(SeriesOf<QBarSeries>(chart).first(), Qt::Vertical),
                       Qt::AlignLeft);
             const QList<QAbstractAxis *> upright = chart->axes(Qt::Vertical);
             ASSERT_EQ(upright.size(), 2);
             for (const QAbstractAxis *axis : upright)
                 EXPECT_TRUE(axis->isVisible());
         }},
        {"without a series on it the right axis is not drawn", [](Test &) {},
         [](const QChart *chart, const TIntChart &) {
             EXPECT_EQ(chart->axes(Qt::Vertical).size(), 1);
         }},
        {"a series on the top axis stands against a category axis on top",
         [](Test &t) {
             t.Bars()->SetHorizAxis(haTop);
             t.Line()->SetHorizAxis(haTop);
         },
         [](const QChart *chart, const TIntChart &) {
             EXPECT_EQ(AlignmentOf(SeriesOf<QBarSeries>(chart).first(), Qt::Horizontal),
                       Qt::AlignTop);
             // Both series moved to the top, so no category axis is left at the bottom.
             EXPECT_EQ(chart->axes(Qt::Horizontal).size(), 1);
         }},
        {"the biggest slice is pulled out by its percentage",
         [](Test &t) {
             TIntPieSeries *pie = t.Pie();
             // The percentage becomes Qt's distance factor, 30 / 100 = 0.3. The biggest slice is
             // the third, West with 120.
             pie->SetExplodeBiggest(30);
             pie->PiePen()->SetVisible(true);
             pie->PiePen()->SetWidth(2);
         },
         [](const QChart *chart, const TIntChart &) {
             const QList<QPieSeries *> pies = SeriesOf<QPieSeries>(chart);
             ASSERT_EQ(pies.size(), 1);
             const QList<QPieSlice *> slices = pies.first()->slices();
             // South has a slice although its value is 0, so the indexes still follow the reply's
             // records.
             ASSERT_EQ(slices.size(), 3);
             EXPECT_FALSE(slices.at(0)->isExploded());
             EXPECT_TRUE(slices.at(2)->isExploded());
             EXPECT_DOUBLE_EQ(slices.at(2)->explodeDistanceFactor(), 0.3);
             EXPECT_EQ(slices.at(2)->pen().width(), 2);
             // The pie's captions show the label beside the slice.
             EXPECT_TRUE(slices.at(0)->isLabelVisible());
             EXPECT_EQ(slices.at(0)->label(), u"North"_s);
             EXPECT_EQ(slices.at(0)->labelPosition(), QPieSlice::LabelOutside);
         }},
        {"pie captions inside and turned show the value",
         [](Test &t) {
             TIntPieSeries *pie = t.Pie();
             pie->PieMarks()->SetInsideSlice(true);
             pie->PieMarks()->SetRotated(true);
             pie->Marks()->SetStyle(smValue);
         },
         [](const QChart *chart, const TIntChart &) {
             const QList<QPieSlice *> slices = SeriesOf<QPieSeries>(chart).first()->slices();
             EXPECT_EQ(slices.at(2)->label(), u"120"_s);
             // Inside and turned together make one Qt position; inside alone would not tell
             // whether the turning arrived.
             EXPECT_EQ(slices.at(2)->labelPosition(), QPieSlice::LabelInsideNormal);
             EXPECT_FALSE(slices.at(2)->isExploded());
             // The legend still names the regions.
             const QList<QLegendMarker *> markers =
                 chart->legend()->markers(SeriesOf<QPieSeries>(chart).first());
             ASSERT_EQ(markers.size(), 3);
             // Qt takes a marker's text from the slice's label, which now reads 120, so the
             // region's name has to be given to the legend separately.
             EXPECT_EQ(markers.at(2)->label(), u"West"_s);
         }},
    };
    for (const TLookCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from a new chart saves undoing the previous case, whose pie would otherwise
        // still stand in place of the bars and the line.
        FreshChart();
        c.Set(*this);
        const QChart *chart = Drawn();
        ASSERT_NE(chart, nullptr);
        c.Check(chart, *Chart);
    }
    TestSupport::saveScreenshot(Chart, u"chart-series-look"_s);
}

} // namespace
