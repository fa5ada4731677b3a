#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilDrawText.h"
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
// should cost about the same. The table has an arrow, a percent bar and a spark column of ten
// fields beside its texts. Sharing (the whole table as one picture) of 3,000 rows beside 300
// should grow about linearly in time and memory.

namespace {

QByteArray SalesReply(int givenRecords)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("City"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")},
                   {QStringLiteral("Trend"), QStringLiteral("Double")},
                   {QStringLiteral("Growth"), QStringLiteral("Double")},
                   {QStringLiteral("S1"), QStringLiteral("Double")},
                   {QStringLiteral("S2"), QStringLiteral("Double")},
                   {QStringLiteral("S3"), QStringLiteral("Double")},
                   {QStringLiteral("S4"), QStringLiteral("Double")},
                   {QStringLiteral("S5"), QStringLiteral("Double")},
                   {QStringLiteral("S6"), QStringLiteral("Double")},
                   {QStringLiteral("S7"), QStringLiteral("Double")},
                   {QStringLiteral("S8"), QStringLiteral("Double")},
                   {QStringLiteral("S9"), QStringLiteral("Double")},
                   {QStringLiteral("S10"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    records.reserve(givenRecords);
    for (int i = 0; i < givenRecords; ++i) {
        ReplyRecord record{QStringLiteral("Region %1").arg(i % 50),
                           QStringLiteral("City %1").arg(i),
                           double(1000 + (i * 37) % 100000) / 10,
                           double(i % 400),
                           double(i % 7) - 3,
                           double((i * 13) % 200) - 100};
        for (int s = 0; s < 10; ++s)
            record.append(double((i * (s + 3)) % 50) - 10);
        records.append(record);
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

    explicit TPaintedTable(TestServer &server, int records)
    {
        server.clearRules();
        server.addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), SalesReply(records));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
        Table = new TIntTable(&Frame);
        Table->setObjectName(QStringLiteral("Table1"));
        Table->Init();
        Table->SetTable(QStringLiteral("Sales"));
        const auto add = [this](TFieldKind kind, const QString &field) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
            column->SetColumnWidth(150);
            if (column->IsDouble())
                column->SetFormat(QStringLiteral("#,##0.00"));
            return column;
        };
        add(fkDimension, QStringLiteral("Region"));
        add(fkDimension, QStringLiteral("City"));
        add(fkDouble, QStringLiteral("Revenue"))->SetIsSum(true);
        add(fkDouble, QStringLiteral("Units"));
        TIntTableColumn *arrow = add(fkDouble, QStringLiteral("Trend"));
        arrow->SetLayout(clArrow);
        arrow->SetGreaterArrow(arUp);
        arrow->SetLessArrow(arDown);
        arrow->SetLessValue(-1);
        arrow->SetGreaterColor(0xFF107C10);
        arrow->SetLessColor(0xFFE81123);
        add(fkDouble, QStringLiteral("Growth"))->SetLayout(clPercent);
        TIntTableColumn *spark = add(fkDouble, QStringLiteral("S1"));
        spark->SetLayout(clSparkBars);
        QStringList fields;
        for (int s = 1; s <= 10; ++s)
            fields.append(QStringLiteral("S%1").arg(s));
        spark->SetSparkFields(fields);
        Table->resize(1000, 700);
        Table->Connect();
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TPaintedTable>> Tables;

TPaintedTable &TableOf(int records)
{
    std::unique_ptr<TPaintedTable> &table = Tables[records];
    if (!table)
        table = std::make_unique<TPaintedTable>(*Server, records);
    return *table;
}

// The table of state.range(0) records, or null when it did not get its rows (the benchmark is
// skipped then).
TPaintedTable *TableWithRows(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    TPaintedTable &painted = TableOf(records);
    if (painted.Table->RowCount() != records + 1) { // the records and the total row
        state.SkipWithError("the table did not get its rows");
        return nullptr;
    }
    return &painted;
}

// Paints the table into an image; with forgetTexts, the laid-out texts are forgotten before each
// paint (outside the timing).
void Paint(benchmark::State &state, bool forgetTexts)
{
    TPaintedTable *painted = TableWithRows(state);
    if (!painted)
        return;
    QImage image(painted->Table->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (forgetTexts) {
            state.PauseTiming();
            ClearTextLayoutCache();
            state.ResumeTiming();
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painted->Table->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = painted->Table->RowCount();
}

void PaintTable(benchmark::State &state)
{
    Paint(state, false);
}

// The first paint of texts never drawn before.
void PaintTableColdText(benchmark::State &state)
{
    Paint(state, true);
}

// The picture that sharing makes of the whole table (without the save dialog).
void ShareTable(benchmark::State &state)
{
    TPaintedTable *painted = TableWithRows(state);
    if (!painted)
        return;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QImage picture = painted->Table->SharePicture();
        bytes = picture.sizeInBytes();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["rows"] = painted->Table->RowCount();
    state.counters["picture MB"] = double(bytes) / (1024 * 1024);
}

} // namespace

BENCHMARK(PaintTable)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintTableColdText)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShareTable)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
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
