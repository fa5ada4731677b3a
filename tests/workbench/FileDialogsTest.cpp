/*
 * Runs the open and save file dialogs against a local test server that answers from scripted
 * rules. The fixture connects a TConnection to that server and publishes it as GlobalConnection; a
 * test then loads a dialog with a root, a focus file and a flag, works it with mouse and keys, and
 * compares the request bodies, the recorded messages and the global DialogResultText. The flag of
 * LoadFile asks for the None button in the open dialog and for Save As in the save dialog. The
 * last tests reach the dialogs through the tab control, which opens them modally.
 */
#include "Connection.h"
#include "DesignLoadFileForm.h"
#include "DesignSaveFileForm.h"
#include "DesignTabControl.h"
#include "FileImagesHost.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkFiles.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

using TestSupport::WhenModal;

// The server's script: a small tree below App, with one listing rule for each folder. App\Gone
// fails on purpose, as does the check of Broken, and Fieldless answers without the Exists field.
// The last CHECK FILE rule has no match line and answers False, so a name without a rule of its
// own, such as Fresh or Forecast, counts as free. Sales lists its entries out of display order to
// show that the dialog arranges them.
const QString Fixtures = QStringLiteral(R"(
rule SHOW FILES
  match DIRECTORY=App
  output OK
  field Kind String
  field Name String
  field File String
  record File | Start | Start
  record Directory | Sales | Sales

rule SHOW FILES
  match DIRECTORY=App\Sales
  output OK
  field Kind String
  field Name String
  field File String
  record File | Q1 | Q1
  record Directory | 2024 | 2024
  record File | Q2 | Q2

rule SHOW FILES
  match DIRECTORY=App\Sales\2024
  output OK
  field Kind String
  field Name String
  field File String
  record File | Plan | Plan

rule SHOW FILES
  match DIRECTORY=App\Gone
  output Error: Directory not found.

rule CHECK FILE
  match FILE=App\Sales\Q1
  output OK
  field Exists Boolean
  record True

rule CHECK FILE
  match FILE=App\Sales\Q2
  output OK
  field Exists Boolean
  record True

rule CHECK FILE
  match FILE=App\Sales\Broken
  output Error: The check failed.

rule CHECK FILE
  match FILE=App\Sales\Fieldless
  output OK
  field Other Boolean
  record True

rule CHECK FILE
  output OK
  field Exists Boolean
  record False

rule SET FILE
  output OK
)");

using TestSupport::RequestBody;

// The exact body expected for a folder listing. Tests compare whole bodies, so a changed parameter
// or order in the dialog's request shows up as a failure.
QByteArray ShowFiles(const QString &folder)
{
    return RequestBody({QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=") + folder,
                        QStringLiteral("SUBDIRECTORIES=False")});
}

QByteArray CheckFile(const QString &file)
{
    return RequestBody({QStringLiteral("CHECK FILE"), QStringLiteral("FILE=") + file});
}

// Takes the first column of the top level only, in display order.
QStringList Texts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

