/*
 * Checks how worksheets are opened, saved and closed as tabs, against a local server that answers
 * from text rules. Load requests a file, and a good answer becomes a tab; Save sends the text
 * back, and Close may first ask about changes. Results are read from tab texts, from the requests
 * the server received and from the calls a small host object records. The tabs work with the
 * global connection, so the fixture sets that before a test opens anything.
 */
#include "DesignTabControl.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DrawnTexts.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A very small worksheet, just a frame with one cell layout filling it, which is enough for a load
// to succeed.
const QString Worksheet = QStringLiteral(R"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
  end
end)");

// Builds the server's answer to a request for one file. Rule("B") matches FILE=[App\B] and returns
// the five lines of the worksheet as five records of the field Text.
QString Rule(const QString &file)
{
    QString rule = QStringLiteral("rule GET FILE\nmatch FILE=[App\\") + file +
                   QStringLiteral("]\noutput OK\nfield Text String\n");
    // Each line becomes a quoted record of its own, with its indentation kept.
    for (const QString &line : Worksheet.split(u'\n'))
        rule += QStringLiteral("record \"") + line + QStringLiteral("\"\n");
    return rule;
}

// Stands in for the main window and only records what the tabs ask of it. The list keeps the value
// and order of the calls, so a test can tell one switch to off from several switches.
class THost : public IDesignTabsHost
{
public:
    void SwitchDesignMode(bool on) override { DesignModeCalls.append(on); }
    void UpdateFiles() override { ++FilesUpdated; }
    QList<bool> DesignModeCalls;
    int FilesUpdated = 0;
};

// Each test starts with a designer logged on to the database Demo, desktop layout and no open tab.
class DesignTabControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        DesktopMode = true;
        ASSERT_TRUE(server.start());
        // Only these four files can be opened. Tests load further rules later, and those are added
        // to the ones here.
        ASSERT_TRUE(server.loadFixtures(Rule(QStringLiteral("Start")) +
                                        Rule(QStringLiteral("Sales\\A")) +
                                        Rule(QStringLiteral("B")) + Rule(QStringLiteral("C"))));
        TestSupport::ConnectTo(connection, server);
        connection.SetDatabase(QStringLiteral("Demo"));
        connection.SetDesigner(true);
        GlobalConnection = &connection;
        tabs.SetHost(&host);
        tabs.resize(800, 600);
        SetDesignTabs(&tabs);
    }
    // The connection is a member of the fixture and is about to be destroyed, so the global
    // pointer must not outlive it.
    void TearDown() override { GlobalConnection = nullptr; }

    // Goes through the tabs by index, which also covers hidden ones.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < tabs.count(); ++i)
            captions.append(tabs.tabText(i));
        return captions;
    }

    // Members are destroyed in reverse order, so the tabs go first, while the host, the connection
    // and the server still exist.
    TestServer server;
    TConnection connection;
    THost host;
    TDesignTabControl tabs;
};

// Opening the start worksheet turns design mode off and marks the frame as the start frame.
TEST_F(DesignTabControlTest, StartWorksheetOpensAfterLogon)
{
    connection.SetWorksheet(QStringLiteral("Start"));
    tabs.OpenStartWorksheet();
    EXPECT_EQ(host.DesignModeCalls, QList<bool>{false});
    ASSERT_EQ(tabs.VisibleTabCount(), 1);
    ASSERT_NE(tabs.FocusedFrame(), nullptr);
    EXPECT_TRUE(tabs.FocusedFrame()->Start());
    EXPECT_EQ(tabs.StartFrame(), tabs.FocusedFrame());
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Start")});
    // The pattern is anchored at both ends: the prefix, then exactly 32 hexadecimal digits in
    // capitals.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Frame_[0-9A-F]{32}$"))
                    .match(tabs.FocusedFrame()->objectName())
                    .hasMatch())
        << tabs.FocusedFrame()->objectName().toStdString();
    EXPECT_NE(tabs.FocusedFrame()->findChild<TIntGrid *>(), nullptr);
}

// A long worksheet name is cut at its end in its tab, which stays a sensible width; the whole
// name is the tab's tool tip and its text.
TEST_F(DesignTabControlTest, ALongNameIsCutInItsTabWithTheWholeNameAsToolTip)
{
    // This name has 79 characters, far more than the 30 average character widths allowed for a tab
    // below.
    const QString name = QStringLiteral(
        "Quarterly revenue by region and product group with the plan for the coming year");
    ASSERT_TRUE(server.loadFixtures(Rule(name)));
    tabs.Load(QStringLiteral("B"), false);
    tabs.Load(name, false);
    tabs.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(1), name);
    EXPECT_EQ(tabs.tabToolTip(1), name);
    EXPECT_EQ(tabs.tabToolTip(0), QStringLiteral("B"));
    const QRect tab = tabs.tabBar()->tabRect(1);
    EXPECT_LT(tab.width(), tabs.fontMetrics().horizontalAdvance(name));
    EXPECT_LE(tab.width(), tabs.fontMetrics().averageCharWidth() * 30);
    // The lower bound for a short name: the limit on long names must not squeeze this tab below
    // its own text.
    EXPECT_GE(tabs.tabBar()->tabRect(0).width(),
              tabs.fontMetrics().horizontalAdvance(QStringLiteral("B")));
    TestSupport::saveScreenshot(&tabs, QStringLiteral("DesignTabsLongName"));
}

