/*
 * The tests drive the waterfall editor through its widgets and compare the result with the
 * waterfall on the worksheet. SetUp places two record tables and a waterfall on frame, and a test
 * that edits calls LoadWaterfall before it touches the form. The form edits its own sums, reached
 * through form.Sums(), while waterfall->Sums() changes when OK is clicked, so a check has to pick
 * the right side. Closing with OK or Cancel is followed by a look at the waterfall's getters or
 * its stored text, and at the asterisk on the worksheet's tab.
 */
#include "EditorWaterfall.h"
#include "ChartClasses.h"
#include "EditorColor.h"
#include "EditorTesting.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The tree as lines: sums as they are, their direct values indented.
QStringList TreeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *sum = tree->topLevelItem(i);
        lines.append(sum->text(0));
        for (int j = 0; j < sum->childCount(); ++j)
            lines.append(u"  "_s + sum->child(j)->text(0));
    }
    return lines;
}

// ComponentToText fills the string passed to it. Comparing two such texts covers the stored state
// in one go, so a test need not name the properties that must stay unchanged.
QString StoredText(const QObject *object)
{
    QString text;
    ComponentToText(object, text);
    return text;
}

// A worksheet with two record tables and a waterfall of two sums reading them.
class EditorWaterfallTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // The field kinds are mixed on purpose for the later checks: the two dimensions become
        // filter rows, the fkDouble and fkCalcDouble fields are offered as number fields, and the
        // string Remark must appear in neither. Region stands before Product, and Revenue before
        // Margin, so a list that is not sorted is noticed.
        AddRecordTable(frame, u"TableSales"_s, u"Sales"_s,
                       {{fkDimension, u"Region"_s},
                        {fkDimension, u"Product"_s},
                        {fkDouble, u"Revenue"_s},
                        {fkString, u"Remark"_s},
                        {fkCalcDouble, u"Margin"_s}});
        AddRecordTable(frame, u"Budget"_s, u"Plan"_s,
                       {{fkDimension, u"Area"_s}, {fkDouble, u"Amount"_s}});
        waterfall = new TIntWaterfall(frame);
        waterfall->setObjectName(u"WaterfallMargin"_s);
        // As the designer places it: with its six series, whose switches the editor shows.
        waterfall->Init();
        waterfall->InitSeries();
        // The first sum has one value with a field and a filter. The second has an inverted value
        // and one without a field, which the tree shows as the bare table name. Tests address
        // these by position, so a change here shifts the indexes they use.
        TIntWaterfallSum *revenue = waterfall->Sums()->Add();
        revenue->SetCaption(u"Revenue"_s);
        AddValue(revenue, u"TableSales"_s, u"Revenue"_s, {u"Region=North"_s});
        TIntWaterfallSum *cost = waterfall->Sums()->Add();
        cost->SetCaption(u"Cost"_s);
        AddValue(cost, u"Budget"_s, u"Amount"_s, {})->SetInvert(true);
        AddValue(cost, u"TableSales"_s, QString(), {});
        waterfall->SetLastNegativeCaption(u"Margin"_s);
        // Cleared last, so that building the worksheet does not count as a change and
        // TabModified() reports what the test itself did.
        frame->SetModified(false);
    }
    // Adds a direct value at the end of the sum and hands it back, so that a caller can chain a
    // further setter such as SetInvert or SetUseName.
    static TIntDirectValue *AddValue(TIntWaterfallSum *sum, const QString &name,
                                     const QString &field, const QStringList &filters)
    {
        TIntDirectValue *value = sum->DirectValues()->Add();
        value->SetName(name);
        value->SetField(field);
        value->SetFilters(filters);
        return value;
    }
    // Makes a node current by its position in the tree. With value left at -1 the sum itself is
    // selected, otherwise its child of that index. The sum must exist, because its child is asked
    // for without a check.
    void Select(TEditorWaterfallForm &form, int sum, int value = -1)
    {
        QTreeWidgetItem *node = form.TreeValues()->topLevelItem(sum);
        form.TreeValues()->setCurrentItem(value < 0 ? node : node->child(value));
    }
    // Reads the modified state where the user sees it, as the asterisk at the end of the current
    // tab's text.
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }

    // Created in SetUp with frame as its parent, so the tests do not delete it.
    TIntWaterfall *waterfall = nullptr;
    TestSupport::MessageRecorder messages;
};

