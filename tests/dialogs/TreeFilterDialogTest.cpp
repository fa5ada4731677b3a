/*
 * Exercises the tree filter's dialog on desktop and phone, from the request text sent to the
 * server to the entries written back into the filter. The fixture supplies a filter on
 * City=Regions and a log of edits; a typical test loads a form from that filter, checks rows or
 * picks a level, and ends with OK or Cancel. Changing the level sends a new request and stores the
 * level apart from the filter's entries, so it outlasts a cancelled dialog. The last test needs no
 * form and feeds a hand-built table straight to the reply reader.
 */
#include "TreeFilterDialog.h"
#include "AppTreeFilter.h"
#include "DesktopTreeFilter.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "FilterDialogTesting.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace FilterDialogTesting;
using TestSupport::MessageRecorder;

// Builds the exact request expected for the fixture's filter, compared byte for byte, so field
// order and the CRLF line ends count. Level 0 means no limit, as sent when MenuLevelAll is
// checked.
QByteArray TreeRequest(int level)
{
    return "SHOW TREE ITEMS\r\nDIMENSION=[City]\r\nTREE=[Regions]\r\nLEVEL=" +
           QByteArray::number(level) + "\r\nSUMSONLY=False\r\nINVISIBLES=True\r\nUid=U1\r\n";
}

// Each step down the tree adds three spaces. The tests address rows by their index here: 0 All, 1
// North, 2 Bremen, 3 Hamburg, 4 South, 5 Munich. A different order would make their clicks hit
// other nodes.
const QStringList FullTree{u"All"_s,           u"   North"_s, u"      Bremen"_s,
                           u"      Hamburg"_s, u"   South"_s, u"      Munich"_s};

class TreeFilterDialog : public FilterDialogTest
{
protected:
    // The base fixture must be set up first, because the lines below use its Frame and Log.
    // Clearing the log last keeps entries caused by the setup out of the edit counts.
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        Filter = new TIntTreeFilter(&Frame);
        Filter->setObjectName(u"TreeFilter1"_s);
        Filter->SetReference(u"City=Regions"_s);
        Log->Clear();
    }

    // Finds actions by object name, so renaming one in a form breaks these tests even if its
    // caption stays the same.
    static QAction *Action(QWidget *form, const QString &name)
    {
        return form->findChild<QAction *>(name);
    }
    static void Click(QWidget *form, const QString &button)
    {
        QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
    }

    QPointer<TIntTreeFilter> Filter;
};

TEST_F(TreeFilterDialog, LoadShowsTheIndentedTreeWithSumsBoldAndTheStoredSelectionChecked)
{
    // The stored selection may spell the node types in capitals.
    Filter->SetItemsProperty({u"SUM:North=Northern region"_s, u"ITEM:Munich=Munich city"_s});
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s), QList<QByteArray>({TreeRequest(0)}));
    EXPECT_EQ(form.windowTitle(), u"City"_s);
    EXPECT_EQ(RowTexts(form.ListItems()), FullTree);
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"North"_s, u"Munich"_s}));
    // The list opens at the first checked row, which is North at index 1, not at the top row.
    EXPECT_EQ(form.ListItems()->currentRow(), 1);
    // Row 0 is a sum and is bold, while row 2, Bremen, is a plain item and is not.
    EXPECT_TRUE(form.ListItems()->item(0)->font().bold());
    EXPECT_FALSE(form.ListItems()->item(2)->font().bold());
    EXPECT_EQ(form.size(), QSize(272, 458));
    EXPECT_TRUE(Action(&form, u"MenuLevelAll"_s)->isChecked());
    TestSupport::saveScreenshot(&form, u"tree-filter-desktop"_s);

    // OK without changes keeps the stored entries as they were and sends nothing.
    Click(&form, u"ButtonOk"_s);
    // The capitals in SUM and ITEM survive below, which shows that an unchanged selection is not
    // rewritten: entries written from the rows are spelled Sum and Item.
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Filter->Items(),
              QStringList({u"SUM:North=Northern region"_s, u"ITEM:Munich=Munich city"_s}));
    EXPECT_TRUE(Log->Kinds.isEmpty());
}

TEST_F(TreeFilterDialog, OnlyTheTopCheckedNodesAreWritten)
{
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget *list = form.ListItems();
    ClickCheckBox(list, list->item(2)); // Bremen
    ClickCheckBox(list, list->item(1)); // North
    ClickCheckBox(list, list->item(3)); // Hamburg
    ClickCheckBox(list, list->item(5)); // Munich
    Click(&form, u"ButtonOk"_s);
    // Four rows were checked, but Bremen and Hamburg lie below the checked North and are dropped.
    // Munich stays because its parent South is unchecked. The click order plays no part, and the
    // whole choice counts as a single edit.
    EXPECT_EQ(Filter->Items(),
              QStringList({u"Sum:North=Northern region"_s, u"Item:Munich=Munich city"_s}));
    EXPECT_EQ(Log->Edits(u"TreeFilter1"_s), 1);
}

