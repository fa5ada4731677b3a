#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ChartClasses.h"
#include "EditorMapChart.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "IntMapChartCollection.h"
#include "ReplyWriter.h"
#include "TestServer.h"

#include <QImage>

#include <map>
#include <memory>

// Filling the map item list of the map chart editor (the reference dimension's items from the
// server, each marked when the map has a point for it) for 1,000 items with 1,000 points beside
// 10,000 with 10,000. Each item is looked up once among the points, so ten times the items
// should cost about ten times as long; a search of all points per item would make it a hundred.
// What is measured is the editor's Refresh as the designer runs it, server request included.

namespace {

QByteArray ItemsReply(int items)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Item"), QStringLiteral("String")}});
    QList<ReplyRecord> records;
    for (int i = 0; i < items; ++i)
        records.append(ReplyRecord{QStringLiteral("Region %1").arg(i, 5, 10, QChar(u'0'))});
    writer.records(records);
    writer.end();
    return writer.bytes();
}

struct TMapEditor
{
    TIntFrame Frame;
    TIntMapChart *Map = nullptr;
    TEditorMapChartForm Form;

    TMapEditor(TestServer &server, int items)
    {
        server.clearRules();
        server.addRawReply(QStringLiteral("SHOW ITEMS"), ItemsReply(items));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Map = new TIntMapChart(&Frame);
        Map->setObjectName(QStringLiteral("MapChart1"));
        Map->SetReference(QStringLiteral("Region"));
        QImage picture(400, 400, QImage::Format_ARGB32);
        picture.fill(0xFF102031);
        Map->SetTemplatePicture(picture);
        // Every item has its point, in the reverse order of the list.
        for (int i = items - 1; i >= 0; --i) {
            TIntMapChartArea *area = Map->Areas()->Add();
            area->SetItem(QStringLiteral("Region %1").arg(i, 5, 10, QChar(u'0')));
            area->SetX(i % 400);
            area->SetY(i / 400 % 400);
        }
        Form.LoadMapChart(Map, false);
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TMapEditor>> Editors;

void FillItemList(benchmark::State &state)
{
    const int items = static_cast<int>(state.range(0));
    std::unique_ptr<TMapEditor> &editor = Editors[items];
    if (!editor)
        editor = std::make_unique<TMapEditor>(*Server, items);
    // The server answers only the rules of the last editor made: make them this one's again.
    Server->clearRules();
    Server->addRawReply(QStringLiteral("SHOW ITEMS"), ItemsReply(items));
    for (auto _ : state) {
        editor->Form.RefreshItems();
        benchmark::DoNotOptimize(editor->Form.ItemsPage());
    }
    if (editor->Form.ItemsPage()->List()->count() != items ||
        editor->Map->Areas()->Count() != items)
        state.SkipWithError("the list or the points are not complete");
    state.counters["items"] = items;
}

} // namespace

BENCHMARK(FillItemList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunServerBenchmarks(
        argc, argv,
        [](TestServer &server) {
            RegisterChartClasses();
            Server = &server;
        },
        [] { Editors.clear(); });
}
