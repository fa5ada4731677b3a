/*
 * Drives the template tool against a local TestServer that answers from scripted rules. The tests
 * click the tool's controls or open and save files, then check the global TemplateValues, the body
 * of the last request and the messages shown. The tool finds its connection, the design tabs and
 * the messenger workbench through globals, so these have to be set before it acts and cleared
 * before the objects behind them go. The last tests open the demo templates and apply a template
 * to real worksheets.
 */
#include "ToolTemplate.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "FileImagesHost.h"
#include "IntFrame.h"
#include "IntSpark.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// A rule without a match line answers what the specific rules of the same command leave over:
// opening Missing gets "Error: File not found.", while Corporate gets its two lines. The Columns
// reply succeeds but names its field Line instead of Text, so the tool finds no template text in
// it.
const QString Fixtures = uR"(
rule SHOW FILES
  match DIRECTORY=AppTemplates
  output OK
  field Kind String
  field Name String
  field File String
  record File | Corporate | Corporate
  record Directory | Seasons | Seasons

rule GET FILE
  match FILE=[AppTemplates\Corporate]
  output OK
  field Text String
  record ColorSchema=Fall
  record TableGridLines=False

rule GET FILE
  match FILE=[AppTemplates\Columns]
  output OK
  field Line String
  record ColorSchema=Cold

rule GET FILE
  output Error: File not found.

rule SET FILE
  match FILE=[AppTemplates\Locked]
  output Error: The file is locked.

rule SET FILE
  output OK
)"_s;

class ToolTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitFolders();
        // Removed here and again in TearDown, so that no test starts with settings another one
        // left behind.
        QFile::remove(SettingsFileName);
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        // LoadTemplate has to start from no values: it then fills in the two default lines that
        // the first test expects.
        TemplateValues.clear();
        DesignMode = true;
        Tool = new TToolTemplateForm;
        Tool->LoadTemplate();
        // Drops whatever the tool sent while loading, so that the recorded requests are the test's
        // own.
        Server.clearRequests();
    }
    void TearDown() override
    {
        // Runs even when an assertion ended SetUp early; the pointer is then still null.
        if (Tool) {
            Tool->ClearChanged();
            Tool->close();
        }
        // Objects handed to deleteLater go now, while Connection and Server still exist, instead
        // of waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TemplateValues.clear();
        GlobalConnection = nullptr;
        DesignMode = false;
        QFile::remove(SettingsFileName);
    }

    TFileImagesHost Images;
    TestServer Server;
    // Members are destroyed in reverse order, so the connection goes before the server it talks
    // to.
    TConnection Connection;
    QPointer<TToolTemplateForm> Tool;
};

TEST_F(ToolTemplateTest, AnEmptyTemplateShowsColorfulOneWithGridLines)
{
    EXPECT_EQ(TemplateValues, (QStringList{u"ColorSchema=Colorful1"_s, u"TableGridLines=True"_s}));
    EXPECT_TRUE(Tool->ColorSchemaButton(csColorful1)->isChecked());
    // The caption sets the number apart, the stored value does not: "Colorful 1" on the button,
    // ColorSchema=Colorful1 in the template.
    EXPECT_EQ(Tool->ColorSchemaButton(csColorful1)->text(), u"Colorful 1"_s);
    EXPECT_EQ(Tool->ColorSchemaButton(csMonochromatic13)->text(), u"Monochromatic 13"_s);
    EXPECT_TRUE(Tool->EditTableGridLines()->isChecked());
    EXPECT_FALSE(Tool->Changed());
    EXPECT_EQ(Tool->windowTitle(), u"Collection"_s);
    // The two records of the SHOW FILES rule: the file Corporate and the directory Seasons.
    EXPECT_EQ(Tool->TreeFiles()->topLevelItemCount(), 2);
    EXPECT_EQ(Tool->ColorSchemaSample(0)->palette().color(QPalette::Window).rgba(),
              SchemaColor(csColorful1, 0));

    // The controls change the template at once.
    Tool->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Tool));
    Tool->ColorSchemaButton(csFall)->click();
    Tool->EditTableGridLines()->setChecked(false);
    EXPECT_EQ(TemplateValues, (QStringList{u"ColorSchema=Fall"_s, u"TableGridLines=False"_s}));
    EXPECT_TRUE(Tool->Changed());
    TestSupport::saveScreenshot(Tool, u"tool-template"_s);
}

