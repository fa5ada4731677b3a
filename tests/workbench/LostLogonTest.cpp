#include "SampleWindowFixture.h"

#include "DesktopLogon.h"
#include "IntLabel.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <atomic>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The logon id the sample server gives, and the one a restarted server gives instead.
const QString SampleLogon = u"7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70"_s;
const QString NewLogon = u"0B5E2D71-8C3A-4F96-A1D4-7E6F5C4B3A29"_s;

// A designer at the main window over the sample server, with the time-out of one second that the
// logon dialog stored, and what the server's failures do to the logon.
class LostLogonWindow : public SampleWindowTest
{
protected:
    void SetUp() override
    {
        // Design mode and its questions are the desktop's.
        if (TestSupport::PhoneChild())
            GTEST_SKIP();
        SampleWindowTest::SetUp();
    }

    // Logged on with the start worksheet, with the time-out of one second.
    void OpenWithShortTimeOut()
    {
        {
            TRegistryIni ini(SettingsFileName);
            ini.WriteInteger(u"Connection"_s, u"Timeout"_s, 1);
        }
        OpenWindow(1000, 700);
        ASSERT_EQ(GlobalConnection->Timeout(), 1);
    }

    // Logged on with the start worksheet and a second one open, in design mode.
    void OpenInDesignMode()
    {
        OpenWithShortTimeOut();
        StartRequests = DataRequests();
        Form->TabControl()->Load(u"Reports\\Regions"_s, false);
        Form->TabControl()->setCurrentIndex(0);
        Key(Qt::Key_F9);
        ASSERT_TRUE(DesignMode);
        ASSERT_EQ(OpenFiles(), (QStringList{u"Start"_s, u"Reports\\Regions"_s}));
    }

    // These rules answer before the sample server's own.
    void ServeFirst(const QString &rules)
    {
        Server.clearRules();
        ASSERT_TRUE(Server.loadFixtures(rules)) << Server.fixtureErrors().join(u'\n').toStdString();
        ASSERT_TRUE(Server.loadFixtureFolder(TestSupport::sourcePath(u"tools/sample-data"_s)));
    }

    // The first request of that command (holding the line, when one is given) is answered only
    // after three seconds, past the time-out; every other request as the sample server does.
    void HoldOnce(const QString &command, const QString &line = QString())
    {
        auto calls = std::make_shared<std::atomic<int>>(0);
        Server.setInterceptor(
            [command, line, calls](const QStringList &lines) -> std::optional<FixtureReply> {
                if (lines.value(0) != command || (!line.isEmpty() && !lines.contains(line)) ||
                    calls->fetch_add(1) > 0)
                    return std::nullopt;
                ReplyItem ok;
                ok.lines = QStringList{u"OK"_s};
                FixtureReply late;
                late.delayMs = 3000;
                late.items = {ok};
                return late;
            });
    }

    // The first line of every request the server received, in order.
    QStringList Commands() const
    {
        QStringList commands;
        for (const RecordedRequest &request : Server.requests())
            commands.append(request.bodyLines().value(0));
        return commands;
    }

    // The bodies of the data requests the server received, in order, without their logon id.
    QStringList DataRequests() const
    {
        QStringList bodies;
        for (const RecordedRequest &request : Server.requests()) {
            QStringList lines = request.bodyLines();
            if (!lines.value(0).startsWith(u"CONSOLIDATE"_s))
                continue;
            lines.removeIf([](const QString &line) { return line.startsWith(u"Uid="_s); });
            bodies.append(lines.join(u'\n'));
        }
        return bodies;
    }

    int DataRequestCount() const { return int(DataRequests().size()); }

    // The figures a person sees in the start worksheet's sales table: none while it is blank.
    QStringList SalesFigures() const
    {
        return SalesTexts().filter(QRegularExpression(u"^[0-9,]+$"_s));
    }

