#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Command.h"
#include "ComponentProperties.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "UtilComponents.h"
#include "UtilDrawText.h"
#include "UtilFrameFile.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QTabBar>
#include <QWindow>

#include <chrono>
#include <cstdio>

// Opening a worksheet with 20 record tables against the test server on loopback (the file is
// fetched, read, every table queries and shows its rows, and the worksheet is shown in a tab of
// the shown tab control and painted), and closing it again, beside the same 21 requests sent as
// bare round trips (TCommand::Run) one after the other; over HTTP and over HTTPS with a self-signed
// certificate (argument 1), each over the connection a logon keeps.

namespace {

constexpr int TableCount = 20;
constexpr int RecordCount = 50;

QString Quoted(const QString &line)
{
    QString text = line;
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

// The tables stand in a grid of 4 × 5 cells filling the 1000 × 700 frame, each cell showing its
// table's header and first rows, as a user lays out a worksheet.
constexpr int GridColumns = 4;
constexpr int CellWidth = 1000 / GridColumns;
constexpr int CellHeight = 700 / (TableCount / GridColumns);

// The text form of a worksheet with 20 tables of three columns each.
QString WorksheetText()
{
    TIntFrame frame;
    frame.setObjectName(QStringLiteral("Bench"));
    for (int i = 0; i < TableCount; ++i) {
        auto *table = new TIntTable(&frame);
        table->setObjectName(QStringLiteral("Table%1").arg(i + 1));
        table->SetTable(QStringLiteral("Sales%1").arg(i + 1));
        table->Position()->SetX((i % GridColumns) * CellWidth);
        table->Position()->SetY((i / GridColumns) * CellHeight);
        table->SetSize(CellWidth, CellHeight);
        const auto add = [table](TFieldKind kind, const QString &field) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
            return column;
        };
        add(fkDimension, QStringLiteral("Region"))->SetIsGroup(true);
        add(fkDimension, QStringLiteral("City"));
        add(fkDouble, QStringLiteral("Revenue"))->SetIsSum(true);
    }
    QString text;
    ComponentToText(&frame, text);
    return text;
}

QString Text; // the worksheet's text form

QString Fixtures()
{
    QString fixtures = QStringLiteral("rule GET FILE\noutput OK\nfield Text String\n");
    Text = WorksheetText();
    for (const QString &line : Text.split(u'\n', Qt::SkipEmptyParts))
        fixtures += QStringLiteral("record ") + Quoted(line) + u'\n';
    fixtures += QStringLiteral("rule CONSOLIDATE RECORDS\noutput OK\nfield Region String\n"
                               "field City String\nfield Revenue Double\n");
    for (int i = 0; i < RecordCount; ++i) {
        fixtures += QStringLiteral("record Region %1 | City %2 | %3\n")
                        .arg(i % 5)
                        .arg(i)
                        .arg(100.5 * (i + 1));
    }
    return fixtures;
}

QList<QStringList> Requests; // the requests one opening sends, in order

// The server and the logged-on connection of each scheme: [0] HTTP, [1] HTTPS.
TestServer *Servers[2] = {};
TConnection *Connections[2] = {};

// Sends the benchmark's requests through the connection of its scheme.
void UseScheme(benchmark::State &state)
{
    GlobalConnection = Connections[state.range(0) != 0 ? 1 : 0];
}

// The connections the server accepted while the benchmark ran.
struct TConnectionCounter
{
    explicit TConnectionCounter(benchmark::State &state)
        : State(state)
        , Server(*Servers[state.range(0) != 0 ? 1 : 0])
        , Start(Server.connectionCount())
    {
    }
    ~TConnectionCounter() { State.counters["connections"] = Server.connectionCount() - Start; }

    benchmark::State &State;
    TestServer &Server;
    int Start;
};

// The program shows a worksheet in a tab of the main window's tab control, which stays shown
// while worksheets are opened and closed: the benchmark keeps one such tab control shown on
// screen and opens the worksheet through it, as the open command does.
TDesignTabControl *Tabs = nullptr;

// Counts the paint events the tables' grids receive, to check that the rows were painted.
class TPaintCounter : public QObject
{
public:
    int Painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TTableGrid *>(watched))
            ++Painted;
        return false;
    }
};

// Lets the event loop do what it does after the command returns: the posted layout and update
// requests are handled, so the shown window paints what changed into its backing store.
void RunEventLoopOnce()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Opens the worksheet in a new tab and paints it.
TIntFrame *Open()
{
    Tabs->Load(QStringLiteral("Bench"), false);
    RunEventLoopOnce();
    return Tabs->FocusedFrame();
}

// Closes the focused worksheet's tab, as the close command does, and lets the event loop run.
void Close()
{
    Tabs->Close(ckAll);
    RunEventLoopOnce();
}

