#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ChartClasses.h"
#include "Command.h"
#include "Connection.h"
#include "IntChart.h"
#include "IntChartSeries.h"
#include "IntFrame.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

// Querying, filling and painting a business chart of 5,000 records with two bar series and a
// line, beside the same query answered into the same Qt Charts objects filled with their bulk
// calls (the least any chart drawn by that library can cost).

namespace {

constexpr int Records = 5000;
const QSize ImageSize(1200, 700);

// Categories of the chart drawn for print.
constexpr int PrintedRecords = 200;
// What a landscape page asks of the chart: 1,500 pixels across.
const QSize PrintSize(1500, 1050);

QByteArray RegionReply(int count = Records)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Cost"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i)
        records.append({QStringLiteral("R%1=Region %1").arg(i), double(1000 + (i * 37) % 9000),
                        double(800 + (i * 17) % 7000), double(i % 400)});
    writer.records(records);
    writer.end();
    return writer.bytes();
}

void Paint(QWidget *widget, QImage &image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    widget->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void ChartConnectAndPaint(benchmark::State &state)
{
    TIntFrame frame;
    frame.resize(ImageSize);
    auto *chart = new TIntChart(&frame);
    chart->resize(ImageSize);
    chart->Init();
    chart->SetTable(QStringLiteral("Sales"));
    chart->Labels()->Add()->Init(QStringLiteral("Region"), QStringLiteral("Region"));
    (new TIntBarSeries(chart))->Init(fkDouble, fcSum, QStringLiteral("Revenue"), QString());
    (new TIntBarSeries(chart))->Init(fkDouble, fcSum, QStringLiteral("Cost"), QString());
    (new TIntLineSeries(chart))->Init(fkDouble, fcSum, QStringLiteral("Units"), QString());
    QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart->Connect();
        Paint(chart->View(), image);
    }
    if (!chart->Active() || chart->SeriesAt(0)->Points().size() != Records)
        state.SkipWithError("the chart did not get its points");
}

// The same request, its result put into the library's objects with bulk calls.
void LibraryBulkFillAndPaint(benchmark::State &state)
{
    QChartView view;
    view.resize(ImageSize);
    QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
    TIntFrame frame; // the chart's request text, built once by a chart
    auto *chart = new TIntChart(&frame);
    chart->SetTable(QStringLiteral("Sales"));
    chart->Labels()->Add()->Init(QStringLiteral("Region"), QStringLiteral("Region"));
    for (const QString &field :
         {QStringLiteral("Revenue"), QStringLiteral("Cost"), QStringLiteral("Units")})
        (new TIntBarSeries(chart))->Init(fkDouble, fcSum, field, QString());
    chart->Connect();
    const QStringList request = chart->CommandText();
    for (auto _ : state) {
        TCommand command;
        command.Input() = request;
        if (!command.Run(true)) {
            state.SkipWithError("the request failed");
            return;
        }
        const TCommandTable &table = command.Table();
        const int records = table.RecordCount();
        QStringList categories;
        QList<qreal> revenue;
        QList<qreal> cost;
        QList<QPointF> units;
        categories.reserve(records);
        revenue.reserve(records);
        cost.reserve(records);
        units.reserve(records);
        for (int r = 0; r < records; ++r) {
            categories.append(table.GetValue(r, 0).ToText());
            revenue.append(table.GetValue(r, 1).AsDouble());
            cost.append(table.GetValue(r, 2).AsDouble());
            units.append(QPointF(r, table.GetValue(r, 3).AsDouble()));
        }
        QChart *shown = view.chart();
        shown->removeAllSeries();
        for (QAbstractAxis *axis : shown->axes()) {
            shown->removeAxis(axis);
            delete axis;
        }
        auto *bars = new QBarSeries;
        auto *revenueSet = new QBarSet(QStringLiteral("Revenue"));
        revenueSet->append(revenue);
        auto *costSet = new QBarSet(QStringLiteral("Cost"));
        costSet->append(cost);
        bars->append(revenueSet);
        bars->append(costSet);
        auto *line = new QLineSeries;
        line->replace(units);
        auto *categoryAxis = new QBarCategoryAxis;
        categoryAxis->append(categories);
        auto *valueAxis = new QValueAxis;
        shown->addAxis(categoryAxis, Qt::AlignBottom);
        shown->addAxis(valueAxis, Qt::AlignLeft);
        shown->addSeries(bars);
        shown->addSeries(line);
        for (QAbstractSeries *series :
             {static_cast<QAbstractSeries *>(bars), static_cast<QAbstractSeries *>(line)}) {
            series->attachAxis(categoryAxis);
            series->attachAxis(valueAxis);
        }
        Paint(&view, image);
    }
}

