/*
 * Exercises the content editors of tables, trees and sparkline grids, which change their object
 * directly while they are open. A command on a list page changes the object, flags the worksheet,
 * refreshes the list and hands the affected entry to the inspector. The tests therefore look at
 * the object, the list, the inspected object and the star on the tab together, and clear the flag
 * before a step whose effect on it matters. The last fixture covers a newly placed sparkline grid,
 * which gets its table and fields from two modal pickers.
 */
#include "EditorGridContent.h"
#include "EditorFieldReference.h"
#include "EditorSpark.h"
#include "EditorString.h"
#include "EditorTable.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "EditorTree.h"
#include "IntFilterCollection.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntSparkCollection.h"
#include "IntSparkColumn.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"

#include <QDropEvent>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The live content editors of a record table, a tree and a sparkline grid over the demo's
// "Sales" table, in a worksheet in design mode with a region filter, against the sample server's
// lookups.
class EditorGridContentTest : public GridEditorsFixture
{
protected:
    void SetUp() override
    {
        GridEditorsFixture::SetUp();
        // Two filters stand on the worksheet, but NewTable enters only the region filter in its
        // table. The product filter is left over for the tests that add one.
        region = new TIntItemsFilter(grid);
        region->setObjectName(u"FilterRegion"_s);
        region->SetReference(u"Region"_s);
        auto *product = new TIntItemsFilter(grid);
        product->setObjectName(u"FilterProduct"_s);
        product->SetReference(u"Product"_s);
        // Placing objects counts as a change, so the flag is cleared once all of them are there.
        frame->SetModified(false);
    }
    TIntTable *NewTable()
    {
        // The table has one column of each plain kind. The group added to Revenue makes its list
        // entry read "Revenue (Number/Group)".
        auto *table = Place<TIntTable>(u"TableSales"_s);
        table->AddColumn(fkDimension, fcSum, u"Region"_s, QString());
        table->AddColumn(fkDouble, fcSum, u"Revenue"_s, QString())->Groups()->Add();
        table->AddColumn(fkString, fcSum, u"Remark"_s, QString());
        table->AddFilter(u"FilterRegion"_s);
        frame->SetModified(false);
        return table;
    }
    // The star at the end of the current tab's text is the visible sign of a changed worksheet.
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }
    void ClearModified() { frame->SetModified(false); }
    // The texts of a submenu of "New" (its direct entries).
    static QStringList MenuTexts(const QMenu *menu)
    {
        // A missing submenu arrives here as null and gives an empty list, so the comparison fails
        // with a readable difference instead of a crash.
        QStringList texts;
        if (!menu)
            return texts;
        for (const QAction *action : menu->actions())
            texts.append(action->isSeparator() ? u"-"_s : action->text());
        return texts;
    }
    static QMenu *SubMenu(const QMenu *menu, const QString &name)
    {
        // Submenus are found by object name, not by their visible text; without a match the result
        // is null.
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name)
                return action->menu();
        }
        return nullptr;
    }
    // Answers the next caption prompt with the text; keeps what it proposed.
    void AnswerPrompt(const QString &text, bool ok = true)
    {
        // Must be called before the command that opens the prompt, since that command does not
        // return until the prompt is closed. Text and answer are captured by value because the
        // handler runs after this method has ended; what the form proposed is kept in the members
        // for the test to check.
        WhenModal<TEditorStringForm>([this, text, ok](TEditorStringForm *form) {
            proposed = form->EditString()->text();
            promptTitle = form->windowTitle();
            form->EditString()->setText(text);
            if (ok)
                form->ButtonOk()->click();
            else
                form->ButtonCancel()->click();
        });
    }

    TestSupport::MessageRecorder messages;
    TIntItemsFilter *region = nullptr;
    QString proposed;
    QString promptTitle;
};

