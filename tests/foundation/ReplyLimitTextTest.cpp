#include "CommandTable.h"
#include "Connection.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A limit of the reply buffer and how the message names it, in English and in German.
struct TLimitCase
{
    const char *Name;
    qint64 Limit;
    QString English;
    QString German;
};

class ReplyLimitText : public ::testing::TestWithParam<TLimitCase>
{
protected:
    void SetUp() override { GlobalLanguage = &Language; }
    void TearDown() override { GlobalLanguage = nullptr; }

    // The message of one exchange whose reply is larger than the limit.
    QString MessageOfTooLargeReply()
    {
        TConnection connection;
        connection.SetHost(Server.host());
        connection.SetPort(Server.port());
        connection.Stream().SetLimit(GetParam().Limit);
        TestSupport::MessageRecorder messages;
        QStringList output, statistic;
        TCommandTable table;
        EXPECT_FALSE(connection.Send({u"BIG"_s}, output, statistic, table, false, true));
        EXPECT_EQ(messages.messages().size(), 1);
        return messages.lastMessage();
    }

    TLanguage Language;
    TestServer Server;
};

// The user switches to German: the reason the reply was not read reads in German, the limit with
// it, after the translated lead of every connection failure.
TEST_P(ReplyLimitText, ReadsInTheUsersLanguage)
{
    ASSERT_TRUE(Server.start());
    const QString padding(int(GetParam().Limit), u'x');
    Server.addRule(FixtureRule::rawReply(
        u"BIG"_s, ReplyWriter().output({u"OK"_s}).statistic({padding}).end().bytes()));
    const QString address = u"127.0.0.1:"_s + QString::number(Server.port());

    EXPECT_EQ(MessageOfTooLargeReply(),
              u"Unable to connect to server.\r\n\r\nThe reply of server "_s + address +
                  u" is larger than "_s + GetParam().English + u"; it was not read."_s);

    Language.SetId(u"DE"_s);
    EXPECT_EQ(MessageOfTooLargeReply(),
              u"Verbindung zu Server konnte nicht hergestellt werden.\r\n\r\n"
              "Die Antwort des Servers "_s +
                  address + u" ist größer als "_s + GetParam().German +
                  u"; sie wurde nicht gelesen."_s);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReplyLimitText,
    ::testing::Values(TLimitCase{"WholeMegabytes", 1024 * 1024, u"1 MB"_s, u"1 MB"_s},
                      TLimitCase{"Bytes", 1000, u"1000 bytes"_s, u"1000 Byte"_s}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
