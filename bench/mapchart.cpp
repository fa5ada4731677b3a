#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ChartClasses.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntMapChartCollection.h"
#include "ReplyWriter.h"
#include "TestServer.h"

#include <QImage>

#include <cmath>
#include <map>
#include <memory>

// Recolouring a 2000 x 2000 template of 4 regions beside one of 400: each pixel is looked up
// once, whatever the number of areas, so the two should cost about the same (the 4 regions
// are the baseline; 400 may take at most twice their time). What is measured is the map's own
// recolouring after a reply, as a change of colour or threshold runs it.

namespace {

constexpr int Side = 2000;

// A square grid of regions, each in its own odd colour, with white lines between them.
QImage GridTemplate(int regions)
{
    const int perSide = static_cast<int>(std::lround(std::sqrt(regions)));
    const int cell = Side / perSide;
    QImage picture(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const bool border = x % cell == 0 || y % cell == 0;
            const int region = (y / cell) * perSide + x / cell;
            line[x] = border ? 0xFFFFFFFF : 0xFF000001u + 2u * 977u * (region + 1);
        }
    }
    return picture;
}

QByteArray RegionReply(int regions)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    for (int i = 0; i < regions; ++i)
        records.append(ReplyRecord{QStringLiteral("R%1=Region %1").arg(i), double(i % 7) - 3});
    writer.records(records);
    writer.end();
    return writer.bytes();
}

struct TRegionMap
{
    TIntFrame Frame;
    TIntMapChart *Map = nullptr;

    TRegionMap(TestServer &server, int regions)
    {
        server.clearRules();
        server.addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), RegionReply(regions));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Map = new TIntMapChart(&Frame);
        Map->setObjectName(QStringLiteral("MapChart1"));
        Map->SetTable(QStringLiteral("Sales"));
        Map->SetReference(QStringLiteral("Region"));
        Map->AddValue(fkDouble, fcSum, QStringLiteral("Revenue"), QString());
        Map->SetTemplatePicture(GridTemplate(regions));
        const int perSide = static_cast<int>(std::lround(std::sqrt(regions)));
        const int cell = Side / perSide;
        for (int i = 0; i < regions; ++i)
            Map->Areas()->AddEditItem(QStringLiteral("R%1").arg(i), (i % perSide) * cell + cell / 2,
                                      (i / perSide) * cell + cell / 2);
        Map->Connect();
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TRegionMap>> Maps;

TRegionMap &MapOf(int regions)
{
    std::unique_ptr<TRegionMap> &map = Maps[regions];
    if (!map)
        map = std::make_unique<TRegionMap>(*Server, regions);
    return *map;
}

void Recolor(benchmark::State &state)
{
    const int regions = static_cast<int>(state.range(0));
    TRegionMap &map = MapOf(regions);
    if (!map.Map->Active() || map.Map->Picture().width() != Side) {
        state.SkipWithError("the map did not get its reply");
        return;
    }
    for (auto _ : state) {
        map.Map->UpdateMapChart();
        benchmark::DoNotOptimize(map.Map->Picture().constBits());
    }
    state.counters["areas"] = map.Map->Areas()->Count();
}

} // namespace

BENCHMARK(Recolor)->Arg(4)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunServerBenchmarks(
        argc, argv,
        [](TestServer &server) {
            RegisterChartClasses();
            Server = &server;
        },
        [] { Maps.clear(); });
}