// Opens once outside the timing and checks that every table queried, shows rows and was
// painted; collects the requests the opening sent.
bool CheckedOpen(bool collect)
{
    TPaintCounter paints;
    qApp->installEventFilter(&paints);
    TIntFrame *frame = Open();
    qApp->removeEventFilter(&paints);
    if (!frame || !frame->isVisible())
        return false;
    int active = 0;
    for (QObject *component : frame->OwnedComponents()) {
        auto *table = qobject_cast<TIntTable *>(component);
        if (!table)
            continue;
        // A table of no height would paint no row: count only those that show some.
        if (table->Active() && table->RowCount() > 0 && table->height() > 0 && table->isVisible())
            ++active;
        if (collect)
            Requests.append(table->CommandText());
    }
    Close();
    return active == TableCount && paints.Painted >= TableCount && Tabs->count() == 0;
}

// Opening, timed up to the painted worksheet; closing it is timed apart (the "close_ms"
// counter), outside the opening's time.
void OpenWorksheet(benchmark::State &state)
{
    UseScheme(state);
    const TConnectionCounter counter(state);
    if (!CheckedOpen(false)) {
        state.SkipWithError("not every table showed and painted its rows");
        return;
    }
    double closing = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Open());
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        Close();
        closing +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.ResumeTiming();
    }
    state.counters["close_ms"] = benchmark::Counter(closing, benchmark::Counter::kAvgIterations);
}

// Forgets the laid-out texts before each table's grid paints, so that no table finds the texts
// another table laid out.
class TTextForgetter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TTableGrid *>(watched))
            ClearTextLayoutCache();
        return false;
    }
};

// Opening as above, with every table laying out its texts anew: the laid-out texts are forgotten
// before the opening and before each table paints (the 20 tables show the same captions and
// values, which would otherwise be laid out once for all of them). What a worksheet whose texts
// were never drawn before pays.
void OpenWorksheetColdText(benchmark::State &state)
{
    UseScheme(state);
    const TConnectionCounter counter(state);
    TTextForgetter forgetter;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTextLayoutCache();
        qApp->installEventFilter(&forgetter);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Open());
        state.PauseTiming();
        qApp->removeEventFilter(&forgetter);
        Close();
        state.ResumeTiming();
    }
}

// Opening and closing again, both timed: what a user pays for a worksheet looked at once.
void OpenAndClose(benchmark::State &state)
{
    UseScheme(state);
    const TConnectionCounter counter(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Open());
        Close();
    }
}

void BareRoundTrips(benchmark::State &state)
{
    if (Requests.size() != TableCount + 1) {
        state.SkipWithError("the requests were not collected");
        return;
    }
    UseScheme(state);
    const TConnectionCounter counter(state);
    for (auto _ : state) {
        for (const QStringList &request : std::as_const(Requests)) {
            TCommand command;
            if (!command.Run(request, true)) {
                state.SkipWithError("a round trip failed");
                return;
            }
            benchmark::DoNotOptimize(command.Table().RecordCount());
        }
    }
}

// The parts of an opening: reading the text into objects (no request), and the twenty queries of
// a worksheet already read (its refresh).
void ReadOnly(benchmark::State &state)
{
    for (auto _ : state) {
        TIntFrame frame;
        frame.setObjectName(QStringLiteral("Frame_1"));
        frame.resize(1000, 700);
        TextToComponent(&frame, Text);
        benchmark::DoNotOptimize(frame.OwnedComponents().size());
    }
}

void RefreshOnly(benchmark::State &state)
{
    UseScheme(state);
    TIntFrame frame;
    frame.setObjectName(QStringLiteral("Frame_1"));
    frame.resize(1000, 700);
    TextToComponent(&frame, Text);
    for (auto _ : state)
        frame.Refresh();
}

} // namespace

BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshOnly)->Unit(benchmark::kMillisecond)->Arg(0);
BENCHMARK(OpenWorksheet)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(OpenWorksheetColdText)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(OpenAndClose)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BareRoundTrips)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterWorksheetClasses();
    TConsoleMessages messages;
    SetMessagePresenter(&messages);
    const QString fixtures = Fixtures();
    TestServer servers[2];
    TConnection connections[2];
    for (int scheme = 0; scheme < 2; ++scheme) {
        TestServerOptions options;
        options.tls = scheme == 1;
        if (!servers[scheme].start(options) || !servers[scheme].loadFixtures(fixtures))
            return 1;
        servers[scheme].setRecording(false);
        ConnectTo(connections[scheme], servers[scheme]);
        connections[scheme].SetTls(options.tls);
        Servers[scheme] = &servers[scheme];
        Connections[scheme] = &connections[scheme];
    }
    GlobalConnection = Connections[0];

    // The main window's worksheet area, shown for the whole run, the frame 1000 × 700 inside it.
    TDesignTabControl tabs;
    tabs.setObjectName(QStringLiteral("DesignTabControl"));
    SetDesignTabs(&tabs);
    Tabs = &tabs;
    tabs.resize(1000, 700 + tabs.tabBar()->sizeHint().height());
    tabs.show();
    while (!tabs.windowHandle() || !tabs.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    Requests.append(FetchFileInput(QStringLiteral("Bench")));
    if (!CheckedOpen(true)) {
        std::fprintf(stderr, "the worksheet did not open\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    GlobalConnection = nullptr;
    SetDesignTabs(nullptr);
    SetMessagePresenter(nullptr);
    return 0;
}
