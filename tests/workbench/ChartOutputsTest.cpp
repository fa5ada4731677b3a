#include "ChartTextChecks.h"
#include "ChartWindowFixture.h"
#include "DialogsRegistration.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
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
#include <QGuiApplication>
#include <QLegend>
#include <QMenu>
#include <QPieLegendMarker>
#include <QPieSlice>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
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

// The colour of each legend entry, by its name: the colour the library draws what it names in
// (the last thing of the name: a line's outline comes before the line).
QMap<QString, QColor> EntryColours(const QChart &plot)
{
    QMap<QString, QColor> colours;
    for (QLegendMarker *marker : plot.legend()->markers()) {
        if (!marker->label().isEmpty() && marker->series()->isVisible())
            colours.insert(marker->label(), EntryColour(*marker));
    }
    return colours;
}

// Fails unless the key of every entry whose name is drawn where the legend may stand (wherever
// the library or the chart's own rows write it) shows the entry's colour; how many keys it saw.
int ExpectKeysInTheirColours(const QImage &image, const QList<TestSupport::TDrawnTextPlace> &seen,
                             const QMap<QString, QColor> &colours,
                             const std::function<bool(const QRectF &)> &legendPlace,
                             const std::string &where)
{
    int keys = 0;
    for (auto entry = colours.cbegin(); entry != colours.cend(); ++entry) {
        for (const TestSupport::TDrawnTextPlace &text : seen) {
            if (text.Text != entry.key() || !legendPlace(text.Place))
                continue;
            ++keys;
            ExpectKeyColour(image, text.Place.toAlignedRect(), entry.value(),
                            where + " \"" + entry.key().toStdString() + "\"");
        }
    }
    return keys;
}

// Fails unless each legend key the chart shows on screen, outside its plot, is in its entry's
// colour; how many keys it saw.
int ExpectKeysOnScreen(TIntChart &chart, const QMap<QString, QColor> &colours,
                       const std::string &where)
{
    const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF plot = qobject_cast<QChartView *>(chart.View())->chart()->plotArea();
    return ExpectKeysInTheirColours(
        image, TestSupport::ChartTextsSeen(chart), colours,
        [&plot](const QRectF &name) { return !plot.intersects(name); }, where);
}

// Changes made to the "Lines" chart of "Reports\Charts" before its keys are looked at.
enum class TLinesChange
{
    None,
    CustomColour, // Revenue in a colour of its own, Cost in the palette's
    OnePoint,     // one record: every series is a single point
    Captions,     // value captions shown on the lines
    ManyCategories
};

struct TKeyCase
{
    const char *Name;
    const char16_t *File;
    int Width;
    bool Phone;
    TLinesChange Change = TLinesChange::None;
};

class ChartLegendKeys : public ChartOutputsTest, public testing::WithParamInterface<TKeyCase>
{
protected:
    // Makes the change to the "Lines" chart and waits until it is drawn again.
    void ChangeLines(TLinesChange change)
    {
        if (change == TLinesChange::None)
            return;
        TIntChart *lines = ChartNamed(u"ChartLine"_s);
        ASSERT_NE(lines, nullptr);
        TIntChartSeries *revenue = lines->SeriesAt(0);
        ASSERT_NE(revenue, nullptr);
        switch (change) {
        case TLinesChange::None:
            return;
        case TLinesChange::CustomColour:
            revenue->SetSeriesColor(0xFF00A050);
            break;
        case TLinesChange::OnePoint:
            lines->SetMaxRecords(1);
            break;
        case TLinesChange::Captions:
            revenue->SetMarksVisible(true);
            lines->SeriesAt(1)->SetMarksVisible(true);
            break;
        case TLinesChange::ManyCategories:
            lines->SetMaxRecords(200);
            lines->AddLabel(u"City"_s);
            lines->AddLabel(u"Product"_s);
            lines->AddLabel(u"Month"_s);
            break;
        }
        // A change of the records asks again; one of the look shows after F5.
        if (change == TLinesChange::CustomColour || change == TLinesChange::Captions)
            Form->Action(u"MenuMainDatabaseRefresh"_s)->trigger();
        ASSERT_TRUE(Filled());
        // What the chart's new drawing replaced goes, as the event loop deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
        if (change == TLinesChange::OnePoint)
            EXPECT_EQ(revenue->Points().size(), 1);
        if (change == TLinesChange::ManyCategories)
            EXPECT_EQ(revenue->Points().size(), 200);
    }
};

