/*
 * Exercises the dialog that edits a table column's groups, against a test server that answers from
 * the rules in Fixtures. Entries are picked from the items, trees or filters of a chosen dimension
 * and gathered in the dialog's own sorted list; the tests check that OK writes this list to the
 * column and Cancel leaves the column alone. They also compare the exact requests sent and the
 * settings kept between two openings. The server has to be running and connected before a
 * dimension is chosen, because that loads its items and trees.
 */
#include "EditorGroups.h"
#include "EditorTesting.h"
#include "IntGroupCollection.h"
#include "IntGroupItem.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTreeFilter.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;
using TestSupport::WhenModal;

// A request with FIND=Bad also fits the second SHOW ITEMS rule, which sets no condition on FIND,
// so the failing rule stands before it. North occurs both as an item and as a Sum node of the
// tree, which lets the tests tell the two kinds of entry apart. South has an empty caption.
const QString Fixtures = uR"(
rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Dimension | Month | Date | True
  record Double | Revenue | | False

rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  record Region |
  record Month | Date
  record Quarter | Date

rule SHOW ITEMS
  match DIMENSION=[Region]
  match FIND=Bad
  output Error: Search failed.

rule SHOW ITEMS
  match DIMENSION=[Region]
  output OK
  field Item String
  field Caption1 String
  record North | Northern region
  record South |

rule SHOW TREES
  match DIMENSION=[Region]
  output OK
  field Tree String
  record Sales areas

rule SHOW TREE ITEMS
  match DIMENSION=[Region]
  match TREE=[Sales areas]
  output OK
  field Level Integer
  field Type String
  field Name String
  record 1 | Sum | All
  record 2 | Sum | North
  record 3 | Item | Oslo
  record 2 | Item | South
)"_s;

class EditorGroupsTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        RegisterChartClasses();
        ASSERT_TRUE(server.start());
        // Rules that cannot be loaded end the test here and print the loader's errors, instead of
        // surfacing later as odd replies.
        ASSERT_TRUE(server.loadFixtures(Fixtures))
            << server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(connection, server);
        table = new TIntTable(frame);
        table->setObjectName(u"TableSales"_s);
        table->SetTable(u"Sales"_s);
        column = new TIntTableColumn(table);
        column->SetKind(fkDouble);
        column->SetFieldCaption(u"Revenue"_s);
        auto *filter = new TIntItemsFilter(frame);
        filter->setObjectName(u"FilterRegion"_s);
        filter->SetReference(u"Region"_s);
        // Building the table, column and filter must not count as a change, since a later test
        // expects the dialog to set this flag.
        frame->SetModified(false);
    }
    // The dialog on the column's groups with Region chosen.
    void Open(TEditorGroupsForm &form)
    {
        form.LoadGroups(column, column->Groups());
        form.ChooseDimension(u"Region"_s);
    }
    // Sends no mouse event: it makes the first match current and calls AddFromSource, which works
    // from the current item. The search reaches nested nodes such as Oslo and needs the full text,
    // caption included. A text that is not found fails the test but returns from this helper
    // alone.
    static void DoubleClick(TEditorGroupsForm &form, QTreeWidget *source, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = source->findItems(text, Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        source->setCurrentItem(found.first());
        form.AddFromSource(source);
    }
    // Lists top-level entries without their children, so deeper tree nodes are checked one by one.
    static QStringList Texts(const QTreeWidget *tree)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts.append(tree->topLevelItem(i)->text(0));
        return texts;
    }

    TestServer server;
    TestSupport::MessageRecorder messages;
    TIntTable *table = nullptr;
    TIntTableColumn *column = nullptr;
};

