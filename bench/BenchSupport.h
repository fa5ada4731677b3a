#pragma once

// Set-up shared by the benchmarks that open worksheets against the test server.

#include "Connection.h"
#include "TestServer.h"
#include "UtilMessage.h"

#include <cstdio>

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
