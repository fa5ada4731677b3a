#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <memory>

// Painting a record table (rendered into an image offscreen) that holds a million view rows,
// beside the same table holding a thousand: painting touches only the rows in sight, so both
// should cost about the same.

namespace {

QByteArray SalesReply(int iRecords)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("City"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    records.reserve(iRecords);
    for (int i = 0; i < iRecords; ++i) {
        records.append({QStringLiteral("Region %1").arg(i % 50), QStringLiteral("City %1").arg(i),
                        double(1000 + (i * 37) % 100000) / 10, double(i % 400)});
    }
    writer.records(records);
    writer.end();
    return writer.bytes();
}

// A worksheet with one record table over a reply of the given size, queried once.
struct TPaintedTable
{
    TIntFrame Frame;
    TIntTable *Table = nullptr;

    explicit TPaintedTable(TestServer &iServer, int iRecords)
    {
        iServer.clearRules();
        iServer.addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), SalesReply(iRecords));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
        Table = new TIntTable(&Frame);
        Table->setObjectName(QStringLiteral("Table1"));
        Table->Init();
        Table->SetTable(QStringLiteral("Sales"));
        const auto add = [this](TFieldKind iKind, const QString &iField) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(iKind);
            column->SetField(iField);
            column->SetFieldCaption(iField);
            column->SetColumnWidth(150);
            if (column->IsDouble())
                column->SetFormat(QStringLiteral("#,##0.00"));
            return column;
        };
        add(fkDimension, QStringLiteral("Region"));
        add(fkDimension, QStringLiteral("City"));
        add(fkDouble, QStringLiteral("Revenue"))->SetIsSum(true);
        add(fkDouble, QStringLiteral("Units"));
        Table->resize(1000, 700);
        Table->Connect();
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TPaintedTable>> Tables;

TPaintedTable &TableOf(int iRecords)
{
    std::unique_ptr<TPaintedTable> &table = Tables[iRecords];
    if (!table)
        table = std::make_unique<TPaintedTable>(*Server, iRecords);
    return *table;
}

void PaintTable(benchmark::State &iState)
{
    const int records = static_cast<int>(iState.range(0));
    TPaintedTable &painted = TableOf(records);
    if (painted.Table->RowCount() != records + 1) { // the records and the total row
        iState.SkipWithError("the table did not get its rows");
        return;
    }
    QImage image(painted.Table->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : iState) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painted.Table->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    iState.counters["rows"] = painted.Table->RowCount();
}

} // namespace

BENCHMARK(PaintTable)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    KeepFreedMemory(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterWorksheetClasses();
    TConsoleMessages messages;
    SetMessagePresenter(&messages);
    TestServer server;
    if (!server.start())
        return 1;
    Server = &server;
    TConnection connection;
    ConnectTo(connection, server);
    GlobalConnection = &connection;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Tables.clear();
    GlobalConnection = nullptr;
    SetMessagePresenter(nullptr);
    return 0;
}
