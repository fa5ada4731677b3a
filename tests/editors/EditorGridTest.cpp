/*
 * Drives the editor for a grid's column and row definitions through its click handlers, list
 * widgets and the Delete key, then reads the result back from the grid's own collections. Each
 * test starts with the editor open, a label in column 2, row 1, and a cleared modified flag. A
 * test that needs other columns replaces them with SetColumns, which also reloads the editor.
 * Indexes count from 0 in code, while the list texts count from 1.
 */
#include "EditorGrid.h"
#include "EditorTesting.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// The editor of the worksheet's 4 × 4 cell layout, opened as a double click in design mode opens
// it, with a label in column 2.
class EditorGridTest : public InspectorEditorsFixture
{
protected:
    // The flag is cleared after the label is added, so a later asterisk on the tab stems from the
    // test itself. If the editor is missing, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        label = AddLabel(grid, u"LabelTitle"_s, 2, 1);
        frame->SetModified(false);
        grid->OpenEditor();
        editor = TEditorContentForm::OpenEditorOf<TEditorGridForm>(grid);
        ASSERT_TRUE(editor);
    }
    void TearDown() override
    {
        work.CloseEditors();
        InspectorEditorsFixture::TearDown();
    }
    TCellSizeCollection *Columns() const { return grid->ColumnCollection(); }
    // Writes straight to the collection, behind the editor's back, so the editor must be given the
    // grid again before its lists match.
    void SetColumns(const QList<std::pair<TCellSizeItem::TSizeStyle, double>> &sizes)
    {
        Columns()->Clear();
        for (const auto &[style, value] : sizes)
            Columns()->AddSize(style, value);
        editor->ChangeEditor(grid);
    }
    // Styles are left out, so tests that depend on them check the style or list text separately.
    QList<double> ColumnValues() const
    {
        QList<double> values;
        for (int i = 0; i < Columns()->Count(); ++i)
            values.append(Columns()->SizeItem(i)->Value());
        return values;
    }
    // Reads the current tab, so the worksheet's tab must be the one in front.
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }

    TIntLabel *label = nullptr;
    QPointer<TEditorGridForm> editor;
    TestSupport::MessageRecorder messages;
};

TEST_F(EditorGridTest, ListsEveryDefinitionWithItsStyleAndValue)
{
    SetColumns({{TCellSizeItem::Percent, 50},
                {TCellSizeItem::Auto, 0},
                {TCellSizeItem::Absolute, 120},
                {TCellSizeItem::Percent, 12.345}});
    // 12.345 is listed as 12.34: two decimals, without rounding up the third. An Auto size still
    // shows its value.
    EXPECT_EQ(ListTexts(editor->PageColumns()->List()),
              QStringList({u"1 - Percent: 50"_s, u"2 - Auto: 0"_s, u"3 - Absolute: 120"_s,
                           u"4 - Percent: 12.34"_s}));
    EXPECT_EQ(editor->PageRows()->List()->count(), 4);
    EXPECT_EQ(editor->windowTitle(), u"GridWorksheet"_s);
    // A second double click brings the same editor forward.
    grid->OpenEditor();
    EXPECT_EQ(work.Editors().size(), 1);
    TestSupport::saveScreenshot(editor, u"editor-grid"_s);
}

