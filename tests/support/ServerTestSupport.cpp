/*
 * Prepares both ends of a test against the test server: the program's side, by filling a
 * connection or the settings file, and the server's side, by giving it the sample database and
 * fixtures. Other helpers build request bodies, post them without the program's own client and
 * collect what the server recorded. A test that needs both settings and an accepted key must call
 * WriteServerSettings before AcceptServerKey, since the former deletes the settings file.
 */
#include "ServerTestSupport.h"
#include "Connection.h"
#include "RegistryIni.h"
#include "SampleDatabase.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QFile>

#include <httplib.h>

namespace TestSupport {

void ConnectTo(TConnection &connection, const TestServer &server, const QString &uid)
{
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    connection.SetUid(uid);
}

void WriteServerSettings(const TestServer &server)
{
    InitFolders();
    // Removing the file drops whatever an earlier test left, so only the host and port written
    // here count.
    QFile::remove(SettingsFileName);
    TRegistryIni ini(SettingsFileName);
    ini.WriteString(QStringLiteral("Connection"), QStringLiteral("Host"), server.host());
    ini.WriteInteger(QStringLiteral("Connection"), QStringLiteral("Port"), server.port());
}

void AcceptServerKey(const TestServer &server, const QByteArray &sha256)
{
    // The folders are set up only when no settings file is named yet, and the file is kept, so the
    // key joins the settings already written.
    if (SettingsFileName.isEmpty())
        InitFolders();
    TRegistryIni ini(SettingsFileName);
    const QString host = server.host().contains(u':') ? u'[' + server.host() + u']' : server.host();
    // An empty digest stands for the server's real key; a test passes another one to have a key on
    // record that does not match.
    ini.WriteString(
        QStringLiteral("ServerKeys"), host + u':' + QString::number(server.port()),
        QStringLiteral("sha256//") +
            QString::fromLatin1((sha256.isEmpty() ? server.publicKeySha256() : sha256).toBase64()));
}

std::shared_ptr<SampleDatabase> LoadSampleDatabase(TestServer &server)
{
    QStringList errors;
    std::shared_ptr<SampleDatabase> database =
        SampleDatabase::openFolder(sourcePath(QStringLiteral("tools/sample-data")), errors);
    // EXPECT_TRUE reports the errors but lets the function go on, so callers must still test the
    // result for null.
    EXPECT_TRUE(database) << errors.join(u'\n').toStdString();
    if (database) {
        // The routine holds its own shared pointer, so the database lives on when the caller drops
        // the returned one, as the two loaders below do.
        server.setFallback(
            [database](const QStringList &lines) { return database->answer(lines); });
    }
    return database;
}

::testing::AssertionResult LoadSampleFixtures(TestServer &server, const QStringList &names)
{
    // The database comes first, then the named fixtures in the order given; the first that cannot
    // be loaded ends the work, and those before it stay loaded.
    if (!LoadSampleDatabase(server))
        return ::testing::AssertionFailure() << "the sample database cannot be read";
    for (const QString &name : names) {
        // A name is given without folder or ending: "files" means tools/sample-data/files.fixture.
        const QString path =
            sourcePath(QStringLiteral("tools/sample-data/") + name + QStringLiteral(".fixture"));
        if (!server.loadFixtureFile(path))
            return ::testing::AssertionFailure()
                   << "cannot load " << path.toStdString() << "\n"
                   << server.fixtureErrors().join(u'\n').toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LoadSampleData(TestServer &server)
{
    if (!LoadSampleDatabase(server))
        return ::testing::AssertionFailure() << "the sample database cannot be read";
    if (server.loadFixtureFolder(sourcePath(QStringLiteral("tools/sample-data"))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << server.fixtureErrors().join(u'\n').toStdString();
}

// Reads the names from the fixture itself, so the list follows the sample data. Empty when the
// file cannot be opened.
QStringList DemoReportNames()
{
    QFile file(sourcePath(QStringLiteral("tools/sample-data/files.fixture")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    bool inReports = false;
    const QString recordPrefix = QStringLiteral("record File | ");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A new rule ends the section and the match line for the reports folder opens it, so
        // records count only when they follow that match line within the same rule.
        if (line.startsWith(QLatin1String("rule ")))
            inReports = false;
        else if (line == QLatin1String("match DIRECTORY=App\\Reports"))
            inReports = true;
        else if (inReports && line.startsWith(recordPrefix))
            names.append(line.mid(recordPrefix.size()).section(QStringLiteral(" | "), 0, 0));
    }
    return names;
}

QByteArray PostRequest(const TestServer &server, const QStringList &lines)
{
    httplib::Client client(server.host().toStdString(), server.port());
    client.set_read_timeout(10, 0);
    const QByteArray body = RequestBody(lines);
    // The string is built with its size, so a zero byte in the body does not cut it short.
    const httplib::Result result =
        client.Post("/rpc", std::string(body.constData(), size_t(body.size())), "text/plain");
    // This text marks a failed exchange, such as a refused connection or 10 seconds of silence; an
    // HTTP error status still returns its body.
    if (!result)
        return "no answer";
    return QByteArray(result->body.data(), qsizetype(result->body.size()));
}

QByteArray RequestBody(const QStringList &lines, const QString &uid)
{
    // join puts no line end after the last line, so one is added before the Uid: lines A and B
    // with uid u give "A\r\nB\r\nUid=u\r\n", written here with escapes.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nUid=") + uid +
            QStringLiteral("\r\n"))
        .toUtf8();
}

QStringList DemoSalesRequestLines()
{
    // The identifier lacks its last digit and closing brace; adding "1}", "2}" or "3}" makes the
    // three items' identifiers.
    const QString margin = QStringLiteral("{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A6");
    return {QStringLiteral("CONSOLIDATE RECORDS"),
            QStringLiteral("TABLE=[Sales]"),
            QStringLiteral("MAXRECORDS=20000"),
            QStringLiteral("NULLFACTOR=True"),
            QStringLiteral("NULLS=True"),
            QStringLiteral("GROUPSTOFILTERS=False"),
            QStringLiteral("PARALLEL=True"),
            QStringLiteral("DIMENSION=[Region].[Region].[]"),
            QStringLiteral("DIMENSION=[City].[City].[]"),
            QStringLiteral("SUM=[Revenue].[Revenue].[Default]"),
            QStringLiteral("SUM=[Cost].[Cost].[Default]"),
            QStringLiteral("SUM=[Units].[Units].[Default]"),
            QStringLiteral("CALCDOUBLE=[Margin].[Margin].[Default]"),
            QStringLiteral("SUM=[Trend].[Trend].[Default]"),
            QStringLiteral("SUM=[Growth].[Growth].[Default]"),
            QStringLiteral("SUM=[Q1].[Quarters].[Default]"),
            QStringLiteral("SUM=[Q1].[Q1].[Default]"),
            QStringLiteral("SUM=[Q2].[Q2].[Default]"),
            QStringLiteral("SUM=[Q3].[Q3].[Default]"),
            QStringLiteral("SUM=[Q4].[Q4].[Default]"),
            QStringLiteral("VISUALGROUP=Margin"),
            QStringLiteral("VISUALITEM=Field"),
            u"VISUALITEMID=" + margin + u"1}",
            QStringLiteral("VISUALITEMINPUT=Revenue"),
            QStringLiteral("VISUALITEMINPUT="),
            QStringLiteral("VISUALITEM=Field"),
            u"VISUALITEMID=" + margin + u"2}",
            QStringLiteral("VISUALITEMINPUT=Cost"),
            QStringLiteral("VISUALITEMINPUT="),
            QStringLiteral("VISUALITEM=Subtraction"),
            u"VISUALITEMID=" + margin + u"3}",
            u"VISUALITEMINPUT=" + margin + u"1}",
            u"VISUALITEMINPUT=" + margin + u"2}"};
}

// The bodies keep the order in which the server lists its requests, so a test can compare them one
// by one.
QList<QByteArray> RequestBodies(const TestServer &server)
{
    QList<QByteArray> bodies;
    for (const RecordedRequest &request : server.requests())
        bodies.append(request.body);
    return bodies;
}

} // namespace TestSupport