TEST_F(EditorWaterfallTest, LoadsTheTreeTheObjectsAndThePages)
{
    // Two switches are turned off and the zero line is left on, so a box that ignores the
    // waterfall or shows a neighbour's switch fails the checks below.
    waterfall->SetStairs(false);
    waterfall->SetNulls(false);
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"WaterfallMargin"_s);
    EXPECT_FALSE(form.EditStairs()->isChecked());
    EXPECT_TRUE(form.EditZeroLine()->isChecked());
    EXPECT_FALSE(form.EditNulls()->isChecked());
    form.TabControl()->setCurrentIndex(0);
    TestSupport::saveScreenshot(&form, u"editor-waterfall-properties"_s);

    form.TabControl()->setCurrentIndex(1);
    EXPECT_EQ(TreeLines(form.TreeValues()),
              QStringList({u"Revenue"_s, u"  TableSales (Revenue)"_s, u"Cost"_s,
                           u"  Budget (Amount)"_s, u"  TableSales"_s}));
    // The worksheet's order, after the none entry.
    EXPECT_EQ(ComboTexts(form.EditValueObject()),
              QStringList({u"(None)"_s, u"TableSales (Sales)"_s, u"Budget (Plan)"_s}));
    // Loading selects no node, so the panel for neither a sum nor a value is shown yet.
    EXPECT_EQ(form.TabEdit()->currentIndex(), TEditorWaterfallForm::TabEditNone);

    Select(form, 0);
    EXPECT_EQ(form.TabEdit()->currentIndex(), TEditorWaterfallForm::TabEditSum);
    EXPECT_EQ(form.EditSumCaption()->text(), u"Revenue"_s);
    TestSupport::saveScreenshot(&form, u"editor-waterfall-sum"_s);

    Select(form, 0, 0);
    EXPECT_EQ(form.TabEdit()->currentIndex(), TEditorWaterfallForm::TabEditValue);
    EXPECT_EQ(form.EditValueObject()->currentText(), u"TableSales (Sales)"_s);
    // Number fields sorted; one filter row per dimension, sorted, with the stored text.
    EXPECT_EQ(ComboTexts(form.EditValueField()), QStringList({u"Margin"_s, u"Revenue"_s}));
    EXPECT_EQ(form.EditValueField()->currentText(), u"Revenue"_s);
    // An assertion, because the lines below dereference cells that would be null if a row were
    // missing. Product has no stored filter and gets an empty cell, while "Region=North" is split
    // into the row Region and the cell North.
    ASSERT_EQ(form.GridValueFilters()->rowCount(), 2);
    EXPECT_EQ(form.GridValueFilters()->item(0, 0)->text(), u"Product"_s);
    EXPECT_EQ(form.GridValueFilters()->item(0, 1)->text(), QString());
    EXPECT_EQ(form.GridValueFilters()->item(1, 0)->text(), u"Region"_s);
    EXPECT_EQ(form.GridValueFilters()->item(1, 1)->text(), u"North"_s);
    TestSupport::saveScreenshot(&form, u"editor-waterfall-value"_s);

    form.TabControl()->setCurrentIndex(2);
    EXPECT_EQ(form.EditLastNegativeCaption()->text(), u"Margin"_s);
    TestSupport::saveScreenshot(&form, u"editor-waterfall-last"_s);
    form.ButtonCancel()->click();
}

// Nothing reaches the waterfall before OK: Cancel after every kind of edit leaves its stored
// text as it was and the worksheet unflagged.
TEST_F(EditorWaterfallTest, CancelAfterEditsLeavesTheWaterfall)
{
    // Taken before LoadWaterfall, so a change made by loading alone would show up as well.
    const QString before = StoredText(waterfall);
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    form.EditStairs()->setChecked(false);
    form.EditZeroLine()->setChecked(false);
    form.EditNulls()->setChecked(false);
    Select(form, 0);
    form.EditSumCaption()->setText(u"Income"_s);
    Select(form, 0, 0);
    // Index 2 is Budget, after the none entry and TableSales.
    form.EditValueObject()->setCurrentIndex(2);
    form.EditValueInvert()->setChecked(true);
    form.NewSum();
    form.NewValue();
    // The new sum was appended, so index 1 is still Cost and its first value, Budget, is deleted.
    // Cost then moves ahead of Revenue. Cancel therefore has to discard an addition, a deletion
    // and a move as well as the changed texts and switches.
    Select(form, 1, 0);
    form.DeleteNode();
    Select(form, 1);
    form.MoveNode(TListMove::First);
    form.EditLastPositiveCaption()->setText(u"Loss"_s);
    // The answer is set up before the click, because the picker is modal and the click does not
    // return until it has been closed.
    WhenModal<TEditorColorForm>([](TEditorColorForm *picker) {
        picker->SetPanelColor(0xFF123456);
        picker->ButtonOkClick();
    });
    form.EditLastPositiveColor()->click();
    form.ButtonCancel()->click();

    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(StoredText(waterfall), before);
    EXPECT_FALSE(TabModified());
}

