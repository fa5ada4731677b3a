#pragma once

#include "ChartClasses.h"
#include "Connection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

// A test against the demo's data: the test server serves every fixture of the sample data and the
// program's connection is logged on to it. Each test may switch to the phone layout; the desktop
// layout comes back afterwards.
class SampleDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    TestSupport::MessageRecorder Messages;
    TestServer Server;
    TConnection Connection;
};
