/*
 * Exercises the dialogs that customize a table's columns and those that save, open and delete a
 * frame's views as files. The fixture builds a frame with a three-column table and points the
 * global settings folder at a temporary one. A test loads the table or the frame into a form,
 * works its controls, and checks the columns, the table's selection or the files. Desktop forms
 * live on the stack and rebuild the table's view at every move; phone pages are allocated, delete
 * themselves after closing and rebuild the view only then. TearDown puts the shared globals back.
 */
#include "AppSettingsFiles.h"
#include "AppTable.h"
#include "DesktopSettings.h"
#include "DesktopTable.h"
#include "ViewDialogOpener.h"

#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::MessageRecorder;

// Four records, so that a test which activates the table can select row 2 and see whether the
// selection survives.
const QString SalesReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field City String
  field Revenue Double
  record North | Hamburg | 100
  record North | Bremen | 50
  record South | Munich | 200
  record South | Stuttgart | 80
)"_s;

// The table is left inactive here. Tests that need rows activate it themselves; the others work on
// column settings alone.
class ViewDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(SalesReply));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        // Kept for TearDown, since the folder is a global. Views written by a test land in the
        // temporary folder and vanish with it.
        PreviousFolder = SettingsFolder;
        SettingsFolder = Folder.path();
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Sales"_s);
        Region = AddColumn(fkDimension, u"Region"_s);
        City = AddColumn(fkDimension, u"City"_s);
        Revenue = AddColumn(fkDouble, u"Revenue"_s);
    }
    void TearDown() override
    {
        // Both globals refer to members of this fixture, the connection and the temporary folder,
        // so they are reset before those members are destroyed.
        GlobalConnection = nullptr;
        SettingsFolder = PreviousFolder;
        DesktopMode = true;
    }

    // Passing the table to the constructor puts the column into it, so the order of calls is the
    // order of columns. Name, field and caption are all the same text.
    TIntTableColumn *AddColumn(TFieldKind kind, const QString &field)
    {
        auto *column = new TIntTableColumn(Table);
        column->setObjectName(field);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        // Pads on the left to 32 characters, so City becomes 28 zeros followed by CITY. Different
        // fields thus give different Uids.
        column->SetUid(field.toUpper().rightJustified(32, u'0'));
        return column;
    }

    // Gives the table's own column order, independent of what a dialog's list shows, so the two
    // can be checked against each other.
    QString Order() const
    {
        QStringList order;
        for (const TIntTableColumn *column : Table->Columns())
            order << column->FieldCaption();
        return order.join(u',');
    }

    // Finds the control of type T in a cell, whether it is the cell's widget itself or sits inside
    // a container widget. The result is null when the cell has no widget or holds no such control.
    // The row must exist.
    template<typename T>
    static T *Control(QTreeWidget *tree, int row, int column)
    {
        QWidget *cell = tree->itemWidget(tree->topLevelItem(row), column);
        if (auto *control = qobject_cast<T *>(cell))
            return control;
        return cell ? cell->findChild<T *>() : nullptr;
    }

    // Creates an empty file, which is enough for a name to be listed. A failed assertion here
    // leaves only this helper; the calling test runs on.
    void WriteFile(const QString &name)
    {
        QFile file(QDir(Folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // names.
    static QStringList Texts(QTreeWidget *tree)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
        return texts;
    }
    static QStringList Texts(QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Destruction runs from the bottom up: Frame goes while the connection and the server still
    // exist.
    TestServer Server;
    TConnection Connection;
    QTemporaryDir Folder;
    QString PreviousFolder;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTableColumn *Region = nullptr;
    TIntTableColumn *City = nullptr;
    TIntTableColumn *Revenue = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Column settings

TEST_F(ViewDialogs, DesktopColumnSettingsShowEveryColumnsSettings)
{
    // These settings are made before the form loads, so the controls checked below must have read
    // them from the columns.
    Revenue->SetIsSum(true);
    City->SetSortOrder(soDesc);
    // Keeps the descending order but forbids sorting: the box must still show entry 2 and yet be
    // disabled.
    City->SetSorting(false);
    TDesktopTableForm form;
    form.LoadTable(Table);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.objectName(), u"DesktopTableForm"_s);
    EXPECT_EQ(form.windowTitle(), u"Customize"_s);
    QTreeWidget *tree = form.TreeColumns();
    EXPECT_EQ(Texts(tree), (QStringList{u"Region"_s, u"City"_s, u"Revenue"_s}));
    QTreeWidgetItem *header = tree->headerItem();
    EXPECT_EQ(header->text(1), u"Visible"_s);
    EXPECT_EQ(header->text(5), u"Sort"_s);
    EXPECT_EQ(tree->columnWidth(1), 64);
    EXPECT_EQ(tree->columnWidth(4), 96);
    // A number column offers no group box, a text column no sum box.
    EXPECT_EQ(Control<QLabel>(tree, 2, 2)->text(), u" -"_s);
    EXPECT_EQ(Control<QLabel>(tree, 0, 3)->text(), u" -"_s);
    EXPECT_TRUE(Control<QCheckBox>(tree, 2, 3)->isChecked());
    QComboBox *sort = Control<QComboBox>(tree, 1, 5);
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_EQ(sort->currentIndex(), 2);
    QSpinBox *width = Control<QSpinBox>(tree, 0, 4);
    EXPECT_EQ(width->minimum(), 10);
    EXPECT_EQ(width->maximum(), 1000);
    EXPECT_EQ(width->singleStep(), 10);
    TestSupport::saveScreenshot(&form, u"table-columns-desktop"_s);

    // Every control applies at once.
    Control<QCheckBox>(tree, 0, 2)->setChecked(true);
    EXPECT_TRUE(Region->IsGroup());
    Control<QCheckBox>(tree, 1, 1)->setChecked(false);
    EXPECT_FALSE(City->ColumnVisible());
    EXPECT_EQ(width->value(), 100) << "the grid width of a column without its own";
    // Below the minimum of 10, so the spin box clamps it and the column receives 10 instead of 5.
    width->setValue(5);
    EXPECT_EQ(Region->ColumnWidth(), 10);
    // Entry 1 is ascending, as entry 2 was descending for City above.
    Control<QComboBox>(tree, 2, 5)->setCurrentIndex(1);
    EXPECT_EQ(Revenue->SortOrder(), soAsc);
    Control<QCheckBox>(tree, 2, 3)->setChecked(false);
    EXPECT_FALSE(Revenue->IsSum());
}

TEST_F(ViewDialogs, DesktopUpAndDownKeepTheColumnSelected)
{
    Table->SetActive(true);
    ASSERT_TRUE(Table->Active());
    // The selected row serves as a probe. Rebuilding the view puts the selection back to 0, so a
    // value of 2 later proves that no rebuild took place.
    Table->SelectRow(2);
    TDesktopTableForm form;
    form.LoadTable(Table);
    QTreeWidget *tree = form.TreeColumns();

    form.MenuColumnsUpClick(); // nothing selected
    EXPECT_EQ(Order(), u"Region,City,Revenue"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
    form.MenuColumnsUpClick(); // the first column cannot go up
    EXPECT_EQ(Order(), u"Region,City,Revenue"_s);
    // Refused moves must not rebuild the view either, so the probe is still 2.
    EXPECT_EQ(Table->Selected(), 2);

    // Triggered through the named action rather than the method, which also checks that the action
    // is connected.
    form.findChild<QAction *>(u"MenuColumnsDown"_s)->trigger();
    EXPECT_EQ(Order(), u"City,Region,Revenue"_s);
    // Region moves from 0 to 1 here and to 2 with the next step. The selection goes with it, so
    // repeated moves carry the same column along.
    EXPECT_EQ(form.SelectedIndex(), 1);
    EXPECT_EQ(Texts(tree), (QStringList{u"City"_s, u"Region"_s, u"Revenue"_s}));
    EXPECT_EQ(Table->Selected(), 0) << "the desktop rebuilds the view at once";
    form.findChild<QAction *>(u"PopupColumnsDown"_s)->trigger();
    EXPECT_EQ(Order(), u"City,Revenue,Region"_s);
    EXPECT_EQ(form.SelectedIndex(), 2);
    form.MenuColumnsDownClick(); // the last column cannot go down
    EXPECT_EQ(Order(), u"City,Revenue,Region"_s);
    form.MenuColumnsUpClick();
    EXPECT_EQ(Order(), u"City,Region,Revenue"_s);
    EXPECT_EQ(form.SelectedIndex(), 1);
    // Refilling the list must find the selected column again instead of dropping the selection.
    form.MenuColumnsRefreshClick();
    EXPECT_EQ(form.SelectedIndex(), 1);
    QList<QAction *> popup = form.PopupColumns()->actions();
    ASSERT_EQ(popup.size(), 4);
    // The separator is the third of the four entries and sets the last one apart from the two
    // before it.
    EXPECT_TRUE(popup.at(2)->isSeparator());
}

TEST_F(ViewDialogs, DesktopListOfATableWithoutColumnsHasOnlyItsHeader)
{
    auto *empty = new TIntTable(&Frame);
    TDesktopTableForm form;
    form.LoadTable(empty);
    EXPECT_EQ(form.TreeColumns()->topLevelItemCount(), 0);
    // With no rows there is no selected column, and the call must simply return.
    form.MenuColumnsDownClick();
    EXPECT_EQ(form.TreeColumns()->headerItem()->text(2), u"Group"_s);
}

TEST_F(ViewDialogs, PhonePageRebuildsTheViewWhenItCloses)
{
    DesktopMode = false;
    Table->SetActive(true);
    Table->SelectRow(2);
    Revenue->SetIsSum(true);
    // Selected once more after the sum setting changed, so the probe is sure to start at 2
    // whatever that change did to the selection.
    Table->SelectRow(2);
    // The page deletes itself after closing; the guarded pointer turns null then and lets the test
    // see it.
    QPointer<TAppTableForm> page = new TAppTableForm;
    page->LoadTable(Table);
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(Texts(page->ListColumns()), (QStringList{u"Region"_s, u"City"_s, u"Revenue"_s}));
    EXPECT_EQ(page->ListColumns()->currentRow(), 0);
    // Each switch's caption shows and hides with it.
    const auto *labelGroup = page->findChild<QLabel *>(u"LabelGroup"_s);
    const auto *labelSum = page->findChild<QLabel *>(u"LabelSum"_s);
    ASSERT_TRUE(labelGroup && labelSum);
    // Region is a dimension, so it can be grouped but not summed. Revenue, chosen next, is a
    // number and shows the opposite.
    EXPECT_TRUE(page->EditGroup()->isVisible());
    EXPECT_TRUE(labelGroup->isVisible());
    EXPECT_FALSE(page->EditSum()->isVisible());
    EXPECT_FALSE(labelSum->isVisible());

    page->ListColumns()->setCurrentRow(2);
    EXPECT_FALSE(page->EditGroup()->isVisible());
    EXPECT_FALSE(labelGroup->isVisible());
    EXPECT_FALSE(page->EditGroup()->isChecked());
    EXPECT_TRUE(page->EditSum()->isVisible());
    EXPECT_TRUE(labelSum->isVisible());
    EXPECT_TRUE(page->EditSum()->isChecked());
    TestSupport::saveScreenshot(page, u"table-columns-phone"_s);

    QTest::mouseClick(page->findChild<QToolButton *>(u"ButtonColumnsUp"_s), Qt::LeftButton);
    EXPECT_EQ(Order(), u"Region,Revenue,City"_s);
    // Revenue went from row 2 to row 1 and stays current, so the edits below must still reach
    // Revenue and not City, which now has row 2.
    EXPECT_EQ(page->ListColumns()->currentRow(), 1);
    EXPECT_EQ(Texts(page->ListColumns()), (QStringList{u"Region"_s, u"Revenue"_s, u"City"_s}));
    EXPECT_EQ(Table->Selected(), 2) << "the view waits for the page to close";
    page->EditColumnWidth()->setValue(150);
    EXPECT_EQ(Revenue->ColumnWidth(), 150);
    page->EditSum()->setChecked(false);
    EXPECT_FALSE(Revenue->IsSum());

    QTest::mouseClick(page->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    // Closing the page triggers the rebuild that the move had left pending, and the probe falls to
    // 0.
    EXPECT_EQ(Table->Selected(), 0);
    // Handles the waiting events and then the deferred deletes, so the page is really gone before
    // the pointer is checked.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(ViewDialogs, CustomizeOpensTheRegisteredDialog)
{
    RegisterViewDialogs();
    DesktopMode = false;
    Table->Customize();
    // The test gets no pointer to the opened page, so it looks for a visible one among the
    // top-level widgets.
    TAppTableForm *page = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<TAppTableForm *>(widget); found && found->isVisible())
            page = found;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Dialog().Table(), Table);
    // The page still refers to this table, so it has to close by itself. The member is cleared
    // because it would otherwise point to a deleted object.
    delete Table; // the page closes with its table
    Table = nullptr;
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TAppTableForm *>(widget) && widget->isVisible());
    // The registered dialogs are global and would outlast this test, so they are removed again.
    SetTableColumnsDialog(nullptr);
    SetFrameSettingsDialogs(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Saved views

TEST_F(ViewDialogs, DesktopSaveWritesTheViewAndReplacesAnExistingOne)
{
    MessageRecorder messages;
    // Created out of order, so that the list has to sort them by name.
    WriteFile(u"beta"_s);
    WriteFile(u"Alpha"_s);
    TDesktopSaveSettingsForm form;
    form.LoadFrame(&Frame);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), u"Save"_s);
    EXPECT_EQ(form.objectName(), u"DesktopSaveSettingsForm"_s);
    EXPECT_EQ(QApplication::focusWidget(), form.EditName());
    EXPECT_EQ(Texts(form.TreeFiles()), (QStringList{u"Alpha"_s, u"beta"_s}));

    // A click on a name takes it into the edit.
    QTreeWidgetItem *beta = form.TreeFiles()->topLevelItem(1);
    const QRect place = form.TreeFiles()->visualItemRect(beta);
    QTest::mouseClick(form.TreeFiles()->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(form.EditName()->text(), u"beta"_s);
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(form.EditName()->selectedText(), u"beta"_s);
    TestSupport::saveScreenshot(&form, u"save-view-desktop"_s);

    City->SetWidth(140);
    // The blanks around the name are cut off before the file is named, and the Return key acts as
    // OK.
    form.EditName()->setText(u"  Sales.view  "_s);
    QTest::keyClick(form.EditName(), Qt::Key_Return);
    EXPECT_EQ(form.result(), mrOk);
    const QString path = QDir(Folder.path()).filePath(u"Sales.view"_s);
    ASSERT_TRUE(QFile::exists(path));
    // A finished save must leave no second file with the partial ending beside the view.
    EXPECT_FALSE(QFile::exists(path + u".partial"_s));
    TRegistryIni written(path);
    // The default of 0 differs from the expected 140, so a missing entry fails the check as well.
    EXPECT_EQ(written.ReadFloat(Table->ColumnSection(City), u"Width"_s, 0), 140);
    EXPECT_EQ(written.ReadInteger(u"Frame"_s, u"Version"_s, 0), 1);

    // The same name again: replaced, listed once.
    City->SetWidth(160);
    // Loaded when Sales.view already exists, so its list has the name before saving. Saving must
    // not add it a second time.
    TDesktopSaveSettingsForm again;
    again.LoadFrame(&Frame);
    again.EditName()->setText(u"Sales.view"_s);
    again.ButtonOkClick();
    EXPECT_EQ(Texts(again.TreeFiles()).count(u"Sales.view"_s), 1);
    // Opens the file anew after the second save, so the 160 comes from the replaced file.
    EXPECT_EQ(TRegistryIni(path).ReadFloat(Table->ColumnSection(City), u"Width"_s, 0), 160);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A name that must be refused, with the message expected for it.
struct TNameCase
{
    const char16_t *Name;
    const char16_t *Message;
};

TEST_F(ViewDialogs, SaveRefusesEmptyAndInvalidNames)
{
    // Blanks are trimmed before the check: three blanks count as empty, and a padded double dot is
    // as invalid as a plain one. One and two dots are refused because they stand for folders.
    const TNameCase cases[] = {
        {u"", u"File name is empty."},    {u"   ", u"File name is empty."},
        {u"a/b", u"Invalid file name."},  {u"what?", u"Invalid file name."},
        {u"all*", u"Invalid file name."}, {u".", u"Invalid file name."},
        {u"..", u"Invalid file name."},   {u" .. ", u"Invalid file name."},
    };
    // Each case has its own recorder and form, so neither a message nor a result can carry over
    // from the case before.
    for (const TNameCase &c : cases) {
        MessageRecorder messages;
        TDesktopSaveSettingsForm form;
        form.LoadFrame(&Frame);
        form.EditName()->setText(QString::fromUtf16(c.Name));
        form.ButtonOkClick();
        EXPECT_EQ(messages.lastMessage(), QString::fromUtf16(c.Message));
        EXPECT_NE(form.result(), mrOk);
    }
    // Checked once after all cases: a refused name must not leave a file behind.
    EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ViewDialogs, DesktopOpenAppliesTheChosenViewAndDeletes)
{
    MessageRecorder messages;
    // The frame writes a complete view first and the test then changes single entries, so the file
    // is one the frame accepts.
    Frame.SaveSettings(QDir(Folder.path()).filePath(u"Narrow"_s));
    WriteFile(u"other"_s);
    {
        // The inner scope ends this object before the form opens the same file.
        TRegistryIni ini(QDir(Folder.path()).filePath(u"Narrow"_s));
        ini.WriteFloat(Table->ColumnSection(Region), u"Width"_s, 33);
        // The three indexes put City at 0, Revenue at 1 and Region at 2, which is the order
        // expected at the end.
        ini.WriteInteger(Table->ColumnSection(Region), u"Index"_s, 2);
        ini.WriteInteger(Table->ColumnSection(City), u"Index"_s, 0);
        ini.WriteInteger(Table->ColumnSection(Revenue), u"Index"_s, 1);
    }
    TDesktopLoadSettingsForm form;
    form.LoadFrame(&Frame);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), u"Open"_s);
    EXPECT_EQ(Texts(form.TreeFiles()), (QStringList{u"Narrow"_s, u"other"_s}));
    // With nothing selected OK only reports it, and the form stays usable for the steps below.
    form.ButtonOkClick();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_NE(form.result(), mrOk);

    form.TreeFiles()->setCurrentItem(form.TreeFiles()->topLevelItem(1));
    TestSupport::saveScreenshot(&form, u"open-view-desktop"_s);
    // Deleting has to remove both the row and the file; the view Narrow stays as the only row.
    form.findChild<QAction *>(u"PopupFilesDelete"_s)->trigger();
    EXPECT_EQ(Texts(form.TreeFiles()), QStringList{u"Narrow"_s});
    EXPECT_FALSE(QFile::exists(QDir(Folder.path()).filePath(u"other"_s)));

    form.TreeFiles()->setCurrentItem(form.TreeFiles()->topLevelItem(0));
    form.ButtonOkClick();
    EXPECT_EQ(form.result(), mrOk);
    // Both the width and the column order must come from the file, as the table had 100 and Region
    // first before.
    EXPECT_EQ(Region->Width(), 33);
    EXPECT_EQ(Order(), u"City,Revenue,Region"_s);
}

TEST_F(ViewDialogs, PhonePagesSaveAndLoad)
{
    DesktopMode = false;
    MessageRecorder messages;
    WriteFile(u"Old"_s);
    QPointer<TAppSaveSettingsForm> save = new TAppSaveSettingsForm;
    save->LoadFrame(&Frame);
    save->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(save));
    EXPECT_EQ(save->windowTitle(), u"Save"_s);
    save->ListFiles()->setCurrentRow(0);
    EXPECT_EQ(save->EditName()->text(), u"Old"_s);
    TestSupport::saveScreenshot(save, u"save-view-phone"_s);
    // Replaces the name taken over from the list, so the existing file Old is kept and a second
    // one is written.
    save->EditName()->setText(u"Phone view"_s);
    QTest::mouseClick(save->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(save.isNull());
    EXPECT_TRUE(QFile::exists(QDir(Folder.path()).filePath(u"Phone view"_s)));

    QPointer<TAppLoadSettingsForm> load = new TAppLoadSettingsForm;
    load->LoadFrame(&Frame);
    load->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(load));
    // The phone page is titled Load, whereas the desktop form for the same task is titled Open.
    EXPECT_EQ(load->windowTitle(), u"Load"_s);
    EXPECT_EQ(Texts(load->ListFiles()), (QStringList{u"Old"_s, u"Phone view"_s}));
    load->ButtonOkClick();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    load->ListFiles()->setCurrentRow(0);
    TestSupport::saveScreenshot(load, u"open-view-phone"_s);
    QTest::mouseClick(load->findChild<QToolButton *>(u"ButtonFilesDelete"_s), Qt::LeftButton);
    // Old was row 0. After its removal Phone view moves up, so row 0 is chosen again below and now
    // means that view.
    EXPECT_EQ(Texts(load->ListFiles()), QStringList{u"Phone view"_s});
    load->ListFiles()->setCurrentRow(0);
    load->ButtonOkClick();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(load.isNull());
}

TEST_F(ViewDialogs, AViewOfAnotherVersionChangesNothing)
{
    const QString path = QDir(Folder.path()).filePath(u"Old version"_s);
    {
        TRegistryIni ini(path);
        // The save test expects version 1, so 7 marks a view of another version.
        ini.WriteInteger(u"Frame"_s, u"Version"_s, 7);
        ini.WriteFloat(Table->ColumnSection(Region), u"Width"_s, 33);
    }
    TSettingsFilesDialog dialog;
    dialog.LoadFrame(&Frame);
    // The result is true even though nothing is applied, so it cannot be taken as proof that the
    // view took effect. The width stays at 100 instead of becoming 33.
    EXPECT_TRUE(dialog.Open(u"Old version"_s));
    EXPECT_EQ(Region->Width(), 100);
}

} // namespace
