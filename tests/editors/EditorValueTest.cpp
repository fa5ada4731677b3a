/*
 * Works the editor of a value object through its pages for values and filters and reads the
 * outcome back from the object, the inspector, the worksheet's modified flag and the server's
 * request log. The fixture makes the value complete and active before it opens the form, so each
 * test starts with Revenue in row 0 and Cost in row 1. Edits go through the form's commands or
 * drops on its lists. A change made directly on the value reaches the lists through ChangeEditor.
 */
#include "EditorValue.h"
#include "DataEditorTesting.h"
#include "EditorString.h"
#include "IntChart.h"
#include "IntItemsFilter.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QMenu>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The totals of revenue and cost: the reply to every value request of these tests.
const QString ValueReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Revenue Double
  field Cost Double
  record 1200 | 700
)"_s;

// A key-figure value of revenue and cost on the design worksheet, with a region filter beside
// it, and its editor open.
class EditorValueTest : public DataEditorFixture<TEditorValueForm>
{
protected:
    void SetUp() override
    {
        // Has to come first: it prepares the worksheet that the value is placed on and the reply
        // that an active value gets.
        SetUpWorksheet(ValueReply);
        value = new TIntValue(grid);
        value->setObjectName(u"ValueRevenue"_s);
        value->Init();
        grid->ControlCollection()->AddControl(value, 1, 0)->SetColumnSpan(2);
        value->SetTable(u"Sales"_s);
        value->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
        value->AddValue(fkDouble, fcSum, u"Cost"_s, QString());
        value->SetHeader(u"Revenue"_s);
        value->SetValue(u"Revenue"_s);
        // Switched on only when table, values and the shown value are set, so the active value has
        // everything it needs for its request.
        value->SetActive(true);
        OpenEditorOf(value, value);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `form` without checking it again.
        ASSERT_NE(form, nullptr);
    }

    // Finds the entry by its field name in the "Number" submenu of the values page; triggering it
    // adds that field as a value.
    QAction *NumberItem(const QString &text) const
    {
        return SubmenuItem(form->ValuesPage(), u"Number"_s, text);
    }

    TIntValue *value = nullptr;
};

TEST_F(EditorValueTest, ListsValuesWithTheirKindsAndTheFilters)
{
    value->AddFilter(u"FilterRegion"_s);
    // The date calculation changes the kind shown for Cost from "Number" to "Number/Group", while
    // Revenue has none and keeps "Number".
    value->Values()->Items(1)->SetDateCalc(dcYear);
    // The filter and the date calculation were set on the value itself, past the form, so the form
    // has to load the value again to list them.
    form->ChangeEditor(value);
    EXPECT_EQ(form->windowTitle(), u"ValueRevenue"_s);
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number/Group)"_s}));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
    EXPECT_FALSE(form->EditChartVisible()->isChecked());
    // The pop-up menu has no Format entry.
    EXPECT_TRUE(form->ValuesPage()->MenuBar()->actions().contains(
        form->ValuesPage()->Command(u"Format"_s)));
    EXPECT_FALSE(
        form->ValuesPage()->Popup()->actions().contains(form->ValuesPage()->Command(u"Format"_s)));

    for (int page = 0; page < 3; ++page) {
        form->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(form, u"editor-value-page-"_s + QString::number(page));
    }
}

TEST_F(EditorValueTest, ActivateTitlesShowsAndColoursByTheItem)
{
    Select(form->ValuesPage(), 1);
    // One click sets three things from the selected item: the header, the shown value and the
    // value that decides the colour.
    form->ValueActivateClick();
    EXPECT_EQ(value->Header(), u"Cost"_s);
    EXPECT_EQ(value->Value(), u"Cost"_s);
    EXPECT_EQ(value->ColorValue(), u"Cost"_s);
    // Cost is the second field of the reply "1200 | 700". Only the end is compared, so text in
    // front of the number does not matter.
    EXPECT_TRUE(value->ShownText().endsWith(u"700"_s)) << value->ShownText().toStdString();
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, ANumberFieldAddedTwiceGivesTwoValues)
{
    NumberItem(u"Quantity"_s)->trigger();
    NumberItem(u"Quantity"_s)->trigger();
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number)"_s, u"Quantity (Number)"_s,
                           u"Quantity (Number)"_s}));
    // Fields are not merged by name: after Revenue and Cost the two additions take positions 2 and
    // 3, and the last one is inspected.
    EXPECT_EQ(work.InspectedObject(), value->Values()->Items(3));
    EXPECT_EQ(form->ValuesPage()->Selected(), 3);
    EXPECT_TRUE(frame->Modified());
    // The log holds nothing from SetUp, so both requests come from the two additions.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(EditorValueTest, CopyAndCalculationAskForACaption)
{
    Select(form->ValuesPage(), 0);
    QString asked;
    // The handler notes the suggested caption before it overwrites it, since afterwards the field
    // holds only the new text.
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Revenue again"_s);
        prompt->ButtonOk()->click();
    });
    form->ValueCopyClick();
    EXPECT_EQ(asked, u"Revenue"_s);
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Profit"_s);
        prompt->ButtonOk()->click();
    });
    form->findChild<QAction *>(u"Calculation"_s)->trigger();
    // A calculation has no source value to copy a caption from, so the name of its kind is
    // suggested; the copy above suggested "Revenue".
    EXPECT_EQ(asked, u"Calculated Number"_s);
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number)"_s, u"Revenue again (Number)"_s,
                           u"Profit (Calculated Number)"_s}));
    // Cancel adds nothing.
    WhenModal<TEditorStringForm>(
        [](TEditorStringForm *prompt) { prompt->ButtonCancel()->click(); });
    form->ValueCopyClick();
    // Two values from SetUp, the copy and the calculation make 4; the cancelled copy is not among
    // them.
    EXPECT_EQ(value->Values()->Count(), 4);
}

