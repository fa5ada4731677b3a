/*
 * Checks the worksheet files panel and its rename dialog against a scripted server, first alone
 * and then inside the main window with the sample data. A logon message or a change of folder
 * makes the panel send SHOW FILES and refill its tree; opening, renaming and deleting act on the
 * selected item and send its path under the root App. Most checks compare the request bodies the
 * server received, so requests from the preparation are cleared first. The panels find the
 * connection and the tab control through global pointers, which the fixtures set and take back.
 */
#include "WorkFiles.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignRenameFileForm.h"
#include "DesignSaveFileForm.h"
#include "DesignTabControl.h"
#include "FileImagesHost.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "RefusedFileNames.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLogon.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

using TestSupport::WhenModal;

// The name and the file of "start" differ in case, so text and path can be told apart. The
// Template record must be left out of the list, the Columns reply lacks the File column, and Fails
// gives an error. For RENAME FILE and DELETE FILE a rule with a match stands before the plain one:
// the name Taken is refused while Free gets OK.
const QString Fixtures = QStringLiteral(R"(
rule SHOW FILES
  match DIRECTORY=App
  output OK
  field Kind String
  field Name String
  field File String
  record File | start | Start
  record Directory | Sales | Sales
  record File | Alpha | Alpha
  record Template | Thing | Thing
  record Directory | archive | archive

rule SHOW FILES
  match DIRECTORY=App\Sales
  output OK
  field Kind String
  field Name String
  field File String
  record File | Q1 | Q1
  record Directory | 2024 | 2024

rule SHOW FILES
  match DIRECTORY=App\Sales\2024
  output OK
  field Kind String
  field Name String
  field File String
  record File | Plan | Plan

rule SHOW FILES
  match DIRECTORY=App\Columns
  output OK
  field Kind String
  field Name String
  record File | Lost

rule SHOW FILES
  match DIRECTORY=App\Fails
  output Error: Directory not found.

rule GET FILE
  match FILE=[App\Sales\2024\Plan]
  output OK
  field Text String
  record "object Plan: TIntFrame"
  record "  object GridWorksheet: TIntGrid"
  record "    Align = Client"
  record "  end"
  record "end"

rule RENAME FILE
  match NAME=[Taken]
  output Error: A file of this name exists.

rule RENAME FILE
  output OK

rule DELETE FILE
  match FILE=[App\Locked]
  output Error: The file is locked.

rule DELETE FILE
  output OK
)");

using TestSupport::RequestBody;

// The exact body of a listing request. The folder is the full path with the root, such as
// App\Sales, although the panel itself shows paths without App.
QByteArray ShowFiles(const QString &folder)
{
    return RequestBody({QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=") + folder,
                        QStringLiteral("SUBDIRECTORIES=False")});
}

// The receiver has to implement IMessengerReceiver as well as being a QObject, since the result of
// the cast is used directly.
void SendKind(QObject *receiver, TMessengerKind kind)
{
    TMessenger messenger;
    messenger.SetKind(kind);
    dynamic_cast<IMessengerReceiver *>(receiver)->SetMessenger(messenger);
}

// Top-level items are enough, because the panel shows one folder at a time as a flat list. The
// order is kept, so comparisons check the sorting too.
QStringList Texts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts.append(tree.topLevelItem(i)->text(0));
    return texts;
}

// Gives null when no item has this text, and the first when several do. The match is exact in
// case, so "start" does not find "Start".
QTreeWidgetItem *ItemOf(const QTreeWidget &tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// The panel as the main window shows it: caption, menu bar, path label and the tree.
class TPanel : public QWidget
{
public:
    TPanel()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *caption = new QLabel(QStringLiteral("Worksheets"), this);
        caption->setContentsMargins(6, 4, 6, 4);
        layout->addWidget(caption);
        MenuBar = new QMenuBar(this);
        // Keeps the bar inside the panel on platforms that would otherwise move it to the system's
        // menu bar.
        MenuBar->setNativeMenuBar(false);
        // Tests reach these actions by position, New being at(1), so their order matters.
        for (const char16_t *text : {u"Back", u"New", u"Rename", u"Delete"})
            MenuBar->addAction(QString::fromUtf16(text));
        layout->addWidget(MenuBar);
        Label = new QLabel(this);
        Label->setContentsMargins(6, 2, 6, 2);
        layout->addWidget(Label);
        Files = new TWorkFiles(this);
        // The stretch of 1 gives the tree the height left over by the caption, bar and label.
        layout->addWidget(Files, 1);
        // The panel is handed its bar and label from outside; it enables the one and writes the
        // folder path to the other.
        Files->SetMenuBar(MenuBar);
        Files->SetLabelPath(Label);
        resize(244, 313);
    }
    // Children of this widget, deleted with it; the pointers are for the tests to reach them.
    QMenuBar *MenuBar;
    QLabel *Label;
    TWorkFiles *Files;
};