TEST_F(EditorGridContentTest, TableEditorListsColumnsFiltersAndTheTablesFields)
{
    TIntTable *table = NewTable();
    table->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"TableSales"_s);
    EXPECT_EQ(
        ListTexts(editor->PageColumns()->List()),
        QStringList({u"Region (Dimension)"_s, u"Revenue (Number/Group)"_s, u"Remark (Text)"_s}));
    EXPECT_EQ(ListTexts(editor->PageFilters()->List()), QStringList({u"FilterRegion (Region)"_s}));
    const QMenu *menu = editor->NewMenu(editor->PageColumns());
    EXPECT_EQ(MenuTexts(menu), QStringList({u"Dimension"_s, u"Number"_s, u"Text"_s, u"-"_s,
                                            u"Time Conversion"_s, u"Calculation"_s}));
    EXPECT_EQ(MenuTexts(SubMenu(menu, u"Dimension"_s)),
              QStringList({u"Region"_s, u"City"_s, u"Product"_s, u"Year"_s, u"Quarter"_s,
                           u"Month"_s}));
    EXPECT_EQ(MenuTexts(SubMenu(menu, u"Number"_s)),
              QStringList({u"Revenue"_s, u"Cost"_s, u"Units"_s, u"Prior"_s, u"Margin"_s,
                           u"MarginPercent"_s, u"Cost ratio"_s, u"Trend"_s, u"Growth"_s,
                           u"Quantity"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s, u"Q4"_s}));
    EXPECT_EQ(MenuTexts(SubMenu(menu, u"Text"_s)), QStringList({u"Remark"_s}));
    EXPECT_EQ(MenuTexts(SubMenu(menu, u"Calculation"_s)), QStringList({u"Number"_s, u"Text"_s}));
    // The menu lists the worksheet's filters sorted by text, including the region filter that the
    // table already has.
    EXPECT_EQ(MenuTexts(editor->NewMenu(editor->PageFilters())),
              QStringList({u"FilterProduct (Product)"_s, u"FilterRegion (Region)"_s}));
    // The menus are built once: a reload keeps them.
    editor->ChangeEditor(table);
    EXPECT_EQ(MenuTexts(SubMenu(menu, u"Text"_s)), QStringList({u"Remark"_s}));
    // The button row and the popup both begin with New; the popup's commands are compared in full,
    // separators included.
    EXPECT_EQ(editor->PageColumns()->MenuBar()->actions().first()->text(), u"New"_s);
    QStringList commands;
    for (const QAction *action : editor->PageColumns()->Popup()->actions())
        commands.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(commands,
              QStringList({u"New"_s, u"Copy"_s, u"Delete"_s, u"Format"_s, u"-"_s,
                           u"Visual Script"_s, u"-"_s, u"First"_s, u"Up"_s, u"Down"_s, u"Last"_s}));
    for (int page = 0; page < editor->TabControl()->count(); ++page) {
        editor->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(editor, u"editor-table-page-"_s + QString::number(page));
    }
    // A second double click brings the open editor forward.
    table->OpenEditor();
    EXPECT_EQ(work.Editors().size(), 1);
    EXPECT_FALSE(TabModified());
}

