/*
 * Walks the direct link wizard through its pages: function, data object, field, filters and
 * format. LoadDirectLink fills the pages from a link, Next and Back move between them, and choices
 * reach the link when Finish or None is clicked, while Cancel leaves it alone. The offered objects
 * come from real tables, trees, charts and values on a worksheet, and the function decides which
 * kinds of field are listed. The last test opens the wizard through the inspector and checks that
 * a tile reads its changed link at once.
 */
#include "EditorDirectLink.h"
#include "EditorTesting.h"
#include "IntChart.h"
#include "IntDirectLink.h"
#include "IntMapChart.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "IntTree.h"
#include "IntValue.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using namespace Qt::StringLiterals;

// Two record tables of the worksheet, offered by their real direct fields.
class EditorDirectLinkTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        // The five columns cover the cases the pages tell apart: dimensions become filter rows,
        // numbers and the calculated Margin are offered for a sum, and the text Remark is offered
        // for a plain value only.
        sales = AddTable(u"TableSales"_s, u"Sales"_s,
                         {{fkDimension, u"Region"_s},
                          {fkDimension, u"Product"_s},
                          {fkDouble, u"Revenue"_s},
                          {fkString, u"Remark"_s},
                          {fkCalcDouble, u"Margin"_s}});
        budget =
            AddTable(u"Budget"_s, u"Plan"_s, {{fkDimension, u"Region"_s}, {fkDouble, u"Amount"_s}});
        link = new TIntDirectLink(frame);
        link->SetOwner(frame);
        // Building the worksheet may flag it as changed, so the flag is cleared last; a star on
        // the tab then comes from what the test does.
        frame->SetModified(false);
    }
    void TearDown() override
    {
        // The registered direct fields are cleared before the base is torn down, so that none of
        // them carries over into the next test.
        ClearDirectFields();
        InspectorEditorsFixture::TearDown();
    }
    TIntTable *AddTable(const QString &name, const QString &table,
                        const QList<std::pair<TFieldKind, QString>> &columns)
    {
        return AddRecordTable(frame, name, table, columns);
    }
    void SetFilter(TEditorDirectLinkForm &form, int row, const QString &text)
    {
        // Column 0 of the grid holds the dimension's name, column 1 the text to filter by.
        form.GridFilters()->item(row, 1)->setText(text);
    }
    // A changed worksheet is recognised by the star at the end of its tab's text.
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }

    TIntTable *sales = nullptr;
    TIntTable *budget = nullptr;
    TIntDirectLink *link = nullptr;
    TestSupport::MessageRecorder messages;
};

