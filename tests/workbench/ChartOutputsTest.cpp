#include "ChartTextChecks.h"
#include "ChartWindowFixture.h"
#include "DialogsRegistration.h"
#include "IntWaterfall.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "ZoomDialog.h"

#include <QAbstractBarSeries>
#include <QAreaLegendMarker>
#include <QAreaSeries>
#include <QBarLegendMarker>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QMenu>
#include <QPieLegendMarker>
#include <QPieSlice>
#include <QRegularExpression>
#include <QXYSeries>

#include <gtest/gtest.h>

using TestSupport::PhoneChild;
using TestSupport::WhenModal;

namespace {

using namespace Qt::StringLiterals;

// The value captions among the texts.
QStringList CaptionsAmong(const QList<TestSupport::TDrawnTextPlace> &texts, const TIntChart &chart)
{
    const QStringList captions = chart.ValueCaptions();
    QStringList found;
    for (const TestSupport::TDrawnTextPlace &text : texts) {
        if (captions.contains(text.Text))
            found.append(text.Text);
    }
    return found;
}

// The texts the chart draws when drawn at the size (as the zoom, share and print draw it).
QList<TestSupport::TDrawnTextPlace> TextsDrawnAt(const TIntChart &chart, QSize size)
{
    TestSupport::TDrawnTextPlaces device(size);
    QPainter painter(&device);
    chart.DrawAtSize(painter, QRectF(QPointF(0, 0), QSizeF(size)), size, 0xFFFFFFFF);
    painter.end();
    return device.Seen();
}

// Fails for each of the captions that the texts lack.
void ExpectEveryCaption(const QStringList &captions, const QStringList &texts,
                        const std::string &where)
{
    for (const QString &caption : captions)
        EXPECT_TRUE(texts.contains(caption))
            << where << " lacks \"" << caption.toStdString() << "\"";
}

// What a person sees of the chart on screen: its captions and the names its legend shows.
struct TScreen
{
    QStringList Captions;
    QStringList Legend;
    bool operator==(const TScreen &) const = default;
};

class ChartOutputsTest : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        ChartWindowTest::SetUp();
        RegisterDialogs(); // the zoom dialog and page
    }

    TScreen Screen(const TIntChart &chart) const
    {
        const QList<TestSupport::TDrawnTextPlace> seen = TestSupport::ChartTextsSeen(chart);
        TScreen screen;
        screen.Captions = CaptionsAmong(seen, chart);
        const QRectF plot = PlotArea(chart);
        for (int i = 0; const TIntChartSeries *series = chart.SeriesAt(i); ++i) {
            const bool named = std::any_of(seen.cbegin(), seen.cend(), [&](const auto &text) {
                return text.Text == series->Title() && !plot.intersects(text.Place);
            });
            if (named)
                screen.Legend.append(series->Title());
        }
        return screen;
    }

    static QChart *Plot(const TIntChart &chart)
    {
        return qobject_cast<QChartView *>(chart.View())->chart();
    }
    static QRectF PlotArea(const TIntChart &chart) { return Plot(chart)->plotArea(); }

    // Prints through the print dialog the action opens, to a PDF file of the name; its text.
    QString PrintedText(const std::function<void()> &print, const QString &name) const
    {
        const QString pdf = QDir(TestSupport::outputFolder()).filePath(name + u".pdf"_s);
        const auto asked = TestSupport::PrintNextToPdf(pdf);
        print();
        EXPECT_TRUE(QTest::qWaitFor([&] { return *asked && QFile::exists(pdf); }, 5000));
        return TestSupport::pdfText(pdf);
    }

    // The chart's pop-up menu, opened by a right click on it as a user does.
    QAction *PopupAction(TIntChart *chart, const QString &name)
    {
        QMenu *menu = Form->PopupMenu(u"PopupDesigner"_s);
        if (!menu)
            return nullptr;
        QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {},
                          chart->mapTo(Form.data(), chart->rect().center()));
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return nullptr;
        QAction *action = Form->Action(name);
        return action && action->isVisible() ? action : nullptr;
    }
};

