#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class SampleDatabase;
class TConnection;
class TestServer;

// Helpers for tests that talk to the test server.
namespace TestSupport {

// Logon id the tests' connections use unless a test needs its own.
inline const QString TestUid = QStringLiteral("U1");

// Points the connection at the test server, logged on under `uid`.
void ConnectTo(TConnection &connection, const TestServer &server, const QString &uid = TestUid);

// Makes the program's folders and a fresh settings file whose connection names the test server,
// as the logon reads it.
void WriteServerSettings(const TestServer &server);

// Accepts the HTTPS server's key beforehand, as the user would have, by writing it into the
// settings file (section "ServerKeys"); another key when one is given.
void AcceptServerKey(const TestServer &server, const QByteArray &sha256 = {});

// Gives the server the sample database (tools/sample-data/*.data), fresh, to answer the data
// requests no rule answers, as the sample server does; the database, for a test's own queries.
std::shared_ptr<SampleDatabase> LoadSampleDatabase(TestServer &server);

// Loads fixture files of the sample data (tools/sample-data/<name>.fixture) into the server,
// with the sample database behind them.
::testing::AssertionResult LoadSampleFixtures(TestServer &server, const QStringList &names);

// Loads every fixture file of the sample data (tools/sample-data) into the server, with the
// sample database behind them.
::testing::AssertionResult LoadSampleData(TestServer &server);

// The body the client sends for the command lines, under logon id `uid`.
QByteArray RequestBody(const QStringList &lines, const QString &uid = TestUid);

// Posts the command lines to the server as the client does, past the client's own channel;
// the reply's body, or "no answer".
QByteArray PostRequest(const TestServer &server, const QStringList &lines);

// The lines the demo's sales table (start worksheet, tools/sample-data) sends unfiltered: its
// columns, the calculated Margin among them, and the request lines of its visual script.
QStringList DemoSalesRequestLines();

// The worksheets the demo's folder "Reports" lists, in the order the sample data gives them
// (tools/sample-data/files.fixture), so that tests follow the demo as it grows.
QStringList DemoReportNames();

// The bodies of the requests the server has received, in order.
QList<QByteArray> RequestBodies(const TestServer &server);

} // namespace TestSupport