    // The texts a person sees of the start worksheet's sales table.
    QStringList SalesTexts() const
    {
        TIntFrame *start = Form->TabControl()->StartFrame();
        auto *table = start ? start->findChild<TIntTable *>(u"TableSales"_s) : nullptr;
        if (!table)
            return {};
        QStringList texts;
        for (const TestSupport::TDrawnTextPlace &place : SeenTexts(table->Grid()))
            texts.append(place.Text);
        return texts;
    }

    // The file names of the open worksheets, in tab order.
    QStringList OpenFiles() const
    {
        QStringList files;
        TDesignTabControl *tabs = Form->TabControl();
        for (int i = 0; i < tabs->TabCount(); ++i) {
            if (tabs->IsTabShown(i) && tabs->Tab(i)->Frame())
                files.append(tabs->Tab(i)->Frame()->FileName());
        }
        return files;
    }

    // The logon dialog of the "Logon to Database" button, confirmed as it stands.
    void LogOnAgain()
    {
        TestSupport::WhenModal<TDesktopLogonForm>([](TDesktopLogonForm *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        });
        QTest::mouseClick(Form->ButtonLogon(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The window as the user meets it after a failure that leaves the logon standing.
    void ExpectLogonAndDesignerAsTheyWere(const QStringList &files)
    {
        EXPECT_TRUE(GlobalConnection->Active());
        EXPECT_TRUE(DesignMode);
        EXPECT_FALSE(Form->ButtonLogon()->isVisible());
        EXPECT_TRUE(Form->TabControl()->isVisible());
        EXPECT_EQ(OpenFiles(), files);
        EXPECT_TRUE(Commands().contains(u"ALIVE"_s)) << Commands().join(u", "_s).toStdString();
    }

    // The data requests of the start worksheet as it opened after the first logon.
    QStringList StartRequests;
};

// One request of F5 that fails on the way leaves the logon, every worksheet and design mode as
// they were: the refresh asks the server with "ALIVE" before it re-reads the database tree, and
// the user hears of the failed request once.
enum class TFault
{
    DataRequestLate,
    RepliesPastTheLimit,
    AliveLate
};

struct TFaultCase
{
    const char *Name;
    TFault Fault;
    const char16_t *Message; // the beginning of the one message; empty: no message
};

class FailedRequest : public LostLogonWindow, public ::testing::WithParamInterface<TFaultCase>
{
};

TEST_P(FailedRequest, LeavesTheLogonTheWorksheetsAndTheDesignerAsTheyWere)
{
    const TFaultCase &row = GetParam();
    OpenInDesignMode();
    const QStringList files = OpenFiles();
    switch (row.Fault) {
    case TFault::DataRequestLate:
        HoldOnce(u"CONSOLIDATE RECORDS"_s, u"DIMENSION=[City].[City].[]"_s);
        break;
    case TFault::RepliesPastTheLimit:
        GlobalConnection->Stream().SetLimit(8);
        break;
    case TFault::AliveLate:
        HoldOnce(u"ALIVE"_s);
        break;
    }
    Server.clearRequests();
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_F5);

    ExpectLogonAndDesignerAsTheyWere(files);
    const QString message = QString::fromUtf16(row.Message);
    if (message.isEmpty()) {
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.lastMessage().toStdString();
    } else {
        ASSERT_EQ(messages.messages().size(), 1)
            << messages.messages().join(u"\n---\n"_s).toStdString();
        EXPECT_TRUE(messages.lastMessage().contains(message))
            << messages.lastMessage().toStdString();
    }
    EXPECT_TRUE(messages.questions().isEmpty());
    TestSupport::saveScreenshot(Form, u"FailedRequest"_s + QString::fromLatin1(row.Name));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedRequest,
    ::testing::Values(
        TFaultCase{"DataRequestLate", TFault::DataRequestLate, u"Unable to connect to server."},
        TFaultCase{"RepliesPastTheLimit", TFault::RepliesPastTheLimit, u"larger than 8 bytes"},
        TFaultCase{"AliveLate", TFault::AliveLate, u""}),
    [](const ::testing::TestParamInfo<TFaultCase> &info) { return info.param.Name; });

// How a server fails the data requests of the worksheets.
enum class TActionFault
{
    HeldPastTheTimeOut, // every one is answered three seconds late
    Dropped,            // the connection of every one closes without a reply
    EachDifferent,      // late, dropped, cut off halfway, broken, dropped halfway, in turn
    FirstAnswered       // the first of all is answered, every later one dropped
};

struct TActionFaultCase
{
    const char *Name;
    TActionFault Fault;
    int Sent; // the data requests that reach the server in the first F5
};

// The reply that fails the data request of that number (from 0); none: the sample server's
// answer.
std::optional<FixtureReply> FailedReply(TActionFault fault, int call)
{
    ReplyItem ok;
    ok.lines = QStringList{u"OK"_s};
    FixtureReply reply;
    reply.items = {ok};
    const int kind = fault == TActionFault::EachDifferent        ? call % 5
                     : fault == TActionFault::HeldPastTheTimeOut ? 0
                                                                 : 1;
    if (fault == TActionFault::FirstAnswered && call == 0)
        return std::nullopt;
    switch (kind) {
    case 0:
        reply.delayMs = 3000;
        break;
    case 1:
        reply.closeWithoutReply = true;
        break;
    case 2:
        reply.cutAfter = 6;
        break;
    case 3: {
        ReplyItem unknown;
        unknown.kind = ReplyItem::Kind::Tag;
        unknown.text = u"Extra"_s;
        reply.items.append(unknown);
        break;
    }
    default:
        reply.hangUpAfter = 6;
        break;
    }
    return reply;
}

class FailedAction : public LostLogonWindow, public ::testing::WithParamInterface<TActionFaultCase>
{
protected:
    // Every data request, from now on, meets the fault.
    void FailDataRequests()
    {
        auto calls = std::make_shared<std::atomic<int>>(0);
        const TActionFault fault = GetParam().Fault;
        Server.setInterceptor(
            [calls, fault](const QStringList &lines) -> std::optional<FixtureReply> {
                if (!lines.value(0).startsWith(u"CONSOLIDATE "_s))
                    return std::nullopt;
                return FailedReply(fault, calls->fetch_add(1));
            });
    }
};

// One F5 on "Start" whose data requests the server takes and fails: the first request that
// goes unanswered is the action's last to that server, and the user reads one message after one
// wait. The logon stays; every next F5 asks the server again and tells once again.
TEST_P(FailedAction, OneF5SendsNothingAfterTheFirstUnansweredRequestAndShowsOneMessage)
{
    OpenWithShortTimeOut();
    ASSERT_GT(DataRequestCount(), GetParam().Sent);
    FailDataRequests();
    Server.clearRequests();
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_F5);

    EXPECT_EQ(DataRequestCount(), GetParam().Sent) << Commands().join(u", "_s).toStdString();
    ASSERT_EQ(messages.messages().size(), 1)
        << messages.messages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(messages.lastMessage().startsWith(u"Unable to connect to server.\r\n\r\n"_s))
        << messages.lastMessage().toStdString();
    EXPECT_TRUE(GlobalConnection->Active());
    EXPECT_FALSE(Form->ButtonLogon()->isVisible());
    TestSupport::saveScreenshot(Form, u"FailedAction"_s + QString::fromLatin1(GetParam().Name));

    // Each further F5 meets the next failure (with EachDifferent, a failure of another kind).
    for (int again = 2; again <= 5; ++again) {
        SCOPED_TRACE(again);
        Server.clearRequests();
        Key(Qt::Key_F5);
        EXPECT_EQ(DataRequestCount(), 1) << Commands().join(u", "_s).toStdString();
        EXPECT_EQ(messages.messages().size(), again);
        EXPECT_TRUE(GlobalConnection->Active());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedAction,
    ::testing::Values(TActionFaultCase{"HeldPastTheTimeOut", TActionFault::HeldPastTheTimeOut, 1},
                      TActionFaultCase{"Dropped", TActionFault::Dropped, 1},
                      TActionFaultCase{"EachDifferent", TActionFault::EachDifferent, 1},
                      TActionFaultCase{"FirstAnswered", TActionFault::FirstAnswered, 2}),
    [](const ::testing::TestParamInfo<TActionFaultCase> &info) { return info.param.Name; });

// The control: a server that is down is reported once by F5, and the alive check of the
// designer's refresh finds it gone and ends the logon.
TEST_F(LostLogonWindow, AServerThatIsDownIsReportedOnceAndEndsTheLogon)
{
    OpenInDesignMode();
    Server.stop();
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_F5);

    ASSERT_EQ(messages.messages().size(), 1)
        << messages.messages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(messages.lastMessage().startsWith(u"Unable to connect to server.\r\n\r\n"_s));
    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_FALSE(DesignMode);
}

// The control: a server that refuses "ALIVE" has ended the logon, and the window says so by
// showing "Logon to Database"; the files panel is not asked on top.
TEST_F(LostLogonWindow, ARefusedAliveEndsTheLogon)
{
    OpenInDesignMode();
    ServeFirst(u"rule ALIVE\noutput Error: Not connected.\n"_s);
    Server.clearRequests();
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_F5);

    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_FALSE(DesignMode);
    EXPECT_TRUE(Commands().contains(u"ALIVE"_s));
    EXPECT_FALSE(Commands().contains(u"SHOW FILES"_s));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.lastMessage().toStdString();
}