// Every legend entry of every chart (bars, horizontal bars, areas, lines, stair lines with
// point markers, slices) is drawn with a key in its own colour: a filled box, the line's stroke
// or its marker; in the library's legend and in the chart's own rows, on screen and drawn at the
// sizes of a narrow chart and a printed page.
TEST_P(ChartLegendKeys, EveryEntryShowsItsColour)
{
    const TKeyCase &one = GetParam();
    if (PhoneChild() != one.Phone)
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(Open(one.Width, QString::fromUtf16(one.File)));
    ASSERT_NO_FATAL_FAILURE(ChangeLines(one.Change));
    for (TIntChart *chart : std::as_const(Charts)) {
        const std::string where = chart->objectName().toStdString();
        TestSupport::saveScreenshot(chart, u"chart-outputs-legend-"_s +
                                               QString::fromLatin1(one.Name) + u"-"_s +
                                               chart->objectName());
        const QMap<QString, QColor> colours = EntryColours(*Plot(*chart));
        EXPECT_GE(ExpectKeysOnScreen(*chart, colours, where + " on screen"), 1) << where;
        // A pie's captions name its slices as its legend does: only the others are looked at
        // where the plot's place is not known.
        const QList<QAbstractSeries *> shown = Plot(*chart)->series();
        if (std::any_of(shown.cbegin(), shown.cend(), [](const QAbstractSeries *series) {
                return series->type() == QAbstractSeries::SeriesTypePie;
            }))
            continue;
        for (const QSize size : {QSize(120, 300), QSize(1500, 1060)}) {
            // The legend of the first drawing at a new size may stand otherwise than the next
            // ones': the keys are looked for in a drawing that the texts' drawing repeats.
            chart->RenderImage(size);
            const QImage drawn = chart->RenderImage(size).convertToFormat(QImage::Format_RGB32);
            drawn.save(QDir(TestSupport::outputFolder())
                           .filePath(u"chart-outputs-legend-"_s + QString::fromLatin1(one.Name) +
                                     u"-"_s + chart->objectName() + u"-"_s +
                                     QString::number(size.width()) + u".png"_s));
            ExpectKeysInTheirColours(
                drawn, TextsDrawnAt(*chart, size), colours, [](const QRectF &) { return true; },
                where + " drawn at " + std::to_string(size.width()));
        }
    }
    if (one.Change == TLinesChange::CustomColour) {
        const QMap<QString, QColor> lines = EntryColours(*Plot(*ChartNamed(u"ChartLine"_s)));
        EXPECT_EQ(lines.value(u"Revenue"_s), QColor(0, 0xA0, 0x50));
        EXPECT_NE(lines.value(u"Revenue"_s), lines.value(u"Cost"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, ChartLegendKeys,
    testing::Values(
        TKeyCase{"Charts1600", u"Reports\\Charts", 1600, false},
        TKeyCase{"Charts760", u"Reports\\Charts", 760, false},
        TKeyCase{"Dashboard1600", u"Reports\\Dashboard", 1600, false},
        TKeyCase{"Start1600", u"Start", 1600, false},
        TKeyCase{"Charts450", u"Reports\\Charts", 450, true},
        TKeyCase{"Dashboard450", u"Reports\\Dashboard", 450, true},
        TKeyCase{"Start450", u"Start", 450, true},
        TKeyCase{"CustomColour", u"Reports\\Charts", 1600, false, TLinesChange::CustomColour},
        TKeyCase{"OnePoint", u"Reports\\Charts", 1600, false, TLinesChange::OnePoint},
        TKeyCase{"CustomColourPhone", u"Reports\\Charts", 450, true, TLinesChange::CustomColour},
        TKeyCase{"CaptionsPhone", u"Reports\\Charts", 450, true, TLinesChange::Captions},
        TKeyCase{"OnePointPhone", u"Reports\\Charts", 450, true, TLinesChange::OnePoint},
        TKeyCase{"Captions", u"Reports\\Charts", 1600, false, TLinesChange::Captions},
        TKeyCase{"ManyCategoriesPhone", u"Reports\\Charts", 450, true,
                 TLinesChange::ManyCategories},
        TKeyCase{"ManyCategories", u"Reports\\Charts", 1600, false, TLinesChange::ManyCategories}),
    [](const testing::TestParamInfo<TKeyCase> &info) { return std::string(info.param.Name); });

// The phone's cases run in a child started with the phone layout.
TEST_F(ChartOutputsTest, LegendKeysOnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    for (const char *name : {"Charts450", "Dashboard450", "Start450", "OnePointPhone",
                             "ManyCategoriesPhone", "CustomColourPhone", "CaptionsPhone"})
        EXPECT_TRUE(TestSupport::RunPhoneChild(
            u"Worksheets/ChartLegendKeys.EveryEntryShowsItsColour/"_s + QString::fromLatin1(name)))
            << name;
}

TEST_F(ChartOutputsTest, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    for (const QString &test : {u"ChartOutputsPhone.DashboardLegendAndCaptionsOutliveTheZoomPage"_s,
                                u"ChartOutputsPhone.ReportsChartsCaptionsStandAtTheirOwnBars"_s,
                                u"ChartOutputsPhone.DashboardCaptionsStandAtTheirOwnBars"_s,
                                u"ChartOutputsPhone.LinesKeysOutliveTheZoomPage"_s})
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

    // The main window at the phone's width with the worksheet open; its chart of the name (null
    // where the worksheet did not open).
    TIntChart *OpenPhoneChart(const QString &file, const QString &name)
    {
        Open(450, file);
        return HasFatalFailure() ? nullptr : ChartNamed(name);
    }

    // The chart's zoom page, opened as a click on the chart opens it and laid out; null when
    // none opened.
    static TAppZoomForm *OpenZoomPage(TIntChart &chart)
    {
        chart.OpenZoom();
        TAppZoomForm *page = OpenPage();
        Settle();
        return page;
    }

    // Closes the zoom page with a click on it, as a user does, and lays the chart out again.
    static void CloseZoomPage(TAppZoomForm &page)
    {
        QTest::mouseClick(page.Image(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(OpenPage(), nullptr);
        Settle();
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
    TIntChart *chart = OpenPhoneChart(u"Reports\\Dashboard"_s, u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    const TScreen before = Screen(*chart);
    EXPECT_EQ(before.Legend, (QStringList{u"Revenue"_s, u"Cost"_s}));
    TestSupport::saveScreenshot(Form, u"chart-outputs-phone-dashboard"_s);

    TAppZoomForm *page = OpenZoomPage(*chart);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Image()->pixmap().isNull());
    TestSupport::saveScreenshot(page, u"chart-outputs-phone-zoom"_s);
    ExpectEveryCaption(before.Captions,
                       CaptionsAmong(TextsDrawnAt(*chart, page->Image()->size()), *chart),
                       "the zoom page");
    ASSERT_NO_FATAL_FAILURE(CloseZoomPage(*page));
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
    const TIntChart *chart = OpenPhoneChart(u"Reports\\Dashboard"_s, u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    ExpectCaptionsAtTheirBars(*chart);
}

// On the phone the "Lines" chart names Revenue in blue and Cost in orange, the palette's first
// two colours, on screen, on its zoom page and on screen again after the page closed.
TEST_F(ChartOutputsPhone, LinesKeysOutliveTheZoomPage)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartOutputsTest";
    TIntChart *chart = OpenPhoneChart(u"Reports\\Charts"_s, u"ChartLine"_s);
    ASSERT_NE(chart, nullptr);
    const QMap<QString, QColor> colours{{u"Revenue"_s, QColor::fromRgba(chart->DefaultColor(0))},
                                        {u"Cost"_s, QColor::fromRgba(chart->DefaultColor(1))}};
    ASSERT_NE(colours.value(u"Revenue"_s), colours.value(u"Cost"_s));
    EXPECT_EQ(ExpectKeysOnScreen(*chart, colours, "the chart"), 2);
    TestSupport::saveScreenshot(chart, u"chart-outputs-phone-lines"_s);

    TAppZoomForm *page = OpenZoomPage(*chart);
    ASSERT_NE(page, nullptr);
    const QImage zoomed = page->Image()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(zoomed.isNull());
    TestSupport::saveScreenshot(page, u"chart-outputs-phone-lines-zoom"_s);
    EXPECT_EQ(ExpectKeysInTheirColours(
                  zoomed, TextsDrawnAt(*chart, zoomed.size()), colours,
                  [](const QRectF &) { return true; }, "the zoom page"),
              2);
    ASSERT_NO_FATAL_FAILURE(CloseZoomPage(*page));
    EXPECT_EQ(ExpectKeysOnScreen(*chart, colours, "the chart after its zoom page closed"), 2);
}

struct TRefusedCase
{
    const char *Name;
    const char16_t *File;
};

class ChartRefusedRefresh : public ChartOutputsTest,
                            public testing::WithParamInterface<TRefusedCase>
{
};

// Where the requests for the charts' data are refused during a refresh, every chart is emptied
// and its legend still names every series (bars, lines, a stair line with markers, an area),
// each with a key of its colour. A pie's legend names its slices, which an emptied pie has not.
TEST_P(ChartRefusedRefresh, KeepsEveryLegendEntry)
{
    if (PhoneChild())
        GTEST_SKIP();
    TestSupport::MessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(Open(1600, QString::fromUtf16(GetParam().File)));
    QMap<QString, TScreen> before;
    for (const TIntChart *chart : std::as_const(Charts))
        before.insert(chart->objectName(), Screen(*chart));
    ASSERT_TRUE(Server.loadFixtures(u"rule CONSOLIDATE RECORDS\noutput Error: Access denied.\n"_s))
        << Server.fixtureErrors().join(u'\n').toStdString();
    Form->Action(u"MenuMainDatabaseRefresh"_s)->trigger();
    Settle();
    EXPECT_TRUE(messages.messages().join(u'\n').contains(u"Access denied."_s))
        << messages.messages().join(u'\n').toStdString();
    int looked = 0;
    for (TIntChart *chart : std::as_const(Charts)) {
        const std::string where = chart->objectName().toStdString();
        EXPECT_FALSE(chart->Active()) << where;
        const QList<QAbstractSeries *> shown = Plot(*chart)->series();
        if (std::any_of(shown.cbegin(), shown.cend(), [](const QAbstractSeries *series) {
                return series->type() == QAbstractSeries::SeriesTypePie;
            }))
            continue;
        ++looked;
        TestSupport::saveScreenshot(chart, u"chart-outputs-refused-"_s +
                                               QString::fromLatin1(GetParam().Name) + u"-"_s +
                                               chart->objectName());
        const TScreen emptied = Screen(*chart);
        EXPECT_TRUE(emptied.Captions.isEmpty()) << where;
        EXPECT_EQ(emptied.Legend, before.value(chart->objectName()).Legend) << where;
        EXPECT_FALSE(emptied.Legend.isEmpty()) << where;
        EXPECT_EQ(ExpectKeysOnScreen(*chart, EntryColours(*Plot(*chart)), where),
                  emptied.Legend.size())
            << where;
    }
    EXPECT_GE(looked, 1);
}

INSTANTIATE_TEST_SUITE_P(Worksheets, ChartRefusedRefresh,
                         testing::Values(TRefusedCase{"Start", u"Start"},
                                         TRefusedCase{"Charts", u"Reports\\Charts"}),
                         [](const testing::TestParamInfo<TRefusedCase> &info) {
                             return std::string(info.param.Name);
                         });

// What lights a bar under the pointer, and how an output is made of the chart after it.
enum class TPointerOutput
{
    Print,            // Print from the bar's own menu, to a PDF
    Share,            // the shared picture, the pointer back on the bar
    Zoom,             // the zoom, the pointer back on the bar
    ShareAfterResize, // the window resized under the pointer
    ZoomAfterRefresh  // the chart refreshed under the pointer
};

struct TPointerCase
{
    const char *Name;
    TPointerOutput Output;
};

class ChartPointer : public ChartOutputsTest, public testing::WithParamInterface<TPointerCase>
{
protected:
    // The library's bar sets of the chart.
    static QList<QBarSet *> BarSets(const TIntChart &chart)
    {
        QList<QBarSet *> sets;
        for (QAbstractSeries *series : Plot(chart)->series()) {
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
                sets.append(bars->barSets());
        }
        return sets;
    }

    // Where the view shows a bar the pointer goes onto (the middle of one the view finds there),
    // in the viewport.
    static QPoint BarPoint(const TIntChart &chart)
    {
        const auto *view = qobject_cast<const QChartView *>(chart.View());
        QChart *plot = Plot(chart);
        const QRectF area = plot->mapRectToScene(plot->plotArea());
        QPoint found;
        for (const QGraphicsItem *item : plot->scene()->items()) {
            const auto *bar = dynamic_cast<const QGraphicsRectItem *>(item);
            // Bars stand in the plot; the chart's background holds it.
            if (!bar || !bar->isVisible() || bar->rect().isEmpty() ||
                !area.contains(bar->sceneBoundingRect().center()) ||
                bar->sceneBoundingRect().contains(area))
                continue;
            const QPoint middle = view->mapFromScene(bar->sceneBoundingRect().center());
            if (view->itemAt(middle) == item)
                found = middle;
        }
        return found;
    }

    // The colours the bars are drawn in, and the lighter ones the pointer lights them in.
    static QList<QColor> SetColours(const TIntChart &chart)
    {
        QList<QColor> colours;
        for (QBarSet *set : BarSets(chart))
            colours.append(set->color());
        return colours;
    }

    // Fails unless the picture shows bars in their sets' colours and no bar lit by the pointer.
    static void ExpectNoBarLit(const QImage &picture, const QList<QColor> &colours,
                               const std::string &where)
    {
        ASSERT_FALSE(picture.isNull()) << where;
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        for (const QColor &colour : colours) {
            qsizetype own = 0;
            qsizetype lit = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    own += Near(pixel, colour);
                    lit += Near(pixel, colour.lighter(130));
                }
            }
            EXPECT_GT(own, 0) << where << ": nothing in " << colour.name().toStdString();
            EXPECT_EQ(lit, 0) << where << ": a bar lit in "
                              << colour.lighter(130).name().toStdString();
        }
    }

    // Whether a bar shows lit on screen.
    static bool AnyBarLit(const TIntChart &chart)
    {
        const QList<QBarSet *> sets = BarSets(chart);
        return std::any_of(sets.cbegin(), sets.cend(),
                           [](const QBarSet *set) { return !set->selectedBars().isEmpty(); });
    }

    // Moves the pointer off and back onto the bar, as a user does; whether the bar lit up.
    bool PointAtBar(TIntChart &chart)
    {
        QWidget *viewport = qobject_cast<QChartView *>(chart.View())->viewport();
        const QPoint bar = BarPoint(chart);
        // A button an earlier test left down is let go first: a pointer moved with it held
        // drags rather than hovers.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(2, 2));
        // On a real display the server may still report where its own pointer stands after a
        // menu closed: the pointer is moved again, as a user moves it again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTest::mouseMove(viewport, QPoint(2, 2));
            QTest::mouseMove(viewport, bar);
            if (QTest::qWaitFor([&chart] { return AnyBarLit(chart); }, 1000))
                return true;
        }
        return false;
    }
};

// A bar lit by the pointer when its menu opens is not lit after the menu closes, and no print,
// shared picture or zoom shows a bar lit, whatever the pointer did before.
TEST_P(ChartPointer, OutputsShowNoBarLit)
{
    if (PhoneChild())
        GTEST_SKIP();
    const TPointerCase &one = GetParam();
    // The pointer reaches only bars on the screen: the whole 1,600 px where the screen is that
    // wide (the X11 run), else as wide as the screen.
    const int width = qMin(1600, QGuiApplication::primaryScreen()->availableGeometry().width());
    ASSERT_NO_FATAL_FAILURE(Open(width, u"Reports\\Dashboard"_s));
    // The bars light up for a user, not in design mode (which an earlier test may have left on).
    if (DesignMode)
        Form->Action(u"MenuMainViewDesigner"_s)->trigger();
    ASSERT_FALSE(DesignMode);
    Settle();
    TIntChart *chart = ChartNamed(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Hover()->Visible());
    const QList<QColor> colours = SetColours(*chart);
    ASSERT_FALSE(colours.isEmpty());
    ASSERT_TRUE(PointAtBar(*chart)) << "the bar under the pointer lights up";
    const auto *view = qobject_cast<const QChartView *>(chart->View());
    const QPoint bar = view->viewport()->mapTo(Form.data(), BarPoint(*chart));

    // The bar's own menu, opened by a right click on it.
    QMenu *menu = Form->PopupMenu(u"PopupDesigner"_s);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, bar);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    const std::string where = one.Name;
    if (one.Output == TPointerOutput::Print) {
        QAction *print = Form->Action(u"PopupDesignerPrint"_s);
        ASSERT_NE(print, nullptr);
        const QString pdf =
            QDir(TestSupport::outputFolder()).filePath(u"chart-outputs-pointer-print.pdf"_s);
        const auto asked = TestSupport::PrintNextToPdf(pdf);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return *asked && QFile::exists(pdf); }, 5000));
        const QString renderer = QStandardPaths::findExecutable(u"pdftoppm"_s);
        ASSERT_FALSE(renderer.isEmpty()) << "no PDF renderer to look at the printed page";
        const QString png =
            QDir(TestSupport::outputFolder()).filePath(u"chart-outputs-pointer-print"_s);
        ASSERT_EQ(
            QProcess::execute(renderer, {u"-png"_s, u"-r"_s, u"60"_s, u"-singlefile"_s, pdf, png}),
            0);
        ExpectNoBarLit(QImage(png + u".png"_s), colours, where + " printed");
    } else {
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
    }
    Settle();
    EXPECT_FALSE(AnyBarLit(*chart)) << where << ": a bar stays lit after the menu closed";
    ExpectNoBarLit(chart->grab().toImage(), colours, where + " on screen after the menu");
    if (one.Output == TPointerOutput::Print)
        return;

    if (one.Output == TPointerOutput::ShareAfterResize) {
        Form->resize(Form->width() - 150, Form->height() - 100);
        Settle();
    } else if (one.Output == TPointerOutput::ZoomAfterRefresh) {
        Form->Action(u"MenuMainDatabaseRefresh"_s)->trigger();
        ASSERT_TRUE(Filled());
    }
    ASSERT_TRUE(PointAtBar(*chart)) << where << ": the bar lights up again";
    if (one.Output == TPointerOutput::Share || one.Output == TPointerOutput::ShareAfterResize) {
        const QImage shared = chart->ShareImage();
        shared.save(
            QDir(TestSupport::outputFolder())
                .filePath(u"chart-outputs-pointer-"_s + QString::fromLatin1(one.Name) + u".png"_s));
        ExpectNoBarLit(shared, colours, where + " shared");
        // The pointer is still on the bar: the screen shows it lit as before.
        EXPECT_TRUE(AnyBarLit(*chart)) << where;
        return;
    }
    QImage zoomed;
    WhenModal<TDesktopZoomForm>([&](TDesktopZoomForm *form) {
        QCoreApplication::processEvents();
        zoomed = form->Image()->pixmap().toImage();
        form->ButtonCloseClick();
    });
    chart->OpenZoom();
    ExpectNoBarLit(zoomed, colours, where + " zoomed");
}

INSTANTIATE_TEST_SUITE_P(
    Dashboard, ChartPointer,
    testing::Values(TPointerCase{"Print", TPointerOutput::Print},
                    TPointerCase{"Share", TPointerOutput::Share},
                    TPointerCase{"Zoom", TPointerOutput::Zoom},
                    TPointerCase{"ShareAfterResize", TPointerOutput::ShareAfterResize},
                    TPointerCase{"ZoomAfterRefresh", TPointerOutput::ZoomAfterRefresh}),
    [](const testing::TestParamInfo<TPointerCase> &info) { return std::string(info.param.Name); });

} // namespace