// Uses the sample worksheets instead of the small one above, so it needs its own server and
// connection.
TEST(DesignTabSampleData, DemoStartWorksheetOpens)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(
        server,
        {QStringLiteral("charts"), QStringLiteral("worksheets"), QStringLiteral("records")}));
    TConnection connection;
    TestSupport::ConnectTo(connection, server);
    connection.SetWorksheet(QStringLiteral("Start"));
    GlobalConnection = &connection;
    TDesignTabControl tabs;
    SetDesignTabs(&tabs);
    tabs.resize(1000, 640);
    tabs.OpenStartWorksheet();
    ASSERT_NE(tabs.FocusedFrame(), nullptr);
    EXPECT_NE(tabs.FocusedFrame()->Panel(), nullptr);
    EXPECT_NE(tabs.FocusedFrame()->findChild<TIntGrid *>(QStringLiteral("GridWorksheet")), nullptr);
    tabs.show();
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&tabs, QStringLiteral("demo-start-worksheet"));
    // The connection is local and ends with this function, so the global pointer is cleared first.
    GlobalConnection = nullptr;
}

// Without a start worksheet there is nothing to show, so the host is asked for design mode and no
// tab is opened.
TEST_F(DesignTabControlTest, NoStartWorksheetTurnsDesignModeOn)
{
    connection.SetWorksheet(QString());
    tabs.OpenStartWorksheet();
    EXPECT_EQ(host.DesignModeCalls, QList<bool>{true});
    EXPECT_EQ(tabs.VisibleTabCount(), 0);
}

// A file that is already open is found again even if its name is written differently.
TEST_F(DesignTabControlTest, OpenWorksheetOnlyActivatesItsTab)
{
    tabs.Load(QStringLiteral("Sales\\A"), false);
    tabs.Load(QStringLiteral("B"), false);
    const int requests = static_cast<int>(server.requests().size());
    // Outer blanks, case and the kind of slash make no difference, so this is Sales\A at index 0.
    // The unchanged number of requests shows that the file was not fetched again.
    tabs.Load(QStringLiteral(" sales/a "), false);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(static_cast<int>(server.requests().size()), requests);
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("Sales\\A"));
    // The caption is the last part of the path, while FocusedFile keeps the full name as first
    // opened.
    EXPECT_EQ(tabs.FocusedCaption(), QStringLiteral("A"));
}

// No rule answers for the second file. The failed load shows a message, adds no tab and leaves B
// in front.
TEST_F(DesignTabControlTest, FailedOpenLeavesNoTab)
{
    TestSupport::MessageRecorder messages;
    tabs.Load(QStringLiteral("B"), false);
    tabs.Load(QStringLiteral("Missing"), false);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("B"));
    EXPECT_FALSE(messages.messages().isEmpty());
}

// The recorder answers No, which discards the change: Close reports success and the tab goes
// without a save.
TEST_F(DesignTabControlTest, ModifiedTabShowsStarAndAsksOnClose)
{
    TestSupport::MessageRecorder messages(QMessageBox::No);
    tabs.Load(QStringLiteral("B"), false);
    tabs.AddModified();
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("B*")});
    EXPECT_TRUE(tabs.Close(ckDesigner));
    EXPECT_EQ(messages.questions(), QStringList{QStringLiteral("Save worksheet?")});
    EXPECT_EQ(tabs.count(), 0);
}

// Cancel stops the closing, and the false result tells the caller so.
TEST_F(DesignTabControlTest, CancelKeepsTheTab)
{
    TestSupport::MessageRecorder messages(QMessageBox::Cancel);
    tabs.Load(QStringLiteral("B"), false);
    tabs.AddModified();
    EXPECT_FALSE(tabs.Close(ckDesigner));
    EXPECT_EQ(tabs.count(), 1);
}

