#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ChartClasses.h"
#include "Command.h"
#include "Connection.h"
#include "IntChart.h"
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

QByteArray RegionReply()
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Cost"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    records.reserve(Records);
    for (int i = 0; i < Records; ++i)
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

} // namespace

BENCHMARK(ChartConnectAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryBulkFillAndPaint)->Unit(benchmark::kMillisecond);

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
