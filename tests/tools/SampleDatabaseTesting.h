// What the tests of the sample database share: a test server with the sample database behind
// it, the client's reading of its replies, and the header lines of the client's requests.
#pragma once

#include "CommandTable.h"
#include "ConnectionStream.h"
#include "SampleDatabase.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilVariant.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace SampleTesting {

struct Answer
{
    bool ok = false;
    // The output as the client reads it: a refusal shortened as its message shows it.
    QStringList output;
    // The output lines as the server wrote them.
    QStringList written;
    TCommandTable table;

    QString text(int record, int field) const { return table.GetValue(record, field).ToText(); }
    double number(int record, int field) const { return table.GetValue(record, field).ToDouble(); }
    // The first record whose field 0 holds the text; -1 when none.
    int find(const QString &first) const
    {
        for (int record = 0; record < table.RecordCount(); ++record) {
            if (text(record, 0) == first)
                return record;
        }
        return -1;
    }
};

// The lines of the reply's first output section, whole, as the server wrote them; the client
// keeps of a refusal only what its message shows.
inline QStringList WrittenOutput(const QByteArray &body)
{
    qsizetype at = 0;
    const auto readInt = [&](qint32 &value) {
        if (body.size() - at < 4)
            return false;
        value = qFromLittleEndian<qint32>(body.constData() + at);
        at += 4;
        return true;
    };
    const auto readString = [&](QString &text) {
        qint32 size = 0;
        if (!readInt(size) || size < 0 || size > body.size() - at)
            return false;
        text = QString::fromUtf8(body.constData() + at, size);
        at += size;
        return true;
    };
    QStringList lines;
    QString tag;
    qint32 count = 0;
    if (!readString(tag) || tag != QStringLiteral("Output") || !readInt(count))
        return lines;
    for (QString line; lines.size() < count && readString(line);)
        lines.append(line);
    return lines;
}

// The client reads a reply as it reads the server's.
inline Answer Read(const QByteArray &body)
{
    Answer answer;
    answer.written = WrittenOutput(body);
    QStringList statistic;
    QString error;
    answer.ok = TConnectionStream::Read(body, answer.output, statistic, answer.table, &error);
    EXPECT_TRUE(answer.ok) << error.toStdString();
    return answer;
}

// Checks that the answer is one short error line holding `part`.
inline void ExpectOneErrorLine(const Answer &answer, const char *part)
{
    ASSERT_EQ(answer.output.size(), 1);
    const QString &line = answer.output.first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Error: "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8(part))) << line.toStdString();
    EXPECT_LT(line.size(), 400);
}

// A record table's request on the table, with the header lines the client always sends.
inline QStringList Consolidate(const QStringList &lines,
                               const QString &table = QStringLiteral("Sales"))
{
    return QStringList{
               QStringLiteral("CONSOLIDATE RECORDS"), QStringLiteral("TABLE=[") + table + u']',
               QStringLiteral("MAXRECORDS=20000"),    QStringLiteral("NULLFACTOR=True"),
               QStringLiteral("NULLS=True"),          QStringLiteral("GROUPSTOFILTERS=False"),
               QStringLiteral("PARALLEL=True")} +
           lines;
}

// A tree's request with the header lines the client always sends.
inline QStringList ConsolidateTree(const QString &dimension, const QString &tree, int level,
                                   const QStringList &values)
{
    return QStringList{QStringLiteral("CONSOLIDATE TREE"),
                       QStringLiteral("TABLE=[Sales]"),
                       QStringLiteral("TREE=[") + dimension + QStringLiteral("].[") + tree + u']',
                       QStringLiteral("LEVEL=") + QString::number(level),
                       QStringLiteral("NULLFACTOR=True"),
                       QStringLiteral("NULLS=True"),
                       QStringLiteral("INVISIBLES=True"),
                       QStringLiteral("ITEMFACTOR=False"),
                       QStringLiteral("SUMSONLY=False"),
                       QStringLiteral("GROUPSTOFILTERS=False"),
                       QStringLiteral("PARALLEL=True"),
                       QStringLiteral("FORMAT=")} +
           values;
}

class SampleDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        Database = TestSupport::LoadSampleDatabase(Server);
        ASSERT_TRUE(Database);
    }

    Answer Ask(const QStringList &lines) { return Read(TestSupport::PostRequest(Server, lines)); }

    double Sql(const QString &sql, const QVariantList &parameters = {}) const
    {
        return Database->queryValue(sql, parameters).toDouble();
    }

    TestServer Server;
    std::shared_ptr<SampleDatabase> Database;
};

} // namespace SampleTesting