TEST_F(EditorGridContentTest, TableEditorAddsCopiesAndDeletesColumnsLive)
{
    TIntTable *table = NewTable();
    table->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    // The columns are on page 1 and the filters on page 2; page 0 holds the options. The inspector
    // follows the page in front, so it is chosen before a column is added.
    editor->TabControl()->setCurrentIndex(1);

    // Entry 1 of the Number menu is Cost, after Revenue. It joins Region, Revenue and Remark as
    // column 3 and is selected and inspected at once.
    SubMenu(editor->NewMenu(editor->PageColumns()), u"Number"_s)->actions().at(1)->trigger();
    ASSERT_EQ(table->Columns().size(), 4);
    TIntTableColumn *cost = table->Column(3);
    EXPECT_EQ(cost->Kind(), fkDouble);
    EXPECT_EQ(cost->FieldCalc(), fcSum);
    EXPECT_EQ(cost->FieldCaption(), u"Cost"_s);
    EXPECT_EQ(work.InspectedObject(), cost);
    EXPECT_EQ(editor->PageColumns()->Selected(), 3);
    EXPECT_TRUE(TabModified());

    ClearModified();
    AnswerPrompt(u"Margin"_s);
    // True asks for a calculated number, false for a calculated text, and the prompt proposes a
    // caption to match.
    editor->NewCalculatedColumnClick(true);
    EXPECT_EQ(proposed, u"Calculated Number"_s);
    EXPECT_EQ(promptTitle, u"Caption"_s);
    TIntTableColumn *margin = table->Column(4);
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->Kind(), fkCalcDouble);
    // The field of a calculated column is the fixed word "Calculated"; the text from the prompt
    // becomes its caption only.
    EXPECT_EQ(margin->Field(), u"Calculated"_s);
    EXPECT_EQ(margin->FieldCaption(), u"Margin"_s);
    EXPECT_EQ(ListTexts(editor->PageColumns()->List()).last(), u"Margin (Calculated Number)"_s);
    EXPECT_TRUE(TabModified());

    // Cancel in the prompt changes nothing.
    ClearModified();
    AnswerPrompt(u"Ignored"_s, false);
    editor->NewCalculatedColumnClick(false);
    EXPECT_EQ(proposed, u"Calculated Text"_s);
    EXPECT_EQ(table->Columns().size(), 5);
    EXPECT_FALSE(TabModified());

    // The copy of Revenue goes to the end of the list, not next to its source. It keeps the field,
    // takes its caption from the prompt and gets a Uid of its own, so the two columns can be told
    // apart.
    editor->PageColumns()->List()->setCurrentRow(1);
    AnswerPrompt(u"Revenue 2"_s);
    editor->CopyColumnClick();
    EXPECT_EQ(proposed, u"Revenue"_s);
    ASSERT_EQ(table->Columns().size(), 6);
    EXPECT_EQ(table->Column(5)->FieldCaption(), u"Revenue 2"_s);
    EXPECT_EQ(table->Column(5)->Field(), u"Revenue"_s);
    EXPECT_NE(table->Column(5)->Uid(), table->Column(1)->Uid());
    EXPECT_EQ(work.InspectedObject(), table->Column(5));

    // Deleting column 2 of 6 selects the one that was third.
    TIntTableColumn *third = table->Column(2);
    editor->PageColumns()->List()->setCurrentRow(1);
    QTest::keyClick(editor->PageColumns()->List(), Qt::Key_Delete);
    EXPECT_EQ(table->Columns().size(), 5);
    EXPECT_EQ(work.InspectedObject(), third);
    EXPECT_EQ(editor->PageColumns()->Selected(), 1);

    // Deleting the last one selects the new last one; with nothing selected nothing happens.
    editor->PageColumns()->List()->setCurrentRow(4);
    editor->DeleteColumnClick();
    EXPECT_EQ(work.InspectedObject(), table->Column(3));
    // With no row selected both commands must return early. No answer is prepared for Copy, so a
    // caption prompt would find nobody to close it.
    editor->PageColumns()->List()->clearSelection();
    editor->DeleteColumnClick();
    editor->CopyColumnClick();
    EXPECT_EQ(table->Columns().size(), 4);
    // Row 0 is chosen anew on each pass, because the remaining columns move up. Once the last one
    // is deleted, the inspector holds no object.
    while (!table->Columns().isEmpty()) {
        editor->PageColumns()->List()->setCurrentRow(0);
        editor->DeleteColumnClick();
    }
    EXPECT_EQ(editor->PageColumns()->List()->count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
}