// Searches the top level only, because the match flags do not include recursion. Gives null when
// nothing matches and the first hit when several do.
QTreeWidgetItem *ItemOf(const QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Each test gets its own server and connection, but the dialogs also use process-wide globals,
// which SetUp therefore sets afresh.
class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DesktopMode = true;
        InitFolders();
        ASSERT_TRUE(Server.start());
        // A typing error in the rules stops the test here, with the parser's messages, rather than
        // later as a puzzling reply.
        ASSERT_TRUE(Server.loadFixtures(Fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDesigner(true);
        GlobalConnection = &Connection;
        // A marker that no dialog produces, so a test can tell a result that was never written
        // from one that is empty.
        DialogResultText = QStringLiteral("untouched");
    }
    // Connection dies with the fixture, so the global must not go on pointing to it.
    void TearDown() override { GlobalConnection = nullptr; }

    QList<QByteArray> Bodies() const { return TestSupport::RequestBodies(Server); }
    static void Click(QTreeWidget *tree, const QString &text)
    {
        QTreeWidgetItem *item = ItemOf(tree, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        // The event goes to the viewport because visualItemRect is given in viewport coordinates.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
    static void DoubleClick(QTreeWidget *tree, const QString &text)
    {
        QTreeWidgetItem *item = ItemOf(tree, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        // The point is taken once, before the first click, so both events land on the same spot
        // even if the click changes the tree. The single click comes first, as with a real mouse,
        // so its own handling runs before that of the double-click.
        const QPoint point = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, point);
    }
    // Waits until the window is really on screen; Click and DoubleClick rely on item rectangles
    // that need a finished layout.
    template<typename T>
    static void Show(T &form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TFileImagesHost Images;
    TestServer Server;
    // Declared after Server and therefore destroyed before it, so the connection never outlives
    // the server it talks to.
    TConnection Connection;
};

TEST_F(FileDialogsTest, OpenStartsInTheFolderOfTheFocusFile)
{
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Open"));
    EXPECT_EQ(form.objectName(), QStringLiteral("DesignLoadFileForm"));
    // The focus file Sales\Q1 is split at its last part: the folder Sales is appended to the root
    // and listed once, and the path box shows it without the root.
    EXPECT_EQ(Bodies(), QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales"))});
    EXPECT_EQ(form.EditPath()->text(), QStringLiteral("Sales"));
    EXPECT_FALSE(form.EditPath()->isEnabled());
    // The server sent Q1, 2024, Q2, so this order is the dialog's work.
    EXPECT_EQ(Texts(form.TreeFiles()),
              (QStringList{QStringLiteral("2024"), QStringLiteral("Q1"), QStringLiteral("Q2")}));
    EXPECT_EQ(form.ButtonNone(), nullptr) << "None only when asked for";
    EXPECT_EQ(form.MenuFilesBack()->text(), QStringLiteral("Back"));
    EXPECT_EQ(form.MenuFilesRoot()->text(), QStringLiteral("Root"));
    EXPECT_EQ(form.PopupFiles()->actions().size(), 2);
    TestSupport::saveScreenshot(&form, QStringLiteral("open-file-dialog"));
}

TEST_F(FileDialogsTest, GeometryIsKeptInTheSectionOfTheForm)
{
    // A size stored by an earlier run would hide the default size checked below.
    QFile::remove(SettingsFileName);
    {
        // The inner scope ends the first form before the settings file is read.
        TDesignSaveFileForm form;
        form.LoadFile(QStringLiteral("App"), QString(), false);
        EXPECT_EQ(form.size(), QSize(272, 394));
        form.resize(300, 420);
        form.ButtonCancelClick();
    }
    const TRegistryIni ini(SettingsFileName);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DesignSaveFileForm"), QStringLiteral("Width"), 0),
              300);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DesignSaveFileForm"), QStringLiteral("Height"), 0),
              420);
    // No LoadFile here: the stored size is already applied by the constructor.
    TDesignSaveFileForm again;
    EXPECT_EQ(again.size(), QSize(300, 420));
    // Leaves no stored size behind for tests that run later.
    QFile::remove(SettingsFileName);
}

TEST_F(FileDialogsTest, OpenWithAnEmptyFocusStartsAtTheRoot)
{
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QString(), true);
    // An empty focus lists the root itself, with no trailing backslash.
    EXPECT_EQ(Bodies(), QList<QByteArray>{ShowFiles(QStringLiteral("App"))});
    EXPECT_EQ(form.EditPath()->text(), QString());
    EXPECT_NE(form.ButtonNone(), nullptr);
}

// OK has three outcomes, tried in turn on one form: a message when nothing is selected, silence
// for a folder, and acceptance for a file.
TEST_F(FileDialogsTest, OpenOkNeedsAFile)
{
    TestSupport::MessageRecorder messages;
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    // The focus file Q1 only chose the folder; it is not selected in the tree, so OK finds
    // nothing.
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Nothing selected.")});
    EXPECT_TRUE(form.isVisible());
    Click(form.TreeFiles(), QStringLiteral("2024"));
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages().size(), 1) << "a folder selected: OK does nothing";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    DoubleClick(form.TreeFiles(), QStringLiteral("2024"));
    EXPECT_EQ(form.EditPath()->text(), QStringLiteral("Sales\\2024"));
    Click(form.TreeFiles(), QStringLiteral("Plan"));
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    // The result holds the folders entered and the file name, but not the root App.
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\2024\\Plan"));
}

TEST_F(FileDialogsTest, OpenDoubleClickOnAFileChoosesIt)
{
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    DoubleClick(form.TreeFiles(), QStringLiteral("Q2"));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Q2"));
}

TEST_F(FileDialogsTest, OpenNoneGivesAnEmptyName)
{
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QString(), true);
    Show(form);
    QTest::mouseClick(form.ButtonNone(), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    // None is accepted with an empty name, unlike a cancelled dialog, which would leave the marker
    // text in place.
    EXPECT_EQ(DialogResultText, QString());
}

TEST_F(FileDialogsTest, BackAndRoot)
{
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QString(), false);
    // Drops the listing made by LoadFile, so the requests compared at the end are those of the
    // navigation alone.
    Server.clearRequests();
    form.MenuFilesBack()->trigger();
    EXPECT_TRUE(Server.requests().isEmpty()) << "Back at the root changes nothing";
    DoubleClick(form.TreeFiles(), QStringLiteral("Sales"));
    DoubleClick(form.TreeFiles(), QStringLiteral("2024"));
    EXPECT_EQ(form.Path(), (QStringList{QStringLiteral("Sales"), QStringLiteral("2024")}));
    form.MenuFilesBack()->trigger();
    EXPECT_EQ(form.EditPath()->text(), QStringLiteral("Sales"));
    form.MenuFilesRoot()->trigger();
    EXPECT_EQ(form.EditPath()->text(), QString());
    // Each step asks the server anew, and going back to Sales lists it a second time instead of
    // reusing the first reply. Back at the root added no request.
    EXPECT_EQ(Bodies(), (QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales")),
                                           ShowFiles(QStringLiteral("App\\Sales\\2024")),
                                           ShowFiles(QStringLiteral("App\\Sales")),
                                           ShowFiles(QStringLiteral("App"))}));
}

