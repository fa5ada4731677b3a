// Several users of the sample server at once, over real HTTP: a plain request is answered while
// another user's long calculation runs, whether or not a write waits meanwhile; writes change
// all their records or none, and a reader sees the records before a write or after it, never
// half of it.
#include "SampleDatabaseTesting.h"

#include <httplib.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::SampleDatabaseTest;

const QString KielRevenue = u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"City\" = 'Kiel'"_s;
const QString AllRevenue = u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s;
constexpr int Layers = 150;

// A calculation of `Layers` layers of `width` steps, each step adding two steps of the layer
// before: every step is computed once per row, but there are many of them, so that the request
// takes long. Each step of layer n holds 2^n times the revenue.
QStringList layeredCalculation(int width)
{
    QStringList lines{u"CALCDOUBLE=[Slow].[Slow].[Default]"_s, u"VISUALGROUP=Slow"_s};
    const auto id = [](int layer, int step) { return u"s%1_%2"_s.arg(layer).arg(step); };
    for (int step = 0; step < width; ++step)
        lines += QStringList{u"VISUALITEM=Field"_s, u"VISUALITEMID="_s + id(0, step),
                             u"VISUALITEMINPUT=Revenue"_s};
    for (int layer = 1; layer < Layers; ++layer) {
        // The last step of the group is its result: the first step of the last layer, listed
        // last.
        for (int step = width - 1; step >= 0; --step) {
            lines += QStringList{u"VISUALITEM=Addition"_s, u"VISUALITEMID="_s + id(layer, step),
                                 u"VISUALITEMINPUT="_s + id(layer - 1, step),
                                 u"VISUALITEMINPUT="_s + id(layer - 1, (step + 1) % width)};
        }
    }
    return lines;
}

QStringList slowRequest()
{
    return SampleTesting::Consolidate(
        QStringList{u"DIMENSION=[City].[City].[]"_s, u"SUM=[Revenue].[Revenue].[Default]"_s} +
        layeredCalculation(60));
}

QStringList writeKiel(const QString &value)
{
    return {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].["_s + value + u']',
            u"ITEM=[City].[Kiel]"_s};
}

// A request of its own connection, waiting for the answer however long the server computes.
QByteArray post(const TestServer &server, const QStringList &lines)
{
    httplib::Client client(server.host().toStdString(), server.port());
    client.set_read_timeout(600, 0);
    const QByteArray body = TestSupport::RequestBody(lines);
    const httplib::Result result =
        client.Post("/rpc", std::string(body.constData(), size_t(body.size())), "text/plain");
    return result ? QByteArray(result->body.data(), qsizetype(result->body.size()))
                  : QByteArray("no answer");
}

class SampleConcurrencyTest : public SampleDatabaseTest
{
protected:
    // Waits until the server has received `count` requests (it records each as it arrives,
    // before answering it).
    void waitForRequests(qsizetype count) const
    {
        while (Server.requestCount() < count)
            std::this_thread::yield();
    }

    // The slow request, started on a thread of its own; returns once the server has it.
    std::thread startSlow(QByteArray &body, std::atomic<int> &finished, int &place)
    {
        const qsizetype before = Server.requestCount();
        std::thread slow([this, &body, &finished, &place] {
            body = post(Server, slowRequest());
            place = ++finished;
        });
        waitForRequests(before + 1);
        return slow;
    }

    // The slow answer shows Kiel's revenue as before the writes or as one of them left it,
    // never part of a write; its calculation is right for every row.
    void expectWhole(const QByteArray &body, const QList<double> &kielTotals) const
    {
        const Answer slow = SampleTesting::Read(body);
        ASSERT_EQ(slow.output, QStringList{u"OK"_s});
        ASSERT_EQ(slow.table.RecordCount(), 16);
        double kiel = 0;
        for (int record = 0; record < slow.table.RecordCount(); ++record) {
            if (slow.text(record, 0) == u"Kiel"_s)
                kiel += slow.number(record, 1);
            EXPECT_DOUBLE_EQ(slow.number(record, 2),
                             std::ldexp(slow.number(record, 1), Layers - 1));
        }
        bool known = false;
        for (const double total : kielTotals)
            known = known || std::abs(kiel - total) < 1e-6;
        EXPECT_TRUE(known) << kiel;
    }
};