TEST_F(EditorGridContentTest, MovesChangeTheSavedOrderAndFlagIt)
{
    TIntTable *table = NewTable();
    // A second filter is needed, as a single one has nowhere to move.
    table->AddFilter(u"FilterProduct"_s);
    table->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    ClearModified();
    struct Case
    {
        int selected;
        TListMove move;
        QStringList order; // empty: nothing moves
    };
    const QList<Case> cases = {
        {0, TListMove::First, {}},
        {0, TListMove::Up, {}},
        {2, TListMove::Down, {}},
        {2, TListMove::Last, {}},
        {2, TListMove::First, {u"Remark"_s, u"Region"_s, u"Revenue"_s}},
        {1, TListMove::Down, {u"Remark"_s, u"Revenue"_s, u"Region"_s}},
        {0, TListMove::Last, {u"Revenue"_s, u"Region"_s, u"Remark"_s}},
        {2, TListMove::Up, {u"Revenue"_s, u"Remark"_s, u"Region"_s}},
    };
    QStringList order = {u"Region"_s, u"Revenue"_s, u"Remark"_s};
    for (const Case &entry : cases) {
        ClearModified();
        editor->PageColumns()->List()->setCurrentRow(entry.selected);
        editor->MoveColumnClick(entry.move);
        // An empty order means that the previous one still holds, and the flag has to stay clear
        // as well.
        if (!entry.order.isEmpty())
            order = entry.order;
        QStringList captions;
        for (const TIntTableColumn *column : table->Columns())
            captions.append(column->FieldCaption());
        EXPECT_EQ(captions, order);
        EXPECT_EQ(TabModified(), !entry.order.isEmpty());
    }
    ClearModified();
    editor->TabControl()->setCurrentIndex(2);
    editor->PageFilters()->List()->setCurrentRow(1);
    editor->MoveFilterClick(TListMove::First);
    // The filters were FilterRegion, FilterProduct; after the move the collection itself has the
    // new order, and not just the list on the page.
    EXPECT_EQ(table->Filters()->Item(0)->property("Name").toString(), u"FilterProduct"_s);
    EXPECT_EQ(ListTexts(editor->PageFilters()->List()).first(), u"FilterProduct (Product)"_s);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorGridContentTest, TableOptionsSwitchTheTableAndGridLinesGoTogether)
{
    TIntTable *table = NewTable();
    // Starting with row lines alone tests the half-set state. The one box stands for both kinds of
    // line and is checked only when both are on, so the first click sets both and the second
    // clears both.
    table->SetOptions(TIntTable::TGridOptions(TIntTable::RowLines));
    table->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    ClearModified();
    QCheckBox *lines = editor->Option(u"EditGridLines"_s);
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isChecked());
    lines->click();
    EXPECT_TRUE(table->Options().testFlags(TIntTable::ColLines | TIntTable::RowLines));
    EXPECT_TRUE(TabModified());
    lines->click();
    EXPECT_FALSE(table->Options().testAnyFlags(TIntTable::ColLines | TIntTable::RowLines));

    struct Case
    {
        QString name;
        // Reads the setting from the table and not from the box, so a click that changes the box
        // alone is noticed.
        std::function<bool()> state;
    };
    const QList<Case> cases = {
        {u"EditColumnAutoWidth"_s, [table] { return table->ColumnAutoWidth(); }},
        {u"EditAlternatingRowBackground"_s,
         [table] { return table->Options().testFlag(TIntTable::AlternatingRowBackground); }},
        {u"EditNulls"_s, [table] { return table->Nulls(); }},
        {u"EditEditing"_s, [table] { return table->Options().testFlag(TIntTable::Editing); }},
    };
    for (const Case &entry : cases) {
        QCheckBox *box = editor->Option(entry.name);
        ASSERT_NE(box, nullptr) << entry.name.toStdString();
        ClearModified();
        // The state is read before the click, so the check works whichever default the option has:
        // the box has to agree with it first, and the click has to reverse it.
        const bool before = entry.state();
        EXPECT_EQ(box->isChecked(), before);
        box->click();
        EXPECT_EQ(entry.state(), !before) << entry.name.toStdString();
        EXPECT_TRUE(TabModified());
    }
    // A reload shows the table's state and writes nothing.
    ClearModified();
    // Filling the boxes again from the table must not be taken for clicks by the user, or a mere
    // reload would mark the worksheet as changed.
    editor->ChangeEditor(table);
    EXPECT_FALSE(TabModified());
}