TEST_F(FileDialogsTest, FailedListingLeavesTheTreeEmpty)
{
    TestSupport::MessageRecorder messages;
    TDesignLoadFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Gone\\X"), false);
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Directory not found.")});
    EXPECT_EQ(form.TreeFiles()->topLevelItemCount(), 0);
    // The path moves to the folder before its listing is known and stays there after the error.
    EXPECT_EQ(form.EditPath()->text(), QStringLiteral("Gone"));
}

TEST_F(FileDialogsTest, SaveProposesTheLastPartSelected)
{
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New"));
    EXPECT_EQ(form.objectName(), QStringLiteral("DesignSaveFileForm"));
    EXPECT_EQ(form.EditPath()->text(), QStringLiteral("Sales"));
    EXPECT_EQ(form.EditName()->text(), QStringLiteral("Q1"));
    // The proposed name is selected and focused, so the first key typed replaces it.
    EXPECT_EQ(form.EditName()->selectedText(), QStringLiteral("Q1"));
    EXPECT_TRUE(form.EditName()->hasFocus());
    // Loading only lists the folder; whether the name exists is not asked before OK.
    EXPECT_EQ(Bodies(), QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales"))});
    form.EditName()->setText(QStringLiteral("Q3"));
    TestSupport::saveScreenshot(&form, QStringLiteral("save-file-dialog"));
}

TEST_F(FileDialogsTest, SaveAsCaption)
{
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Start"), true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save As"));
    EXPECT_EQ(form.EditName()->text(), QStringLiteral("Start"));
    // Start has no folder part, so the path stays empty and the whole text becomes the name.
    EXPECT_EQ(form.Path(), QStringList());
}

TEST_F(FileDialogsTest, NewRefusesAnExistingName)
{
    // The recorder would answer Yes, so an overwrite question asked by mistake would let the
    // dialog close and the test fail.
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    Server.clearRequests();
    // Return in the name box acts like the OK button.
    QTest::keyClick(form.EditName(), Qt::Key_Return);
    // Sent without brackets.
    EXPECT_EQ(Bodies(), QList<QByteArray>{CheckFile(QStringLiteral("App\\Sales\\Q1"))});
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("File already exists.")});
    EXPECT_TRUE(messages.questions().isEmpty()) << "no overwrite for a new file";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.EditName()->text(), QStringLiteral("Q1"));
    EXPECT_EQ(DialogResultText, QStringLiteral("untouched"));
}

