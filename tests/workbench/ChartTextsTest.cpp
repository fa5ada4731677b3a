#include "ChartClasses.h"
#include "ChartTextChecks.h"
#include "ChartWindowFixture.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "IntChart.h"
#include "IntChartSeries.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

// A paint device that keeps where each image is drawn on it and its centre colour: the point
// markers of a line are drawn as images in the series' colour.
class TDrawnImages : public TestSupport::TTextDevice
{
public:
    explicit TDrawnImages(QSize size)
        : TTextDevice(size)
    {
    }
    // Where each image was drawn (its centre on the device) and the colour at its centre.
    struct TImage
    {
        QPointF Centre;
        QColor Colour;
    };
    const QList<TImage> &Images() const { return FImages; }

protected:
    void TextDrawn(const QPointF &, const QTextItem &, const QPainter &, const QRegion &) override
    {
    }
    void ImageDrawn(const QRectF &place, const QImage &image, const QPainter &painter) override
    {
        if (!image.isNull())
            FImages.append({painter.deviceTransform().map(place.center()),
                            image.pixelColor(image.width() / 2, image.height() / 2)});
    }

private:
    QList<TImage> FImages;
};

// The demo's chart worksheets in the main window at a width, their texts as a person sees them.
class ChartTextsTest : public ChartWindowTest
{
protected:
    // Every chart's texts read whole; each value axis shows at least one number, whole.
    void ExpectWholeTexts(const QString &screenshot)
    {
        for (const TIntChart *chart : std::as_const(Charts)) {
            const std::string where =
                chart->objectName().toStdString() + " at " + std::to_string(Form->width());
            const QList<TestSupport::TDrawnTextPlace> shown =
                TestSupport::ExpectChartTextsWhole(*chart, where);
            const QChart *plot = qobject_cast<const QChartView *>(chart->View())->chart();
            for (QAbstractAxis *axis : plot->axes(Qt::Vertical)) {
                auto *values = qobject_cast<QCategoryAxis *>(axis);
                if (!values || !values->labelsVisible())
                    continue;
                // The numbers beside the plot on the axis's side.
                const QRectF area = plot->plotArea();
                const bool left = values->alignment() == Qt::AlignLeft;
                const qsizetype numbers =
                    std::count_if(shown.cbegin(), shown.cend(), [&](const auto &text) {
                        return IsNumberText(text.Text) &&
                               (left ? text.Place.right() <= area.left() + 1
                                     : text.Place.left() >= area.right() - 1) &&
                               values->categoriesLabels().contains(text.Text);
                    });
                EXPECT_GE(numbers, 1) << where << (left ? ": left" : ": right") << " axis";
            }
        }
        TestSupport::saveScreenshot(Form, screenshot);
    }

    // The stair series of "Reports\Charts" draws a marker at each of its values only.
    void ExpectStairMarkers()
    {
        const TIntChart *chart = ChartNamed(u"ChartLine"_s);
        ASSERT_NE(chart, nullptr);
        const TIntChartSeries *cost = chart->SeriesAt(1);
        ASSERT_NE(cost, nullptr);
        ASSERT_TRUE(cost->Stairs());
        const QChart *plot = qobject_cast<const QChartView *>(chart->View())->chart();
        QColor marker;
        for (const QAbstractSeries *one : plot->series()) {
            const auto *line = qobject_cast<const QLineSeries *>(one);
            if (line && line->name() == cost->Title() && !line->lightMarker().isNull()) {
                const QImage image = line->lightMarker();
                marker = image.pixelColor(image.width() / 2, image.height() / 2);
            }
        }
        ASSERT_TRUE(marker.isValid()) << "the stair series shows markers";
        TDrawnImages device(chart->size());
        QPainter painter(&device);
        const_cast<TIntChart *>(chart)->render(&painter);
        painter.end();
        // The markers on the plot (the legend shows one beside the series' name).
        const QRectF area = plot->plotArea().adjusted(-1, -1, 1, 1);
        const qsizetype drawn =
            std::count_if(device.Images().cbegin(), device.Images().cend(), [&](const auto &one) {
                return one.Colour == marker && area.contains(one.Centre);
            });
        qsizetype values = 0;
        for (const TChartPoint &point : cost->Points())
            values += point.Null ? 0 : 1;
        EXPECT_EQ(values, 4);
        EXPECT_EQ(drawn, values) << "markers of the stair series";
    }