TEST_F(ToolTemplateTest, SavingAndOpeningSendTheTemplateLines)
{
    Tool->ColorSchemaButton(csModern)->click();
    ASSERT_TRUE(Tool->SaveTemplateFile(u"Corporate"_s));
    // Only the schema was clicked, yet both lines go out: a save sends the whole template, one
    // TEXT entry for each line.
    EXPECT_EQ(Server.lastRequest().body,
              RequestBody({u"SET FILE"_s, u"FILE=[AppTemplates\\Corporate]"_s,
                           u"TEXT=ColorSchema=Modern"_s, u"TEXT=TableGridLines=True"_s}));
    EXPECT_FALSE(Tool->Changed());

    ASSERT_TRUE(Tool->OpenTemplateFile(u"Corporate"_s));
    EXPECT_EQ(Server.lastRequest().body,
              RequestBody({u"GET FILE"_s, u"FILE=[AppTemplates\\Corporate]"_s}));
    // The reply comes from the fixture, not from the save above, so Modern and True give way to
    // Fall and False, in the values as well as in the controls.
    EXPECT_EQ(TemplateValues, (QStringList{u"ColorSchema=Fall"_s, u"TableGridLines=False"_s}));
    EXPECT_TRUE(Tool->ColorSchemaButton(csFall)->isChecked());
    EXPECT_FALSE(Tool->EditTableGridLines()->isChecked());
    EXPECT_EQ(Tool->File(), u"Corporate"_s);
    EXPECT_EQ(Tool->windowTitle(), u"Template: Corporate"_s);
}

TEST_F(ToolTemplateTest, RepliesThatReadNothingOpenNothing)
{
    TestSupport::MessageRecorder messages;
    ASSERT_TRUE(Tool->OpenTemplateFile(u"Corporate"_s));
    // Without the column "Text" and after a refusal, the open file and the values stay.
    EXPECT_FALSE(Tool->OpenTemplateFile(u"Columns"_s));
    EXPECT_FALSE(Tool->OpenTemplateFile(u"Missing"_s));
    // Only the refusal brings a message; the reply without the column fails silently, hence a
    // single text after two failed calls.
    EXPECT_EQ(messages.messages(), QStringList{u"Error: File not found."_s});
    EXPECT_EQ(Tool->File(), u"Corporate"_s);
    EXPECT_EQ(TemplateValues, (QStringList{u"ColorSchema=Fall"_s, u"TableGridLines=False"_s}));

    // A failed save keeps the changes.
    Tool->ColorSchemaButton(csTiles)->click();
    EXPECT_FALSE(Tool->SaveTemplateFile(u"Locked"_s));
    EXPECT_TRUE(Tool->Changed());
}

TEST_F(ToolTemplateTest, SaveChangesIsAskedOnlyForAnOpenFile)
{
    // Answers questions with Cancel until setAnswer changes it.
    TestSupport::MessageRecorder messages(QMessageBox::Cancel);
    Tool->ColorSchemaButton(csCold)->click();
    // True means the caller may go on. With no file open that holds without a question, even
    // though the schema was changed; later Cancel gives false, and Yes saves first and then gives
    // true.
    EXPECT_TRUE(Tool->AskSaveChanges());
    EXPECT_TRUE(messages.questions().isEmpty());

    ASSERT_TRUE(Tool->OpenTemplateFile(u"Corporate"_s));
    Tool->ColorSchemaButton(csCold)->click();
    EXPECT_FALSE(Tool->AskSaveChanges());
    EXPECT_EQ(messages.questions(), QStringList{u"Save changes?"_s});
    messages.setAnswer(QMessageBox::Yes);
    Server.clearRequests();
    EXPECT_TRUE(Tool->AskSaveChanges());
    // Cold comes from the click and False from the opened Corporate template, so the save carries
    // both.
    EXPECT_EQ(Server.lastRequest().body,
              RequestBody({u"SET FILE"_s, u"FILE=[AppTemplates\\Corporate]"_s,
                           u"TEXT=ColorSchema=Cold"_s, u"TEXT=TableGridLines=False"_s}));
}

