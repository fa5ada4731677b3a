/*
 * Drives the lookup dialog against a local test server that answers from fixture text, and checks
 * what the dialog lists, which requests it sends and what OK writes back into the node. The
 * fixture makes its connection the global one and puts a filter and a table on a frame; OpenEditor
 * then builds the calculation editor, whose entries are handed to LoadLookup. Server fixtures
 * therefore have to be loaded before OpenEditor, and remembered settings written before the dialog
 * is constructed. The settings file is shared between tests, so it is removed before and after
 * each one.
 */
#include "EditorVisualLookup.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "EditorVisual.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "WorksheetClasses.h"

#include <QFile>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// Answered before the sample data's lookup lists: a region tree whose levels jump and start
// below 1.
const QString RegionTree = uR"(
rule SHOW TREE ITEMS
  match DIMENSION=[Region]
  match TREE=[Sales areas]
  output OK
  field Level Integer
  field Type String
  field Name String
  record 1 | Sum | Germany
  record 3 | Item | Jump
  record 2 | Sum | Coast
  record 3 | Item | North
  record 0 | Item | Zero
)"_s;

QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QStringList ComboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Each entry as its text, children in brackets.
QString TreeShape(const QTreeWidgetItem *entry)
{
    QString shape = entry->text(0);
    if (entry->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < entry->childCount(); ++i)
            children.append(TreeShape(entry->child(i)));
        // Recursion gives nested brackets: Jump holding Coast holding North becomes
        // "Jump(Coast(North))", while an entry without children stays plain text.
        shape += u'(' + children.join(u',') + u')';
    }
    return shape;
}

QStringList TreeShapes(const QTreeWidget *tree)
{
    QStringList shapes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        shapes.append(TreeShape(tree->topLevelItem(i)));
    return shapes;
}

QTreeWidgetItem *FindEntry(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // The search covers all levels and needs the exact text. When nothing matches, value(0) yields
    // a null pointer instead of reading past the list.
    return found.value(0);
}

class EditorVisualLookupTest : public ::testing::Test
{
protected:
    // Each test starts without a settings file, so dimensions or tabs remembered by an earlier
    // test cannot steer the dialog.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        ASSERT_TRUE(server.start());
        TestSupport::ConnectTo(connection, server);
        // The global pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        GlobalConnection = &connection;
        frame.setObjectName(u"Frame_1"_s);
        auto *filter = new TIntItemsFilter(&frame);
        filter->setObjectName(u"FilterRegion"_s);
        // The dialog lists this filter as "FilterRegion (Region)": the object name, then the
        // reference in brackets.
        filter->SetReference(u"Region"_s);
        // The data object whose calculation holds the node: two dimensions and a text field.
        table = new TIntTable(&frame);
        table->setObjectName(u"TableSales"_s);
        // These columns come back in the dialog by kind: Region and Month as transfer entries,
        // Remark as the string entry.
        const std::pair<TFieldKind, const char16_t *> columns[] = {
            {fkDimension, u"Region"}, {fkDimension, u"Month"}, {fkString, u"Remark"}};
        for (const auto &[kind, field] : columns) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(QString::fromUtf16(field));
            column->SetFieldCaption(QString::fromUtf16(field));
        }
    }
    void TearDown() override
    {
        // The editor is destroyed first, while the connection, the frame and the table it was
        // loaded with still exist.
        editor.reset();
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }
    // The calculation editor of the table with a Lookup node on a canvas; the node's dialog
    // gets the editor's dimension and text field entries, as the node hands them over.
    void OpenEditor()
    {
        editor = std::make_unique<TEditorVisualForm>();
        editor->LoadObject(&frame, table, u"VisualScript"_s, {}, nullptr, {});
        TVisualGroup *canvas = editor->AddGroup(u"Var1"_s);
        // A fresh node names "Table" as its table. That placeholder matches no table of the sample
        // data, which OkNamesTheFirstMissingChoice relies on.
        item = canvas->NewItem(u"Lookup"_s, u"Lookup"_s, 1);
        canvas->AddItem(item);
        // Both lists hold plain pointers to the editor's entries, so they must not be used once
        // the editor has been reset.
        dimensions = editor->LookupDimensions();
        strings = editor->LookupStrings();
    }
    void LoadSample()
    {
        ASSERT_TRUE(server.loadFixtures(RegionTree));
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"lookup"_s, u"calculations"_s}));
        OpenEditor();
    }
    // Stores a value in the section where the dialog keeps its own choices. The dialog reads it
    // while being constructed, so call this before creating the form.
    static void Remember(const QString &key, const QString &value)
    {
        TRegistryIni settings(SettingsFileName);
        settings.WriteString(u"EditorVisualLookupForm"_s, key, value);
    }
    // Gives the node choices that exist in the sample data, so OK gets past its checks. The item
    // must already exist, so OpenEditor has to run first.
    void SetUpNode()
    {
        item->SetTable(u"Sales"_s);
        item->SetField(u"Revenue"_s);
        item->SetValueCalc(u"Average"_s);
        item->SetDateCalc(u"YearToDate"_s);
        item->SetDateOffset(-2);
    }

    // Members are destroyed in reverse order: the connection goes before the server it talks to,
    // and the editor before the frame.
    TestServer server;
    TConnection connection;
    TestSupport::MessageRecorder messages;
    TIntFrame frame;
    TIntTable *table = nullptr;
    std::unique_ptr<TEditorVisualForm> editor;
    // Null until OpenEditor has run, like the two entry lists below are empty until then.
    TVisualItem *item = nullptr;
    QList<QTreeWidgetItem *> dimensions;
    QList<QTreeWidgetItem *> strings;
};