TEST_F(SampleConcurrencyTest, APlainRequestBesideASlowOneWithAWriteWaitingIsAnsweredFirst)
{
    const double kielBefore = Sql(KielRevenue);
    const double rest = Sql(AllRevenue) - kielBefore;
    std::atomic<int> finished{0};
    QByteArray slowBody;
    int slowPlace = 0;
    std::thread slow = startSlow(slowBody, finished, slowPlace);

    // Another user writes while the calculation runs.
    const qsizetype received = Server.requestCount();
    QByteArray writeBody;
    int writePlace = 0;
    std::thread write([this, &writeBody, &finished, &writePlace] {
        writeBody = post(Server, writeKiel(u"4000"_s));
        writePlace = ++finished;
    });
    waitForRequests(received + 1);

    // A third user looks items up and refreshes a small table.
    const Answer lookup =
        Ask({u"SHOW ITEMS"_s, u"DIMENSION=[City]"_s, u"MAXRECORDS=1000"_s, u"FIND="_s});
    const int lookupPlace = ++finished;
    const Answer refresh = Ask(SampleTesting::Consolidate(
        {u"DIMENSION=[Region].[Region].[]"_s, u"SUM=[Budget].[Budget].[Default]"_s}, u"Budget"_s));
    const int refreshPlace = ++finished;
    write.join();
    slow.join();

    EXPECT_EQ(lookup.output, QStringList{u"OK"_s});
    EXPECT_EQ(lookup.table.RecordCount(), 16);
    EXPECT_EQ(refresh.output, QStringList{u"OK"_s});
    EXPECT_EQ(refresh.table.RecordCount(), 4);
    EXPECT_LT(lookupPlace, slowPlace);
    EXPECT_LT(refreshPlace, slowPlace);
    EXPECT_GT(writePlace, 0);

    EXPECT_EQ(SampleTesting::Read(writeBody).output, QStringList{u"OK"_s});
    expectWhole(slowBody, {kielBefore, 4000});
    EXPECT_NEAR(Sql(KielRevenue), 4000, 1e-6);
    EXPECT_NEAR(Sql(AllRevenue), rest + 4000, 1e-6);
}

TEST_F(SampleConcurrencyTest, AHundredWritesRacingOnOneRecordDuringASlowCalculationLeaveOneWhole)
{
    const double kielBefore = Sql(KielRevenue);
    const double rest = Sql(AllRevenue) - kielBefore;
    std::atomic<int> finished{0};
    QByteArray slowBody;
    int slowPlace = 0;
    std::thread slow = startSlow(slowBody, finished, slowPlace);

    constexpr int Writers = 100;
    QList<QByteArray> bodies(Writers);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer) {
        writers.emplace_back([this, &bodies, writer] {
            bodies[writer] = post(Server, writeKiel(QString::number(1000 + writer)));
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    slow.join();

    QList<double> totals{kielBefore};
    for (int writer = 0; writer < Writers; ++writer) {
        EXPECT_EQ(SampleTesting::Read(bodies.at(writer)).output, QStringList{u"OK"_s}) << writer;
        totals.append(1000 + writer);
    }
    expectWhole(slowBody, totals);
    // One of the writes won, whole: Kiel's records add up to what it wrote, the rest is as it was.
    const double kiel = Sql(KielRevenue);
    EXPECT_TRUE(totals.mid(1).contains(std::round(kiel)) &&
                std::abs(kiel - std::round(kiel)) < 1e-6)
        << kiel;
    EXPECT_NEAR(Sql(AllRevenue), rest + kiel, 1e-6);
    const Answer next = Ask(SampleTesting::Consolidate({u"DIMENSION=[City].[City].[]"_s,
                                                        u"SUM=[Revenue].[Revenue].[Default]"_s,
                                                        u"FILTER=[City].[Kiel]"_s}));
    ASSERT_EQ(next.table.RecordCount(), 1);
    EXPECT_NEAR(next.number(0, 1), kiel, 1e-6);
}

} // namespace