// The Dashboard's bar chart printed on its own and with its worksheet holds, as texts a reader
// copies from the PDF, every caption the chart shows on screen.
TEST_F(ChartOutputsTest, PrintedPagesHoldEveryCaptionOnScreen)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(Open(1600, u"Reports\\Dashboard"_s));
    TIntChart *chart = ChartNamed(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    const TScreen before = Screen(*chart);
    EXPECT_GE(before.Captions.size(), 2) << before.Captions.join(u' ').toStdString();
    TestSupport::saveScreenshot(chart, u"chart-outputs-dashboard-bar"_s);

    QMenu *menu = Form->PopupMenu(u"PopupDesigner"_s);
    QAction *print = PopupAction(chart, u"PopupDesignerPrint"_s);
    ASSERT_NE(print, nullptr);
    const QString own = PrintedText(
        [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center()); },
        u"chart-outputs-dashboard-bar"_s);
    ExpectEveryCaption(before.Captions, own.split(QRegularExpression(u"\\s+"_s)),
                       "the printed chart");

    QAction *filePrint = Form->Action(u"MenuMainFilePrint"_s);
    ASSERT_NE(filePrint, nullptr);
    const QString worksheet =
        PrintedText([filePrint] { filePrint->trigger(); }, u"chart-outputs-dashboard"_s);
    ExpectEveryCaption(before.Captions, worksheet.split(QRegularExpression(u"\\s+"_s)),
                       "the printed worksheet");
    EXPECT_EQ(Screen(*chart), before) << "the chart on screen after printing";
}

struct TOutputCase
{
    const char *Name;
    const char16_t *File;
    const char16_t *Chart;
};

class ChartOutputsDesktop : public ChartOutputsTest, public testing::WithParamInterface<TOutputCase>
{
};

// The shared picture and the desktop zoom draw every caption the screen draws, and the chart on
// screen stays as it was.
TEST_P(ChartOutputsDesktop, ShareAndZoomDrawEveryCaptionOnScreen)
{
    if (PhoneChild())
        GTEST_SKIP();
    const TOutputCase &one = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(1600, QString::fromUtf16(one.File)));
    TIntChart *chart = ChartNamed(QString::fromUtf16(one.Chart));
    ASSERT_NE(chart, nullptr);
    const TScreen before = Screen(*chart);
    ASSERT_FALSE(before.Captions.isEmpty());

    // The shared picture is the page drawn on a bitmap of 1,100 by 790.
    const QImage shared = chart->ShareImage();
    EXPECT_EQ(shared.width(), 1100);
    TestSupport::TDrawnTextPlaces page(QSize(1100, 790));
    QPainter painter(&page);
    chart->DrawPage(painter, false, 790, 1100);
    painter.end();
    ExpectEveryCaption(before.Captions, CaptionsAmong(page.Seen(), *chart), "the shared picture");
    EXPECT_EQ(Screen(*chart), before) << "the chart on screen after sharing";

    QSize image;
    bool drawn = false;
    WhenModal<TDesktopZoomForm>([&](TDesktopZoomForm *form) {
        form->setWindowState(Qt::WindowNoState);
        form->resize(800, 600);
        QCoreApplication::processEvents();
        image = form->Image()->size();
        drawn = !form->Image()->pixmap().isNull() && form->Image()->pixmap().size() == image;
        TestSupport::saveScreenshot(form, u"chart-outputs-zoom-"_s + QString::fromLatin1(one.Name));
        form->ButtonCloseClick();
    });
    chart->OpenZoom();
    EXPECT_TRUE(drawn);
    ASSERT_FALSE(image.isEmpty());
    ExpectEveryCaption(before.Captions, CaptionsAmong(TextsDrawnAt(*chart, image), *chart),
                       "the zoom");
    Settle();
    EXPECT_EQ(Screen(*chart), before) << "the chart on screen after the zoom";
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartOutputsDesktop,
    testing::Values(TOutputCase{"DashboardBar", u"Reports\\Dashboard", u"ChartBar"},
                    TOutputCase{"ChartsBar", u"Reports\\Charts", u"ChartBar"}),
    [](const testing::TestParamInfo<TOutputCase> &info) { return std::string(info.param.Name); });

// Opened in design mode, the worksheet's charts widen when design mode is left; every caption
// that fits the new width is drawn at once, as after a refresh.
TEST_F(ChartOutputsTest, LeavingDesignModeDrawsEveryCaptionThatFits)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(Open(1600, u"Reports\\Charts"_s));
    QAction *designer = Form->Action(u"MenuMainViewDesigner"_s);
    ASSERT_NE(designer, nullptr);
    designer->trigger();
    ASSERT_TRUE(DesignMode);
    Settle();
    TIntChart *chart = ChartNamed(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    const int designWidth = chart->width();
    designer->trigger();
    ASSERT_FALSE(DesignMode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->width() > designWidth; }, 5000));
    Settle();
    TestSupport::saveScreenshot(Form, u"chart-outputs-design-left"_s);
    QMap<QString, TScreen> left;
    for (const TIntChart *one : std::as_const(Charts))
        left.insert(one->objectName(), Screen(*one));
    // F5: the worksheet asks again and draws its charts anew.
    Form->Action(u"MenuMainDatabaseRefresh"_s)->trigger();
    ASSERT_TRUE(Filled());
    for (const TIntChart *one : std::as_const(Charts)) {
        const TScreen refreshed = Screen(*one);
        EXPECT_EQ(left.value(one->objectName()).Captions, refreshed.Captions)
            << one->objectName().toStdString();
    }
    EXPECT_FALSE(left.value(u"ChartBar"_s).Captions.isEmpty());
}