// The tree fixture has the levels 1, 3, 2, 3, 0. Jump at 3 skips a level after Germany at 1 and so
// becomes a top entry; Coast at 2 then goes below Jump and North at 3 below Coast. Zero at 0 goes
// to the top again.
TEST_F(EditorVisualLookupTest, OpeningFillsTheChoicesAndAsksForItemsAndTheTree)
{
    LoadSample();
    // With both dimensions remembered, the dialog has something to ask for as soon as it loads,
    // without a choice by the user.
    Remember(u"LookupDimension"_s, u"Region"_s);
    Remember(u"VisualDimension"_s, u"Region"_s);
    SetUpNode();
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    EXPECT_EQ(form.EditTable()->currentText(), u"Sales"_s);
    // The expected list is the number fields, each with " (Number)" added, followed by the one
    // text field. Revenue is the node's field and stands first, hence index 0 below.
    QStringList fields;
    for (const char16_t *number :
         {u"Revenue", u"Cost", u"Units", u"Prior", u"Margin", u"MarginPercent", u"Cost ratio",
          u"Trend", u"Growth", u"Quantity", u"Q1", u"Q2", u"Q3", u"Q4"})
        fields.append(QString::fromUtf16(number) + u" (Number)"_s);
    EXPECT_EQ(ComboTexts(form.EditField()), fields + QStringList{u"Remark (Text)"_s});
    EXPECT_EQ(form.EditField()->currentIndex(), 0);
    // The calculation is compared by the data behind the entry, the date calculation by its
    // caption: the stored "YearToDate" is shown as "Year To Date".
    EXPECT_EQ(form.EditValueCalc()->currentData().toString(), u"Average"_s);
    EXPECT_EQ(form.EditDateCalc()->currentText(), u"Year To Date"_s);
    EXPECT_EQ(form.EditDateOffset()->value(), -2);

    // Only the presence of these two bodies is checked; their order and any other requests made
    // while opening stay free.
    const QList<QByteArray> bodies = TestSupport::RequestBodies(server);
    EXPECT_TRUE(bodies.contains(
        RequestBody({u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND="_s, u"MAXRECORDS=1000"_s})));
    EXPECT_TRUE(bodies.contains(
        RequestBody({u"SHOW TREE ITEMS"_s, u"DIMENSION=[Region]"_s, u"TREE=[Sales areas]"_s})));
    EXPECT_EQ(TreeShapes(form.TreeItems()),
              QStringList({u"North (Northern region)"_s, u"South (Southern region)"_s,
                           u"West (Western region)"_s, u"East (Eastern region)"_s}));
    // Levels that jump or start below 1 go to the top.
    EXPECT_EQ(TreeShapes(form.TreeTrees()),
              QStringList({u"Germany"_s, u"Jump(Coast(North))"_s, u"Zero"_s}));
    // No tree was remembered, so the dialog itself settled on this one for Region.
    EXPECT_EQ(form.LookupTree(), u"Sales areas"_s);
    EXPECT_EQ(TreeShapes(form.TreeTransfers()), QStringList({u"Region"_s, u"Month"_s}));
    EXPECT_EQ(TreeShapes(form.TreeStrings()), QStringList({u"Remark"_s}));
    EXPECT_EQ(TreeShapes(form.TreeAttributes()), QStringList({u"Manager"_s, u"Country"_s}));
    EXPECT_EQ(TreeShapes(form.TreeFilters()), QStringList({u"FilterRegion (Region)"_s}));
    const QList<QAction *> menu = form.Menu(u"MenuItemsDimensions"_s)->actions();
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.first()->text(), u"Region"_s);
    EXPECT_TRUE(menu.first()->isChecked());

    form.show();
    form.TabControlDimensions()->setCurrentIndex(4);
    TestSupport::saveScreenshot(&form, u"editor-visual-lookup"_s);
    // Clearing the log makes the search request the first body found below.
    server.clearRequests();
    // The blanks around the text are dropped before sending: " nor " is requested as FIND=nor. If
    // no request went out, value(0) would be empty and the comparison would fail.
    form.EditFind()->setText(u" nor "_s);
    EXPECT_EQ(TestSupport::RequestBodies(server).value(0),
              RequestBody(
                  {u"SHOW ITEMS"_s, u"DIMENSION=[Region]"_s, u"FIND=nor"_s, u"MAXRECORDS=1000"_s}));
}

TEST_F(EditorVisualLookupTest, ConditionsOfEveryKindStaySortedAndSingle)
{
    LoadSample();
    Remember(u"LookupDimension"_s, u"Region"_s);
    SetUpNode();
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    form.ChooseVisualDimension(u"Region"_s);
    // The tree widget passed along tells which kind of condition the entry becomes. Eight calls
    // leave six conditions: the tree's North adds nothing after Coast, and the item North counts
    // once although it is added twice.
    form.AddCondition(form.TreeTransfers(), FindEntry(form.TreeTransfers(), u"Month"_s));
    form.AddCondition(form.TreeItems(), FindEntry(form.TreeItems(), u"North (Northern region)"_s));
    form.AddCondition(form.TreeTrees(), FindEntry(form.TreeTrees(), u"Coast"_s));
    form.AddCondition(form.TreeTrees(), FindEntry(form.TreeTrees(), u"North"_s));
    form.AddCondition(form.TreeFilters(),
                      FindEntry(form.TreeFilters(), u"FilterRegion (Region)"_s));
    form.AddCondition(form.TreeAttributes(), FindEntry(form.TreeAttributes(), u"Manager"_s));
    form.AddCondition(form.TreeStrings(), FindEntry(form.TreeStrings(), u"Remark"_s));
    form.AddCondition(form.TreeItems(), FindEntry(form.TreeItems(), u"North (Northern region)"_s));
    EXPECT_EQ(ListTexts(form.ListLookups()),
              QStringList({u"Attribute: Region/Manager"_s, u"Filter: FilterRegion"_s,
                           u"Item: Region/North"_s, u"String: Remark"_s, u"Transfer: Month"_s,
                           u"Tree: Region/Sales areas (Coast)"_s}));
    // The last new condition is selected; a repeated one changes nothing.
    EXPECT_EQ(form.ListLookups()->currentItem()->text(), u"String: Remark"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-visual-lookup-conditions"_s);

    // Row 0 is the attribute condition, as the list is sorted. After deleting it no row is
    // current, so the next condition is not selected in its place.
    form.ListLookups()->setCurrentRow(0);
    form.MenuLookupsDeleteClick();
    EXPECT_EQ(form.ListLookups()->count(), 5);
    EXPECT_EQ(form.ListLookups()->currentItem(), nullptr);

    form.EditDateOffset()->setValue(7);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // Items and tree entries share one input, separated by a comma: an item is written as
    // [Region].[North], a tree entry with its tree in between as [Region].[Sales areas].[Coast].
    // The deleted attribute leaves no text behind. The id is read from the node because the
    // expected line has to contain it.
    QStringList lines;
    item->SaveVisual(lines);
    const QString id = item->Id();
    EXPECT_EQ(lines,
              QStringList({u"ITEM=Lookup"_s, u"ITEMID="_s + id, u"ITEMINPUT="_s, u"ITEMINPUT="_s,
                           u"ITEMINPUT="_s, u"ITEMINPUT=Sales"_s, u"ITEMINPUT=Revenue"_s,
                           u"ITEMINPUT=Average"_s, u"ITEMINPUT=7"_s, u"ITEMINPUT=[Month]"_s,
                           u"ITEMINPUT=[Region].[North],[Region].[Sales areas].[Coast]"_s,
                           u"ITEMINPUT=[FilterRegion]"_s, u"ITEMINPUT=YearToDate"_s,
                           u"ITEMINPUT="_s, u"ITEMINPUT=[Remark]"_s, u"ITEMX=0"_s, u"ITEMY=0"_s}));
}

// OK checks table, field, calculation and date calculation in that order and stops at the first
// one missing. Each step below supplies one choice so that the next message can appear.
TEST_F(EditorVisualLookupTest, OkNamesTheFirstMissingChoice)
{
    LoadSample();
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    form.show();
    const auto ok = [&] {
        form.ButtonOk()->click();
        return messages.lastMessage();
    };
    // A new node's placeholders are in no list.
    EXPECT_EQ(ok(), u"No table selected."_s);
    // Picking another table refills the field list without selecting a field, which the next OK
    // reports.
    form.EditTable()->setCurrentIndex(form.EditTable()->findText(u"Budget"_s));
    EXPECT_EQ(ComboTexts(form.EditField()),
              QStringList({u"Budget (Number)"_s, u"Actual (Number)"_s, u"Deviation (Number)"_s}));
    EXPECT_EQ(ok(), u"No field selected."_s);
    form.EditField()->setCurrentIndex(0);
    form.EditValueCalc()->setCurrentIndex(-1);
    EXPECT_EQ(ok(), u"No calculation selected."_s);
    form.EditValueCalc()->setCurrentIndex(0);
    form.EditDateCalc()->setCurrentIndex(-1);
    EXPECT_EQ(ok(), u"No date calc selected."_s);
    // Refused clicks leave the dialog open and write nothing: the node still has its placeholder
    // table.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(item->Table(), u"Table"_s);
    form.EditDateCalc()->setCurrentIndex(1);
    form.ButtonOk()->click();
    EXPECT_EQ(item->Table(), u"Budget"_s);
    // The node gets the bare field name, not the listed text "Budget (Number)".
    EXPECT_EQ(item->Field(), u"Budget"_s);
    EXPECT_EQ(item->ValueCalc(), u"Count"_s);
    EXPECT_EQ(item->DateCalc(), u"Year"_s);
}

TEST_F(EditorVisualLookupTest, StoredConditionsTheListCannotShowAreKept)
{
    LoadSample();
    SetUpNode();
    // Only [Region].[North] fits a list entry here. One part or four parts fit neither an item
    // (two parts) nor a tree entry (three parts); for attributes even three parts are too many. OK
    // must still write the unlisted ones back, in their old order.
    item->SetItems(u"[Region].[North],[Solo],[A].[B].[C].[D]"_s);
    item->SetAttributes(u"[Region].[Manager],[Alone],[X].[Y].[Z]"_s);
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    EXPECT_EQ(ListTexts(form.ListLookups()),
              QStringList({u"Attribute: Region/Manager"_s, u"Item: Region/North"_s}));
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(item->Items(), u"[Region].[North],[Solo],[A].[B].[C].[D]"_s);
    EXPECT_EQ(item->Attributes(), u"[Region].[Manager],[Alone],[X].[Y].[Z]"_s);
}

TEST_F(EditorVisualLookupTest, FailedRequestsLeaveTheListsEmptyAndTheDialogOpens)
{
    // The rule matches every request, so even the editor opened next gets nothing but errors.
    ASSERT_TRUE(server.loadFixtures(u"rule *\n  output Error: Server unavailable.\n"_s));
    OpenEditor();
    Remember(u"LookupDimension"_s, u"Region"_s);
    SetUpNode();
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    form.show();
    EXPECT_EQ(form.EditTable()->count(), 0);
    EXPECT_EQ(form.EditField()->count(), 0);
    EXPECT_EQ(form.TreeItems()->topLevelItemCount(), 0);
    EXPECT_EQ(form.TreeTrees()->topLevelItemCount(), 0);
    EXPECT_TRUE(form.isVisible());
    form.ButtonOk()->click();
    // With an empty table list the node's table Sales cannot be selected, so OK stops at its first
    // check.
    EXPECT_EQ(messages.lastMessage(), u"No table selected."_s);
}

TEST_F(EditorVisualLookupTest, AStoredDateOffsetBeyondTheBoxIsKeptUnlessEdited)
{
    LoadSample();
    SetUpNode();
    // One value beyond each end of the box. If OK simply copied the box, the stored offset would
    // be replaced by whatever the box can show.
    for (const int stored : {250000, -100001}) {
        item->SetDateOffset(stored);
        TEditorVisualLookupForm form;
        form.LoadLookup(dimensions, strings, *item);
        form.show();
        form.ButtonOk()->click();
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(item->DateOffset(), stored);
    }
    // The node still holds -100001 from the last pass. Setting the box counts as an edit, so 12
    // now replaces it.
    TEditorVisualLookupForm form;
    form.LoadLookup(dimensions, strings, *item);
    form.show();
    form.EditDateOffset()->setValue(12);
    form.ButtonOk()->click();
    EXPECT_EQ(item->DateOffset(), 12);
}

TEST_F(EditorVisualLookupTest, TheChosenDimensionsAndTabAreRemembered)
{
    LoadSample();
    SetUpNode();
    {
        TEditorVisualLookupForm form;
        form.LoadLookup(dimensions, strings, *item);
        form.show();
        form.ChooseLookupDimension(u"Product"_s);
        form.ChooseVisualDimension(u"Month"_s);
        form.TabControlDimensions()->setCurrentIndex(3);
        // Cancel discards changes to the node, but the dimensions and the tab are still
        // remembered. The block ends here so that the dialog is gone before the settings are read.
        form.ButtonCancel()->click();
    }
    TRegistryIni settings(SettingsFileName);
    const QString section = u"EditorVisualLookupForm"_s;
    EXPECT_EQ(settings.ReadString(section, u"LookupDimension"_s, {}), u"Product"_s);
    // Only the dimension was chosen; its tree came along with it and is stored too.
    EXPECT_EQ(settings.ReadString(section, u"LookupTree"_s, {}), u"Product groups"_s);
    EXPECT_EQ(settings.ReadString(section, u"VisualDimension"_s, {}), u"Month"_s);
    EXPECT_GT(settings.ReadFloat(section, u"TabControlDimensionsWidth"_s, 0), 0);
    // The tab index is kept in a section named after the tab control, not in the dialog's own. The
    // default of -1 would show that nothing was written.
    EXPECT_EQ(settings.ReadInteger(u"TabControlDimensions"_s, u"Index"_s, -1), 3);
    // The dialog's place is kept beside its own keys.
    for (const char16_t *key : {u"Top", u"Left", u"Height", u"Width", u"Maximized"})
        EXPECT_TRUE(settings.ReadSection(section).contains(QString::fromUtf16(key)))
            << QString::fromUtf16(key).toStdString();
    // LoadLookup is not called here: construction alone must restore the dimension.
    TEditorVisualLookupForm again;
    EXPECT_EQ(again.LookupDimension(), u"Product"_s);
}

} // namespace
