/*
 * Gives the filter tests a data object that queries, a list of open frames and a connected server.
 * A message enters SetMessenger, which decides by kind and sender name whether Query turns the
 * filters into a request. TFilterServer points the global connection at its test server while it
 * lives.
 */
#include "ChartTestDoubles.h"

#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "Command.h"
#include "TestSupport.h"
#include "UtilCommand.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

using namespace Qt::StringLiterals;

TQueryTableDouble::TQueryTableDouble(QWidget *parent)
    : QWidget(parent)
    , FFilters(new TIntFilterCollection(this))
{
}

void TQueryTableDouble::AddFilter(const QString &name)
{
    // A negative index means the name is absent; adding a filter twice leaves one entry.
    if (FFilters->FindName(name) < 0)
        FFilters->Add()->CreateName(name);
}

bool TQueryTableDouble::Query()
{
    QStringList lines{u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s};
    // A refusing filter ends the query before it is counted or sent.
    if (!AddFilterLines(MessengerFrameOf(this), *FFilters, lines))
        return false;
    lines.append(u"FIELD=[Amount]"_s);
    // Counted before the command runs, so a failed request counts too.
    ++QueryCount;
    TCommand command(true);
    command.Input() = lines;
    return command.Run(true);
}

void TQueryTableDouble::SetMessenger(const TMessenger &messenger)
{
    const QObject *sender = messenger.Sender();
    if (!sender)
        return;
    // DeleteName is also the test here: a change of a filter not in the list triggers no query.
    if (messenger.Kind() == mkFilterEdit && FFilters->FindName(sender->objectName()) >= 0)
        Query();
    else if (messenger.Kind() == mkFilterChange && FFilters->DeleteName(sender->objectName()))
        Query();
}

QObjectList TFramesWorkbench::MessengerVisibleFrames() const
{
    QObjectList frames;
    for (const QPointer<TIntFrame> &frame : Frames) {
        if (frame)
            frames.append(frame.data());
    }
    return frames;
}

void RegisterChartTestClasses()
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    GlobalClassRegistry().Register<TQueryTableDouble>();
}

TFilterServer::TFilterServer()
{
    // The fixture is loaded only if the server started.
    FStarted = Server.start() &&
               Server.loadFixtureFile(TestSupport::sourcePath(u"tests/charts/filters.fixture"_s));
    FConnection.SetHost(Server.host());
    FConnection.SetPort(Server.port());
    FConnection.SetUid(u"U1"_s);
    GlobalConnection = &FConnection;
}

TFilterServer::~TFilterServer()
{
    // FConnection is destroyed right after this body, so the global pointer must not outlast it.
    GlobalConnection = nullptr;
}

QStringList TFilterServer::Bodies(const QString &command) const
{
    QStringList bodies;
    for (const RecordedRequest &request : Server.requests()) {
        const QString body = QString::fromUtf8(request.body);
        // The line end keeps "CONSOLIDATE" from matching "CONSOLIDATE RECORDS".
        if (body.startsWith(command + "\r\n"_L1))
            bodies.append(body);
    }
    return bodies;
}
