#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ChartClasses.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "ReplyWriter.h"
#include "TextForm.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilFrameFile.h"

#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <random>

// Opening a worksheet whose items filter holds a long stored selection (50,000 and 200,000
// lines, in no order and with repeats, as a file edited elsewhere or grown over years holds it)
// from the test server on loopback, through the shown tab control as the open command does, up
// to the painted worksheet; and reading the same text into objects alone. The selection must cost
// time in proportion to its length: the 200,000 lines take at most six times the 50,000.

namespace {

constexpr int Small = 50000;
constexpr int Large = 200000;

QString FileName(int lines)
{
    return QStringLiteral("Items%1").arg(lines);
}

// Item names of the dimension, each line twice in five (once in capitals), shuffled.
QStringList SelectionLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; lines.size() < count; ++i) {
        const QString line =
            QStringLiteral("Customer %1=Customer number %1").arg(i, 7, 10, QChar(u'0'));
        lines.append(line);
        if (i % 4 == 0 && lines.size() < count)
            lines.append(line.toUpper());
    }
    std::mt19937 random(4113);
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

// The text form of a worksheet with the items filter in its side panel's place.
QString WorksheetText(int count)
{
    QString text = QStringLiteral("object Bench: TIntFrame\n  Align = Client\n"
                                  "  object FilterCustomer: TIntItemsFilter\n"
                                  "    Position.X = 10.000000000000000000\n"
                                  "    Position.Y = 10.000000000000000000\n"
                                  "    Size.Width = 300.000000000000000000\n"
                                  "    Size.Height = 400.000000000000000000\n"
                                  "    Reference = 'Customer'\n    Items.Strings = (");
    for (const QString &line : SelectionLines(count))
        text += QStringLiteral("\n      ") + StringToTextForm(line, 3);
    return text + QStringLiteral(")\n  end\nend\n");
}

QString Texts[2]; // the worksheet texts of Small and Large lines

const QString &TextOf(int lines)
{
    return Texts[lines == Large ? 1 : 0];
}

// The reply of "GET FILE" for the worksheet: one record per line of its text form.
FixtureRule FileRule(int lines)
{
    QList<ReplyRecord> records;
    for (const QString &line : TextOf(lines).split(u'\n', Qt::SkipEmptyParts))
        records.append({line});
    FixtureRule rule =
        FixtureRule::rawReply(QStringLiteral("GET FILE"),
                              ReplyWriter()
                                  .output({QStringLiteral("OK")})
                                  .fields({{QStringLiteral("Text"), QStringLiteral("String")}})
                                  .records(records)
                                  .end()
                                  .bytes());
    rule.matches = {FrameFileLine(FileName(lines))};
    return rule;
}

TDesignTabControl *Tabs = nullptr;

void RunEventLoopOnce()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The filter of the opened worksheet holds the whole selection, sorted and without repeats.
bool Opened(int lines)
{
    const TIntFrame *frame = Tabs->FocusedFrame();
    const auto *filter =
        frame ? frame->findChild<TIntItemsFilter *>(QStringLiteral("FilterCustomer")) : nullptr;
    return filter && filter->isVisible() && filter->Items().size() == lines / 5 * 4;
}

void OpenWorksheet(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Tabs->Load(FileName(lines), false);
    RunEventLoopOnce();
    const bool opened = Opened(lines);
    Tabs->Close(ckAll);
    RunEventLoopOnce();
    if (!opened) {
        state.SkipWithError("the worksheet did not open with its whole selection");
        return;
    }
    for (auto _ : state) {
        Tabs->Load(FileName(lines), false);
        RunEventLoopOnce();
        state.PauseTiming();
        Tabs->Close(ckAll);
        RunEventLoopOnce();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

void ReadOnly(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        TIntFrame frame;
        frame.setObjectName(QStringLiteral("Frame_1"));
        TextToComponent(&frame, TextOf(lines));
        benchmark::DoNotOptimize(frame.OwnedComponents().size());
    }
    state.counters["lines"] = lines;
}

} // namespace

BENCHMARK(OpenWorksheet)->Unit(benchmark::kMillisecond)->Arg(Small)->Arg(Large);
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond)->Arg(Small)->Arg(Large);

int main(int argc, char **argv)
{
    return RunServerBenchmarks(
        argc, argv,
        [](TestServer &server) {
            RegisterChartClasses();
            Texts[0] = WorksheetText(Small);
            Texts[1] = WorksheetText(Large);
            server.addRule(FileRule(Small));
            server.addRule(FileRule(Large));
            server.setRecording(false);
            // The main window's worksheet area, shown for the whole run.
            Tabs = new TDesignTabControl;
            Tabs->setObjectName(QStringLiteral("DesignTabControl"));
            SetDesignTabs(Tabs);
            Tabs->resize(1000, 700 + Tabs->tabBar()->sizeHint().height());
            Tabs->show();
            while (!Tabs->windowHandle() || !Tabs->windowHandle()->isExposed())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        },
        [] {
            SetDesignTabs(nullptr);
            delete Tabs;
            Tabs = nullptr;
        });
}
