#pragma once

#include "Connection.h"
#include "IntFrame.h"
#include "Messenger.h"
#include "TestServer.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <ostream>

class TIntTable;

// A record table (on Sales unless told otherwise) with a Region and a Revenue column that obeys
// the named filters. It is active, so it has sent its first request to the server already.
TIntTable *NewSalesTable(QWidget *parent, const QString &name, const QStringList &filters,
                         const QString &table = QStringLiteral("Sales"));

// The body of a table request with the filter lines put where the table puts them: after its own
// lines, before the logon id.
QString WithFilterLines(const QString &plainBody, const QStringList &lines);

// The open worksheets as the bus and the filters walk them.
class TFramesWorkbench : public IMessengerWorkbench
{
public:
    QList<QPointer<TIntFrame>> Frames;

    QObject *MessengerMainWindow() const override { return nullptr; }
    QObjectList MessengerSidePanels() const override { return {}; }
    QObjectList MessengerVisibleFrames() const override;
};

// A test server with the fixtures of the filter tests, and the global connection pointed at it
// while the object lives. It registers the program's classes first, so that worksheets a fixture
// builds after it, before its SetUp, are made of real components even when a test runs alone.
class TFilterServer
{
public:
    TFilterServer();
    ~TFilterServer();
    TFilterServer(const TFilterServer &) = delete;
    TFilterServer &operator=(const TFilterServer &) = delete;

    bool Started() const { return FStarted; }
    TestServer Server;
    // The bodies of the requests received so far with this command word.
    QStringList Bodies(const QString &command) const;

private:
    TConnection FConnection;
    bool FStarted = false;
};

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}