TEST_F(EditorDirectLinkTest, WalksThePagesAndFinishWritesTheLink)
{
    // The count kind is shown by the wizard as the Value choice, which is why that button is
    // expected to be checked below.
    link->SetKind(dkCount);
    TEditorDirectLinkForm form;
    form.LoadDirectLink(link);
    form.show();
    EXPECT_TRUE(form.EditFunctionsValue()->isChecked());
    EXPECT_FALSE(form.ButtonBack()->isEnabled());
    // Sorted by text: "Budget (Plan)" before "TableSales (Sales)".
    EXPECT_EQ(ListTexts(form.ListObjects()),
              QStringList({u"Budget (Plan)"_s, u"TableSales (Sales)"_s}));
    TestSupport::saveScreenshot(&form, u"editor-direct-link-function"_s);

    form.EditFunctionsSum()->setChecked(true);
    form.ButtonNext()->click();
    EXPECT_EQ(form.PageIndex(), TEditorDirectLinkForm::TabObjects);
    // Row 1 is "TableSales (Sales)" in the sorted list; its fields are then sorted too, so row 1
    // of the fields is Revenue.
    form.ListObjects()->setCurrentRow(1);
    TestSupport::saveScreenshot(&form, u"editor-direct-link-object"_s);
    form.ButtonNext()->click();
    // Sum: number fields only.
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList({u"Margin"_s, u"Revenue"_s}));
    form.ListFields()->setCurrentRow(1);
    TestSupport::saveScreenshot(&form, u"editor-direct-link-value"_s);
    form.ButtonNext()->click();
    ASSERT_EQ(form.GridFilters()->rowCount(), 2);
    EXPECT_EQ(form.GridFilters()->item(1, 0)->text(), u"Product"_s);
    // Filter texts are trimmed and blank ones dropped: "  North " ends as "Region=North", while
    // the three spaces for Product leave no entry in the link.
    SetFilter(form, 0, u"  North "_s);
    SetFilter(form, 1, u"   "_s);
    TestSupport::saveScreenshot(&form, u"editor-direct-link-filter"_s);
    form.ButtonNext()->click();
    EXPECT_EQ(form.ButtonNext()->text(), u"Finish"_s);
    form.ListFormatDefault()->setCurrentRow(5);
    // Setting the current row does not send itemClicked, which a mouse click would, so the signal
    // is sent by hand to copy the format into the edit.
    emit form.ListFormatDefault()->itemClicked(form.ListFormatDefault()->item(5));
    EXPECT_EQ(form.EditFormat()->text(), u"#,##0.0 %"_s);
    TestSupport::saveScreenshot(&form, u"editor-direct-link-format"_s);
    // On the last page the same button is labelled Finish, and this click writes the choices to
    // the link and closes the form.
    form.ButtonNext()->click();

    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(link->Kind(), dkSum);
    EXPECT_EQ(link->Name(), u"TableSales"_s);
    EXPECT_EQ(link->Field(), u"Revenue"_s);
    EXPECT_EQ(link->Format(), u"#,##0.0 %"_s);
    EXPECT_FALSE(link->UseName());
    EXPECT_EQ(link->Filters(), QStringList({u"Region=North"_s}));
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorDirectLinkTest, EveryDataObjectWithDirectFieldsIsOffered)
{
    auto *tree = new TIntTree(frame);
    tree->setObjectName(u"TreeAreas"_s);
    tree->SetTable(u"Sales"_s);
    tree->AddColumn(fkDimension, fcSum, u"Area"_s, u"Area"_s);
    tree->AddColumn(fkDouble, fcSum, u"Units"_s, u"Units"_s);
    auto *chart = new TIntChart(frame);
    chart->setObjectName(u"ChartRegions"_s);
    chart->SetTable(u"Sales"_s);
    chart->AddLabel(u"Region"_s);
    chart->AddDouble(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s, u"Bar"_s);
    chart->AddDouble(fkCalcDouble, fcSum, u"Share"_s, u"Share"_s, u"Bar"_s);
    auto *value = new TIntValue(frame);
    value->setObjectName(u"ValueTotal"_s);
    value->SetTable(u"Sales"_s);
    value->AddValue(fkDouble, fcSum, u"Revenue"_s, u"Total revenue"_s);
    auto *map = new TIntMapChart(frame);
    map->setObjectName(u"MapRegions"_s);
    map->SetTable(u"Sales"_s);
    // A sparkline grid offers no direct fields.
    auto *spark = new TIntSpark(frame);
    spark->setObjectName(u"SparkSales"_s);
    spark->setProperty("Table", u"Sales"_s);
    // The link already names an object and a field, so both must be preselected when the form
    // loads, before Next is clicked at all.
    link->SetKind(dkValue);
    link->SetName(u"ChartRegions"_s);
    link->SetField(u"Share"_s);
    TEditorDirectLinkForm form;
    form.LoadDirectLink(link);
    form.show();
    EXPECT_EQ(
        ListTexts(form.ListObjects()),
        QStringList({u"Budget (Plan)"_s, u"ChartRegions (Sales)"_s, u"MapRegions (Sales)"_s,
                     u"TableSales (Sales)"_s, u"TreeAreas (Sales)"_s, u"ValueTotal (Sales)"_s}));
    EXPECT_EQ(form.ListObjects()->currentItem()->text(), u"ChartRegions (Sales)"_s);
    // The chart's label Region is not offered as a value; it appears as the one filter row
    // instead.
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList({u"Revenue"_s, u"Share"_s}));
    EXPECT_EQ(form.ListFields()->currentItem()->text(), u"Share"_s);
    ASSERT_EQ(form.GridFilters()->rowCount(), 1);
    EXPECT_EQ(form.GridFilters()->item(0, 0)->text(), u"Region"_s);
    TestSupport::saveScreenshot(&form, u"editor-direct-link-objects"_s);

    // The tree's and the value's fields are offered the same way.
    const std::pair<int, QStringList> others[] = {{4, {u"Units"_s}}, {5, {u"Total revenue"_s}}};
    form.ButtonNext()->click();
    for (const auto &[row, fields] : others) {
        // The first pass starts on the objects page. The second starts on the fields page, where
        // the first one ended, and has to go back one page.
        if (form.PageIndex() == TEditorDirectLinkForm::TabFields)
            form.ButtonBack()->click();
        ASSERT_EQ(form.PageIndex(), TEditorDirectLinkForm::TabObjects);
        form.ListObjects()->setCurrentRow(row);
        form.ButtonNext()->click();
        EXPECT_EQ(ListTexts(form.ListFields()), fields);
    }
    // From the fields these three clicks lead to the filters, to the format and to the finish.
    form.ButtonNext()->click();
    form.ButtonNext()->click();
    form.ButtonNext()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(link->Name(), u"ValueTotal"_s);
    // The link stores the caption "Total revenue", under which the value was offered, and not its
    // database field Revenue.
    EXPECT_EQ(link->Field(), u"Total revenue"_s);
}