TEST_F(TreeFilterDialog, AllChecksTheLeavesOrTheFirstLevelAndNoneClears)
{
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QLineEdit *search = form.ListItems()->SearchBox();
    ASSERT_NE(search, nullptr);
    // Typing m hides North, which lacks the letter, and leaves Hamburg visible.
    QTest::keyClicks(search, u"m"_s);
    EXPECT_TRUE(form.ListItems()->item(1)->isHidden());
    EXPECT_FALSE(form.ListItems()->item(3)->isHidden());

    // Choosing all clears the search first, so rows it had hidden are visible again. With no level
    // limit the check goes to the three leaves and not to the sums above them.
    Action(&form, u"MenuItemsAll"_s)->trigger();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(form.ListItems()->item(1)->isHidden());
    EXPECT_EQ(CheckedNames(form.ListItems()),
              QStringList({u"Bremen"_s, u"Hamburg"_s, u"Munich"_s}));
    Action(&form, u"PopupItemsNone"_s)->trigger();
    EXPECT_TRUE(CheckedNames(form.ListItems()).isEmpty());

    Action(&form, u"MenuLevel2"_s)->trigger();
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s).last(), TreeRequest(2));
    EXPECT_EQ(RowTexts(form.ListItems()), QStringList({u"All"_s, u"   North"_s, u"   South"_s}));
    // With the tree cut at level 2 the same command checks just the first-level row, All, which
    // stands for everything below it. OK therefore writes one Sum entry.
    Action(&form, u"PopupItemsAll"_s)->trigger();
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"All"_s}));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(Filter->Items(), QStringList({u"Sum:All=All regions"_s}));
}

TEST_F(TreeFilterDialog, ALevelChangeAsksAgainKeepsTheChecksAndIsRemembered)
{
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget *list = form.ListItems();
    ClickCheckBox(list, list->item(1)); // North
    ClickCheckBox(list, list->item(2)); // Bremen, below the checked North
    // A check hidden by the search text at the change is kept too.
    QTest::keyClicks(form.ListItems()->SearchBox(), u"Bre"_s);
    Action(&form, u"MenuLevel2"_s)->trigger();
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s).last(), TreeRequest(2));
    EXPECT_TRUE(Action(&form, u"MenuLevel2"_s)->isChecked());
    EXPECT_FALSE(Action(&form, u"MenuLevelAll"_s)->isChecked());
    // The selection carries both entries across the change, although Bremen has no row at level 2
    // and so cannot appear among the checked names. Dropping nodes below a checked parent does not
    // happen at this point.
    EXPECT_EQ(form.Dialog().Selection().Lines(),
              QStringList({u"Sum:North=Northern region"_s, u"Item:Bremen=Bremen city"_s}));
    EXPECT_EQ(CheckedNames(list), QStringList({u"North"_s}));

    Action(&form, u"MenuLevelAll"_s)->trigger();
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s).last(), TreeRequest(0));
    // Bremen was not listed at level 2, so its check is gone.
    EXPECT_EQ(CheckedNames(list), QStringList({u"North"_s}));
    // The level is stored as soon as it is chosen, so Cancel discards the checks but not this
    // choice, as the settings read below show.
    Action(&form, u"MenuLevel1"_s)->trigger();
    Click(&form, u"ButtonCancel"_s);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_TRUE(Filter->Items().isEmpty());
    EXPECT_TRUE(Log->Kinds.isEmpty());

    {
        // The default of -1 differs from the expected values, so a missing key fails the test
        // instead of passing by chance.
        const TRegistryIni settings(SettingsFileName);
        EXPECT_EQ(settings.ReadInteger(u"DesktopTreeFilterForm"_s, u"Level"_s, -1), 1);
        // The size is kept beside it.
        EXPECT_EQ(settings.ReadInteger(u"DesktopTreeFilterForm"_s, u"Width"_s, -1), 272);
    }
    TDesktopTreeFilterForm next;
    // Checked before LoadFilter runs, so the stored level must already be applied when the form is
    // constructed.
    EXPECT_TRUE(next.findChild<QAction *>(u"MenuLevel1"_s)->isChecked());
    ASSERT_TRUE(next.LoadFilter(Filter));
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s).last(), TreeRequest(1));
}

TEST_F(TreeFilterDialog, TheFiltersOwnLevelWinsOverTheStoredOne)
{
    // Stored level 1 competes with the filter's own level 2. The single request carries 2, so the
    // stored value is not tried first.
    TTreeFilterDialog::WriteStoredLevel(u"DesktopTreeFilterForm"_s, 1);
    Filter->SetLevel(2);
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s), QList<QByteArray>({TreeRequest(2)}));
    EXPECT_TRUE(Action(&form, u"MenuLevel2"_s)->isChecked());
}