// How the logon is lost under the designer's changed worksheet: the server restarts between two
// requests, and the new one knows no logon (F5 says so once, and its alive check ends the logon:
// the worksheet is blank); or only the alive check is refused (the worksheet still shows what the
// lost logon gave).
struct TLossCase
{
    const char *Name;
    bool ServerRestarts;
};

class LostLogonKeptWorksheet : public LostLogonWindow,
                               public ::testing::WithParamInterface<TLossCase>
{
};

// The worksheet the designer changed is neither asked about (no server would take its save) nor
// lost: it stays open while the unchanged one closes, and after logging on again it asks for its
// data as on opening, shows it without F5, keeps its change and its "*", and is saved with the
// change.
TEST_P(LostLogonKeptWorksheet, AChangedWorksheetOutlivesALostLogonAndIsSavedAfterTheNextLogon)
{
    const TLossCase &row = GetParam();
    OpenInDesignMode();
    ASSERT_FALSE(StartRequests.isEmpty());
    DeleteTheTitle();
    const QStringList filled = SalesTexts();
    ASSERT_FALSE(SalesFigures().isEmpty()) << filled.join(u", "_s).toStdString();

    if (row.ServerRestarts) {
        TestServerOptions options;
        options.port = Server.port();
        Server.stop();
        ASSERT_TRUE(Server.start(options)) << Server.errorString().toStdString();
    }
    const QString refused = row.ServerRestarts ? u"*"_s : u"ALIVE"_s;
    ServeFirst(u"rule CONNECT\n"
               u"  output OK\n"
               u"  field Uid String\n"
               u"  field Domain String\n"
               u"  field Worksheet String\n"
               u"  field Sys Boolean\n"
               u"  field Admin Boolean\n"
               u"  field Designer Boolean\n"
               u"  record "_s +
               NewLogon +
               u" | Demo | Start | True | True | True\n"
               u"rule "_s +
               refused +
               u"\n"
               u"  match Uid="_s +
               SampleLogon +
               u"\n"
               u"  output Error: Not connected.\n"
               u"rule ALIVE\n"
               u"  match Uid="_s +
               NewLogon + u"\n  output OK\n"_s);
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_F5);

    const QStringList told =
        row.ServerRestarts ? QStringList{u"Error: Not connected."_s} : QStringList();
    EXPECT_EQ(messages.messages(), told);
    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_EQ(SalesFigures().isEmpty(), row.ServerRestarts)
        << SalesFigures().join(u", "_s).toStdString();

    Server.clearRequests();
    LogOnAgain();
    ASSERT_TRUE(GlobalConnection->Active());
    EXPECT_EQ(GlobalConnection->Uid(), NewLogon);
    EXPECT_TRUE(messages.questions().isEmpty()) << messages.questions().join(u", "_s).toStdString();
    ASSERT_EQ(OpenFiles(), QStringList{u"Start"_s});
    TIntFrame *start = Form->TabControl()->FocusedFrame();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->Modified());
    EXPECT_EQ(Form->TabControl()->tabText(Form->TabControl()->currentIndex()), u"Start*"_s);
    EXPECT_EQ(start->findChild<TIntLabel *>(u"LabelTitle"_s), nullptr);
    // Every data request of the opening, with the new logon id, and nothing asked twice.
    EXPECT_EQ(DataRequests().join(u"\n--\n"_s).toStdString(),
              StartRequests.join(u"\n--\n"_s).toStdString());
    for (const RecordedRequest &request : Server.requests()) {
        if (request.bodyLines().value(0).startsWith(u"CONSOLIDATE"_s))
            EXPECT_TRUE(request.bodyLines().contains(u"Uid="_s + NewLogon));
    }
    EXPECT_FALSE(SalesFigures().isEmpty()) << SalesTexts().join(u", "_s).toStdString();
    EXPECT_EQ(messages.messages(), told) << messages.lastMessage().toStdString();
    TestSupport::saveScreenshot(Form,
                                u"ChangedWorksheetAfterTheNextLogon"_s + QLatin1String(row.Name));

    Server.clearRequests();
    Key(Qt::Key_F9);
    ASSERT_TRUE(DesignMode);
    // In the designer's layout again, the table shows what it showed before the logon was lost.
    EXPECT_EQ(SalesTexts().join(u", "_s).toStdString(), filled.join(u", "_s).toStdString());
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(start->Modified());
    const QList<RecordedRequest> requests = Server.requests();
    const auto saved = std::find_if(requests.begin(), requests.end(), [](const auto &request) {
        return request.bodyLines().value(0) == u"SET FILE"_s;
    });
    ASSERT_NE(saved, requests.end()) << Commands().join(u", "_s).toStdString();
    const QString body = QString::fromUtf8(saved->body);
    EXPECT_TRUE(body.contains(u"Uid="_s + NewLogon));
    EXPECT_TRUE(body.contains(u"TableSales"_s));
    EXPECT_FALSE(body.contains(u"LabelTitle"_s));
    EXPECT_EQ(messages.messages(), told);
}

