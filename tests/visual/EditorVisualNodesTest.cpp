/*
 * Exercises the small dialogs behind the nodes of a calculation: choosing an operator, a field
 * with its format, a filter or a list of values, and finding the calculations that read a field.
 * The fixture adds a canvas to the editor of its base class, and Add places nodes on it. A test
 * loads a dialog, works its widgets directly and clicks OK, then looks for the result in the node,
 * the caller's list, the tab widget, or DialogResultText and ResultFormat. OK without a selection
 * has to report a message instead of storing anything.
 */
#include "ChartClasses.h"
#include "EditorVisual.h"
#include "EditorVisualChange.h"
#include "EditorVisualField.h"
#include "EditorVisualFilter.h"
#include "EditorVisualFind.h"
#include "EditorVisualList.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "VisualEditorTesting.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The nodes sit on a canvas of the program's calculation editor.
class EditorVisualNodesTest : public VisualEditorFixture
{
protected:
    // The stale settings file has to go before the base class sets up, and the canvas can only be
    // added afterwards, when the editor exists.
    void SetUp() override
    {
        RegisterChartClasses();
        InitFolders();
        QFile::remove(SettingsFileName);
        VisualEditorFixture::SetUp();
        canvas = editor->AddGroup(u"Margin"_s);
    }
    // The file is removed last, so settings written while the base class tears down disappear as
    // well.
    void TearDown() override
    {
        VisualEditorFixture::TearDown();
        QFile::remove(SettingsFileName);
    }

    // The name also serves as the caption, so a later change of either can be told apart. The
    // canvas must exist, which SetUp sees to.
    TVisualItem *Add(const QString &name, int inputs)
    {
        TVisualItem *item = canvas->NewItem(name, name, inputs);
        canvas->AddItem(item);
        return item;
    }

    TestSupport::MessageRecorder messages;
    TVisualGroup *canvas = nullptr;
};

// Operator families: (node name, the entries offered).
struct TFamilyRow
{
    const char16_t *Name;
    // Captions in the order listed; empty for a node that belongs to no operator family.
    QStringList Texts;
};

class EditorVisualFamilyTest : public EditorVisualNodesTest,
                               public ::testing::WithParamInterface<TFamilyRow>
{
};