TEST_F(EditorWaterfallTest, OkWritesSwitchesSumsAndLastValueAndFlagsTheWorksheet)
{
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    form.EditStairs()->setChecked(false);
    form.EditNulls()->setChecked(false);
    // NewSum makes its node current, so the caption, the colour and the NewValue that follow
    // belong to this sum without a call to Select.
    form.NewSum();
    EXPECT_EQ(form.TreeValues()->currentItem()->text(0), u"New"_s);
    EXPECT_EQ(form.EditSumCaption()->text(), u"New"_s);
    form.EditSumCaption()->setText(u"Tax"_s);
    EXPECT_EQ(form.TreeValues()->currentItem()->text(0), u"Tax"_s);
    WhenModal<TEditorColorForm>([](TEditorColorForm *picker) {
        picker->SetPanelColor(0xFF0000FF);
        picker->ButtonOkClick();
    });
    form.EditSumNegativeColor()->click();
    form.NewValue();
    EXPECT_EQ(form.TreeValues()->currentItem()->text(0), u"New"_s);
    // Choosing the object also selects its first number field, which is why the node reads "Budget
    // (Amount)" although the field box was never touched.
    form.EditValueObject()->setCurrentIndex(2);
    EXPECT_EQ(form.TreeValues()->currentItem()->text(0), u"Budget (Amount)"_s);
    // The blanks around the text are deliberate. The stored filter is the row's dimension, an
    // equals sign and the trimmed cell, so " East " in the row Area becomes "Area=East".
    form.GridValueFilters()->item(0, 1)->setText(u" East "_s);
    form.EditValueInvert()->setChecked(true);
    form.EditLastNegativeCaption()->setText(u"Result"_s);
    WhenModal<TEditorColorForm>([](TEditorColorForm *picker) {
        picker->SetPanelColor(0xFF00FF00);
        picker->ButtonOkClick();
    });
    form.EditLastPositiveColor()->click();
    form.ButtonOk()->click();

    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(waterfall->Stairs());
    EXPECT_TRUE(waterfall->ZeroLine());
    EXPECT_FALSE(waterfall->Nulls());
    ASSERT_EQ(waterfall->Sums()->Count(), 3);
    const TIntWaterfallSum *tax = waterfall->Sums()->Items(2);
    EXPECT_EQ(tax->Caption(), u"Tax"_s);
    // Only the negative colour was picked for this sum, so the positive one must still be the
    // colour a new sum starts with. For the last value it is the other way round: the positive
    // colour was picked and the negative one stays.
    EXPECT_EQ(tax->PositiveColor(), 0xFF00B050);
    EXPECT_EQ(tax->NegativeColor(), 0xFF0000FF);
    ASSERT_EQ(tax->DirectValues()->Count(), 1);
    const TIntDirectValue *value = tax->DirectValues()->Items(0);
    EXPECT_EQ(value->Name(), u"Budget"_s);
    EXPECT_EQ(value->Kind(), dkValue);
    EXPECT_EQ(value->Field(), u"Amount"_s);
    EXPECT_EQ(value->Filters(), QStringList({u"Area=East"_s}));
    EXPECT_TRUE(value->Invert());
    EXPECT_FALSE(value->UseName());
    EXPECT_EQ(waterfall->LastNegativeCaption(), u"Result"_s);
    EXPECT_EQ(waterfall->LastPositiveColor(), 0xFF00FF00);
    EXPECT_EQ(waterfall->LastNegativeColor(), 0xFF00B050);
    EXPECT_TRUE(TabModified());
}

