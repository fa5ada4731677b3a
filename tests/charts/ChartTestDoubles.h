#pragma once

#include "Connection.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "Messenger.h"
#include "TestServer.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <ostream>

class TIntFilterControl;

// A data object that obeys filters the way the record table does: it re-queries the test server
// ("CONSOLIDATE RECORDS" with the lines of its named filters) when a filter it names changes, and
// drops a filter's name when the filter is renamed or removed.
class TQueryTableDouble : public QWidget, public IIntDataObject, public IMessengerReceiver
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject)
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)

public:
    explicit TQueryTableDouble(QWidget *parent = nullptr);

    TIntFilterCollection *Filters() const { return FFilters; }
    // Adds the filter's name to the filter list.
    void AddFilter(const QString &name);
    // Builds and sends the request; false when a filter refused or the request failed.
    bool Query();

    int QueryCount = 0;

    void CheckConnect() override { Query(); }
    void ChangeDivision(TDivision) override {}
    TVariant DirectValue(TDirectKind, const QString &, const QStringList &, bool) const override
    {
        return TVariant::Null();
    }
    void SetMessenger(const TMessenger &messenger) override;

private:
    TIntFilterCollection *FFilters;
};

// The open worksheets as the bus and the filters walk them.
class TFramesWorkbench : public IMessengerWorkbench
{
public:
    QList<QPointer<TIntFrame>> Frames;

    QObject *MessengerMainWindow() const override { return nullptr; }
    QObjectList MessengerSidePanels() const override { return {}; }
    QObjectList MessengerVisibleFrames() const override;
};

// Registers the worksheet and chart classes and the data-object double, once.
void RegisterChartTestClasses();

// A test server with the fixtures of the filter tests, and the global connection pointed at it
// while the object lives.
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