TEST_F(FileDialogsTest, SaveAsAsksBeforeOverwriting)
{
    // The first answer is No and must leave the dialog open; the same form is then confirmed with
    // Yes, which shows that a refusal does not spoil a second attempt.
    TestSupport::MessageRecorder messages(QMessageBox::No);
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), true);
    Show(form);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.questions(), QStringList{QStringLiteral("File already exists. Overwrite?")});
    EXPECT_EQ(messages.lastButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(form.isVisible());
    messages.setAnswer(QMessageBox::Yes);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Q1"));
}

TEST_F(FileDialogsTest, NameIsTrimmedForTheCheckAndTheResult)
{
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    Server.clearRequests();
    form.EditName()->clear();
    // Typed with two spaces on either side. Both the request and the result must carry the bare
    // name; the server knows no Fresh, so it is accepted without a question.
    QTest::keyClicks(form.EditName(), QStringLiteral("  Fresh  "));
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(Bodies(), QList<QByteArray>{CheckFile(QStringLiteral("App\\Sales\\Fresh"))});
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Fresh"));
}

TEST_F(FileDialogsTest, AFailedCheckDoesNotBlockSaving)
{
    TestSupport::MessageRecorder messages;
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Broken"), false);
    Show(form);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    // The error is shown to the user, yet the dialog still accepts the name: only a clear answer
    // that the file exists holds it back.
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: The check failed.")});
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Broken"));
}

TEST_F(FileDialogsTest, AReplyWithoutExistsCountsAsNotExisting)
{
    TDesignSaveFileForm form;
    // The reply has a single field, Other, with the value True. Accepting the name proves that the
    // dialog looks up Exists by name and does not take whatever value comes first.
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Fieldless"), false);
    Show(form);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Fieldless"));
}

// One refused name with the message it must cause. The pointers refer to string literals, which
// live as long as the program.
struct TBadName
{
    const char16_t *Name;
    const char16_t *Message;
};

// Adds the parameter to the fixture, so each bad name runs with a fresh server and dialog.
class SaveNameTest : public FileDialogsTest, public ::testing::WithParamInterface<TBadName>
{
};

TEST_P(SaveNameTest, RefusedWithoutAsking)
{
    TestSupport::MessageRecorder messages;
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    Server.clearRequests();
    form.EditName()->setText(QString::fromUtf16(GetParam().Name));
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QStringList{QString::fromUtf16(GetParam().Message)});
    // Bad names are caught locally, before any request is sent, and the text is left as typed for
    // the user to correct.
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.EditName()->text(), QString::fromUtf16(GetParam().Name));
    EXPECT_EQ(form.Path(), QStringList{QStringLiteral("Sales")});
}

// An empty name and one of blanks give the same message, since the name is trimmed first. The
// others each hold one forbidden character, control characters included. The last row ends in z
// because a hex escape takes in every hex digit that follows: with b it would read as the single
// character 0x1b.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameTest,
    ::testing::Values(
        TBadName{u"", u"File name is empty."}, TBadName{u"  ", u"File name is empty."},
        TBadName{u"a\\b", u"Invalid file name."}, TBadName{u"a/b", u"Invalid file name."},
        TBadName{u"a:b", u"Invalid file name."}, TBadName{u"a*b", u"Invalid file name."},
        TBadName{u"a?b", u"Invalid file name."}, TBadName{u"a\"b", u"Invalid file name."},
        TBadName{u"a<b", u"Invalid file name."}, TBadName{u"a>b", u"Invalid file name."},
        TBadName{u"a|b", u"Invalid file name."}, TBadName{u"a\tb", u"Invalid file name."},
        TBadName{u"a\x01z", u"Invalid file name."}));

TEST_F(FileDialogsTest, ClickOnAFileCopiesItsName)
{
    TestSupport::MessageRecorder messages;
    TDesignSaveFileForm form;
    // New is no file in the listing, so the name seen after the click can only come from the tree.
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\New"), false);
    Show(form);
    Click(form.TreeFiles(), QStringLiteral("Q2"));
    EXPECT_EQ(form.EditName()->text(), QStringLiteral("Q2"));
    EXPECT_EQ(form.EditName()->selectedText(), QStringLiteral("Q2"));
    EXPECT_TRUE(form.EditName()->hasFocus());
    Click(form.TreeFiles(), QStringLiteral("2024"));
    EXPECT_EQ(form.EditName()->text(), QStringLiteral("Q2")) << "a folder copies nothing";
    // A double-click on a file does not choose it for a new file ...
    Server.clearRequests();
    DoubleClick(form.TreeFiles(), QStringLiteral("Q1"));
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FileDialogsTest, DoubleClickOnAFileRunsOkForSaveAs)
{
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\New"), true);
    Show(form);
    // The first click copies Q2 into the name box, and the double-click then runs the same check
    // as the OK button. Q2 exists, so the question appears and the recorder answers Yes.
    DoubleClick(form.TreeFiles(), QStringLiteral("Q2"));
    EXPECT_EQ(messages.questions(), QStringList{QStringLiteral("File already exists. Overwrite?")});
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(DialogResultText, QStringLiteral("Sales\\Q2"));
}