INSTANTIATE_TEST_SUITE_P(Losses, LostLogonKeptWorksheet,
                         ::testing::Values(TLossCase{"ServerRestarts", true},
                                           TLossCase{"AliveRefused", false}),
                         [](const ::testing::TestParamInfo<TLossCase> &info) {
                             return info.param.Name;
                         });

// A logoff of the user's own, while the server still takes a save, asks about the changed
// worksheet as closing does; Cancel keeps the logon and the change.
TEST_F(LostLogonWindow, ALogoffAsksAboutAChangedWorksheet)
{
    OpenInDesignMode();
    DeleteTheTitle();
    TestSupport::MessageRecorder messages(QMessageBox::Cancel);
    Form->Action(u"MenuMainDatabaseLogoff"_s)->trigger();
    EXPECT_EQ(messages.questions(), QStringList{u"Save worksheet?"_s});
    EXPECT_TRUE(GlobalConnection->Active());
    EXPECT_TRUE(Form->TabControl()->StartFrame()->Modified());

    messages.setAnswer(QMessageBox::Yes);
    Server.clearRequests();
    Form->Action(u"MenuMainDatabaseLogoff"_s)->trigger();
    EXPECT_TRUE(Commands().contains(u"SET FILE"_s));
    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_TRUE(OpenFiles().isEmpty());
}

} // namespace