// A chart of 200 categories with two captioned bar series in the frame, shown and filled; null
// when it did not get its points.
TIntChart *CaptionedChart(TIntFrame &frame)
{
    frame.resize(ImageSize);
    auto *chart = new TIntChart(&frame);
    chart->resize(ImageSize);
    chart->Init();
    chart->SetTable(QStringLiteral("Sales200"));
    chart->Labels()->Add()->Init(QStringLiteral("Region"), QStringLiteral("Region"));
    for (const QString &field : {QStringLiteral("Revenue"), QStringLiteral("Cost")}) {
        auto *bars = new TIntBarSeries(chart);
        bars->Init(fkDouble, fcSum, field, QString());
        bars->Marks()->SetVisible(true);
    }
    frame.show();
    chart->Connect();
    QCoreApplication::processEvents();
    return chart->Active() && chart->SeriesAt(0)->Points().size() == PrintedRecords ? chart
                                                                                    : nullptr;
}

// The same bars in the library's own objects, with its own value labels, shown in the view.
void LibraryCaptionedBars(QChartView &view)
{
    view.resize(ImageSize);
    auto *bars = new QBarSeries;
    QStringList categories;
    for (const QString &name : {QStringLiteral("Revenue"), QStringLiteral("Cost")}) {
        auto *set = new QBarSet(name);
        for (int i = 0; i < PrintedRecords; ++i)
            set->append(double(1000 + (i * 37) % 9000));
        bars->append(set);
    }
    for (int i = 0; i < PrintedRecords; ++i)
        categories.append(QStringLiteral("Region %1").arg(i));
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    QChart *shown = view.chart();
    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    auto *valueAxis = new QValueAxis;
    shown->addAxis(categoryAxis, Qt::AlignBottom);
    shown->addAxis(valueAxis, Qt::AlignLeft);
    shown->addSeries(bars);
    bars->attachAxis(categoryAxis);
    bars->attachAxis(valueAxis);
    view.show();
    QCoreApplication::processEvents();
}

// A captioned chart of 200 categories on screen, drawn for a printed page: laid out at the page's
// size with the captions that fit there, drawn, and laid out again at its own size.
void ChartDrawForPrint(benchmark::State &state)
{
    TIntFrame frame;
    TIntChart *chart = CaptionedChart(frame);
    if (!chart) {
        state.SkipWithError("the chart did not get its points");
        return;
    }
    QImage image(PrintSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        chart->DrawAtSize(painter, QRectF(QPointF(0, 0), QSizeF(PrintSize)), PrintSize, 0xFFE1E1E1);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same bars with the library's own value labels, its view resized to the page's size,
// drawn, and resized back.
void LibraryDrawForPrint(benchmark::State &state)
{
    QChartView view;
    LibraryCaptionedBars(view);
    QChart *shown = view.chart();
    QImage image(PrintSize, QImage::Format_ARGB32_Premultiplied);
    const QRectF target(QPointF(0, 0), QSizeF(PrintSize));
    for (auto _ : state) {
        image.fill(Qt::white);
        const QRectF old = shown->geometry();
        shown->setGeometry(target);
        shown->layout()->activate();
        QPainter painter(&image);
        shown->scene()->render(&painter, target, target, Qt::IgnoreAspectRatio);
        painter.end();
        shown->setGeometry(old);
        shown->layout()->activate();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The captioned chart of 200 categories on screen while its window is resized: each new size lays
// the chart out and places its captions clear of the texts it draws, as the program does when the
// window's size changes.
void ChartResizeOnScreen(benchmark::State &state)
{
    TIntFrame frame;
    TIntChart *chart = CaptionedChart(frame);
    if (!chart) {
        state.SkipWithError("the chart did not get its points");
        return;
    }
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        chart->resize(wide ? ImageSize : ImageSize - QSize(100, 50));
        QCoreApplication::processEvents();
    }
}

// The same bars with the library's own value labels, their view resized alike.
void LibraryResizeOnScreen(benchmark::State &state)
{
    QChartView view;
    LibraryCaptionedBars(view);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        view.resize(wide ? ImageSize : ImageSize - QSize(100, 50));
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(ChartConnectAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryBulkFillAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartDrawForPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryDrawForPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartResizeOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryResizeOnScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TConsoleMessages messages;
    SetMessagePresenter(&messages);
    TestServer server;
    if (!server.start())
        return 1;
    FixtureRule printed =
        FixtureRule::rawReply(QStringLiteral("CONSOLIDATE RECORDS"), RegionReply(PrintedRecords));
    printed.matches = {QStringLiteral("TABLE=[Sales200]")};
    server.addRule(printed);
    server.addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), RegionReply());
    TConnection connection;
    ConnectTo(connection, server);
    GlobalConnection = &connection;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    GlobalConnection = nullptr;
    SetMessagePresenter(nullptr);
    return 0;
}