// The colour the entry stands for: its bar set's, slice's or area's colour, or its line's.
QColor EntryColour(QLegendMarker &marker)
{
    if (auto *bar = qobject_cast<QBarLegendMarker *>(&marker))
        return bar->barset()->color();
    if (auto *slice = qobject_cast<QPieLegendMarker *>(&marker))
        return slice->slice()->color();
    if (auto *area = qobject_cast<QAreaLegendMarker *>(&marker))
        return area->series()->color();
    return qobject_cast<const QXYSeries *>(marker.series())->pen().color();
}

bool Near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

// Fails unless the pixels left of the entry's name, in the line of the name, are drawn in the
// colour: filled at the middle of what is drawn in it.
void ExpectKeyColour(const QImage &image, const QRect &name, const QColor &colour,
                     const std::string &where)
{
    // The key stands within a line's width before the name.
    const QRect before(name.left() - name.height(), name.top(), name.height(), name.height());
    QRect drawn;
    for (int y = before.top(); y <= before.bottom(); ++y) {
        for (int x = before.left(); x <= before.right(); ++x) {
            if (image.rect().contains(x, y) && Near(image.pixelColor(x, y), colour))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(drawn.isEmpty()) << where << ": no pixel of its colour "
                                  << colour.name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(drawn.center()), colour))
        << where << ": the box is hollow, "
        << image.pixelColor(drawn.center()).name().toStdString();
}

struct TKeyCase
{
    const char *Name;
    const char16_t *File;
    int Width;
};

class ChartLegendKeys : public ChartOutputsTest, public testing::WithParamInterface<TKeyCase>
{
};

