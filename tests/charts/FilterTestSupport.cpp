/*
 * Supplies the common ground of the filter tests: a ready table, expected request bodies, a
 * workbench listing frames and a test server behind the global connection. A TFilterServer must
 * exist before NewSalesTable is called, since the table it returns has already queried. Tests then
 * read the received bodies back by command and compare them with those built by WithFilterLines.
 */
#include "FilterTestSupport.h"

#include "ChartClasses.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

using namespace Qt::StringLiterals;

TIntTable *NewSalesTable(QWidget *parent, const QString &name, const QStringList &filters,
                         const QString &table)
{
    auto *result = new TIntTable(parent);
    result->setObjectName(name);
    result->SetSize(400, 300);
    result->SetTable(table);
    auto *region = new TIntTableColumn(result);
    region->SetKind(fkDimension);
    region->SetField(u"Region"_s);
    region->SetFieldCaption(u"Region"_s);
    auto *revenue = new TIntTableColumn(result);
    revenue->SetKind(fkDouble);
    revenue->SetField(u"Revenue"_s);
    revenue->SetFieldCaption(u"Revenue"_s);
    for (const QString &filter : filters)
        result->Filters()->Add()->CreateName(filter);
    // Activated last, so that the first request already carries both columns and all filters.
    result->SetActive(true);
    return result;
}

QString WithFilterLines(const QString &plainBody, const QStringList &lines)
{
    const QString uid = u"Uid=U1\r\n"_s;
    QString body = plainBody;
    // Cuts the last eight characters without looking at them, so plainBody must end in exactly
    // this line. U1 is the id that TFilterServer sets on its connection.
    body.chop(uid.size());
    for (const QString &line : lines)
        body += line + "\r\n"_L1;
    return body + uid;
}

QObjectList TFramesWorkbench::MessengerVisibleFrames() const
{
    QObjectList frames;
    for (const QPointer<TIntFrame> &frame : Frames) {
        // A QPointer turns null when its frame is deleted, so a closed sheet drops out of the list
        // without being removed by hand.
        if (frame)
            frames.append(frame.data());
    }
    return frames;
}

TFilterServer::TFilterServer()
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // Fixtures are loaded only if the server has started, and FStarted is true only when both
    // steps succeed.
    FStarted = Server.start() &&
               Server.loadFixtureFile(TestSupport::sourcePath(u"tests/charts/filters.fixture"_s));
    FConnection.SetHost(Server.host());
    FConnection.SetPort(Server.port());
    FConnection.SetUid(u"U1"_s);
    GlobalConnection = &FConnection;
}

TFilterServer::~TFilterServer()
{
    // FConnection is a member and dies with this object, so the global pointer must not outlast
    // it.
    GlobalConnection = nullptr;
}

QStringList TFilterServer::Bodies(const QString &command) const
{
    QStringList bodies;
    for (const RecordedRequest &request : Server.requests()) {
        const QString body = QString::fromUtf8(request.body);
        // Including the line end means the whole first line must equal the command, not just begin
        // with it.
        if (body.startsWith(command + "\r\n"_L1))
            bodies.append(body);
    }
    return bodies;
}