TEST_F(EditorGridContentTest, FiltersAndDropsAddEntriesOnce)
{
    TIntTable *table = NewTable();
    table->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    editor->TabControl()->setCurrentIndex(2);
    ClearModified();
    // A filter the table obeys already changes nothing and flags nothing.
    editor->NewMenu(editor->PageFilters())->actions().at(1)->trigger();
    EXPECT_EQ(table->Filters()->Count(), 1);
    EXPECT_FALSE(TabModified());
    // Imitates a control dragged from the worksheet. The same item is used again below with the
    // table in place of the filter, which the list has to refuse.
    TDragItem dragged;
    dragged.Source = TDragItem::Control;
    dragged.Dragged = grid->findChild<TIntItemsFilter *>(u"FilterProduct"_s);
    EXPECT_TRUE(DropOnList(editor->PageFilters()->List(), dragged));
    EXPECT_EQ(table->Filters()->Count(), 2);
    EXPECT_EQ(work.InspectedObject(), table->Filters()->Item(1));
    EXPECT_TRUE(TabModified());
    dragged.Dragged = table; // not a filter
    EXPECT_FALSE(DropOnList(editor->PageFilters()->List(), dragged));

    // Row 0 is the region filter. After its deletion the product filter takes its place, both in
    // the collection and in the inspector.
    editor->PageFilters()->List()->setCurrentRow(0);
    editor->DeleteFilterClick();
    EXPECT_EQ(table->Filters()->Count(), 1);
    EXPECT_EQ(work.InspectedObject(), table->Filters()->Item(0));

    // Fields dropped from the database panel: dimensions, numbers and texts, nothing else.
    EXPECT_TRUE(DropOnList(editor->PageColumns()->List(), DatabaseItem(13, u"Product"_s)));
    TIntTableColumn *product = table->Column(3);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Kind(), fkDimension);
    EXPECT_EQ(product->FieldCalc(), fcSum);
    EXPECT_EQ(product->FieldCaption(), u"Product"_s);
    // The refused drop adds nothing: the three columns of NewTable and Product make up the four
    // counted next.
    EXPECT_FALSE(DropOnList(editor->PageColumns()->List(), DatabaseItem(31, u"Sales"_s)));
    EXPECT_EQ(table->Columns().size(), 4);
}

TEST_F(EditorGridContentTest, TheEditorFollowsTheInspectorAndItsCloseClearsTheSelection)
{
    TIntTable *table = NewTable();
    table->OpenEditor();
    // Guarded, because the form is deleted while the test still holds the pointer, and the test
    // wants to see it turn null.
    QPointer<TEditorTableForm> editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    editor->TabControl()->setCurrentIndex(1);
    editor->PageColumns()->List()->setCurrentRow(2);
    EXPECT_EQ(work.InspectedObject(), table->Column(2));
    editor->TabControl()->setCurrentIndex(2);
    // No row is selected on the filter page yet, so changing to it empties the inspector instead
    // of leaving the column there.
    EXPECT_EQ(work.InspectedObject(), nullptr);
    editor->PageFilters()->List()->setCurrentRow(0);
    EXPECT_EQ(work.InspectedObject(), table->Filters()->Item(0));
    editor->TabControl()->setCurrentIndex(0);
    // The options page has no list of its own, so going there keeps the entry that was inspected
    // last.
    EXPECT_EQ(work.InspectedObject(), table->Filters()->Item(0));

    // Find selects the worksheet's filter of the entry's name in the designer.
    editor->TabControl()->setCurrentIndex(2);
    editor->PageFilters()->List()->setCurrentRow(0);
    editor->FindFilterClick();
    // The selected object is the filter control on the worksheet, found by name, and not the
    // table's entry that refers to it.
    EXPECT_TRUE(selection.IsSelected(region));
    editor->TabControl()->setCurrentIndex(0);

    // The user's close empties the selection and the inspector and keeps the bounds.
    editor->move(140, 90);
    editor->ButtonClose()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_TRUE(work.Editors().isEmpty());
    TRegistryIni ini(SettingsFileName);
    // The page in front at the time of closing is stored, here the options page with index 0.
    EXPECT_EQ(ini.ReadString(u"TEditorTableForm.TIntTable"_s, u"Tab"_s, QString()), u"0"_s);

    // The inspector closing it leaves the design selection alone.
    selection.ControlClick(table, Qt::NoModifier);
    table->OpenEditor();
    editor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(editor, nullptr);
    work.CloseEditors();
    // Unlike after the user's close, no deferred event has to be delivered first: the inspector
    // deletes its editors at once.
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(selection.Count(), 1);
}