TEST_F(ToolTemplateTest, ApplyingWithoutAWorksheetSaysSo)
{
    TestSupport::MessageRecorder messages;
    SetDesignTabs(nullptr);
    Tool->MenuItem(u"MenuTemplateApply"_s)->trigger();
    Tool->MenuItem(u"MenuTemplateApplyAll"_s)->trigger();
    // One message for each of the two menu items.
    EXPECT_EQ(messages.messages(), QStringList(2, u"No worksheet."_s));
}

// The demo's templates: the tool lists and opens them from the sample data.
TEST(ToolTemplateSample, OpensTheDemoTemplates)
{
    InitFolders();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"apptemplates"_s, u"files"_s}));
    TConnection connection;
    TestSupport::ConnectTo(connection, server);
    GlobalConnection = &connection;
    TemplateValues.clear();
    TFileImagesHost images;
    {
        // The inner scope destroys the form before the connection global it uses is reset.
        TToolTemplateForm tool;
        tool.LoadTemplate();
        EXPECT_EQ(tool.TreeFiles()->topLevelItemCount(), 2);
        // The path is relative to the template folder and may lead into a subdirectory.
        EXPECT_TRUE(tool.OpenTemplateFile(u"Seasons\\Winter"_s));
        EXPECT_EQ(TemplateValues, (QStringList{u"ColorSchema=Cold"_s, u"TableGridLines=True"_s}));
        tool.ClearChanged();
    }
    TemplateValues.clear();
    GlobalConnection = nullptr;
}

// The open worksheets as the main window hands them to global sends.
class TTabsWorkbench : public IMessengerWorkbench
{
public:
    explicit TTabsWorkbench(TDesignTabControl &tabs)
        : FTabs(tabs)
    {
    }
    // With no main window and no side panels, the visible frames of the tabs are the only
    // receivers this workbench offers.
    QObject *MessengerMainWindow() const override { return nullptr; }
    QObjectList MessengerSidePanels() const override { return {}; }
    QObjectList MessengerVisibleFrames() const override { return FTabs.VisibleFrames(); }

private:
    // Held by reference, so the tab control has to outlive this object.
    TDesignTabControl &FTabs;
};

TEST_F(ToolTemplateTest, ApplyReachesTheFocusedWorksheetAndApplyAllEveryOne)
{
    RegisterWorksheetClasses();
    TDesignTabControl tabs;
    tabs.resize(600, 400);
    SetDesignTabs(&tabs);
    TTabsWorkbench workbench(tabs);
    SetMessengerWorkbench(&workbench);
    TIntFrame *first = tabs.AddFileTab(u"First"_s)->Frame();
    TIntFrame *second = tabs.AddFileTab(u"Second"_s)->Frame();
    // A spark line in each: it takes the template's colour schema when the template reaches it.
    auto *inFirst = new TIntSpark(first);
    auto *inSecond = new TIntSpark(second);
    tabs.show();
    QCoreApplication::processEvents();
    TIntFrame *focused = tabs.FocusedFrame();
    // Which worksheet has the focus is left open; the sparks are sorted into focused and other, so
    // the checks hold either way.
    ASSERT_TRUE(focused == first || focused == second);
    TIntSpark *inFocused = focused == first ? inFirst : inSecond;
    TIntSpark *inOther = focused == first ? inSecond : inFirst;
    // Cold can prove that the template arrived only if the spark starts with another schema.
    ASSERT_EQ(inFocused->ColorSchema(), csColorful1);
    Tool->ColorSchemaButton(csCold)->click();

    Tool->MenuItem(u"MenuTemplateApply"_s)->trigger();
    EXPECT_EQ(inFocused->ColorSchema(), csCold);
    EXPECT_EQ(inOther->ColorSchema(), csColorful1);
    // Set back, so that Cold after the next menu item can come only from Apply All.
    inFocused->SetColorSchema(csColorful1);
    Tool->MenuItem(u"MenuTemplateApplyAll"_s)->trigger();
    EXPECT_EQ(inFocused->ColorSchema(), csCold);
    EXPECT_EQ(inOther->ColorSchema(), csCold);
    // Both globals point at locals of this test, and TearDown still closes the tool after these
    // are gone.
    SetMessengerWorkbench(nullptr);
    SetDesignTabs(nullptr);
}

} // namespace
