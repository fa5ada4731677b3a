#pragma once

// Set-up shared by the benchmarks that open worksheets against the test server.

#include "Connection.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

// Messages end up on the console, never in a modal box.
class TConsoleMessages : public IMessagePresenter
{
public:
    void ShowMessage(const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    int Confirm(const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Cancel;
    }
};

// Points the connection at the test server under the benchmarks' logon id.
inline void ConnectTo(TConnection &connection, const TestServer &server)
{
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    connection.SetUid(QStringLiteral("U1"));
}

// The main() of a benchmark that queries the test server, set up as the program's main() sets
// itself up: the offscreen application, the worksheet classes, messages on the console, the
// server and the connection to it. started gets the running server (further registrations,
// fixtures); finished frees what the benchmarks kept while the server still runs.
inline int RunServerBenchmarks(int argc, char **argv,
                               const std::function<void(TestServer &)> &started,
                               const std::function<void()> &finished)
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
    TConnection connection;
    ConnectTo(connection, server);
    GlobalConnection = &connection;
    started(server);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    finished();
    GlobalConnection = nullptr;
    SetMessagePresenter(nullptr);
    return 0;
}