// The server refuses each save here, so the change exists only in the open tab and must not be
// lost there.
TEST_F(DesignTabControlTest, FailedSaveKeepsTabTextAndModifiedFlag)
{
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule SET FILE\noutput Error: Disk full.\n")));
    tabs.Load(QStringLiteral("B"), false);
    tabs.AddModified();
    EXPECT_FALSE(tabs.Save());
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_TRUE(tabs.FocusedFrame()->Modified());
    // Yes in the close question with a failing save refuses to close.
    EXPECT_FALSE(tabs.Close(ckDesigner));
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("B*")});
    // Save As keeps the old name when the save fails.
    const QString name = tabs.FocusedFrame()->objectName();
    EXPECT_FALSE(tabs.SaveAsFile(QStringLiteral("Other")));
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("B"));
    EXPECT_EQ(tabs.FocusedFrame()->objectName(), name);
}

// A successful save removes the flag and with it the star in the caption.
TEST_F(DesignTabControlTest, SaveClearsModified)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule SET FILE\noutput OK\n")));
    tabs.Load(QStringLiteral("B"), false);
    tabs.AddModified();
    EXPECT_TRUE(tabs.Save());
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("B")});
    // The request names the file in the form [App\B], one entry per line, and the worksheet
    // follows as text that starts with its outermost object.
    EXPECT_TRUE(server.lastRequest().body.startsWith("SET FILE\r\nFILE=[App\\B]\r\nTEXT=object "));
}

// Closing B in the middle leads to A on its left. A at index 0 has no left neighbour, so closing
// it leads to C.
TEST_F(DesignTabControlTest, ClosingActivatesLeftNeighbour)
{
    tabs.Load(QStringLiteral("Sales\\A"), false);
    tabs.Load(QStringLiteral("B"), false);
    tabs.Load(QStringLiteral("C"), false);
    tabs.setCurrentIndex(1);
    EXPECT_TRUE(tabs.Close(ckDesigner));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("Sales\\A"));
    tabs.setCurrentIndex(0);
    EXPECT_TRUE(tabs.Close(ckDesigner));
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("C"));
}

// A tab that holds the start worksheet may stay open although Close returns true, so callers
// cannot take the result as proof that the tab is gone.
TEST_F(DesignTabControlTest, StartWorksheetRule)
{
    tabs.Load(QStringLiteral("Start"), true);
    tabs.Load(QStringLiteral("B"), false);
    tabs.setCurrentIndex(0);
    // With ckNoStart the start worksheet is passed over even for a designer.
    EXPECT_TRUE(tabs.Close(ckNoStart));
    EXPECT_EQ(tabs.count(), 2);
    // Without the designer right ckDesigner spares it too, so CloseAll below removes only B.
    connection.SetDesigner(false);
    EXPECT_TRUE(tabs.Close(ckDesigner));
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_TRUE(tabs.CloseAll(ckDesigner));
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Start")});
    // With the right restored the same call closes the start worksheet as well.
    connection.SetDesigner(true);
    EXPECT_TRUE(tabs.Close(ckDesigner));
    EXPECT_EQ(tabs.count(), 0);
}

TEST_F(DesignTabControlTest, ModifiedWithoutDesignerRightIsDiscarded)
{
    tabs.Load(QStringLiteral("B"), false);
    tabs.FocusedFrame()->AddModified();
    // The worksheet is flagged while the right still exists; once it is gone the change cannot be
    // saved by this user, so closing does not ask.
    connection.SetDesigner(false);
    tabs.AddModified();
    EXPECT_TRUE(tabs.Close(ckDesigner)); // no question: the recorder would fail the test
    EXPECT_EQ(tabs.count(), 0);
}

// View settings are kept in a local file for each worksheet and are written when its tab closes.
TEST_F(DesignTabControlTest, ClosingSavesTheViewSettingsOfTheWorksheet)
{
    InitFolders();
    // The name joins database and worksheet path with underscores: Demo and Sales\A give
    // Demo_Sales_A.
    const QString file = QDir(WorksheetsFolder).filePath(QStringLiteral("Demo_Sales_A"));
    // A file from an earlier run could hold the same value and hide a missing write.
    QFile::remove(file);
    tabs.Load(QStringLiteral("Sales\\A"), false);
    tabs.FocusedFrame()->SetLoadSaveSettings(true);
    tabs.FocusedFrame()->SetVersion(4);
    EXPECT_TRUE(tabs.Close(ckDesigner));
    const TRegistryIni ini(file);
    // The default of -1 differs from the expected 4, so a missing entry cannot pass.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Frame"), QStringLiteral("Version"), -1), 4);
}