// Showing a direct value writes nothing: a lost object, an unknown field and filters of fields
// the object does not offer stay until the user edits the value.
TEST_F(EditorWaterfallTest, SelectingAValueRewritesNothing)
{
    TIntWaterfallSum *sum = waterfall->Sums()->Items(0);
    // No object named Gone is on the worksheet. The value added after it names an existing table,
    // but the field Quantity and the filter field Country are not among that table's fields.
    AddValue(sum, u"Gone"_s, u"Sales"_s, {u"Region=West"_s})->SetUseName(true);
    AddValue(sum, u"TableSales"_s, u"Quantity"_s, {u"Country=France"_s, u"Region=North"_s});
    const QString before = StoredText(waterfall);
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    form.TabControl()->setCurrentIndex(1);
    Select(form, 0, 1);
    // The object box falls back to the none entry, which brings no fields and no filter rows. The
    // tree still shows "Gone (Sales)", because its text comes from the stored value and not from
    // the boxes.
    EXPECT_EQ(form.EditValueObject()->currentIndex(), 0);
    EXPECT_EQ(form.EditValueField()->count(), 0);
    EXPECT_EQ(form.GridValueFilters()->rowCount(), 0);
    EXPECT_TRUE(form.EditValueUseName()->isChecked());
    EXPECT_EQ(form.TreeValues()->currentItem()->text(0), u"Gone (Sales)"_s);
    Select(form, 0, 2);
    // An unknown field leaves the box without a selection. If the first entry were selected
    // instead, the panel would show Margin for a value that stores Quantity.
    EXPECT_EQ(form.EditValueField()->currentIndex(), -1);
    EXPECT_EQ(form.GridValueFilters()->item(1, 1)->text(), u"North"_s);
    // Moving on to another value before OK also covers leaving a node, which must write no more
    // than showing it does.
    Select(form, 0, 0);
    form.ButtonOk()->click();
    EXPECT_EQ(StoredText(waterfall), before);

    // The user's own edit of such a value writes what the panel shows for that edit only.
    TEditorWaterfallForm again;
    again.LoadWaterfall(waterfall);
    again.show();
    Select(again, 0, 2);
    again.EditValueInvert()->setChecked(true);
    // Row 0 is Product, since the rows are sorted. Editing a cell rebuilds the filters from the
    // rows shown, so Country, which has no row, is lost and Region=North is kept. The field is not
    // rewritten and stays Quantity.
    again.GridValueFilters()->item(0, 1)->setText(u"   "_s);
    again.ButtonOk()->click();
    const TIntDirectValue *value = waterfall->Sums()->Items(0)->DirectValues()->Items(2);
    EXPECT_EQ(value->Field(), u"Quantity"_s);
    EXPECT_TRUE(value->Invert());
    // A blank filter cell stores no line; the filter of a field the table lacks is dropped.
    EXPECT_EQ(value->Filters(), QStringList({u"Region=North"_s}));
}

// Another object: its number fields with the first selected, one empty filter row per
// dimension; (None) empties name and field.
TEST_F(EditorWaterfallTest, ChangingTheObjectRefillsFieldsAndFilters)
{
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    Select(form, 0, 0);
    // The order of the cases matters. The value starts on TableSales, index 1, so Budget comes
    // first to make the index change. Going back to TableSales then gives Margin, the first sorted
    // field, and empty filter cells: the original Revenue and North are not brought back.
    const struct
    {
        int Object;
        QString Node;
        QStringList Fields;
        QStringList Rows;
    } cases[] = {
        {2, u"Budget (Amount)"_s, {u"Amount"_s}, {u"Area"_s}},
        {1, u"TableSales (Margin)"_s, {u"Margin"_s, u"Revenue"_s}, {u"Product"_s, u"Region"_s}},
        {0, u"New"_s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Node.toStdString());
        form.EditValueObject()->setCurrentIndex(c.Object);
        EXPECT_EQ(ComboTexts(form.EditValueField()), c.Fields);
        EXPECT_EQ(form.EditValueField()->currentIndex(), c.Fields.isEmpty() ? -1 : 0);
        QStringList rows;
        for (int row = 0; row < form.GridValueFilters()->rowCount(); ++row) {
            rows.append(form.GridValueFilters()->item(row, 0)->text());
            EXPECT_TRUE(form.GridValueFilters()->item(row, 1)->text().isEmpty());
        }
        EXPECT_EQ(rows, c.Rows);
        EXPECT_EQ(form.TreeValues()->currentItem()->text(0), c.Node);
        // Read from the form's own sums, since OK is not clicked in this test.
        const TIntDirectValue *value = form.Sums()->Items(0)->DirectValues()->Items(0);
        EXPECT_TRUE(value->Filters().isEmpty());
    }
    EXPECT_TRUE(form.Sums()->Items(0)->DirectValues()->Items(0)->Name().isEmpty());
}