TEST_F(FileDialogsTest, EscapeCancels)
{
    TDesignSaveFileForm form;
    form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales\\Q1"), false);
    Show(form);
    QTest::keyClick(form.EditName(), Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
    // Cancelling must not touch the global result.
    EXPECT_EQ(DialogResultText, QStringLiteral("untouched"));
}

// The tab control asks for the name of a new worksheet through the save dialog.
class TDialogHost : public IDesignTabsHost
{
public:
    // Hands the request on unchanged, so the tabs open the real server dialogs instead of a
    // scripted answer.
    bool AskFileName(const QString &root, const QString &path, bool save, bool saveAs,
                     QString &result) override
    {
        return AskServerFileName(root, path, save, saveAs, result);
    }
};

TEST_F(FileDialogsTest, NewWorksheetThroughTheSaveDialog)
{
    RegisterWorksheetClasses();
    TDialogHost host;
    TDesignTabControl tabs;
    SetDesignTabs(&tabs);
    tabs.SetHost(&host);
    tabs.resize(600, 400);
    // The handler has to be set up before New, which does not return until the modal dialog is
    // closed. It replaces the proposed name New by typing over the selection.
    WhenModal<TDesignSaveFileForm>([](TDesignSaveFileForm *dialog) {
        dialog->EditName()->selectAll();
        QTest::keyClicks(dialog->EditName(), QStringLiteral("Forecast"));
        QTest::keyClick(dialog->EditName(), Qt::Key_Return);
    });
    tabs.New(QStringLiteral("Sales\\New"));
    ASSERT_NE(tabs.FocusedFrame(), nullptr);
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("Sales\\Forecast"));
    const QList<QByteArray> bodies = Bodies();
    // One listing, one check and then the write of the new worksheet. The write puts the file name
    // in brackets, while the check sends it bare.
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies.at(0), ShowFiles(QStringLiteral("App\\Sales")));
    EXPECT_EQ(bodies.at(1), CheckFile(QStringLiteral("App\\Sales\\Forecast")));
    EXPECT_TRUE(bodies.at(2).startsWith("SET FILE\r\nFILE=[App\\Sales\\Forecast]\r\n"));
}

TEST_F(FileDialogsTest, OpenWorksheetThroughTheOpenDialog)
{
    RegisterWorksheetClasses();
    // Adds a rule to those loaded by the fixture, whose listings the dialog still needs. The match
    // has brackets, as the file name is sent with them when a worksheet is read, and each record
    // is one line of its text.
    ASSERT_TRUE(Server.loadFixtures(QStringLiteral("rule GET FILE\nmatch FILE=[App\\Sales\\Q2]\n"
                                                   "output OK\nfield Text String\n"
                                                   "record \"object Q2: TIntFrame\"\n"
                                                   "record \"end\"\n")));
    TDialogHost host;
    TDesignTabControl tabs;
    SetDesignTabs(&tabs);
    tabs.SetHost(&host);
    // Set up before Load for the same reason as above. The first double-click enters the folder
    // and the second, on a file, closes the dialog with it.
    WhenModal<TDesignLoadFileForm>([](TDesignLoadFileForm *dialog) {
        DoubleClick(dialog->TreeFiles(), QStringLiteral("Sales"));
        DoubleClick(dialog->TreeFiles(), QStringLiteral("Q2"));
    });
    tabs.Load();
    ASSERT_NE(tabs.FocusedFrame(), nullptr);
    EXPECT_EQ(tabs.FocusedFile(), QStringLiteral("Sales\\Q2"));
}

} // namespace