// Runs the panel with a real tab control, so a test can follow a file from the list to its opened
// tab.
class WorkFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text of a worksheet names classes such as TIntFrame and TIntGrid, so these are
        // registered before a test opens one.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        DesktopMode = true;
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDesigner(true);
        GlobalConnection = &Connection;
        // Files opened from the panel land in this tab control, where the tests look for them.
        GlobalDesignTabControl = &Tabs;
        Tabs.resize(600, 400);
    }
    // Both pointers lead to members of the fixture, so they are reset before those are destroyed.
    void TearDown() override
    {
        GlobalDesignTabControl = nullptr;
        GlobalConnection = nullptr;
    }

    TWorkFiles &Files() { return *Panel.Files; }
    // Logs on and forgets the listing of the root that this causes, so a test sees just the
    // requests of its own steps.
    void Logon()
    {
        SendKind(&Files(), mkDatabaseLogon);
        Server.clearRequests();
    }
    QList<QByteArray> Bodies() const { return TestSupport::RequestBodies(Server); }
    void DoubleClick(const QString &text)
    {
        QTreeWidgetItem *item = ItemOf(Files(), text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        // The rectangle is in viewport coordinates, which is why the events go to the viewport and
        // not to the tree. The point is taken once, before the clicks: opening a folder refills
        // the tree, and the item may be gone when the button is released.
        const QPoint point = Files().visualItemRect(item).center();
        QTest::mouseClick(Files().viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(Files().viewport(), Qt::LeftButton, {}, point);
        // The double click leaves the button down: it is let go, as a user does.
        QTest::mouseRelease(Files().viewport(), Qt::LeftButton, {}, point);
    }
    // Making an item current this way also selects it, which the panel's actions depend on.
    void Select(const QString &text)
    {
        QTreeWidgetItem *item = ItemOf(Files(), text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        Files().setCurrentItem(item);
    }

    TFileImagesHost Images;
    TestServer Server;
    TConnection Connection;
    TDesignTabControl Tabs;
    // Declared last and so destroyed first, while the tabs, the connection and the image host
    // still exist.
    TPanel Panel;
};

// Folders come first, and within folders and files the order ignores case: archive stands before
// Sales, though the server sent them the other way round and a plain comparison of characters
// would put the capital first.
TEST_F(WorkFilesTest, LogonListsTheRootFolderFoldersFirst)
{
    TestSupport::MessageRecorder messages;
    // Disabled by hand, so that finding it enabled later is the work of the logon.
    Panel.MenuBar->actions().at(1)->setEnabled(false);
    SendKind(&Files(), mkDatabaseLogon);
    EXPECT_EQ(Bodies(), QList<QByteArray>{ShowFiles(QStringLiteral("App"))});
    // Other kinds than folders and files are left out.
    EXPECT_EQ(Texts(Files()), (QStringList{QStringLiteral("archive"), QStringLiteral("Sales"),
                                           QStringLiteral("Alpha"), QStringLiteral("start")}));
    const QTreeWidgetItem *sales = ItemOf(Files(), QStringLiteral("Sales"));
    EXPECT_EQ(FileItemTagOf(sales), FolderItemTag);
    // The path leaves out the root: it is relative to App.
    EXPECT_EQ(FileItemPathOf(sales), QStringLiteral("Sales"));
    EXPECT_EQ(sales->data(0, ImageIndexRole).toInt(), 41);
    const QTreeWidgetItem *start = ItemOf(Files(), QStringLiteral("start"));
    EXPECT_EQ(FileItemTagOf(start), WorksheetItemTag);
    // The path comes from the File column and the text from Name, hence the capital here.
    EXPECT_EQ(FileItemPathOf(start), QStringLiteral("Start"));
    EXPECT_EQ(start->data(0, ImageIndexRole).toInt(), 17);
    // At the root there is no path to show.
    EXPECT_EQ(Panel.Label->text(), QString());
    // Logged on: the panel's menu bar is enabled.
    for (const QAction *item : Panel.MenuBar->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(messages.messages().isEmpty());
    Panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    TestSupport::saveScreenshot(&Panel, QStringLiteral("work-files-root"));
}

// The designer right is checked before anything is sent, so the server sees no request at all.
TEST_F(WorkFilesTest, UserWithoutDesignerRightSeesAnEmptyPanel)
{
    Connection.SetDesigner(false);
    SendKind(&Files(), mkDatabaseLogon);
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_EQ(Files().topLevelItemCount(), 0);
}

// Goes the way a user does, by double clicks: a folder is entered and listed, a file is fetched
// and opened in a tab.
TEST_F(WorkFilesTest, SteppingIntoFoldersShowsThePathAndOpensTheFileByItsPath)
{
    Logon();
    DoubleClick(QStringLiteral("Sales"));
    EXPECT_EQ(Panel.Label->text(), QStringLiteral("Sales"));
    EXPECT_EQ(Texts(Files()), (QStringList{QStringLiteral("2024"), QStringLiteral("Q1")}));
    // An item's path includes the folders above it, so Q1 in Sales gives Sales\Q1.
    EXPECT_EQ(FileItemPathOf(ItemOf(Files(), QStringLiteral("Q1"))), QStringLiteral("Sales\\Q1"));
    DoubleClick(QStringLiteral("2024"));
    EXPECT_EQ(Files().GetPath(), QStringLiteral("Sales\\2024"));
    EXPECT_EQ(Panel.Label->text(), QStringLiteral("Sales\\2024"));
    // One listing for each step, and none for the folders in between.
    EXPECT_EQ(Bodies(), (QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales")),
                                           ShowFiles(QStringLiteral("App\\Sales\\2024"))}));
    Server.clearRequests();
    DoubleClick(QStringLiteral("Plan"));
    // For the server the root is put in front: Sales\2024\Plan is asked for as
    // App\Sales\2024\Plan.
    EXPECT_EQ(Bodies(),
              QList<QByteArray>{RequestBody(
                  {QStringLiteral("GET FILE"), QStringLiteral("FILE=[App\\Sales\\2024\\Plan]")})});
    ASSERT_NE(Tabs.FocusedFrame(), nullptr);
    // The tab remembers the whole path but shows only its last part as the title.
    EXPECT_EQ(Tabs.FocusedFile(), QStringLiteral("Sales\\2024\\Plan"));
    EXPECT_FALSE(Tabs.FocusedFrame()->Start());
    EXPECT_EQ(Tabs.tabText(0), QStringLiteral("Plan"));
}

TEST_F(WorkFilesTest, DeletingTheFileOfAnOpenWorksheetLeavesItsTabFlagged)
{
    Logon();
    // PushPath enters a folder as the double click does, without needing the item to be on screen.
    Files().PushPath(QStringLiteral("Sales"));
    Files().PushPath(QStringLiteral("2024"));
    DoubleClick(QStringLiteral("Plan"));
    ASSERT_EQ(Tabs.count(), 1);
    // The recorder answers the question about deleting with Yes; without it the message box would
    // wait for a user.
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    Select(QStringLiteral("Plan"));
    Files().DeleteFile();
    // The last request is the new listing of the folder after the delete, so the delete itself is
    // the one before it.
    EXPECT_EQ(Server.requests().at(Server.requests().size() - 2).body,
              RequestBody({QStringLiteral("DELETE FILE"),
                           QStringLiteral("FILE=[App\\Sales\\2024\\Plan]")}));
    ASSERT_EQ(Tabs.count(), 1);
    EXPECT_EQ(Tabs.FocusedFile(), QStringLiteral("Sales\\2024\\Plan"));
    // Its content is stored nowhere now: flagged as modified, and not saved by Save All.
    EXPECT_EQ(Tabs.tabText(0), QStringLiteral("Plan*"));
    EXPECT_TRUE(Tabs.Tab(0)->FileDeleted());
    // Counted after the delete, so an unchanged number proves that Save All sent nothing for the
    // flagged tab.
    const qsizetype requests = Server.requests().size();
    Tabs.SaveAll();
    EXPECT_EQ(Server.requests().size(), requests);
}

TEST_F(WorkFilesTest, BackAndRoot)
{
    Logon();
    Files().DeletePath();
    EXPECT_TRUE(Server.requests().isEmpty()) << "Back at the root does nothing";
    Files().PushPath(QStringLiteral("Sales"));
    Files().PushPath(QStringLiteral("2024"));
    // Drops the two listings made by entering the folders, leaving one for the step back and one
    // for the return to the root.
    Server.clearRequests();
    Files().DeletePath();
    EXPECT_EQ(Panel.Label->text(), QStringLiteral("Sales"));
    // Goes to the root at once from whatever depth, with a single listing.
    Files().ClearPath();
    EXPECT_EQ(Panel.Label->text(), QString());
    EXPECT_EQ(Files().Path(), QStringList());
    EXPECT_EQ(Bodies(), (QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales")),
                                           ShowFiles(QStringLiteral("App"))}));
}

// The folder outlasts the logoff: the next logon lists App\Sales again and not the root.
TEST_F(WorkFilesTest, LogoffEmptiesThePanelAndKeepsTheFolder)
{
    Logon();
    Files().PushPath(QStringLiteral("Sales"));
    // The user id is emptied before the logoff message and set again before the logon, so the
    // connection's state agrees with the message sent.
    Connection.SetUid(QString());
    SendKind(&Files(), mkDatabaseLogoff);
    EXPECT_EQ(Files().topLevelItemCount(), 0);
    EXPECT_EQ(Files().GetPath(), QStringLiteral("Sales"));
    for (const QAction *item : Panel.MenuBar->actions())
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    Connection.SetUid(QStringLiteral("U1"));
    Server.clearRequests();
    SendKind(&Files(), mkDatabaseLogon);
    EXPECT_EQ(Bodies(), QList<QByteArray>{ShowFiles(QStringLiteral("App\\Sales"))});
}

// The folder is entered even though its listing fails: the path stays, so the label shows where
// the panel is and Back leads out again.
TEST_F(WorkFilesTest, FailedListingLeavesTheTreeEmptyAndShowsThePath)
{
    Logon();
    TestSupport::MessageRecorder messages;
    Files().PushPath(QStringLiteral("Fails"));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Directory not found.")});
    EXPECT_EQ(Files().topLevelItemCount(), 0);
    EXPECT_EQ(Panel.Label->text(), QStringLiteral("Fails"));
}

// The one record, Lost, has a kind and a name but no file. An item without a path could not be
// opened, renamed or deleted, so the reply is dropped as a whole.
TEST_F(WorkFilesTest, ReplyWithoutTheThreeColumnsFillsNothing)
{
    Logon();
    Files().PushPath(QStringLiteral("Columns"));
    EXPECT_EQ(Files().topLevelItemCount(), 0);
    EXPECT_EQ(Panel.Label->text(), QStringLiteral("Columns"));
}

TEST_F(WorkFilesTest, DeleteAsksAndSendsTheFileLine)
{
    Logon();
    // Starts with No, so the first half of the test shows that asking alone changes nothing.
    TestSupport::MessageRecorder messages(QMessageBox::No);
    Files().DeleteFile();
    EXPECT_TRUE(messages.questions().isEmpty()) << "nothing selected: nothing asked";
    Select(QStringLiteral("Alpha"));
    Files().DeleteFile();
    EXPECT_EQ(messages.questions(), QStringList{QStringLiteral("Delete \"Alpha\"?")});
    EXPECT_EQ(messages.lastButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(Server.requests().isEmpty()) << "No sends nothing";
    // The selection is still Alpha, since the refused delete did not read the list again.
    messages.setAnswer(QMessageBox::Yes);
    Files().DeleteFile();
    // The listing follows the delete, so the panel shows what the server now holds.
    EXPECT_EQ(Bodies(), (QList<QByteArray>{RequestBody({QStringLiteral("DELETE FILE"),
                                                        QStringLiteral("FILE=[App\\Alpha]")}),
                                           ShowFiles(QStringLiteral("App"))}));
}

// The view may make an item current by itself (on focus); only a selected item is acted on.
TEST_F(WorkFilesTest, ACurrentItemThatIsNotSelectedIsNotActedOn)
{
    Logon();
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    // NoUpdate makes Alpha current but leaves the selection empty, the state that keyboard focus
    // can bring about. Select would not do here, because it selects the item too.
    Files().setCurrentItem(ItemOf(Files(), QStringLiteral("Alpha")), 0,
                           QItemSelectionModel::NoUpdate);
    Files().DeleteFile();
    Files().RenameFile();
    Files().OpenFile();
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_EQ(Tabs.count(), 0);
}

// A folder is deleted with the same request as a file. The question names just its last part,
// while the request carries the whole path.
TEST_F(WorkFilesTest, DeletingAFolderSendsItsPath)
{
    Logon();
    Files().PushPath(QStringLiteral("Sales"));
    Server.clearRequests();
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    Select(QStringLiteral("2024"));
    Files().DeleteFile();
    EXPECT_EQ(messages.questions(), QStringList{QStringLiteral("Delete \"2024\"?")});
    EXPECT_EQ(Bodies(), (QList<QByteArray>{RequestBody({QStringLiteral("DELETE FILE"),
                                                        QStringLiteral("FILE=[App\\Sales\\2024]")}),
                                           ShowFiles(QStringLiteral("App\\Sales"))}));
}

TEST_F(WorkFilesTest, FailedDeleteShowsTheAnswerAndChangesNothing)
{
    Logon();
    // The server's listing has no Locked, so the item is made by hand with the tag and path that
    // the panel reads from its items. The tree owns it.
    auto *locked = new QTreeWidgetItem(&Files());
    locked->setText(0, QStringLiteral("Locked"));
    locked->setData(0, ItemTagRole, WorksheetItemTag);
    locked->setData(0, ItemTagStringRole, QStringLiteral("Locked"));
    Files().setCurrentItem(locked);
    TestSupport::MessageRecorder messages(QMessageBox::Yes);
    Files().DeleteFile();
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: The file is locked.")});
    EXPECT_EQ(Server.requests().size(), 1) << "no re-read after a failure";
    // Four items from the logon and the one added by hand: the tree was neither cleared nor
    // reduced.
    EXPECT_EQ(Files().topLevelItemCount(), 5);
}

TEST_F(WorkFilesTest, RenameThroughTheDialogRereadsAfterOk)
{
    Logon();
    Files().PushPath(QStringLiteral("Sales"));
    Server.clearRequests();
    Select(QStringLiteral("Q1"));
    QString directory;
    QString old;
    // Set up before the call, because RenameFile returns only after the dialog has closed; the
    // dialog has to be worked from inside. The texts are copied out here, since the dialog is gone
    // when they are checked.
    WhenModal<TDesignRenameFileForm>([&](TDesignRenameFileForm *dialog) {
        directory = dialog->EditDirectory()->text();
        old = dialog->EditOld()->text();
        // With the old name selected the first key replaces it; otherwise the result would be
        // joined to "Q1".
        dialog->EditNew()->selectAll();
        QTest::keyClicks(dialog->EditNew(), QStringLiteral("Q[2]="));
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Files().RenameFile();
    EXPECT_EQ(directory, QStringLiteral("Sales"));
    EXPECT_EQ(old, QStringLiteral("Q1"));
    // The keys "[", "]" and "=" are swallowed while typing.
    EXPECT_EQ(Bodies(), (QList<QByteArray>{RequestBody({QStringLiteral("RENAME FILE"),
                                                        QStringLiteral("FILE=[App\\Sales\\Q1]"),
                                                        QStringLiteral("NAME=[Q2]")}),
                                           ShowFiles(QStringLiteral("App\\Sales"))}));
}

// Closing the dialog with Escape ends the rename with neither a rename request nor a new listing.
TEST_F(WorkFilesTest, CancelledRenameSendsNothing)
{
    Logon();
    Select(QStringLiteral("Alpha"));
    WhenModal<TDesignRenameFileForm>(
        [](TDesignRenameFileForm *dialog) { QTest::keyClick(dialog->EditNew(), Qt::Key_Escape); });
    Files().RenameFile();
    EXPECT_TRUE(Server.requests().isEmpty());
}

TEST_F(WorkFilesTest, NewProposesANameInTheFolderShown)
{
    // Works before the logon as well: at the root the proposal is the bare name, with no separator
    // in front.
    EXPECT_EQ(Files().NewFilePath(), QStringLiteral("New"));
    Logon();
    Files().PushPath(QStringLiteral("Sales"));
    EXPECT_EQ(Files().NewFilePath(), QStringLiteral("Sales\\New"));
}

// Drag only means that the view accepts no drops, so a worksheet can be dragged to a design but
// not into another place in the list.
TEST_F(WorkFilesTest, ItemsAreDraggedOutButNotMovedInside)
{
    EXPECT_TRUE(Files().dragEnabled());
    EXPECT_EQ(Files().dragDropMode(), QAbstractItemView::DragOnly);
}

// Runs the rename dialog by itself, shown without exec, so a test can go on working with it after
// a refused name.
class RenameDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        // Given with forward slashes on purpose; the first test checks that the dialog turns them
        // into backslashes.
        Form.LoadFile(QStringLiteral("App"), QStringLiteral("Sales/2024/Plan"));
        Form.show();
        // The window has to be exposed before the keyboard focus can be checked and keys sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TFileImagesHost Images;
    TestServer Server;
    TConnection Connection;
    TDesignRenameFileForm Form;
};

// Sales/2024/Plan is split at its last separator: the folder is Sales\2024 and the name Plan,
// which is also proposed as the new name. The root is kept apart and not shown in the folder
// field.
TEST_F(RenameDialogTest, LoadsTheParts)
{
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Rename"));
    EXPECT_EQ(Form.size(), QSize(272, 151));
    EXPECT_EQ(Form.Root(), QStringLiteral("App"));
    EXPECT_EQ(Form.File(), QStringLiteral("Sales\\2024\\Plan"));
    EXPECT_EQ(Form.Directory(), QStringLiteral("Sales\\2024"));
    EXPECT_EQ(Form.EditDirectory()->text(), QStringLiteral("Sales\\2024"));
    EXPECT_EQ(Form.EditOld()->text(), QStringLiteral("Plan"));
    EXPECT_EQ(Form.EditNew()->text(), QStringLiteral("Plan"));
    // Folder and old name are there to be read; the new name is the one field to type in, so it
    // has the focus.
    EXPECT_FALSE(Form.EditDirectory()->isEnabled());
    EXPECT_FALSE(Form.EditOld()->isEnabled());
    EXPECT_TRUE(Form.EditNew()->hasFocus());
    TestSupport::saveScreenshot(&Form, QStringLiteral("rename-file-dialog"));
}

TEST_F(RenameDialogTest, TypedBracketsHaveNoEffectAndEnterRunsOk)
{
    Form.EditNew()->clear();
    // Of the eight keys the brackets and the equals sign are swallowed, which leaves Plan2.
    QTest::keyClicks(Form.EditNew(), QStringLiteral("[Plan=2]"));
    EXPECT_EQ(Form.EditNew()->text(), QStringLiteral("Plan2"));
    QTest::keyClick(Form.EditNew(), Qt::Key_Return);
    EXPECT_EQ(Form.result(), mrOk);
    // Has to hold before the last request is read below, as there would be none to read.
    ASSERT_EQ(Server.requests().size(), 1);
    EXPECT_EQ(
        Server.lastRequest().body,
        RequestBody({QStringLiteral("RENAME FILE"), QStringLiteral("FILE=[App\\Sales\\2024\\Plan]"),
                     QStringLiteral("NAME=[Plan2]")}));
}

// Takes the open dialog from one base and the refused name with its expected message from the
// other, so each name meets a new dialog.
class RenameRefusedTest : public RenameDialogTest,
                          public ::testing::WithParamInterface<TRefusedName>
{
};

// Names that reach the edit whole (pasted, dropped, set) are checked before anything is sent.
TEST_P(RenameRefusedTest, NameIsCheckedOnOk)
{
    TestSupport::MessageRecorder messages;
    // Setting the text goes past the filter on typed keys, so the check made on OK is what has to
    // catch the name.
    Form.EditNew()->setText(QString::fromUtf16(GetParam().Name));
    QTest::mouseClick(Form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QStringList{QString::fromUtf16(GetParam().Message)});
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_TRUE(Form.isVisible());
    // Neither mrOk nor mrCancel: the dialog has not been closed, and the refused text stays in the
    // edit to be corrected.
    EXPECT_EQ(Form.result(), 0);
    EXPECT_EQ(Form.EditNew()->text(), QString::fromUtf16(GetParam().Name));
}

// Makes one test for each entry of RefusedFileNames, so a new entry there is tested without a
// change here.
INSTANTIATE_TEST_SUITE_P(Names, RenameRefusedTest, ::testing::ValuesIn(RefusedFileNames));

TEST_F(RenameDialogTest, PastedNameIsCheckedToo)
{
    // The text holds a closing bracket and a second NAME= part. Placed in the request as it is, it
    // would end the name early, so it has to be refused before sending.
    QApplication::clipboard()->setText(QStringLiteral("X]\nNAME=[Y"));
    Form.EditNew()->selectAll();
    QTest::keyClick(Form.EditNew(), Qt::Key_V, Qt::ControlModifier);
    // Shows that the paste really reached the edit with its bracket, which typing would have
    // swallowed; without this the refusal below would say little about pasting.
    ASSERT_TRUE(Form.EditNew()->text().contains(u']')) << Form.EditNew()->text().toStdString();
    TestSupport::MessageRecorder messages;
    QTest::mouseClick(Form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Invalid file name.")});
    EXPECT_TRUE(Server.requests().isEmpty());
    EXPECT_TRUE(Form.isVisible());
}

// A refusal by the server is shown and leaves the dialog usable: the second name goes through in
// the same dialog, which then closes.
TEST_F(RenameDialogTest, ServerRefusalKeepsTheDialogOpen)
{
    TestSupport::MessageRecorder messages;
    Form.EditNew()->setText(QStringLiteral("Taken"));
    QTest::mouseClick(Form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(),
              QStringList{QStringLiteral("Error: A file of this name exists.")});
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Form.result(), 0);
    Form.EditNew()->setText(QStringLiteral("Free"));
    QTest::mouseClick(Form.ButtonOk(), Qt::LeftButton);
    EXPECT_EQ(Form.result(), mrOk);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(RenameDialogTest, EscapeCancels)
{
    QTest::keyClick(Form.EditNew(), Qt::Key_Escape);
    EXPECT_EQ(Form.result(), mrCancel);
    EXPECT_TRUE(Server.requests().isEmpty());
}

// The demo: the main window's files panel over the sample server's data.
class WorkFilesSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In a phone run the test body is skipped, but TearDown still runs; Form is then null, and
        // deleting null does nothing.
        if (QCoreApplication::arguments().contains(QStringLiteral("--phone")))
            GTEST_SKIP();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server,
            {QStringLiteral("charts"), QStringLiteral("databasetree"), QStringLiteral("logon"),
             QStringLiteral("worksheets"), QStringLiteral("records"), QStringLiteral("files"),
             QStringLiteral("mapchart")}));
        // Written before the main window is made, so that its logon goes to the test server, with
        // the user name stored below.
        TestSupport::WriteServerSettings(Server);
        TRegistryIni(SettingsFileName)
            .WriteString(QStringLiteral("Connection"), QStringLiteral("User"),
                         QStringLiteral("Demo"));
    }
    void TearDown() override
    {
        // The form goes before the server member. Objects it released for later deletion are then
        // deleted at once instead of lingering into the next test, and the settings file is
        // removed last so that it starts without these settings.
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    TestServer Server;
    // Turns null by itself if the form is destroyed earlier, so the delete in TearDown cannot hit
    // it twice.
    QPointer<TStartForm> Form;
};

// One long walk through the main window: log on, enter a folder, open a worksheet, create a new
// one, go back and log off. Later steps depend on the folder and tabs left by earlier ones, so
// their order matters.
TEST_F(WorkFilesSampleTest, MainWindowListsTheDemoWorksheets)
{
    Form = NewStartForm();
    // With the timer stopped, the logon called below is the one that counts, and the panel can be
    // seen to be missing before it.
    Form->TimerLogon()->stop();
    Form->showNormal();
    Form->resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    // The panel is made by the logon, which fills it.
    EXPECT_EQ(Form->WorkFiles(), nullptr);
    ASSERT_TRUE(Logon(true));
    TWorkFiles *files = Form->WorkFiles();
    ASSERT_NE(files, nullptr);
    // Being in this list is how the panel gets the logon and logoff messages from the main window.
    EXPECT_TRUE(Form->MessengerSidePanels().contains(files));
    EXPECT_EQ(files->LabelPath(), Form->findChild<QLabel *>(QStringLiteral("LabelFilesPath")));
    EXPECT_EQ(files->MenuBar(), Form->findChild<QMenuBar *>(QStringLiteral("MenuBarFiles")));
    EXPECT_EQ(Form->TabControl()->FocusedFile(), QStringLiteral("Start"));
    EXPECT_EQ(Texts(*files), (QStringList{QStringLiteral("Reports"), QStringLiteral("Start")}));
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuFilesDelete"))->isEnabled());
    // The start worksheet keeps design mode off: the designer shows the side panels.
    Form->MenuMainViewDesignerClick();
    ASSERT_TRUE(DesignMode);
    QCoreApplication::processEvents();
    // Clicks go to places on the screen, so the panel has to be visible and laid out before item
    // rectangles are used.
    ASSERT_TRUE(files->isVisible());

    QTreeWidgetItem *reports = ItemOf(*files, QStringLiteral("Reports"));
    ASSERT_NE(reports, nullptr);
    QPoint point = files->visualItemRect(reports).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(files->viewport(), Qt::LeftButton, {}, point); // as a user lets go
    EXPECT_EQ(files->LabelPath()->text(), QStringLiteral("Reports"));
    QTreeWidgetItem *regions = ItemOf(*files, QStringLiteral("Regions"));
    ASSERT_NE(regions, nullptr);
    // Taken again, because entering Reports refilled the tree and moved the items.
    point = files->visualItemRect(regions).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(files->viewport(), Qt::LeftButton, {}, point); // as a user lets go
    EXPECT_EQ(Form->TabControl()->FocusedFile(), QStringLiteral("Reports\\Regions"));
    // The start worksheet opened by the logon and Regions.
    EXPECT_EQ(Form->TabControl()->VisibleTabCount(), 2);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(Form, QStringLiteral("work-files-main-window"));

    // "New" opens the save dialog in the folder shown and proposes the translated "New".
    QString folder;
    // Both are read while the dialog is open and checked after it has closed.
    QString proposal;
    WhenModal<TDesignSaveFileForm>([&](TDesignSaveFileForm *dialog) {
        folder = dialog->EditPath()->text();
        // Reads the selected text, not the whole, to show that the proposal is selected and the
        // typed "Budget" replaces it.
        proposal = dialog->EditName()->selectedText();
        QTest::keyClicks(dialog->EditName(), QStringLiteral("Budget"));
        QTest::keyClick(dialog->EditName(), Qt::Key_Return);
    });
    Form->Action(QStringLiteral("MenuFilesNew"))->trigger();
    EXPECT_EQ(folder, QStringLiteral("Reports"));
    EXPECT_EQ(proposal, QStringLiteral("New"));
    // The new worksheet belongs to the folder the panel showed, not to the root.
    EXPECT_EQ(Form->TabControl()->FocusedFile(), QStringLiteral("Reports\\Budget"));
    EXPECT_EQ(Form->TabControl()->VisibleTabCount(), 3);

    // The panel's "Back" goes up one folder.
    Form->Action(QStringLiteral("MenuFilesBack"))->trigger();
    EXPECT_EQ(files->GetPath(), QString());
    EXPECT_EQ(Texts(*files), (QStringList{QStringLiteral("Reports"), QStringLiteral("Start")}));
    // After a logoff the panel is empty.
    ASSERT_TRUE(Form->TabControl()->CloseAll(ckAll));
    // The panel itself outlives the logoff, so the pointer taken after the logon can still be
    // used; its list is emptied and its actions are disabled.
    Logoff();
    EXPECT_EQ(files->topLevelItemCount(), 0);
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuFilesDelete"))->isEnabled());
}

} // namespace
