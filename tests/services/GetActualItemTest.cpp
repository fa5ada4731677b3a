/*
 * Tests the request that asks a server for the actual item of a dimension and turns the reply into
 * a line of the form item=caption. Each test runs against a local test server that answers from
 * the scripted rules below, over a connection that the tested function reaches through a global
 * pointer. The tests check the returned flag, the line, the body that was sent and the messages
 * shown.
 */
#include "Connection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Month holds two records, so reading anything but the first shows up as 2024-06. Empty declares
// its fields but has no record, and Short has a record but lacks Caption10. The last rule has no
// match line and answers the dimension Unknown with an error.
const QString Fixtures = uR"(
rule SHOW ACTUAL ITEM
  match DIMENSION=[Month]
  output OK
  field Item String
  field Caption1 String
  field Caption2 String
  field Caption3 String
  field Caption4 String
  field Caption5 String
  field Caption6 String
  field Caption7 String
  field Caption8 String
  field Caption9 String
  field Caption10 String
  record 2024-05 | May 2024 | 05/2024 | c3 | c4 | c5 | c6 | c7 | c8 | c9 | Ten
  record 2024-06 | June 2024 | 06/2024 | | | | | | | |

rule SHOW ACTUAL ITEM
  match DIMENSION=[Empty]
  output OK
  field Item String
  field Caption1 String
  field Caption2 String
  field Caption3 String
  field Caption4 String
  field Caption5 String
  field Caption6 String
  field Caption7 String
  field Caption8 String
  field Caption9 String
  field Caption10 String

rule SHOW ACTUAL ITEM
  match DIMENSION=[Short]
  output OK
  field Item String
  field Caption1 String
  field Caption2 String
  field Caption3 String
  field Caption4 String
  field Caption5 String
  field Caption6 String
  field Caption7 String
  field Caption8 String
  field Caption9 String
  record 2024-05 | May | | | | | | | |

rule SHOW ACTUAL ITEM
  output Error: Dimension "Unknown" not found.
)"_s;

class ActualItem : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // started server and its rules.
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
    }
    // The pointer refers to a member of this fixture and would dangle once the test object is
    // destroyed.
    void TearDown() override { GlobalConnection = nullptr; }

    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages;
    // Starts with a text, so the failure tests can tell a line that was cleared from one that was
    // never touched.
    QString Line = u"old"_s;
};

TEST_F(ActualItem, SendsDimensionAndOffsetAndReadsTheFirstRecord)
{
    EXPECT_TRUE(GetActualItem(u"Month"_s, -1, fcCaption1, Line));
    EXPECT_EQ(Line, u"2024-05=May 2024"_s);
    // Compares the whole body byte for byte, including the order of the lines, the line ends and a
    // negative offset written as it is.
    EXPECT_EQ(Server.lastRequest().body,
              QByteArray("SHOW ACTUAL ITEM\r\nDIMENSION=[Month]\r\nOFFSET=-1\r\nUid=U1\r\n"));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

struct TCaptionCase
{
    // Counts from zero, so 0 picks Caption1 and 9 picks Caption10, whose text is Ten.
    int Caption;
    const char16_t *Line;
};

class ActualItemCaptions : public ActualItem, public testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(ActualItemCaptions, CaptionChosenByIndex)
{
    EXPECT_TRUE(GetActualItem(u"Month"_s, 0, GetParam().Caption, Line));
    EXPECT_EQ(Line, QString::fromUtf16(GetParam().Line));
    // Index 2 is the third line of the body, after the command and the dimension.
    EXPECT_EQ(Server.lastRequest().bodyLines().value(2), u"OFFSET=0"_s);
}

// An index outside 0 to 9 is no failure: 10 and -1 still return true and give the item with
// nothing after the equals sign.
INSTANTIATE_TEST_SUITE_P(Cases, ActualItemCaptions,
                         testing::Values(TCaptionCase{0, u"2024-05=May 2024"},
                                         TCaptionCase{1, u"2024-05=05/2024"},
                                         TCaptionCase{9, u"2024-05=Ten"},
                                         TCaptionCase{10, u"2024-05="},
                                         TCaptionCase{-1, u"2024-05="}));

TEST_F(ActualItem, ReplyWithoutRecordsGivesFalseSilently)
{
    EXPECT_FALSE(GetActualItem(u"Empty"_s, 3, 0, Line));
    EXPECT_TRUE(Line.isEmpty());
    EXPECT_EQ(Server.lastRequest().bodyLines().value(2), u"OFFSET=3"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(ActualItem, ReplyWithoutTheTenthCaptionGivesFalseSilently)
{
    // Caption 0 is asked for and present in the reply, yet the call fails: the tenth caption must
    // exist whichever one is wanted.
    EXPECT_FALSE(GetActualItem(u"Short"_s, 0, 0, Line));
    EXPECT_TRUE(Line.isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(ActualItem, FailedRequestIsShownByTheConnection)
{
    EXPECT_FALSE(GetActualItem(u"Unknown"_s, 0, 0, Line));
    EXPECT_TRUE(Line.isEmpty());
    // Exactly one message, so the failure must not be reported a second time on the way back to
    // the caller.
    EXPECT_EQ(Messages.messages().size(), 1);
}

} // namespace