TEST_F(TreeFilterDialog, SumsOnlyRowsAreNotBoldAndTheRequestSaysSo)
{
    Filter->SetSumsOnly(true);
    Filter->SetInvisibles(false);
    Filter->SetSubtree(u"East"_s);
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    // A subtree adds its own line between TREE and LEVEL, which is why TreeRequest cannot supply
    // the expected text here.
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s),
              QList<QByteArray>({"SHOW TREE ITEMS\r\nDIMENSION=[City]\r\nTREE=[Regions]\r\n"
                                 "SUBTREE=[East]\r\nLEVEL=0\r\nSUMSONLY=True\r\n"
                                 "INVISIBLES=False\r\nUid=U1\r\n"}));
    // Row 0 is bold in the normal tree; when only sums are listed, bold would distinguish nothing.
    EXPECT_FALSE(form.ListItems()->item(0)->font().bold());
}

TEST_F(TreeFilterDialog, ASingleChoiceFilterKeepsOneCheck)
{
    Filter->SetMultiSelect(false);
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget *list = form.ListItems();
    ClickCheckBox(list, list->item(2));
    ClickCheckBox(list, list->item(4));
    // Checking South removes the earlier check on Bremen, so the latest click wins.
    EXPECT_EQ(CheckedNames(list), QStringList({u"South"_s}));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(Filter->Items(), QStringList({u"Sum:South=Southern region"_s}));
}

TEST_F(TreeFilterDialog, AnEmptyChoiceOfANotEmptyFilterIsRefused)
{
    MessageRecorder messages;
    Filter->SetItemsProperty({u"Item:Munich=Munich city"_s});
    Filter->SetNotEmpty(true);
    // The two setters above may leave log entries, and the final check needs a log that shows only
    // what the dialog did.
    Log->Clear();
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    Action(&form, u"MenuItemsNone"_s)->trigger();
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(messages.messages(), QStringList({u"Filter is empty."_s}));
    // The refused OK leaves the form open and the stored Munich entry untouched, so the user can
    // still correct the choice or cancel.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Filter->Items(), QStringList({u"Item:Munich=Munich city"_s}));
    EXPECT_TRUE(Log->Kinds.isEmpty());
}

TEST_F(TreeFilterDialog, ATableFilterMemberAsksForTheTableTree)
{
    auto *table = new TIntTableFilter(&Frame);
    table->setObjectName(u"TableFilter1"_s);
    table->SetTable(u"Sales"_s);
    table->SetAllFilters(false);
    auto *region = new TIntItemsFilter(table);
    region->setObjectName(u"Filter1"_s);
    region->SetReference(u"Region"_s);
    region->SetItemsProperty({u"North="_s});
    auto *product = new TIntItemsFilter(table);
    product->setObjectName(u"Filter2"_s);
    product->SetReference(u"Product"_s);
    product->SetItemsProperty({u"P1="_s});
    // The filter was created directly on the frame, so it is moved under the table filter before
    // being added as a member. It takes the middle place, between region and product.
    Filter->setParent(table);
    table->ControlCollection()->AddControl(region, 0, 0);
    table->ControlCollection()->AddControl(Filter, 0, 1);
    table->ControlCollection()->AddControl(product, 0, 2);

    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    // Without AllFilters only the members before this one narrow the tree.
    EXPECT_EQ(Bodies(u"SHOW TABLE TREE"_s),
              QList<QByteArray>({"SHOW TABLE TREE\r\nTABLE=[Sales]\r\nTREE=[City].[Regions]\r\n"
                                 "FILTER=[Region].[North]\r\nLEVEL=0\r\nSUMSONLY=False\r\n"
                                 "INVISIBLES=True\r\nUid=U1\r\n"}));
    EXPECT_EQ(RowTexts(form.ListItems()),
              QStringList({u"   North"_s, u"      Bremen"_s, u"      Hamburg"_s}));
}

TEST_F(TreeFilterDialog, AFailedRequestOrABrokenReply)
{
    MessageRecorder messages;
    Filter->SetReference(u"Missing"_s);
    {
        TDesktopTreeFilterForm form;
        // The server's refusal makes LoadFilter return false and show a message. The broken reply
        // further down is treated differently: loading succeeds and the list is simply empty.
        EXPECT_FALSE(form.LoadFilter(Filter));
        EXPECT_TRUE(messages.lastMessage().contains(u"Tree not found."_s));
        // A reference without "=": the tree line is empty.
        EXPECT_TRUE(Bodies(u"SHOW TREE ITEMS"_s).last().contains("\r\nTREE=[]\r\n"));
    }
    Filter->SetReference(u"City=Broken"_s);
    TDesktopTreeFilterForm form;
    EXPECT_TRUE(form.LoadFilter(Filter));
    EXPECT_EQ(form.ListItems()->count(), 0);
}