TEST_F(EditorGridContentTest, TreeEditorCountsDimensionsAndKeepsTheFixedColumn)
{
    auto *tree = Place<TIntTree>(u"TreeAreas"_s);
    TIntTreeColumn *fixed = tree->AddColumn(fkString, fcSum, u"Area"_s, QString());
    // Fixing the column adds "/Fixed" to its list entry and shuts it off from Copy and Delete, but
    // not from being moved.
    fixed->SetFixed(true);
    tree->AddColumn(fkDouble, fcSum, u"Revenue"_s, QString());
    ClearModified();
    tree->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorTreeForm>(tree);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ListTexts(editor->PageColumns()->List()),
              QStringList({u"Area (Text/Fixed)"_s, u"Revenue (Number)"_s}));
    const QMenu *menu = editor->NewMenu(editor->PageColumns());
    EXPECT_EQ(MenuTexts(menu), QStringList({u"Dimension (Count)"_s, u"Number"_s, u"Text"_s, u"-"_s,
                                            u"Time Conversion (Count)"_s, u"Calculation"_s}));
    QStringList options;
    // The boxes come in the order in which they were added to the page, so this compares their
    // sequence as well as their texts.
    for (const QCheckBox *box : editor->TabControl()->widget(0)->findChildren<QCheckBox *>())
        options.append(box->text());
    EXPECT_EQ(options,
              QStringList({u"Column Auto Width"_s, u"Alternating Row Background"_s, u"Grid Lines"_s,
                           u"Indent"_s, u"Sums Bold"_s, u"KPIs Italic"_s, u"Sums Bottom"_s,
                           u"Sums Only"_s, u"Show Nulls"_s, u"Show Invisibles"_s, u"Editing"_s}));
    for (int page = 0; page < editor->TabControl()->count(); ++page) {
        editor->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(editor, u"editor-tree-page-"_s + QString::number(page));
    }

    EXPECT_TRUE(DropOnList(editor->PageColumns()->List(), DatabaseItem(13, u"Product"_s)));
    ASSERT_EQ(tree->Columns().size(), 3);
    // A tree column cannot be a dimension, so a dropped one becomes a number that counts its
    // items, as the menu's "Dimension (Count)" says. The same drop on a table gives a plain
    // dimension column.
    EXPECT_EQ(tree->Column(2)->Kind(), fkDouble);
    EXPECT_EQ(tree->Column(2)->FieldCalc(), fcCountItems);
    EXPECT_EQ(work.InspectedObject(), tree->Column(2));

    // Copy and Delete refuse the fixed column, with no prompt.
    ClearModified();
    editor->PageColumns()->List()->setCurrentRow(0);
    editor->CopyColumnClick();
    EXPECT_EQ(messages.lastMessage(), u"Column is fixed."_s);
    QTest::keyClick(editor->PageColumns()->List(), Qt::Key_Delete);
    // One message from Copy and one from the Delete key, so both commands were refused.
    EXPECT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(tree->Columns().size(), 3);
    EXPECT_FALSE(TabModified());
    // It moves like any other.
    editor->MoveColumnClick(TListMove::Last);
    // Area moved from index 0 to 2, behind Revenue and Product.
    EXPECT_EQ(tree->Column(2), fixed);
    EXPECT_TRUE(TabModified());
    editor->PageColumns()->List()->setCurrentRow(0);
    // Row 0 is now Revenue, which is not fixed and can go. Product takes its place and is
    // inspected, and the fixed Area remains.
    editor->DeleteColumnClick();
    EXPECT_EQ(tree->Columns().size(), 2);
    EXPECT_EQ(work.InspectedObject(), tree->Column(0));

    ClearModified();
    QCheckBox *sumsOnly = editor->Option(u"EditSumsOnly"_s);
    ASSERT_NE(sumsOnly, nullptr);
    const bool before = tree->SumsOnly();
    sumsOnly->click();
    EXPECT_EQ(tree->SumsOnly(), !before);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorGridContentTest, SparkEditorMovesTheChartAndTakesValues)
{
    auto *spark = Place<TIntSpark>(u"SparkSales"_s);
    spark->AddColumn(u"Region"_s, QString());
    // Month starts as the chart column, marked "(Chart)" in the list. The tests below move this
    // mark and expect it on one column at a time.
    spark->AddColumn(u"Month"_s, QString())->SetChart(true);
    spark->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
    spark->AddValue(fkDouble, fcSum, u"Cost"_s, QString());
    ClearModified();
    spark->OpenEditor();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorSparkForm>(spark);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ListTexts(editor->PageColumns()->List()),
              QStringList({u"Region"_s, u"Month (Chart)"_s}));
    EXPECT_EQ(ListTexts(editor->PageValues()->List()),
              QStringList({u"Revenue (Number)"_s, u"Cost (Number)"_s}));
    // Key columns can only be dimensions, so this menu has neither numbers nor calculations, while
    // the menu of the values counts its dimensions.
    EXPECT_EQ(MenuTexts(editor->NewMenu(editor->PageColumns())),
              QStringList({u"Dimension"_s, u"-"_s, u"Time Conversion"_s}));
    EXPECT_EQ(MenuTexts(editor->NewMenu(editor->PageValues())),
              QStringList({u"Dimension (Count)"_s, u"Number"_s, u"-"_s,
                           u"Time Conversion (Count)"_s, u"Calculation"_s}));
    // A sparkline grid has no such option, and the lookup answers null for a name it does not
    // know.
    EXPECT_EQ(editor->Option(u"EditEditing"_s), nullptr);
    for (int page = 0; page < editor->TabControl()->count(); ++page) {
        editor->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(editor, u"editor-spark-page-"_s + QString::number(page));
    }

    // Activate on the chart column changes nothing; on another it moves the chart there.
    editor->TabControl()->setCurrentIndex(1);
    editor->PageColumns()->List()->setCurrentRow(1);
    ClearModified();
    editor->ActivateClick();
    EXPECT_FALSE(TabModified());
    editor->PageColumns()->List()->setCurrentRow(0);
    // Activating Region also takes the chart away from Month, in a single step.
    editor->ActivateClick();
    EXPECT_EQ(ListTexts(editor->PageColumns()->List()),
              QStringList({u"Region (Chart)"_s, u"Month"_s}));
    EXPECT_TRUE(TabModified());

    // Key columns take dimensions only; values take dimensions (counted) and numbers.
    EXPECT_FALSE(DropOnList(editor->PageColumns()->List(), DatabaseItem(15, u"Revenue"_s)));
    EXPECT_TRUE(DropOnList(editor->PageColumns()->List(), DatabaseItem(13, u"Product"_s)));
    EXPECT_EQ(spark->Columns().size(), 3);
    EXPECT_FALSE(DropOnList(editor->PageValues()->List(), DatabaseItem(30, u"Remark"_s)));
    EXPECT_TRUE(DropOnList(editor->PageValues()->List(), DatabaseItem(15, u"Quantity"_s)));
    EXPECT_TRUE(DropOnList(editor->PageValues()->List(), DatabaseItem(13, u"Customer"_s)));
    // Revenue and Cost from the start, then Quantity, which is summed, and Customer, which is
    // counted. The refused Remark left no trace.
    ASSERT_EQ(spark->Values()->Count(), 4);
    EXPECT_EQ(spark->Values()->Items(2)->FieldCalc(), fcSum);
    EXPECT_EQ(spark->Values()->Items(3)->FieldCalc(), fcCountItems);
    EXPECT_EQ(work.InspectedObject(), spark->Values()->Items(3));

    // Moves of values and columns flag the worksheet.
    ClearModified();
    // Row 3 is Customer, the last of the four values.
    editor->PageValues()->List()->setCurrentRow(3);
    editor->MoveValueClick(TListMove::First);
    EXPECT_EQ(spark->Values()->Items(0)->FieldCaption(), u"Customer"_s);
    EXPECT_TRUE(TabModified());
    ClearModified();
    // Row 2 is Product, the last column, so Down does nothing and must not flag the worksheet;
    // First then takes it to the front.
    editor->PageColumns()->List()->setCurrentRow(2);
    editor->MoveColumnClick(TListMove::Down);
    EXPECT_FALSE(TabModified());
    editor->MoveColumnClick(TListMove::First);
    EXPECT_EQ(spark->Column(0)->FieldCaption(), u"Product"_s);
    EXPECT_TRUE(TabModified());

    // Deleting every value leaves the list and the inspector empty.
    editor->TabControl()->setCurrentIndex(2);
    while (spark->Values()->Count() > 0) {
        editor->PageValues()->List()->setCurrentRow(0);
        editor->DeleteValueClick();
    }
    EXPECT_EQ(editor->PageValues()->List()->count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    // A list that has been emptied must still accept a new entry; the calculated value becomes its
    // only one.
    AnswerPrompt(u"Share"_s);
    editor->NewCalculatedValueClick();
    ASSERT_EQ(spark->Values()->Count(), 1);
    EXPECT_EQ(spark->Values()->Items(0)->Kind(), fkCalcDouble);
    EXPECT_EQ(spark->Values()->Items(0)->FieldCaption(), u"Share"_s);
}

} // namespace

