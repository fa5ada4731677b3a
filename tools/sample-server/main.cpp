// The demo's analytics server: answers the client from the fixture files of a folder, and its
// data requests from the sample database that the folder's "*.data" files fill, until it is
// interrupted (Ctrl+C) or terminated. The worksheet files the client saves, renames and deletes
// and the values it writes are kept in memory for the rest of the run; the folder is never
// written.
#include "SampleDatabase.h"
#include "SampleFileStore.h"
#include "TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    // Block the stop signals before any server thread exists, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvel-sample-server"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sample analytics server for Korvel"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port (default 8700)."),
                                        QStringLiteral("N"), QStringLiteral("8700"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder with the *.fixture and *.data files."),
        QStringLiteral("DIR"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Address to listen on (default "
                                                       "127.0.0.1)."),
                                        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption tlsOption(QStringLiteral("tls"),
                                       QStringLiteral("HTTPS with a self-signed certificate."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Do not log each request."));
    parser.addOptions({portOption, dataOption, hostOption, tlsOption, quietOption});
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        err << "korvel-sample-server: --port needs a number from 1 to 65535\n";
        return 2;
    }
    if (!parser.isSet(dataOption)) {
        err << "korvel-sample-server: --data DIR is required\n";
        return 2;
    }

    TestServer server;
    server.setRecording(false);
    if (!server.loadFixtureFolder(parser.value(dataOption))) {
        for (const QString &error : server.fixtureErrors())
            err << error << '\n';
        return 1;
    }
    QStringList dataErrors;
    const std::shared_ptr<SampleDatabase> database =
        SampleDatabase::openFolder(parser.value(dataOption), dataErrors);
    if (!database) {
        for (const QString &error : dataErrors)
            err << error << '\n';
        return 1;
    }
    if (!parser.isSet(quietOption)) {
        server.setLogger([](const RecordedRequest &request, const QString &answeredBy) {
            const QStringList lines = request.bodyLines();
            const QString word = lines.isEmpty() ? QString() : lines.first();
            std::fprintf(stdout, "%s %s \"%s\" -> %s\n", request.method.constData(),
                         request.path.constData(), word.toUtf8().constData(),
                         answeredBy.toUtf8().constData());
            std::fflush(stdout);
        });
    }
    SampleFileStore files(
        [&server](const QStringList &bodyLines) { return server.ruleReply(bodyLines); });
    server.setInterceptor(
        [&files](const QStringList &bodyLines) { return files.answer(bodyLines); });
    // The rules answer first (logon, catalogue, files); the data requests they leave are
    // computed from the sample database.
    server.setFallback(
        [database](const QStringList &bodyLines) { return database->answer(bodyLines); });
    TestServerOptions options;
    options.port = quint16(port);
    options.host = parser.value(hostOption);
    options.tls = parser.isSet(tlsOption);
    if (!server.start(options)) {
        err << "korvel-sample-server: " << server.errorString() << '\n';
        return 1;
    }
    std::fprintf(stdout, "korvel-sample-server: %d rules, listening at %s\n", server.ruleCount(),
                 server.url().toUtf8().constData());
    // The key is new every start; a client can be given it in its settings file beforehand,
    // section [ServerKeys], as host:port=sha256//...
    if (options.tls) {
        std::fprintf(stdout, "korvel-sample-server: certificate key sha256//%s\n",
                     server.publicKeySha256().toBase64().constData());
    }
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