TEST_F(EditorWaterfallTest, NewValueNeedsASelectionAndGoesToTheSelectedSum)
{
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    form.NewValue();
    EXPECT_EQ(messages.messages(), QStringList({u"Nothing selected."_s}));
    EXPECT_EQ(form.Sums()->Items(0)->DirectValues()->Count(), 1);

    // A value is selected here and not a sum. The new value still goes to the sum that holds it,
    // at the end: Cost grows from two values to three and the new node is child 2.
    Select(form, 1, 1);
    form.NewValue();
    EXPECT_EQ(form.Sums()->Items(1)->DirectValues()->Count(), 3);
    EXPECT_EQ(form.TreeValues()->currentItem(), form.TreeValues()->topLevelItem(1)->child(2));
    EXPECT_EQ(form.TabEdit()->currentIndex(), TEditorWaterfallForm::TabEditValue);
    EXPECT_EQ(form.EditValueObject()->currentIndex(), 0);

    // NewValue left its node current, so this removes the value just added. Deleting the sum
    // Revenue further down takes its value along.
    form.DeleteNode();
    EXPECT_EQ(form.Sums()->Items(1)->DirectValues()->Count(), 2);
    Select(form, 0);
    form.DeleteNode();
    EXPECT_EQ(form.Sums()->Count(), 1);
    EXPECT_EQ(TreeLines(form.TreeValues()),
              QStringList({u"Cost"_s, u"  Budget (Amount)"_s, u"  TableSales"_s}));
}

// First, Up, Down and Last move the node and its object alike; nothing happens at the ends.
TEST_F(EditorWaterfallTest, MovesKeepTreeAndSumsInStep)
{
    TEditorWaterfallForm form;
    form.LoadWaterfall(waterfall);
    form.show();
    // Appends a third sum without values, so that moves also pass a sum that has no children.
    form.NewSum();
    // Each case starts from the order the previous one left, so they cannot be reordered or run
    // alone. The first and third are moves at an end: a first value moved up stays in its own sum,
    // and a last sum moved down stays put. The fourth sends Revenue from index 0 to 2, and the
    // fifth brings it back.
    const struct
    {
        int Sum;
        // The index of the value in its sum, or -1 to move the sum itself, as in Select.
        int Value;
        TListMove Move;
        QStringList Lines;
    } cases[] = {
        {1,
         0,
         TListMove::Up,
         {u"Revenue"_s, u"  TableSales (Revenue)"_s, u"Cost"_s, u"  Budget (Amount)"_s,
          u"  TableSales"_s, u"New"_s}},
        {1,
         1,
         TListMove::First,
         {u"Revenue"_s, u"  TableSales (Revenue)"_s, u"Cost"_s, u"  TableSales"_s,
          u"  Budget (Amount)"_s, u"New"_s}},
        {2,
         -1,
         TListMove::Down,
         {u"Revenue"_s, u"  TableSales (Revenue)"_s, u"Cost"_s, u"  TableSales"_s,
          u"  Budget (Amount)"_s, u"New"_s}},
        {0,
         -1,
         TListMove::Last,
         {u"Cost"_s, u"  TableSales"_s, u"  Budget (Amount)"_s, u"New"_s, u"Revenue"_s,
          u"  TableSales (Revenue)"_s}},
        {2,
         -1,
         TListMove::First,
         {u"Revenue"_s, u"  TableSales (Revenue)"_s, u"Cost"_s, u"  TableSales"_s,
          u"  Budget (Amount)"_s, u"New"_s}},
    };
    for (const auto &c : cases) {
        Select(form, c.Sum, c.Value);
        form.MoveNode(c.Move);
        EXPECT_EQ(TreeLines(form.TreeValues()), c.Lines);
        // Builds the lines from the form's sums with the same indentation as TreeLines, so one
        // expected list checks both the tree and the objects behind it.
        QStringList model;
        for (int i = 0; i < form.Sums()->Count(); ++i) {
            const TIntWaterfallSum *sum = form.Sums()->Items(i);
            model.append(sum->Caption());
            for (int j = 0; j < sum->DirectValues()->Count(); ++j)
                model.append(u"  "_s + WaterfallValueText(sum->DirectValues()->Items(j)));
        }
        EXPECT_EQ(model, c.Lines);
    }
    // The moved node stays selected and its panel edits its own object.
    Select(form, 1, 0);
    // Cost now holds TableSales and then Budget, so this moves TableSales from 0 to 1. Budget is
    // the inverted one: an unticked box proves that the panel still shows the moved value and not
    // the one that took its old place.
    form.MoveNode(TListMove::Last);
    EXPECT_FALSE(form.EditValueInvert()->isChecked());
    form.EditValueInvert()->setChecked(true);
    const TIntDirectValue *moved = form.Sums()->Items(1)->DirectValues()->Items(1);
    EXPECT_EQ(moved->Name(), u"TableSales"_s);
    EXPECT_TRUE(moved->Invert());
}