TEST_F(EditorGroupsTest, ItemsTreesAndFiltersBecomeSortedEntriesEachOnce)
{
    TEditorGroupsForm form;
    Open(form);
    // A search of blanks is trimmed to an empty FIND, which brings the whole list.
    form.EditItemsFind()->setText(u"  "_s);
    form.UpdateItems();
    const QList<QByteArray> bodies = TestSupport::RequestBodies(server);
    EXPECT_TRUE(bodies.contains(
        RequestBody({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND="_s, u"MAXRECORDS=1000"_s})));
    EXPECT_TRUE(bodies.contains(
        RequestBody({u"SHOW TREE ITEMS"_s, u"DIMENSION=[Region]"_s, u"TREE=[Sales areas]"_s})));
    EXPECT_EQ(form.LabelDimension()->text(), u"Region"_s);
    // The caption follows the name in brackets; South has none and shows its bare name.
    EXPECT_EQ(Texts(form.TreeItems()), QStringList({u"North (Northern region)"_s, u"South"_s}));

    // A pasted search stays on its request line.
    form.EditItemsFind()->setText(u"No\r\nrth\t"_s);
    form.UpdateItems();
    // The line break inside the text becomes one space and the trailing tab is dropped, giving "No
    // rth".
    EXPECT_EQ(TestSupport::RequestBodies(server).last(),
              RequestBody({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND=No rth"_s,
                           u"MAXRECORDS=1000"_s}));
    form.EditItemsFind()->clear();
    form.UpdateItems();
    EXPECT_EQ(Texts(form.TreeFilters()), QStringList({u"FilterRegion (Region)"_s}));
    ASSERT_EQ(form.TreeTrees()->topLevelItemCount(), 1);
    // The Level values 1, 2 and 3 nest All, North and Oslo, so Oslo is the first child of the
    // first child.
    EXPECT_EQ(form.TreeTrees()->topLevelItem(0)->child(0)->child(0)->text(0), u"Oslo"_s);

    // Five double clicks give four entries, because the repeated North item is added once. North
    // from the tree is a Sum node and stays a separate entry that names its tree, while Oslo, an
    // Item node, becomes a plain item entry.
    DoubleClick(form, form.TreeItems(), u"North (Northern region)"_s);
    DoubleClick(form, form.TreeItems(), u"North (Northern region)"_s);
    DoubleClick(form, form.TreeTrees(), u"North"_s);
    DoubleClick(form, form.TreeTrees(), u"Oslo"_s);
    DoubleClick(form, form.TreeFilters(), u"FilterRegion (Region)"_s);
    EXPECT_EQ(Texts(form.TreeGroups()),
              QStringList({u"FilterRegion"_s, u"Region: North"_s, u"Region: Oslo"_s,
                           u"Region: Sales areas (North)"_s}));
    // The entry added last is the selected one, even though sorting has put it first.
    EXPECT_EQ(form.TreeGroups()->selectedItems().first()->text(0), u"FilterRegion"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-groups"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    TIntGroupCollection *groups = column->Groups();
    // The column receives the groups in the order of the sorted list, so index 3 is the tree
    // entry, with both its tree and its node.
    ASSERT_EQ(groups->Count(), 4);
    EXPECT_EQ(groups->Items(0)->Filter(), u"FilterRegion"_s);
    EXPECT_EQ(groups->Items(1)->Dimension(), u"Region"_s);
    EXPECT_EQ(groups->Items(1)->Item(), u"North"_s);
    EXPECT_EQ(groups->Items(3)->Tree(), u"Sales areas"_s);
    EXPECT_EQ(groups->Items(3)->Item(), u"North"_s);
}

TEST_F(EditorGroupsTest, StoredGroupsAreShownAndCancelLeavesThem)
{
    TIntGroupItem *filter = column->Groups()->Add();
    filter->SetFilter(u"FilterOld"_s);
    // This group has neither filter nor dimension. The dialog does not list it, so two entries
    // appear for three stored groups.
    TIntGroupItem *empty = column->Groups()->Add();
    Q_UNUSED(empty);
    TIntGroupItem *item = column->Groups()->Add();
    item->SetDimension(u"Region"_s);
    item->SetItem(u"East"_s);
    TEditorGroupsForm form;
    form.LoadGroups(column, column->Groups());
    EXPECT_EQ(Texts(form.TreeGroups()), QStringList({u"FilterOld"_s, u"Region: East"_s}));
    // Without a chosen dimension only filters can be added.
    EXPECT_EQ(form.TreeItems()->topLevelItemCount(), 0);
    form.show();
    form.ButtonCancel()->click();
    // Cancel writes nothing back, so even the unlisted empty group is still there.
    EXPECT_EQ(column->Groups()->Count(), 3);

    TEditorGroupsForm again;
    again.LoadGroups(column, column->Groups());
    again.show();
    // OK without any edit replaces the stored groups with the listed entries, which drops the
    // empty one: 3 becomes 2.
    again.ButtonOk()->click();
    ASSERT_EQ(column->Groups()->Count(), 2);
    EXPECT_EQ(column->Groups()->Items(0)->Filter(), u"FilterOld"_s);
    EXPECT_EQ(column->Groups()->Items(1)->Item(), u"East"_s);
}

TEST_F(EditorGroupsTest, DeleteSelectsTheEntryAboveTheFirstRemoved)
{
    TEditorGroupsForm form;
    Open(form);
    for (const QString &text : {u"North (Northern region)"_s, u"South"_s})
        DoubleClick(form, form.TreeItems(), text);
    DoubleClick(form, form.TreeFilters(), u"FilterRegion (Region)"_s);
    QTreeWidget *groups = form.TreeGroups();
    // Adding leaves the new entry selected and DeleteClick acts on the selection, so it is cleared
    // before another entry is picked.
    groups->clearSelection();
    // Sorted, the list is FilterRegion, Region: North, Region: South. Removing index 2 moves the
    // selection to index 1.
    groups->topLevelItem(2)->setSelected(true);
    form.DeleteClick();
    EXPECT_EQ(Texts(groups), QStringList({u"FilterRegion"_s, u"Region: North"_s}));
    ASSERT_EQ(groups->selectedItems().size(), 1);
    EXPECT_EQ(groups->selectedItems().first()->text(0), u"Region: North"_s);
    groups->clearSelection();
    groups->topLevelItem(0)->setSelected(true);
    form.DeleteClick();
    EXPECT_EQ(Texts(groups), QStringList({u"Region: North"_s}));
    // Nothing stands above index 0, so no entry is selected after its removal.
    EXPECT_TRUE(groups->selectedItems().isEmpty());
}

TEST_F(EditorGroupsTest, AFailedSearchShowsTheServersTextAndKeepsTheList)
{
    TEditorGroupsForm form;
    Open(form);
    form.EditItemsFind()->setText(u" Bad "_s);
    form.UpdateItems();
    EXPECT_EQ(TestSupport::RequestBodies(server).last(),
              RequestBody(
                  {u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND=Bad"_s, u"MAXRECORDS=1000"_s}));
    EXPECT_EQ(messages.lastMessage(), u"Error: Search failed."_s);
    // The list still holds what Open loaded; a failed reply does not empty it.
    EXPECT_EQ(Texts(form.TreeItems()), QStringList({u"North (Northern region)"_s, u"South"_s}));
}

TEST_F(EditorGroupsTest, ReopeningStartsWithTheLastDimensionTreeTabAndWidth)
{
    {
        // The form is destroyed at the end of this block, before the settings are read. Cancel is
        // used on purpose: the view settings are kept even when the groups are not.
        TEditorGroupsForm form;
        Open(form);
        form.TabControlDimensions()->setCurrentIndex(1);
        form.show();
        form.ButtonCancel()->click();
    }
    const TRegistryIni ini(SettingsFileName);
    EXPECT_EQ(ini.ReadString(u"EditorGroupsForm"_s, u"Dimension"_s, QString()), u"Region"_s);
    // The test picks no tree itself; this is the single one the server returns for Region.
    EXPECT_EQ(ini.ReadString(u"EditorGroupsForm"_s, u"Tree"_s, QString()), u"Sales areas"_s);
    // The width depends on the layout, so the check asks just for a positive value.
    EXPECT_GT(ini.ReadFloat(u"EditorGroupsForm"_s, u"DimensionsWidth"_s, 0), 0);
    EXPECT_EQ(ini.ReadInteger(u"TabControlDimensions"_s, u"Index"_s, 0), 1);
    TEditorGroupsForm again;
    // ChooseDimension is not called here, so the dimension, tab and tree must come from the stored
    // settings.
    again.LoadGroups(column, column->Groups());
    EXPECT_EQ(again.LabelDimension()->text(), u"Region"_s);
    EXPECT_EQ(again.TabControlDimensions()->currentIndex(), 1);
    EXPECT_EQ(again.TreeTrees()->topLevelItemCount(), 1);
}

TEST_F(EditorGroupsTest, InspectorRowOpensTheDialogAndFlagsAfterOk)
{
    selection.ControlClick(frame, Qt::NoModifier);
    work.Load(column);
    // The handler has to be set up before EditItem, which opens the dialog modally; the handler's
    // click on OK closes it again.
    WhenModal<TEditorGroupsForm>([](TEditorGroupsForm *form) {
        form->ChooseDimension(u"Region"_s);
        // Index 1 is South, the second record of the Region items.
        form->TreeItems()->setCurrentItem(form->TreeItems()->topLevelItem(1));
        form->AddFromSource(form->TreeItems());
        form->ButtonOk()->click();
    });
    work.EditItem(u"Groups"_s);
    ASSERT_EQ(column->Groups()->Count(), 1);
    EXPECT_EQ(column->Groups()->Items(0)->Item(), u"South"_s);
    EXPECT_TRUE(frame->Modified());
}

} // namespace