// The node's name selects the family, not just one entry: Subtraction offers all four arithmetic
// signs. When there are entries, one must already be current after loading.
TEST_P(EditorVisualFamilyTest, OperatorDialogOffersTheFamilyOfTheNode)
{
    const TFamilyRow &row = GetParam();
    TVisualItem *item = Add(QString::fromUtf16(row.Name), 2);
    TEditorVisualChangeForm form;
    form.LoadItem(*item);
    EXPECT_EQ(ListTexts(form.ListFunctions()), row.Texts);
    if (!row.Texts.isEmpty())
        EXPECT_NE(form.ListFunctions()->currentItem(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorVisualFamilyTest,
    ::testing::Values(TFamilyRow{u"Subtraction", {u"+"_s, u"-"_s, u"*"_s, u"/"_s}},
                      TFamilyRow{u"Percent", {u"Percent"_s, u"Percent Deviation"_s}},
                      TFamilyRow{u"LowerEqual",
                                 {u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s}},
                      TFamilyRow{u"Or", {u"And"_s, u"Or"_s}},
                      // exact names only: another letter case is no operator
                      TFamilyRow{u"addition", {}}, TFamilyRow{u"Round", {}}));

TEST_F(EditorVisualNodesTest, OperatorDialogSwapsNameAndCaption)
{
    TVisualItem *item = Add(u"Percent"_s, 2);
    TEditorVisualChangeForm form;
    form.LoadItem(*item);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-visual-change"_s);
    // A double click on an entry runs OK.
    form.ListFunctions()->setCurrentRow(1);
    // Setting the current row sends no double click, so the signal is emitted by hand.
    emit form.ListFunctions()->itemDoubleClicked(form.ListFunctions()->item(1));
    EXPECT_EQ(form.result(), mrOk);
    // The two texts differ: the name has no blank, the caption has one. Both must change together.
    EXPECT_EQ(item->Name(), u"PercentDeviation"_s);
    EXPECT_EQ(item->DisplayText(), u"Percent Deviation"_s);

    // Round belongs to no family, so the list is empty, OK has nothing to take and the node keeps
    // its name.
    TVisualItem *other = Add(u"Round"_s, 1);
    TEditorVisualChangeForm empty;
    empty.LoadItem(*other);
    empty.show();
    empty.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(other->Name(), u"Round"_s);
}

TEST_F(EditorVisualNodesTest, FieldDialogWithItsFormatPageHandsBackFieldAndFormat)
{
    TEditorVisualFieldForm form;
    // The field is found despite the blanks and the lower case: " revenue " selects Revenue. The
    // last argument asks for the format page, which is page 1.
    form.LoadField(editor->TreeFields(), u" revenue "_s, u"Caption1"_s, true);
    EXPECT_TRUE(form.TabControl()->isTabVisible(1));
    ASSERT_NE(form.TreeFields()->currentItem(), nullptr);
    EXPECT_EQ(form.TreeFields()->currentItem()->text(0), u"Revenue"_s);
    EXPECT_EQ(form.EditFormat()->text(), u"Caption1"_s);
    form.show();
    EXPECT_TRUE(form.TabControl()->tabBar()->isVisible());
    form.TabControl()->setCurrentIndex(1);
    form.ListFormat()->setCurrentRow(4);
    // Clicking an entry copies its template into the edit box. Changing the row alone does not
    // send itemClicked, so the test emits it.
    emit form.ListFormat()->itemClicked(form.ListFormat()->item(4));
    EXPECT_EQ(form.EditFormat()->text(), u"Attribute="_s);
    form.EditFormat()->setText(u"Attribute=Manager"_s);
    TestSupport::saveScreenshot(&form, u"editor-visual-field"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // What comes back is the name as the tree spells it, not the text passed to LoadField.
    EXPECT_EQ(DialogResultText, u"Revenue"_s);
    EXPECT_EQ(ResultFormat, u"Attribute=Manager"_s);
    // The dialog's place is kept beside its page.
    EXPECT_TRUE(TRegistryIni(SettingsFileName)
                    .ReadSection(u"EditorVisualFieldForm"_s)
                    .contains(u"Width"_s));
    // The page shown last opens again.
    TEditorVisualFieldForm again;
    EXPECT_EQ(again.TabControl()->currentIndex(), 1);
}

TEST_F(EditorVisualNodesTest, FieldDialogWithoutItsFormatPageRefusesFolders)
{
    TEditorVisualFieldForm form;
    form.LoadField(editor->TreeFields(), QString(), QString(), false);
    form.show();
    EXPECT_FALSE(form.TabControl()->tabBar()->isVisible());
    EXPECT_FALSE(form.TabControl()->isTabVisible(1));
    EXPECT_EQ(form.TreeFields()->currentItem(), nullptr);
    TestSupport::saveScreenshot(&form, u"editor-visual-field-new"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    // A top level entry is a folder, so OK refuses it with a different message than for no
    // selection at all. The folder's first child, Var1, is accepted below.
    form.TreeFields()->setCurrentItem(form.TreeFields()->topLevelItem(1));
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"No field selected."_s);
    EXPECT_TRUE(form.isVisible());
    form.TreeFields()->setCurrentItem(form.TreeFields()->topLevelItem(1)->child(0));
    form.ButtonOk()->click();
    EXPECT_EQ(DialogResultText, u"Var1"_s);
}

TEST_F(EditorVisualNodesTest, FilterDialogListsItemsAndTreeFiltersSorted)
{
    // Setting the reference as a property lets one helper serve both filter classes through their
    // common QObject base.
    const auto filter = [](QObject *object, const QString &name, const QString &reference) {
        object->setObjectName(name);
        object->setProperty("Reference", reference);
    };
    filter(new TIntTreeFilter(&frame), u"FilterAreas"_s, u"Region=Sales areas"_s);
    filter(new TIntItemsFilter(&frame), u"FilterRegion"_s, u"Region"_s);
    filter(new TIntItemsFilter(&frame), u"FilterBare"_s, QString());
    (new TIntFieldFilter(&frame))->setObjectName(u"FilterRevenue"_s);
    // The dialog finds the filters through the canvas's frame. The field filter made above is on
    // that frame as well but must not be listed.
    canvas->SetFrame(&frame);
    TVisualItem *item = Add(u"Filter"_s, 0);
    item->SetFilter(u" filterregion "_s);
    TEditorVisualFilterForm form;
    form.LoadFilter(*item);
    EXPECT_EQ(ListTexts(form.ListFilters()),
              QStringList({u"FilterAreas (Region=Sales areas)"_s, u"FilterBare"_s,
                           u"FilterRegion (Region)"_s}));
    ASSERT_NE(form.ListFilters()->currentItem(), nullptr);
    // Sorted by name, FilterBare comes before FilterRegion although it was created later, so the
    // node's filter is in row 2. The stored " filterregion " matches despite blanks and case.
    EXPECT_EQ(form.ListFilters()->currentRow(), 2);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-visual-filter"_s);
    form.ListFilters()->setCurrentRow(0);
    form.ButtonOk()->click();
    // Only the object name is stored, without the reference shown in brackets.
    EXPECT_EQ(item->Filter(), u"FilterAreas"_s);

    TVisualItem *bare = Add(u"Filter"_s, 0);
    // Without a frame there are no filters to list, and loading must cope with the null pointer.
    canvas->SetFrame(nullptr);
    TEditorVisualFilterForm empty;
    empty.LoadFilter(*bare);
    EXPECT_EQ(empty.ListFilters()->count(), 0);
    empty.show();
    empty.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
}

TEST_F(EditorVisualNodesTest, ListDialogKeepsTheValuesAndDropsEmptyLines)
{
    // The dialog writes into this very list on OK, so the list has to outlive it.
    QStringList list = {u"North"_s};
    TEditorVisualListForm form;
    form.LoadList(u"Case"_s, list);
    EXPECT_EQ(form.windowTitle(), u"Case"_s);
    EXPECT_EQ(form.Memo()->toPlainText(), u"North"_s);
    // Only lines without any character are dropped. The line of three blanks is a value and stays,
    // so four entries remain.
    form.Memo()->setPlainText(u"North\n\n\nSouth\n   \nEast\n"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-visual-list"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(list, QStringList({u"North"_s, u"South"_s, u"   "_s, u"East"_s}));
}

TEST_F(EditorVisualNodesTest, FindDialogListsTheCalculationsReadingTheField)
{
    QTabWidget tabs;
    // Makes one tab per calculation: field is what it computes, reads is what its single node
    // refers to. addTab moves the page under the tab widget, which then owns it.
    const auto group = [&](const QString &field, const QString &reads) {
        auto *page = new TVisualGroup(editor.get());
        page->SetField(field);
        TVisualItem *item = page->NewItem(u"Field"_s, u"Field"_s, 0);
        item->SetField(reads);
        page->AddItem(item);
        tabs.addTab(page, field);
    };
    // Written in lower case, yet it must be found when searching for Revenue.
    group(u"Margin"_s, u"revenue"_s);
    group(u"Var1"_s, u"Cost"_s);
    group(u"Revenue"_s, u"Revenue"_s); // its own field does not count
    group(u"Var2"_s, u"Revenue"_s);
    TEditorVisualFindForm form;
    form.LoadField(u"Revenue"_s, &tabs);
    EXPECT_EQ(form.windowTitle(), u"Find: Revenue"_s);
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList({u"Margin"_s, u"Var2"_s}));
    EXPECT_EQ(form.ListFields()->currentRow(), 0);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-visual-find"_s);
    form.ListFields()->setCurrentRow(1);
    form.ButtonOk()->click();
    // List rows are not tab numbers: row 1 is Var2, which sits on tab 3 because Var1 and Revenue
    // were left out of the list.
    EXPECT_EQ(tabs.currentIndex(), 3);

    TEditorVisualFindForm none;
    none.LoadField(u"Units"_s, &tabs);
    EXPECT_EQ(none.ListFields()->count(), 0);
    none.show();
    none.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_EQ(none.ButtonOk()->text(), u"Select"_s);
}

} // namespace
