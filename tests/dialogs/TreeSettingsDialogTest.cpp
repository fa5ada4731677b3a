/*
 * Drives the dialogs for a tree's level and columns, a desktop form and a phone page, against a
 * live tree fed by a local test server. The fixture connects the tree and activates it. A test
 * then loads the tree into a form, works the form's lists and controls, and reads the effect back
 * from the tree or from the server's requests. The desktop form applies a level as soon as its row
 * is chosen, while the phone page holds it until OK. GlobalConnection and DesktopMode are shared
 * globals, so they are set before and reset after each test.
 */
#include "AppTree.h"
#include "DesktopTree.h"

#include "Connection.h"
#include "IntFrame.h"
#include "IntTree.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString AreasReply = uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 1 | Sum | All=All areas | 550
  record 2 | Sum | North=North | 150
)"_s;

class TreeSettingsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(AreasReply));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        Tree->SetTable(u"Sales"_s);
        Tree->SetTree(u"Region=Sales areas"_s);
        Tree->Init();
        Revenue = Tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
        Units = Tree->AddColumn(fkDouble, fcSum, u"Units"_s);
        // Activation comes last, so the tests start from a tree whose table, tree and columns are
        // already set.
        Tree->SetActive(true);
    }
    void TearDown() override
    {
        // Connection is a member and dies with the fixture, so the global pointer must be cleared
        // first.
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    // Joins the captions in the tree's current column order, so that a move shows up as one
    // string, such as Tree,Units,Revenue.
    QString Order() const
    {
        QStringList captions;
        for (const TIntTreeColumn *column : Tree->Columns())
            captions.append(column->FieldCaption());
        return captions.join(u',');
    }

    // Members are destroyed in reverse order, so Frame goes before the Connection, and the
    // Connection before the Server.
    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTree *Tree = nullptr;
    TIntTreeColumn *Revenue = nullptr;
    TIntTreeColumn *Units = nullptr;
};

TEST_F(TreeSettingsDialog, DesktopLevelsRequeryOnAChangedLevelOnly)
{
    ASSERT_TRUE(Tree->Active());
    TDesktopTreeForm form;
    form.LoadTree(Tree);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.objectName(), u"DesktopTreeForm"_s);
    EXPECT_EQ(form.PageControl()->currentIndex(), 0);
    EXPECT_EQ(form.PageControl()->tabText(0), u"Levels"_s);
    EXPECT_EQ(form.PageControl()->tabText(1), u"Columns"_s);
    QListWidget *levels = form.ListLevels();
    // Row 0 stands for all levels and rows 1 to 10 for one level each, so the row number is the
    // level.
    ASSERT_EQ(levels->count(), 11);
    EXPECT_EQ(levels->item(0)->text(), u"All Levels"_s);
    EXPECT_EQ(levels->item(10)->text(), u"Level 10"_s);
    EXPECT_EQ(levels->currentRow(), 0);
    TestSupport::saveScreenshot(&form, u"tree-settings-desktop"_s);

    // Counted after loading, so that requests made by activating the tree do not blur the
    // comparison.
    const qsizetype requests = Server.requestCount();
    levels->setCurrentRow(0); // already the tree's level: no request
    EXPECT_EQ(Server.requestCount(), requests);
    levels->setCurrentRow(3);
    EXPECT_EQ(Tree->Level(), 3);
    EXPECT_EQ(Server.requestCount(), requests + 1);
    // The line breaks on both sides pin the whole value: LEVEL=30 would not match.
    EXPECT_TRUE(Server.lastRequest().body.contains("\r\nLEVEL=3\r\n"));
}

TEST_F(TreeSettingsDialog, DesktopColumnsShowVisibilityAndWidthAndMove)
{
    // Hidden before the form loads, so the unchecked box below must come from the column itself.
    Units->SetColumnVisible(false);
    TDesktopTreeForm form;
    form.LoadTree(Tree);
    form.PageControl()->setCurrentIndex(1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget *list = form.TreeColumns();
    // The fixed column takes row 0, so Revenue is row 1 and Units row 2.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Tree"_s); // the fixed column is listed too
    EXPECT_EQ(list->headerItem()->text(1), u"Visible"_s);
    EXPECT_EQ(list->columnWidth(1), 64);
    EXPECT_EQ(list->columnWidth(2), 96);
    auto *visible = qobject_cast<QCheckBox *>(list->itemWidget(list->topLevelItem(2), 1));
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(visible->isChecked());
    visible->setChecked(true);
    EXPECT_TRUE(Units->ColumnVisible());
    auto *width = qobject_cast<QSpinBox *>(list->itemWidget(list->topLevelItem(1), 2));
    ASSERT_NE(width, nullptr);
    width->setValue(150);
    EXPECT_EQ(Revenue->ColumnWidth(), 150);
    TestSupport::saveScreenshot(&form, u"tree-settings-columns-desktop"_s);

    list->setCurrentItem(list->topLevelItem(2));
    form.MenuColumnsDownClick(); // the last column cannot go down
    EXPECT_EQ(Order(), u"Tree,Revenue,Units"_s);
    form.MenuColumnsUpClick();
    EXPECT_EQ(Order(), u"Tree,Units,Revenue"_s);
    // The selection follows the moved column from row 2 to row 1.
    EXPECT_EQ(form.SelectedIndex(), 1);
}

TEST_F(TreeSettingsDialog, ALevelOutsideTheListSelectsNothing)
{
    // The list ends at row 10, so level 12 has no row. Choosing a row afterwards still sets the
    // level.
    Tree->SetLevel(12);
    TDesktopTreeForm form;
    form.LoadTree(Tree);
    EXPECT_EQ(form.ListLevels()->currentRow(), -1);
    form.ListLevels()->setCurrentRow(2);
    EXPECT_EQ(Tree->Level(), 2);
}

TEST_F(TreeSettingsDialog, PhoneAppliesTheLevelOnOkOnly)
{
    DesktopMode = false;
    auto *page = new TAppTreeForm;
    page->LoadTree(Tree);
    page->ShowPage();
    EXPECT_EQ(page->ListColumns()->currentRow(), 0);
    EXPECT_EQ(page->EditColumnsColumnWidth()->value(), 80);
    page->ListLevels()->setCurrentRow(2);
    EXPECT_EQ(Tree->Level(), 0);
    page->ListColumns()->setCurrentRow(1);
    page->EditColumnsColumnVisible()->setChecked(false);
    EXPECT_FALSE(Revenue->ColumnVisible()); // columns change at once
    TestSupport::saveScreenshot(page, u"tree-settings-phone"_s);
    // The page deletes itself after closing, so only a guarded pointer may be looked at later.
    const QPointer<TAppTreeForm> watch(page);
    page->ButtonOkClick();
    EXPECT_EQ(Tree->Level(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(TreeSettingsDialog, PhoneClosedOtherwiseLeavesTheLevel)
{
    DesktopMode = false;
    auto *page = new TAppTreeForm;
    page->LoadTree(Tree);
    page->ShowPage();
    page->ListLevels()->setCurrentRow(4);
    // Closing without OK drops the chosen row 4, and the tree stays at level 0.
    page->close();
    EXPECT_EQ(Tree->Level(), 0);
}

} // namespace