TEST_F(EditorWaterfallTest, KeepsTheActivePageInTheSettings)
{
    {
        TEditorWaterfallForm form;
        EXPECT_EQ(form.TabControl()->currentIndex(), 0);
        form.TabControl()->setCurrentIndex(2);
        form.ButtonCancel()->click();
    }
    // The first form is closed and destroyed by now. The default of -1 tells a missing entry from
    // a stored page 0.
    EXPECT_EQ(TRegistryIni(SettingsFileName).ReadInteger(u"TabControl"_s, u"Index"_s, -1), 2);
    // The page is checked right after construction, without loading or showing anything, so the
    // constructor itself must restore it.
    TEditorWaterfallForm form;
    EXPECT_EQ(form.TabControl()->currentIndex(), 2);
    form.ButtonCancel()->click();
}

// A double click opens the registered editor; OK rebuilds the waterfall from the new sums.
TEST_F(EditorWaterfallTest, DoubleClickOpensTheEditorAndOkRebuilds)
{
    // The size is fixed so that the double click at (150, 100) lands in the middle of the widget.
    waterfall->setGeometry(10, 10, 300, 200);
    waterfall->show();
    waterfall->Connect();
    // Two sums give three values after Connect. The sum added in the editor makes it four, which
    // shows that OK rebuilt the values and did not merely store the sums.
    ASSERT_EQ(waterfall->Values().size(), 3);
    bool opened = false;
    WhenModal<TEditorWaterfallForm>([&](TEditorWaterfallForm *form) {
        opened = true;
        form->NewSum();
        form->ButtonOk()->click();
    });
    QTest::mouseDClick(waterfall, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_TRUE(opened);
    EXPECT_EQ(waterfall->Sums()->Count(), 3);
    EXPECT_EQ(waterfall->Values().size(), 4);
    EXPECT_TRUE(TabModified());
}

// The template's colour scheme reaches the waterfall as it reaches the business chart: the
// inspector shows it and the worksheet is flagged; without a template nothing happens.
TEST_F(EditorWaterfallTest, LoadTemplateTakesTheSchemeOfTheTemplate)
{
    work.Load(waterfall);
    // Looks the row up at each call, so no row pointer is kept across a refresh of the inspector.
    // A missing row gives an empty text, which the assertion below rules out before the text is
    // used for comparison.
    const auto shownScheme = [this] {
        const TInspectorItem *row = work.FindRow(u"ColorSchema"_s);
        return row ? row->FRow.Text : QString();
    };
    const QString before = shownScheme();
    ASSERT_FALSE(before.isEmpty());
    TemplateValues.clear();
    ITemplateObject *object = waterfall;
    object->LoadTemplate();
    EXPECT_FALSE(TabModified());
    EXPECT_EQ(shownScheme(), before);
    TemplateValues = QStringList{u"ColorSchema=Browser"_s, u"Font=Arial"_s};
    object->LoadTemplate();
    EXPECT_EQ(waterfall->ColorSchema(), csBrowser);
    EXPECT_EQ(waterfall->DefaultColor(0), SchemaColor(csBrowser, 0));
    EXPECT_TRUE(TabModified());
    EXPECT_EQ(shownScheme(), u"csBrowser"_s);
    // The worksheet is already flagged at this point, so this last step checks the scheme and not
    // the flag.
    TemplateValues = QStringList{u"Font=Arial"_s};
    object->LoadTemplate(); // no scheme named: the waterfall keeps its own
    EXPECT_EQ(waterfall->ColorSchema(), csBrowser);
    TemplateValues.clear();
}

} // namespace