TEST_F(EditorGridTest, NewKeepsSharedPercentValuesEqual)
{
    using S = TCellSizeItem;
    struct Case
    {
        QList<std::pair<S::TSizeStyle, double>> before;
        QList<double> after;
    };
    // Three equal percents of 33.33 all become 1, as does the new column. Unequal values of 50 and
    // 30 stay, and the newcomer gets 20, the same as when there is no Percent column at all.
    const QList<Case> cases = {
        {{{S::Percent, 33.33}, {S::Percent, 33.33}, {S::Percent, 33.33}}, {1, 1, 1, 1}},
        {{{S::Percent, 50}, {S::Percent, 30}}, {50, 30, 20}},
        {{{S::Absolute, 100}, {S::Absolute, 80}}, {100, 80, 20}},
        {{}, {20}},
    };
    for (const Case &entry : cases) {
        SetColumns(entry.before);
        // The previous pass has set the flag, so each pass has to start unmodified.
        frame->SetModified(false);
        editor->NewClick(true);
        EXPECT_EQ(ColumnValues(), entry.after);
        EXPECT_EQ(Columns()->SizeItem(Columns()->Count() - 1)->SizeStyle(), S::Percent);
        EXPECT_EQ(work.InspectedObject(), Columns()->Item(Columns()->Count() - 1));
        EXPECT_EQ(editor->PageColumns()->Selected(), Columns()->Count() - 1);
        EXPECT_TRUE(TabModified());
    }
}

TEST_F(EditorGridTest, DeleteRefusesAColumnWithAnObjectAndClosesTheGapOtherwise)
{
    editor->PageColumns()->List()->setCurrentRow(2);
    editor->DeleteClick(true);
    EXPECT_EQ(messages.lastMessage(), u"Cannot delete a column that contains controls"_s);
    EXPECT_EQ(Columns()->Count(), 4);
    EXPECT_FALSE(TabModified());

    editor->TabControl()->setCurrentIndex(1);
    editor->PageRows()->List()->setCurrentRow(1);
    editor->DeleteClick(false);
    EXPECT_EQ(messages.lastMessage(), u"Cannot delete a row that contains controls"_s);
    EXPECT_EQ(grid->RowCollection()->Count(), 4);

    editor->TabControl()->setCurrentIndex(0);
    // Column 1 is empty, so it goes. The label moves from column 2 to 1, its row stays, and the
    // inspector shows the column now at index 1.
    editor->PageColumns()->List()->setCurrentRow(1);
    QTest::keyClick(editor->PageColumns()->List(), Qt::Key_Delete);
    EXPECT_EQ(Columns()->Count(), 3);
    EXPECT_EQ(grid->FindControl(label)->Column(), 1);
    EXPECT_EQ(grid->FindControl(label)->Row(), 1);
    EXPECT_EQ(work.InspectedObject(), Columns()->Item(1));
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorGridTest, SamePercentAndMovesChangeTheLayoutAndFlagIt)
{
    using S = TCellSizeItem;
    SetColumns({{S::Percent, 40}, {S::Absolute, 90}, {S::Percent, 60}, {S::Auto, 0}});
    frame->SetModified(false);
    editor->SamePercentClick(true);
    // Percent sizes 40 and 60 become 1 each; Absolute 90 and Auto 0 keep their values.
    EXPECT_EQ(ColumnValues(), QList<double>({1, 90, 1, 0}));
    EXPECT_TRUE(TabModified());

    // Moving a definition: the label stays in column 2, which is now the Absolute one.
    frame->SetModified(false);
    editor->PageColumns()->List()->setCurrentRow(1);
    // The definition at index 1 goes to index 3 and those behind it move up one: 1, 90, 1, 0
    // becomes 1, 1, 0, 90.
    editor->MoveClick(true, TListMove::Last);
    EXPECT_EQ(ColumnValues(), QList<double>({1, 1, 0, 90}));
    EXPECT_EQ(grid->FindControl(label)->Column(), 2);
    EXPECT_EQ(editor->PageColumns()->List()->item(3)->text(), u"4 - Absolute: 90"_s);
    EXPECT_TRUE(TabModified());

    // Nothing moves past the ends, and without Percent definitions nothing is equalised.
    frame->SetModified(false);
    editor->PageColumns()->List()->setCurrentRow(0);
    editor->MoveClick(true, TListMove::Up);
    SetColumns({{S::Absolute, 10}});
    editor->SamePercentClick(true);
    EXPECT_EQ(ColumnValues(), QList<double>({10}));
    EXPECT_FALSE(TabModified());
}

} // namespace
