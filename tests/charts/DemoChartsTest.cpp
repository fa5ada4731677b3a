/*
 * Loads two demo worksheets from the sample server and checks the charts on them by their series,
 * points and captions. The first test follows a click from a chart point into an items filter and
 * back into the narrowed chart. The second goes through one worksheet in desktop and phone mode,
 * with a new frame for each. The last turns a stored worksheet text into components and back, and
 * needs no chart data. Charts are found by object name, so renaming one in a worksheet breaks
 * these tests.
 */
#include "ChartClasses.h"
#include "Connection.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DemoCharts : public SampleDataTest
{
protected:
    // Gives null when the component found is not a TIntChart, so callers assert the result before
    // using it.
    static TIntChart *ChartOf(TIntFrame &frame, const QString &name)
    {
        return qobject_cast<TIntChart *>(FindOwnedComponent(&frame, name));
    }
};

TEST_F(DemoCharts, StartWorksheetChartsRevenueAndCostByRegionAndDrillsIntoTheRegionFilter)
{
    TIntFrame frame;
    frame.setObjectName(u"Start"_s);
    frame.resize(1100, 820);
    frame.show();
    frame.SetFileName(u"Start"_s);
    ASSERT_TRUE(frame.Load(true));
    TIntChart *chart = ChartOf(frame, u"ChartSales"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Active());
    ASSERT_EQ(chart->Series().size(), 2);
    EXPECT_EQ(chart->SeriesAt(0)->TypeKey(), u"Bar"_s);
    EXPECT_EQ(chart->SeriesAt(1)->TypeKey(), u"Line"_s);
    ASSERT_EQ(chart->SeriesAt(0)->Points().size(), 4);
    EXPECT_EQ(chart->SeriesAt(0)->Points().at(0).Label, u"North"_s);
    // Revenue is the first series, and its first point is the sum for the whole North region.
    EXPECT_EQ(chart->SeriesAt(0)->Points().at(0).Value, 2964500);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-chart"_s);

    // A click on South selects it in the region filter; the chart obeys the filter.
    auto *filter = qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&frame, u"FilterRegion"_s));
    ASSERT_NE(filter, nullptr);
    // Points count from 0 and North is point 0, so 1 is South.
    chart->ClickPoint(1, Qt::LeftButton, Qt::NoModifier);
    // A click supplies only the name, so nothing follows the equals sign of the item.
    EXPECT_EQ(filter->Items(), QStringList{u"South="_s});
    ASSERT_TRUE(chart->Active());
    // Four points shrink to the one region chosen, without the test reloading the chart.
    ASSERT_EQ(chart->SeriesAt(0)->Points().size(), 1);
    EXPECT_EQ(chart->SeriesAt(0)->Points().at(0).Label, u"South"_s);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-chart-south"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoCharts, ReportsChartsShowsEachSeriesKind)
{
    for (const bool desktop : {true, false}) {
        // The mode is a global, so it is set before the frame is created and loaded.
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"Charts"_s);
        frame.resize(desktop ? QSize(1100, 820) : QSize(400, 800));
        frame.show();
        frame.SetFileName(u"Reports\\Charts"_s);
        ASSERT_TRUE(frame.Load(true));
        QStringList kinds;
        for (const QString &name :
             {u"ChartBar"_s, u"ChartLine"_s, u"ChartArea"_s, u"ChartHorizBar"_s, u"ChartPie"_s}) {
            TIntChart *chart = ChartOf(frame, name);
            ASSERT_NE(chart, nullptr) << name.toStdString();
            EXPECT_TRUE(chart->Active()) << name.toStdString();
            // SeriesAt(0) below needs at least one series.
            ASSERT_FALSE(chart->Series().isEmpty());
            EXPECT_EQ(chart->SeriesAt(0)->Points().size(), 4);
            kinds.append(chart->SeriesAt(0)->TypeKey());
        }
        // The kinds were gathered in the order of the names above, so each chart must have the
        // kind its name says.
        EXPECT_EQ(kinds, (QStringList{u"Bar"_s, u"Line"_s, u"Area"_s, u"HorizBar"_s, u"Pie"_s}));
        EXPECT_TRUE(ChartOf(frame, u"ChartLine"_s)->SeriesAt(1)->Stairs()); // cost in stairs
        // The revenue bars carry their values, written by the series' format.
        const QStringList captions = ChartOf(frame, u"ChartBar"_s)->ValueCaptions();
        // all_of is true for an empty list, so the count must be checked as well.
        EXPECT_EQ(captions.size(), 4);
        // A comma shows that the format was applied: a plain number would read 2964500, a
        // formatted one 2,964,500.
        EXPECT_TRUE(std::all_of(captions.cbegin(), captions.cend(), [](const QString &caption) {
            return caption.contains(u',');
        })) << captions.join(u' ').toStdString();
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-reports-charts"_s
                                                    : u"demo-reports-charts-phone"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoCharts, ReportsChartsGoldenTextIsServedAndWrittenBackUnchanged)
{
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/charts-worksheet.txt"_s));
    TIntFrame frame;
    frame.setObjectName(u"Charts"_s);
    ASSERT_TRUE(TextToComponent(&frame, golden));
    QString written;
    ASSERT_TRUE(ComponentToText(&frame, written));
    // The comparison is exact, so a property lost, added, reordered or written differently on the
    // way through the components fails here.
    EXPECT_EQ(written.toStdString(), golden.toStdString());
}

} // namespace
