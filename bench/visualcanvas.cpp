#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "TextForm.h"
#include "UtilMessage.h"
#include "VisualEditorHost.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualScript.h"

#include <QApplication>
#include <QScrollBar>

#include <map>
#include <memory>

// A calculation canvas as the editor shows it: a script of many nodes and twice as many links,
// read into a canvas and written back beside the worksheet text reader and writer on a text of
// the same lines; and panning across it beside a canvas holding only what the pans show and an
// empty canvas with its grid.

namespace {

constexpr int Columns = 40;

// The catalogue of the script below.
class TBenchEditor : public IVisualEditor
{
public:
    QString FindField(const QString &field) const override { return field; }
    bool FindCommand(const QString &command, TVisualItemCommand &found) const override
    {
        const bool field = command == u"Field";
        found = {command, command, field ? 0 : 2, QString()};
        return true;
    }
};

// Field nodes in the first row; below, each node adds the one left of it and the one above.
QStringList Script(int nodes)
{
    QStringList lines = {QStringLiteral("GROUP=Margin"), QStringLiteral("GROUPINFOS=Bench")};
    const auto id = [](int i) {
        return QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(i, 8, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < nodes; ++i) {
        const bool top = i < Columns;
        lines.append(top ? QStringLiteral("ITEM=Field") : QStringLiteral("ITEM=Addition"));
        lines.append(u"ITEMID=" + id(i));
        if (top) {
            lines.append(QStringLiteral("ITEMINPUT=Revenue"));
            lines.append(QStringLiteral("ITEMINPUT="));
        } else {
            lines.append(u"ITEMINPUT=" + id(i % Columns == 0 ? i - Columns + 1 : i - 1));
            lines.append(u"ITEMINPUT=" + id(i - Columns));
        }
        lines.append(u"ITEMX=" + QString::number((i % Columns) * 168));
        lines.append(u"ITEMY=" + QString::number((i / Columns) * 96));
    }
    return lines;
}

// The same lines as a worksheet's string list property.
std::vector<TTextObject> Worksheet(const QStringList &lines)
{
    TTextObject table;
    table.Name = QStringLiteral("TableSales");
    table.ClassName = QStringLiteral("TIntTable");
    table.Properties.push_back(
        {QStringLiteral("VisualScript.Strings"), TTextValue::FromStrings(lines)});
    return {table};
}

std::unique_ptr<TVisualGroup> Canvas(TBenchEditor &editor, const QStringList &lines)
{
    auto canvas = std::make_unique<TVisualGroup>(&editor);
    LoadVisualScript(lines, editor, [&canvas](const QString &field) {
        canvas->SetField(field);
        return canvas.get();
    });
    return canvas;
}

TBenchEditor Editor;
std::map<int, QStringList> Scripts;

const QStringList &ScriptOf(int nodes)
{
    QStringList &lines = Scripts[nodes];
    if (lines.isEmpty())
        lines = Script(nodes);
    return lines;
}

void ReadCanvas(benchmark::State &state)
{
    const QStringList &lines = ScriptOf(int(state.range(0)));
    for (auto _ : state) {
        auto canvas = Canvas(Editor, lines);
        benchmark::DoNotOptimize(canvas->Links().size());
        // Freeing the canvas is no part of reading (and is measured on its own below).
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
}

void FreeCanvas(benchmark::State &state)
{
    const QStringList &lines = ScriptOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = Canvas(Editor, lines);
        state.ResumeTiming();
        canvas.reset();
    }
}

void ParseWorksheetText(benchmark::State &state)
{
    const QString text = WriteTextForm(Worksheet(ScriptOf(int(state.range(0)))));
    for (auto _ : state) {
        TTextParse parse = ParseTextForm(text);
        benchmark::DoNotOptimize(parse.Objects.size());
    }
}

void WriteCanvas(benchmark::State &state)
{
    auto canvas = Canvas(Editor, ScriptOf(int(state.range(0))));
    for (auto _ : state) {
        QStringList lines;
        canvas->SaveVisual(lines);
        benchmark::DoNotOptimize(lines.size());
    }
}

void WriteWorksheetText(benchmark::State &state)
{
    const std::vector<TTextObject> objects = Worksheet(ScriptOf(int(state.range(0))));
    for (auto _ : state) {
        QString text = WriteTextForm(objects);
        benchmark::DoNotOptimize(text.size());
    }
}

// The pans: right and down, 24 steps of 40 pixels, from the top-left corner.
constexpr int PanSteps = 24;
constexpr int PanStep = 40;
constexpr QSize ViewSize(900, 600);

void Pan(benchmark::State &state, TVisualGroup &canvas)
{
    canvas.resize(ViewSize);
    canvas.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (int step = 0; step < PanSteps; ++step) {
            canvas.horizontalScrollBar()->setValue(step * PanStep);
            canvas.verticalScrollBar()->setValue(step * PanStep / 2);
            canvas.viewport()->repaint();
        }
    }
    canvas.hide();
}

void PanFullCanvas(benchmark::State &state)
{
    auto canvas = Canvas(Editor, ScriptOf(2000));
    if (canvas->Links().size() < 3800) {
        state.SkipWithError("the script did not give its links");
        return;
    }
    Pan(state, *canvas);
}

// Only the nodes (and their links) that the pans bring into sight.
void PanVisibleOnly(benchmark::State &state)
{
    const QRectF seen(0, 0, ViewSize.width() + PanSteps * PanStep,
                      ViewSize.height() + PanSteps * PanStep / 2);
    QStringList lines = ScriptOf(2000).mid(0, 2);
    QStringList node;
    const QStringList &all = ScriptOf(2000);
    for (qsizetype i = 2; i < all.size(); i += 6) {
        const double x = all.at(i + 4).mid(6).toDouble();
        const double y = all.at(i + 5).mid(6).toDouble();
        if (seen.intersects(QRectF(x, y, 120, 48)))
            lines.append(all.mid(i, 6));
    }
    auto canvas = Canvas(Editor, lines);
    // The scroll range of the full canvas, so that the pans scroll alike.
    canvas->setSceneRect(Canvas(Editor, all)->sceneRect());
    Pan(state, *canvas);
    state.counters["nodes"] = double(canvas->Items().size());
}

void PanEmptyCanvas(benchmark::State &state)
{
    TVisualGroup canvas(&Editor);
    canvas.setSceneRect(Canvas(Editor, ScriptOf(2000))->sceneRect());
    Pan(state, canvas);
}

} // namespace

BENCHMARK(ReadCanvas)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeCanvas)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseWorksheetText)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCanvas)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteWorksheetText)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(PanFullCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(PanVisibleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(PanEmptyCanvas)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TConsoleMessages messages;
    SetMessagePresenter(&messages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetMessagePresenter(nullptr);
    return 0;
}