TEST_F(TreeFilterDialog, ClickingTheFilterOpensTheDialog)
{
    RegisterDialogs();
    ASSERT_NO_FATAL_FAILURE(ShowFrame(Filter));
    bool seen = false;
    // Must be queued before the click, because the click does not return until the modal dialog
    // closes; the timer then fires inside the dialog's own event loop. A failed ASSERT in the
    // lambda leaves only the lambda, so seen tells the test body whether the dialog was really
    // reached.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TDesktopTreeFilterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        ClickCheckBox(form->ListItems(), form->ListItems()->item(4));
        QTest::mouseClick(form->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    });
    QTest::mouseClick(Filter, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Filter->Items(), QStringList({u"Sum:South=Southern region"_s}));
    EXPECT_EQ(Log->Edits(u"TreeFilter1"_s), 1);
    SetFilterDialogs(nullptr);
}

TEST_F(TreeFilterDialog, PhonePageChoosesTheLevelInItsToolBarAndStoresIt)
{
    DesktopMode = false;
    QPointer<TAppTreeFilterForm> page = new TAppTreeFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    // Eleven entries cover no limit at index 0 and the levels 1 to 10, so the index itself serves
    // as the level: index 2 sends TreeRequest(2).
    EXPECT_EQ(page->EditItemsLevel()->count(), 11);
    EXPECT_EQ(page->EditItemsLevel()->currentIndex(), 0);
    QListWidget *list = page->ListItems();
    ClickCheckBox(list, list->item(4)); // South
    ClickCheckBox(list, list->item(2)); // Bremen
    TestSupport::saveScreenshot(page, u"tree-filter-phone"_s);

    page->EditItemsLevel()->setCurrentIndex(2);
    EXPECT_EQ(Bodies(u"SHOW TREE ITEMS"_s).last(), TreeRequest(2));
    // The phone page stores its level under its own form name, separate from the desktop form's
    // setting.
    EXPECT_EQ(TRegistryIni(SettingsFileName).ReadInteger(u"AppTreeFilterForm"_s, u"Level"_s, -1),
              2);
    EXPECT_EQ(CheckedNames(list), QStringList({u"South"_s}));
    // Returning to the full tree does not bring back Bremen's check, which was lost while level 2
    // was listed, so the row has to be clicked again.
    page->EditItemsLevel()->setCurrentIndex(0);
    ClickCheckBox(list, list->item(2)); // Bremen again
    Click(page, u"ButtonOk"_s);
    // The phone page keeps its entries sorted.
    EXPECT_EQ(Filter->Items(),
              QStringList({u"Item:Bremen=Bremen city"_s, u"Sum:South=Southern region"_s}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());

    // The next page starts at the stored level.
    QPointer<TAppTreeFilterForm> next = new TAppTreeFilterForm;
    // Index 0 was the last level chosen on the previous page and has replaced the stored 2.
    EXPECT_EQ(next->EditItemsLevel()->currentIndex(), 0);
    delete next;
}

TEST(TreeFilterReply, LevelsOutOfRangeDoNotBreakTheList)
{
    TCommandTable table;
    const QStringList names{u"Level"_s, u"Type"_s, u"Name"_s};
    for (int i = 0; i < 3; ++i)
        table.AddField({i, names.at(i), i == 0 ? ftString : ftString, nullptr});
    // The caption fields take the indexes 3 to 12, following Level, Type and Name at 0 to 2.
    for (int i = 1; i <= 10; ++i)
        table.AddField({2 + i, u"Caption"_s + QString::number(i), ftString, nullptr});
    // The records fill only the first three fields. The reader must still return ten captions for
    // a row, as the last check confirms.
    table.AddRecord({TVariant(u"99999999999"_s), TVariant(u"Sum"_s), TVariant(u"A"_s)});
    table.AddRecord({TVariant(u"x"_s), TVariant(u"Item"_s), TVariant(u"B"_s)});
    QList<TFilterTreeRow> rows;
    ASSERT_TRUE(ReadTreeFilterReply(table, rows));
    ASSERT_EQ(rows.size(), 2);
    // 99999999999 does not fit a 32-bit integer and is capped at 1000000, while the non-numeric x
    // becomes 0. Neither row is dropped.
    EXPECT_EQ(rows.at(0).Level, 1000000);
    EXPECT_EQ(rows.at(1).Level, 0);
    EXPECT_EQ(rows.at(1).Captions.size(), 10);
}

} // namespace