TEST_F(EditorValueTest, AllValuesMayBeDeleted)
{
    Select(form->ValuesPage(), 1);
    form->ValueDeleteClick();
    EXPECT_EQ(work.InspectedObject(), value->Values()->Items(0));
    // No new selection is needed: deleting Cost made Revenue the current row. Deleting the last
    // value then clears the inspector.
    form->ValueDeleteClick();
    EXPECT_TRUE(ListTexts(form->ValuesPage()->List()).isEmpty());
    EXPECT_EQ(value->Values()->Count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, MovesFlagTheWorksheetButSendNothing)
{
    struct Case
    {
        int Row;
        TListMove Move;
        QStringList Order;
    };
    const QStringList swapped{u"Cost (Number)"_s, u"Revenue (Number)"_s};
    const QStringList kept{u"Revenue (Number)"_s, u"Cost (Number)"_s};
    // The cases build on one another, because the order carries over. The first two ask for the
    // place the row already has; then Up on row 1 swaps the values, Down on row 0 restores them,
    // and First and Last do the same again.
    for (const Case &c : {Case{0, TListMove::First, kept}, Case{1, TListMove::Last, kept},
                          Case{1, TListMove::Up, swapped}, Case{0, TListMove::Down, kept},
                          Case{1, TListMove::First, swapped}, Case{0, TListMove::Last, kept}}) {
        frame->SetModified(false);
        Select(form->ValuesPage(), c.Row);
        const QStringList before = ListTexts(form->ValuesPage()->List());
        form->ValueMoveClick(c.Move);
        EXPECT_EQ(ListTexts(form->ValuesPage()->List()), c.Order);
        // The flag is expected exactly when the order differs from the one before the move, so the
        // first two cases must leave it clear.
        EXPECT_EQ(frame->Modified(), before != c.Order);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EditorValueTest, ChartVisibleSwitchesTheRing)
{
    // The box starts unchecked, as the first test shows, so this is a real change of state and the
    // form is notified of it.
    form->EditChartVisible()->setChecked(true);
    EXPECT_TRUE(value->ChartVisible());
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, FieldsAndFiltersDropOnTheirLists)
{
    const TDragItem number = DatabaseItem(15, u"Quantity"_s);
    EXPECT_TRUE(DropOnList(form->ValuesPage()->List(), number));
    EXPECT_TRUE(DropOnList(form->ValuesPage()->List(), number));
    const TDragItem dimension = DatabaseItem(13, u"Customer"_s);
    EXPECT_TRUE(DropOnList(form->ValuesPage()->List(), dimension));
    // Dropping Quantity twice gives positions 2 and 3, so the dimension lands at 4. It is taken as
    // a value that counts items.
    EXPECT_EQ(value->Values()->Items(4)->FieldCalc(), fcCountItems);
    const TDragItem text = DatabaseItem(30, u"Remark"_s);
    // The text field is refused by the list, so the count stays at 5.
    EXPECT_FALSE(DropOnList(form->ValuesPage()->List(), text));
    EXPECT_EQ(value->Values()->Count(), 5);
    const TDragItem object = ObjectItem(filter);
    EXPECT_TRUE(DropOnList(form->FiltersPage()->List(), object));
    // The second drop of the same filter is accepted as well but adds no second entry, unlike the
    // number fields above.
    EXPECT_TRUE(DropOnList(form->FiltersPage()->List(), object));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
}

} // namespace
