#pragma once

#include "Connection.h"
#include "GoldenSupport.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Replies that save a worksheet and give revenue and cost by region.
inline const QString RegionReplies = QStringLiteral(R"(
rule SET FILE
  output OK

rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
  record North | 100 | 60
  record South | 80 | 40
)");

// A worksheet a user opens from the server: the stand-in server answers its file with a stored
// text and the objects' requests with the replies a test gives, and the program's connection is
// the one to that server while the test runs. A test registers the classes it needs first.
class StoredWorksheetTest : public testing::Test
{
protected:
    // Starts the server with the replies, connects to it and readies an empty worksheet.
    void ConnectServer(const QString &replies = {})
    {
        ASSERT_TRUE(Server.start());
        if (!replies.isEmpty())
            ASSERT_TRUE(Server.loadFixtures(replies));
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(QStringLiteral("Demo"));
        GlobalConnection = &Connection;
        InitFolders();
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
    }

    // Stores the text of the source file as the worksheet of the name and opens it.
    void OpenStored(const QString &name, const QString &sourceFile)
    {
        const QString stored = TestSupport::readTextFile(TestSupport::sourcePath(sourceFile));
        ASSERT_FALSE(stored.isEmpty()) << sourceFile.toStdString();
        ASSERT_TRUE(Server.loadFixtures(
            TestSupport::StoredFileRule(QStringLiteral("App\\") + name, stored)));
        Frame.SetFileName(name);
        ASSERT_TRUE(Frame.Load(true));
        QCoreApplication::processEvents();
    }

    void TearDown() override { GlobalConnection = nullptr; }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
};