    // Every series of the chart that the legend lists has its whole name drawn outside the plot,
    // once, on no other text.
    void ExpectEveryLegendName(const QString &chartName)
    {
        const TIntChart *chart = ChartNamed(chartName);
        ASSERT_NE(chart, nullptr);
        const std::string where = chartName.toStdString() + " at " + std::to_string(Form->width());
        const QList<TestSupport::TDrawnTextPlace> shown =
            TestSupport::ExpectChartTextsWhole(*chart, where);
        const QRectF area = qobject_cast<const QChartView *>(chart->View())->chart()->plotArea();
        int listed = 0;
        for (int i = 0; const TIntChartSeries *series = chart->SeriesAt(i); ++i) {
            if (!series->ShowInLegend() || series->Title().isEmpty())
                continue;
            ++listed;
            const qsizetype named =
                std::count_if(shown.cbegin(), shown.cend(), [&](const auto &text) {
                    return text.Text == series->Title() && !area.intersects(text.Place);
                });
            EXPECT_EQ(named, 1) << where << ": the legend entry \"" << series->Title().toStdString()
                                << "\"";
        }
        EXPECT_GE(listed, 2) << where;
    }
};

struct TTextsCase
{
    const char *Name;
    const char16_t *File;
    int Width;
};

// The desktop at 1,600 and 760 pixels.
class ChartTextsDesktop : public ChartTextsTest, public testing::WithParamInterface<TTextsCase>
{
};

TEST_P(ChartTextsDesktop, EveryNumberAndNameReadsWhole)
{
    if (PhoneChild())
        GTEST_SKIP();
    const TTextsCase &one = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(one.Width, QString::fromUtf16(one.File)));
    ExpectWholeTexts(u"chart-texts-"_s + QString::fromLatin1(one.Name));
    if (QString::fromUtf16(one.File) == u"Reports\\Charts"_s)
        ExpectStairMarkers();
}

INSTANTIATE_TEST_SUITE_P(Worksheets, ChartTextsDesktop,
                         testing::Values(TTextsCase{"Charts1600", u"Reports\\Charts", 1600},
                                         TTextsCase{"Charts760", u"Reports\\Charts", 760},
                                         TTextsCase{"Dashboard1600", u"Reports\\Dashboard", 1600},
                                         TTextsCase{"Dashboard760", u"Reports\\Dashboard", 760}),
                         [](const testing::TestParamInfo<TTextsCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST_F(ChartTextsTest, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"ChartTextsPhone.ReportsChartsAt450"_s));
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"ChartTextsPhone.DashboardAt450"_s));
}

// At 450 pixels in the phone layout.
class ChartTextsPhone : public ChartTextsTest
{
};

TEST_F(ChartTextsPhone, ReportsChartsAt450)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartTextsTest";
    ASSERT_NO_FATAL_FAILURE(Open(450, u"Reports\\Charts"_s));
    ExpectWholeTexts(u"chart-texts-phone-charts-450"_s);
    ExpectStairMarkers();
    // The lines' legend does not hold its entries in one row at this width: none is left out.
    ExpectEveryLegendName(u"ChartLine"_s);
}

TEST_F(ChartTextsPhone, DashboardAt450)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartTextsTest";
    ASSERT_NO_FATAL_FAILURE(Open(450, u"Reports\\Dashboard"_s));
    ExpectWholeTexts(u"chart-texts-phone-dashboard-450"_s);
}

} // namespace