// A new worksheet is sent to the server at once, which is why the rule for SET FILE has to be
// loaded first.
TEST_F(DesignTabControlTest, NewWorksheetGetsDefaultLayoutsAndIsSaved)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule SET FILE\noutput OK\n")));
    ASSERT_TRUE(tabs.NewFile(QStringLiteral("Sales/New")));
    // One call tells the host to refresh its list of files.
    EXPECT_EQ(host.FilesUpdated, 1);
    TIntFrame *frame = tabs.FocusedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FileName(), QStringLiteral("Sales\\New"));
    EXPECT_NE(frame->Panel(), nullptr);
    EXPECT_NE(frame->findChild<TIntGrid *>(QStringLiteral("GridFilter")), nullptr);
    EXPECT_NE(frame->findChild<TIntGrid *>(QStringLiteral("GridWorksheet")), nullptr);
    EXPECT_TRUE(server.lastRequest().body.startsWith("SET FILE\r\nFILE=[App\\Sales\\New]\r\n"));
}

// On the phone a closed tab is hidden and not removed, so count() stays at 2 while
// VisibleTabCount() falls to 1 and then 0.
TEST_F(DesignTabControlTest, PhoneHidesClosedTabsAndTheStrip)
{
    DesktopMode = false;
    // Created after the switch to the phone layout, since the fixture's own tabs were made before
    // it.
    TDesignTabControl phone;
    SetDesignTabs(&phone);
    phone.resize(400, 700);
    phone.Load(QStringLiteral("B"), false);
    // The window is never shown here, so isVisible() would be false throughout; isVisibleTo()
    // tells whether the strip would show with its parent. It does so only with two visible tabs.
    EXPECT_FALSE(phone.tabBar()->isVisibleTo(&phone));
    phone.Load(QStringLiteral("C"), false);
    EXPECT_TRUE(phone.tabBar()->isVisibleTo(&phone));
    EXPECT_TRUE(phone.Close(ckDesigner));
    EXPECT_EQ(phone.count(), 2);
    EXPECT_EQ(phone.VisibleTabCount(), 1);
    EXPECT_FALSE(phone.tabBar()->isVisibleTo(&phone));
    EXPECT_TRUE(phone.Close(ckDesigner));
    EXPECT_EQ(phone.VisibleTabCount(), 0);
    EXPECT_EQ(phone.FocusedFrame(), nullptr);
    DesktopMode = true;
    // The local control ends with this function, so the fixture's tabs are registered again in its
    // place.
    SetDesignTabs(&tabs);
}

} // namespace

namespace {

// With ten worksheets open the tabs narrow, but each keeps at least 12 characters of its name
// before the cut mark, the bar scrolls to the tabs out of sight, and a modified worksheet's mark
// is never what is cut away.
TEST_F(DesignTabControlTest, TenOpenWorksheetsKeepReadableTabsAndTheirModifiedMark)
{
    QStringList names;
    QString rules;
    for (int i = 1; i <= 10; ++i) {
        names.append(QStringLiteral("Statistics of region %1").arg(i));
        rules += Rule(names.constLast());
    }
    ASSERT_TRUE(server.loadFixtures(rules));
    for (const QString &name : std::as_const(names))
        tabs.Load(name, false);
    ASSERT_EQ(tabs.count(), 10);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // The tab loaded last is the focused one, so the mark goes to index 9.
    tabs.FocusedFrame()->SetModified(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs.tabText(9), names.constLast() + u'*');

    QTabBar *bar = tabs.tabBar();
    // This device collects the texts painted on it, which shows what a user would read; tabText()
    // would give the uncut names.
    TestSupport::TDrawnTexts device(bar->size());
    {
        // The inner braces end the painter before the texts are read from the device.
        QPainter painter(&device);
        bar->render(&painter);
    }
    const QStringList drawn = device.Texts();
    ASSERT_GE(drawn.size(), 3);
    for (const QString &text : drawn) {
        SCOPED_TRACE(text.toStdString());
        const QString name = text.endsWith(u'*') ? text.chopped(1) : text;
        const bool whole = names.contains(name);
        // At least 12 characters of the name plus the cut mark make 13. "Statistics o" with the
        // mark just passes, and the part before the mark must be the start of a real name.
        const bool cut = name.endsWith(CutMark) && name.size() >= 13 &&
                         std::any_of(names.cbegin(), names.cend(), [&](const QString &each) {
                             return each.startsWith(name.chopped(1));
                         });
        EXPECT_TRUE(whole || cut);
    }
    EXPECT_TRUE(std::any_of(drawn.cbegin(), drawn.cend(), [](const QString &text) {
        return text.endsWith(u'*');
    })) << "the modified worksheet's tab is in sight with its mark";
    // Not all ten fit: the bar shows its scroll buttons.
    EXPECT_LT(drawn.size(), 10);
    const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>();
    EXPECT_TRUE(std::any_of(buttons.cbegin(), buttons.cend(),
                            [](const QToolButton *button) { return button->isVisible(); }));
    TestSupport::saveScreenshot(&tabs, QStringLiteral("DesignTabsTenWorksheets"));
}

} // namespace