// Every legend entry of every chart (bars, horizontal bars, areas, lines, slices) is drawn with
// a key in its own colour: a filled box, or the line's stroke.
TEST_P(ChartLegendKeys, EveryEntryShowsItsColour)
{
    if (PhoneChild())
        GTEST_SKIP();
    const TKeyCase &one = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(one.Width, QString::fromUtf16(one.File)));
    for (TIntChart *chart : std::as_const(Charts)) {
        const std::string where = chart->objectName().toStdString();
        const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        TestSupport::saveScreenshot(chart, u"chart-outputs-legend-"_s +
                                               QString::fromLatin1(one.Name) + u"-"_s +
                                               chart->objectName());
        const QList<TestSupport::TDrawnTextPlace> seen = TestSupport::ChartTextsSeen(*chart);
        // The legend's place on the chart widget.
        const auto *view = qobject_cast<const QChartView *>(chart->View());
        const QRectF legend =
            QRectF(view->mapFromScene(Plot(*chart)->legend()->sceneBoundingRect()).boundingRect())
                .translated(view->viewport()->mapTo(chart, QPoint(0, 0)));
        int keys = 0;
        for (QLegendMarker *marker : Plot(*chart)->legend()->markers()) {
            if (marker->label().isEmpty() || !marker->series()->isVisible())
                continue;
            const auto name = std::find_if(seen.cbegin(), seen.cend(), [&](const auto &text) {
                return text.Text == marker->label() && legend.contains(text.Place.center());
            });
            if (name == seen.cend())
                continue;
            ++keys;
            ExpectKeyColour(image, name->Place.toAlignedRect(), EntryColour(*marker),
                            where + " \"" + marker->label().toStdString() + "\"");
        }
        EXPECT_GE(keys, 1) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Worksheets, ChartLegendKeys,
                         testing::Values(TKeyCase{"Charts1600", u"Reports\\Charts", 1600},
                                         TKeyCase{"Charts760", u"Reports\\Charts", 760},
                                         TKeyCase{"Dashboard1600", u"Reports\\Dashboard", 1600},
                                         TKeyCase{"Start1600", u"Start", 1600}),
                         [](const testing::TestParamInfo<TKeyCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST_F(ChartOutputsTest, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    for (const QString &test : {u"ChartOutputsPhone.DashboardLegendAndCaptionsOutliveTheZoomPage"_s,
                                u"ChartOutputsPhone.ReportsChartsCaptionsStandAtTheirOwnBars"_s,
                                u"ChartOutputsPhone.DashboardCaptionsStandAtTheirOwnBars"_s})
        EXPECT_TRUE(TestSupport::RunPhoneChild(test));
}

class ChartOutputsPhone : public ChartOutputsTest
{
protected:
    static TAppZoomForm *OpenPage()
    {
        // The phone shows its pages inside the main window.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *page = qobject_cast<TAppZoomForm *>(widget); page && page->isVisible())
                return page;
        }
        return nullptr;
    }

    // Every caption drawn stands at a bar of its own (across its middle) and on no other bar.
    void ExpectCaptionsAtTheirBars(const TIntChart &chart)
    {
        const std::string where = chart.objectName().toStdString();
        QChart *plot = Plot(chart);
        const bool across = std::any_of(
            plot->series().cbegin(), plot->series().cend(), [](const QAbstractSeries *one) {
                return one->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
                       one->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
            });
        // The bars the library drew, where the view shows them.
        QList<QRectF> bars;
        const auto *view = qobject_cast<const QChartView *>(chart.View());
        const QPoint viewport = view->viewport()->mapTo(&chart, QPoint(0, 0));
        const QRectF area = plot->mapRectToScene(plot->plotArea());
        for (const QGraphicsItem *item : plot->scene()->items()) {
            const auto *bar = dynamic_cast<const QGraphicsRectItem *>(item);
            if (!bar || !bar->isVisible() || !area.contains(bar->sceneBoundingRect().center()) ||
                bar->rect().isEmpty())
                continue;
            bars.append(QRectF(view->mapFromScene(bar->sceneBoundingRect()).boundingRect())
                            .translated(viewport));
        }
        const QStringList captions = chart.ValueCaptions();
        for (const TestSupport::TDrawnTextPlace &text : TestSupport::ChartTextsSeen(chart)) {
            if (!captions.contains(text.Text))
                continue;
            const QPointF middle = text.Place.center();
            bool own = false;
            for (const QRectF &bar : std::as_const(bars)) {
                const bool at = across ? bar.top() <= middle.y() && middle.y() <= bar.bottom()
                                       : bar.left() <= middle.x() && middle.x() <= bar.right();
                if (at) {
                    own = true;
                    continue;
                }
                EXPECT_FALSE(bar.adjusted(1, 1, -1, -1).intersects(text.Place))
                    << where << ": \"" << text.Text.toStdString() << "\" on another bar";
            }
            EXPECT_TRUE(own) << where << ": \"" << text.Text.toStdString() << "\" stands at no bar";
        }
    }
};

// At 450 pixels the Dashboard chart's legend names both series, before and after its zoom page
// opens and closes; the page draws every caption the chart draws.
TEST_F(ChartOutputsPhone, DashboardLegendAndCaptionsOutliveTheZoomPage)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartOutputsTest";
    ASSERT_NO_FATAL_FAILURE(Open(450, u"Reports\\Dashboard"_s));
    TIntChart *chart = ChartNamed(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    const TScreen before = Screen(*chart);
    EXPECT_EQ(before.Legend, (QStringList{u"Revenue"_s, u"Cost"_s}));
    TestSupport::saveScreenshot(Form, u"chart-outputs-phone-dashboard"_s);

    chart->OpenZoom();
    TAppZoomForm *page = OpenPage();
    ASSERT_NE(page, nullptr);
    Settle();
    EXPECT_FALSE(page->Image()->pixmap().isNull());
    TestSupport::saveScreenshot(page, u"chart-outputs-phone-zoom"_s);
    ExpectEveryCaption(before.Captions,
                       CaptionsAmong(TextsDrawnAt(*chart, page->Image()->size()), *chart),
                       "the zoom page");
    QTest::mouseClick(page->Image(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(OpenPage(), nullptr);
    Settle();
    EXPECT_EQ(Screen(*chart), before) << "the chart after its zoom page closed";
    TestSupport::saveScreenshot(Form, u"chart-outputs-phone-dashboard-after-zoom"_s);
}

// On the phone every bar caption stands at its own bar and on no other one.
TEST_F(ChartOutputsPhone, ReportsChartsCaptionsStandAtTheirOwnBars)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartOutputsTest";
    ASSERT_NO_FATAL_FAILURE(Open(450, u"Reports\\Charts"_s));
    TestSupport::saveScreenshot(Form, u"chart-outputs-phone-charts"_s);
    for (const QString &name : {u"ChartBar"_s, u"ChartHorizBar"_s}) {
        const TIntChart *chart = ChartNamed(name);
        ASSERT_NE(chart, nullptr);
        ExpectCaptionsAtTheirBars(*chart);
    }
}

TEST_F(ChartOutputsPhone, DashboardCaptionsStandAtTheirOwnBars)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartOutputsTest";
    ASSERT_NO_FATAL_FAILURE(Open(450, u"Reports\\Dashboard"_s));
    const TIntChart *chart = ChartNamed(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    ExpectCaptionsAtTheirBars(*chart);
}

} // namespace