namespace {

// The same with the demo's table captions.
class SparkPickersTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        // The server must be running with the sample answers loaded before the connection is made,
        // because the pickers take their tables and fields from it.
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"editors"_s, u"lookup"_s}));
        TestSupport::ConnectTo(connection, server);
        connection.SetDesigner(true);
    }

    TestServer server;
};

// A newly placed sparkline grid asks for its table and then for its fields with the editors'
// pickers; the ticked fields become key columns (dimensions) and value series (numbers).
TEST_F(SparkPickersTest, WriteTheTableAndAddTheTickedFields)
{
    auto *spark = new TIntSpark(grid);
    spark->setObjectName(u"SparkNew"_s);
    ISparkEditors *editors = SparkEditors();
    // The editors are reached through an interface pointer, which is checked first because the
    // rest of the test depends on it.
    ASSERT_NE(editors, nullptr);

    WhenModal<TEditorTableReferenceForm>([](TEditorTableReferenceForm *form) {
        const QList<QListWidgetItem *> sales =
            form->List()->findItems(u"Sales"_s, Qt::MatchStartsWith);
        // If Sales is not listed, OK is clicked all the same. The modal call then gets a chance to
        // return, and the expectations after it report the failure.
        if (!sales.isEmpty())
            form->List()->setCurrentItem(sales.first());
        form->ButtonOk()->click();
    });
    EXPECT_TRUE(editors->EditSparkTable(spark));
    EXPECT_EQ(spark->Table(), u"Sales"_s);

    QStringList offered;
    // Capturing by reference works because the list outlives the call of EditSparkFields, during
    // which the handler runs.
    WhenModal<TEditorFieldReferenceForm>([&offered](TEditorFieldReferenceForm *form) {
        offered = ListTexts(form->ListFields());
        for (int i = 0; i < form->ListFields()->count(); ++i) {
            QListWidgetItem *item = form->ListFields()->item(i);
            // Entries carry their kind after the name, as in "Region (Dimension)", so only the
            // beginning is compared.
            if (item->text().startsWith(u"Region"_s) || item->text().startsWith(u"Revenue"_s))
                item->setCheckState(Qt::Checked);
        }
        TestSupport::saveScreenshot(form, u"editor-spark-fields"_s);
        form->ButtonOk()->click();
    });
    EXPECT_TRUE(editors->EditSparkFields(spark));
    // No text fields for a sparkline grid.
    EXPECT_FALSE(offered.join(u'|').contains(u"Remark"_s)) << offered.join(u'|').toStdString();
    // One ticked dimension and one ticked number are sorted by kind: Region becomes the key column
    // and Revenue the value series.
    ASSERT_EQ(spark->Columns().size(), 1);
    EXPECT_EQ(spark->Column(0)->FieldCaption(), u"Region"_s);
    ASSERT_EQ(spark->Values()->Count(), 1);
    EXPECT_EQ(spark->Values()->Items(0)->FieldCaption(), u"Revenue"_s);
}

} // namespace