TEST_F(EditorDirectLinkTest, BackAndNextKeepTheFieldAndTheFiltersTheObjectKeeps)
{
    link->SetKind(dkValue);
    link->SetName(u"TableSales"_s);
    link->SetField(u"Remark"_s);
    link->SetFilters({u"Region=South"_s, u"Product=Bikes"_s});
    link->SetUseName(true);
    TEditorDirectLinkForm form;
    form.LoadDirectLink(link);
    form.show();
    EXPECT_EQ(form.ListObjects()->currentItem()->text(), u"TableSales (Sales)"_s);
    // Value: texts too; the link's field is preselected.
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList({u"Margin"_s, u"Remark"_s, u"Revenue"_s}));
    EXPECT_EQ(form.ListFields()->currentItem()->text(), u"Remark"_s);
    EXPECT_TRUE(form.EditUseName()->isChecked());
    // Three steps lead from the function through objects and fields to the filters.
    for (int i = 0; i < 3; ++i)
        form.ButtonNext()->click();
    EXPECT_EQ(form.PageIndex(), TEditorDirectLinkForm::TabFilters);
    EXPECT_EQ(form.GridFilters()->item(1, 1)->text(), u"Bikes"_s);
    SetFilter(form, 0, u"East"_s);

    // Back to the objects, on to the other table: it keeps Region only.
    form.ButtonBack()->click();
    form.ButtonBack()->click();
    form.ListObjects()->setCurrentRow(0);
    form.ButtonNext()->click();
    // Budget has no Remark, so the choice falls to its first offered field, Amount.
    EXPECT_EQ(form.ListFields()->currentItem()->text(), u"Amount"_s);
    form.ButtonNext()->click();
    ASSERT_EQ(form.GridFilters()->rowCount(), 1);
    // Filter texts follow the dimension's name and not the row, so the typed East shows up for
    // Budget's Region although nothing has been written to the link yet.
    EXPECT_EQ(form.GridFilters()->item(0, 1)->text(), u"East"_s);

    // And back to the first table: the field chosen before stays, Product's text is gone.
    form.ButtonBack()->click();
    form.ButtonBack()->click();
    form.ListObjects()->setCurrentRow(1);
    form.ButtonNext()->click();
    // Row 2 of Margin, Remark, Revenue. Going back and forth without changing the object must keep
    // this choice and not return to the link's own Remark.
    form.ListFields()->setCurrentRow(2);
    form.ButtonBack()->click();
    form.ButtonNext()->click();
    EXPECT_EQ(form.ListFields()->currentItem()->text(), u"Revenue"_s);
    form.ButtonNext()->click();
    EXPECT_EQ(form.GridFilters()->item(0, 1)->text(), u"East"_s);
    // Bikes was lost when Budget, which has no Product, rebuilt the rows; coming back to the first
    // table does not restore it from the link.
    EXPECT_EQ(form.GridFilters()->item(1, 1)->text(), QString());
}

TEST_F(EditorDirectLinkTest, WithoutDataObjectsOnlyNoneAndCancelWork)
{
    // Deleting both tables takes them out of the offered objects, while the link still carries the
    // name of an object that is gone.
    delete sales;
    delete budget;
    link->SetName(u"Gone"_s);
    link->SetFilters({u"Region=North"_s});
    TEditorDirectLinkForm form;
    form.LoadDirectLink(link);
    form.show();
    // The first click reaches the empty object page; the second is refused with a message and
    // stays there.
    form.ButtonNext()->click();
    form.ButtonNext()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_EQ(form.PageIndex(), TEditorDirectLinkForm::TabObjects);
    EXPECT_FALSE(TabModified());

    form.ButtonCancel()->click();
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(link->Name(), u"Gone"_s);

    TEditorDirectLinkForm none;
    none.LoadDirectLink(link);
    none.show();
    // None counts as a change and ends with mrOk. It puts the link back to its defaults, including
    // the format "#,##0" and the use of the name, and needs no object for it.
    none.ButtonNone()->click();
    EXPECT_EQ(none.result(), mrOk);
    EXPECT_EQ(link->Kind(), dkNone);
    EXPECT_EQ(link->Name(), QString());
    EXPECT_EQ(link->Format(), u"#,##0"_s);
    EXPECT_TRUE(link->UseName());
    EXPECT_TRUE(link->Filters().isEmpty());
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorDirectLinkTest, InspectorRowOpensTheWizardAndTheTileReadsItsLinks)
{
    auto *tile = new TIntTile(grid);
    tile->setObjectName(u"Tile1"_s);
    tile->Init();
    // Placed on the worksheet, its links read from it before any refresh.
    EXPECT_EQ(tile->Text2Link()->Owner(), frame);
    EXPECT_EQ(tile->ColorLink()->Owner(), frame);
    tile->SetText2(u"typed"_s);
    // The handler is set up before the dialog is opened, because OpenInspectorDialog returns only
    // after the form has been closed.
    TestSupport::WhenModal<TEditorDirectLinkForm>([](TEditorDirectLinkForm *form) {
        EXPECT_EQ(ListTexts(form->ListObjects()),
                  QStringList({u"Budget (Plan)"_s, u"TableSales (Sales)"_s}));
        // Five clicks are enough for five pages, and the loop stops once the form has closed.
        // Taking the first entry throughout gives Budget and its field Amount. Should a page
        // refuse to go on, Cancel closes the form so that the test fails instead of hanging.
        for (int i = 0; i < 5 && form->isVisible(); ++i)
            form->ButtonNext()->click();
        if (form->isVisible())
            form->ButtonCancel()->click();
    });
    TInspectorEdit edit;
    edit.Object = tile;
    edit.Name = u"Text2Link"_s;
    EXPECT_TRUE(OpenInspectorDialog(u"TEditorDirectLinkForm"_s, edit));
    EXPECT_EQ(tile->Text2Link()->Caption(), u"Budget=Amount"_s);
    // Read again at once through the worksheet: the table has asked for no data yet.
    EXPECT_EQ(tile->Text2(), u"#Inactive"_s);
    EXPECT_TRUE(TabModified());

    tile->SetText2(u"typed"_s);
    TestSupport::WhenModal<TEditorDirectLinkForm>(
        [](TEditorDirectLinkForm *form) { form->ButtonCancel()->click(); });
    // A cancelled dialog reports false, and the link is not read again: the typed text stays where
    // a refresh would have replaced it.
    EXPECT_FALSE(OpenInspectorDialog(u"TEditorDirectLinkForm"_s, edit));
    EXPECT_EQ(tile->Text2(), u"typed"_s);
}

} // namespace
