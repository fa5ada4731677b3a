/*
 * Tests the dialogs that edit one aspect of a worksheet object: view filter, spark fields, summary
 * calculation, tile link, value item and image, and the dialog that lists a sheet's objects. The
 * tests mostly follow one path: stored text is put on an object, the form is loaded from it, its
 * widgets or commands are used, and OK, None or Cancel decides what is written back. The frame's
 * modified flag, cleared at the end of the set-up, shows whether an edit was reported. Refusals
 * are read from the recorded messages, with the form still open and the stored value unchanged.
 */
#include "EditorImage.h"
#include "EditorObjects.h"
#include "EditorSparkFields.h"
#include "EditorSummaryCalc.h"
#include "EditorTesting.h"
#include "EditorTileSpark.h"
#include "EditorValueItem.h"
#include "EditorViewFilter.h"
#include "IntImage.h"
#include "IntLine.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "IntValueItem.h"
#include "StartImages.h"
#include "TestSupport.h"
#include "UtilList.h"
#include "WidgetTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A worksheet with a table "TableSales" of a dimension and three number columns, a table
// "TableBudget" without number columns, and the inspector and editors as the program has them.
class EditorObjectDialogsTest : public InspectorEditorsFixture
{
protected:
    // The base set-up provides the frame and must run first. The flag is cleared last, because the
    // new tables must not count as an edit.
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        table = NewTable(u"TableSales"_s, u"Sales"_s,
                         {{u"Region"_s, fkDimension},
                          {u"Revenue"_s, fkDouble},
                          {u"Cost"_s, fkDouble},
                          {u"Margin"_s, fkCalcDouble}});
        NewTable(u"TableBudget"_s, u"Budget"_s, {{u"Region"_s, fkDimension}});
        frame->SetModified(false);
    }

    // Builds a table in the frame with its columns in the given order. The columns join the table
    // through their parent, so Column(1) is the second entry of the list. Field and caption get
    // the same text, so a test need not care which of the two an editor compares.
    TIntTable *NewTable(const QString &name, const QString &source,
                        const QList<std::pair<QString, TFieldKind>> &columns)
    {
        auto *made = new TIntTable(frame);
        made->setObjectName(name);
        made->SetTable(source);
        for (const auto &[caption, kind] : columns) {
            auto *column = new TIntTableColumn(made);
            column->SetKind(kind);
            column->SetField(caption);
            column->SetFieldCaption(caption);
        }
        return made;
    }
    // Counts from 0 in the order of creation: 0 is Region, 1 Revenue, 2 Cost and 3 Margin. The
    // index must be in range.
    TIntTableColumn *Column(int index) const { return table->Columns().at(index); }

    // Owned by the frame, like the other tables made by NewTable.
    TIntTable *table = nullptr;
    // Records the texts of message boxes and answers their questions, so a refusal does not leave
    // a test waiting for a user.
    TestSupport::MessageRecorder messages;
};

// Stored lines: a good one, one in lower case, one of two parts, one naming a lost column and
// one with an unknown operator. Only the first two are shown.
const QStringList StoredFilter = {u"Region\tEqual\tNorth"_s, u"revenue\tequal\t100"_s,
                                  u"Region\tEqual"_s, u"Lost\tLess\t5"_s, u"Cost\tAbout\t1"_s};

TEST_F(EditorObjectDialogsTest, ViewFilterShowsValidLinesAndOkRewritesTheList)
{
    table->SetViewFilter(StoredFilter);
    TEditorViewFilterForm form;
    form.LoadTable(table);
    EXPECT_EQ(form.windowTitle(), u"Filter: TableSales"_s);
    // A filter may use any column, so the dimension is offered as well, unlike in the editors for
    // numbers.
    EXPECT_EQ(form.FieldChoices(),
              QStringList({u"Region"_s, u"Revenue"_s, u"Cost"_s, u"Margin"_s}));
    ASSERT_EQ(form.Grid()->rowCount(), 2);
    EXPECT_EQ(form.RowTexts(0), QStringList({u"Region"_s, u"Equal"_s, u"North"_s}));
    // The operator takes its proper spelling on loading, while the field keeps the one that was
    // stored.
    EXPECT_EQ(form.RowTexts(1), QStringList({u"revenue"_s, u"Equal"_s, u"100"_s}));
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-view-filter"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // OK builds the list from the two rows shown, so the three lines that could not be shown are
    // gone. Cancel is the way to keep them.
    EXPECT_EQ(table->ViewFilter(),
              QStringList({u"Region\tEqual\tNorth"_s, u"revenue\tEqual\t100"_s}));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, ViewFilterCellOfAFieldInOtherCaseKeepsItsField)
{
    table->SetViewFilter({u"revenue\tequal\t100"_s});
    TEditorViewFilterForm form;
    form.LoadTable(table);
    form.show();
    // A cell's editor is looked up below by its visibility, which needs a window that is really on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The user opens the field cell's choice and confirms it unchanged.
    for (int column : {0, 1}) {
        QTableWidgetItem *cell = form.Grid()->item(0, column);
        form.Grid()->setCurrentItem(cell);
        form.Grid()->editItem(cell);
        QComboBox *box = nullptr;
        // An editor that has been closed can still be a child of the viewport, so only the visible
        // box counts as the open one.
        for (QComboBox *each : form.Grid()->viewport()->findChildren<QComboBox *>()) {
            if (each->isVisible())
                box = each;
        }
        ASSERT_NE(box, nullptr);
        // The stored "revenue" must find the choice "Revenue" despite its case. Otherwise the box
        // would start on another field and confirming it would change the filter.
        EXPECT_EQ(box->currentText(), column == 0 ? u"Revenue"_s : u"Equal"_s);
        QTest::keyClick(box, Qt::Key_Return);
        // Closed cell editors are deleted later through an event; it is sent here by type, so that
        // none is left when the next cell opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Confirming puts the chosen column's own spelling into the cell, so the field is now
    // capitalised.
    EXPECT_EQ(form.RowTexts(0), QStringList({u"Revenue"_s, u"Equal"_s, u"100"_s}));
    form.ButtonOk()->click();
    EXPECT_EQ(table->ViewFilter(), QStringList({u"Revenue\tEqual\t100"_s}));
}

TEST_F(EditorObjectDialogsTest, ViewFilterCancelKeepsEveryStoredLine)
{
    table->SetViewFilter(StoredFilter);
    TEditorViewFilterForm form;
    form.LoadTable(table);
    form.show();
    // Adds a row, so that Cancel has a change to throw away.
    form.MenuFiltersNewClick();
    form.ButtonCancel()->click();
    EXPECT_EQ(form.result(), mrCancel);
    // Even the lines the form could not show are kept, since nothing is written without OK.
    EXPECT_EQ(table->ViewFilter(), StoredFilter);
    EXPECT_FALSE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, ViewFilterCommandsExchangeRowsAndDeleteSelectsTheOneBefore)
{
    QStringList lines;
    for (int i = 1; i <= 5; ++i)
        lines.append(u"Region\tEqual\t"_s + QString::number(i));
    table->SetViewFilter(lines);
    TEditorViewFilterForm form;
    form.LoadTable(table);
    form.show();
    // Joins the last cell of each row; with the values 1 to 5 one short string tells the whole
    // order.
    const auto values = [&form] {
        QString text;
        for (int row = 0; row < form.Grid()->rowCount(); ++row)
            text += form.RowTexts(row).at(2);
        return text;
    };
    form.Grid()->selectRow(2);
    form.MenuFiltersFirstClick();
    // The moved row changes places with the first and the rows between stay: 12345 becomes 32145.
    // Shifting them down would have given 31245.
    EXPECT_EQ(values(), u"32145"_s);
    form.MenuFiltersLastClick();
    // The selection has gone along to row 0, so 3 now changes places with 5 at the end.
    EXPECT_EQ(values(), u"52143"_s);
    form.MenuFiltersUpClick();
    // From row 4 the 3 goes up one place and changes with the 4.
    EXPECT_EQ(values(), u"52134"_s);
    form.Grid()->selectRow(2);
    form.MenuFiltersDeleteClick();
    EXPECT_EQ(values(), u"5234"_s);
    // Row 2, with the value 1, was deleted, and the selection goes to row 1 before it.
    EXPECT_EQ(form.Grid()->selectedItems().first()->row(), 1);
    form.MenuFiltersNewClick();
    // A new row starts with the first column and Equal and has no value yet. It goes to the end,
    // as row 4 after the four that are left, and is selected.
    EXPECT_EQ(form.RowTexts(4), QStringList({u"Region"_s, u"Equal"_s, QString()}));
    EXPECT_EQ(form.Grid()->selectedItems().first()->row(), 4);
}

TEST_F(EditorObjectDialogsTest, ViewFilterOfATableWithoutColumnsAddsAnEmptyField)
{
    // Has neither columns nor a frame around it; the form must load and save it all the same.
    TIntTable bare;
    TEditorViewFilterForm form;
    form.LoadTable(&bare);
    form.MenuFiltersNewClick();
    EXPECT_EQ(form.RowTexts(0), QStringList({QString(), u"Equal"_s, QString()}));
    form.show();
    form.ButtonOk()->click();
    // The two tabs are kept around the operator, so the line still has three parts, the first and
    // last of them empty.
    EXPECT_EQ(bare.ViewFilter(), QStringList({u"\tEqual\t"_s}));
}

TEST_F(EditorObjectDialogsTest, TableFilterOpensTheRegisteredDialogAndOkWithNoRowsEmptiesIt)
{
    table->SetViewFilter({u"Region\tEqual\tNorth"_s});
    // Registered before Filter() is called, because that call runs the dialog and returns only
    // when it has closed.
    WhenModal<TEditorViewFilterForm>([](TEditorViewFilterForm *form) {
        form->Grid()->selectRow(0);
        form->MenuFiltersDeleteClick();
        form->ButtonOk()->click();
    });
    table->Filter();
    // Without rows OK writes an empty list, which removes the filter instead of keeping the old
    // one.
    EXPECT_TRUE(table->ViewFilter().isEmpty());
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, SparkFieldsOfferNumberColumnsAndIgnoreRepeats)
{
    Column(1)->SetSparkFields({u"Cost"_s});
    TEditorSparkFieldsForm form;
    form.LoadSparkFields(Column(1), u"SparkFields"_s, nullptr);
    EXPECT_EQ(form.windowTitle(), u"Spark Field: Revenue"_s);
    QStringList offered;
    for (int i = 0; i < form.TreeFields()->topLevelItemCount(); ++i)
        offered.append(form.TreeFields()->topLevelItem(i)->text(0));
    // Region is left out as a dimension, while the calculated Margin counts as a number. A column
    // may also offer itself, as Revenue does here.
    EXPECT_EQ(offered, QStringList({u"Revenue"_s, u"Cost"_s, u"Margin"_s}));
    form.TreeFields()->setCurrentItem(form.TreeFields()->topLevelItem(1));
    // Cost is in the list already, so the double click adds nothing.
    form.TreeFieldsDblClick();
    EXPECT_EQ(form.Lines(), QStringList({u"Cost"_s}));
    form.MenuFieldsAllClick();
    // Cost keeps its place, and the missing fields follow in the order of the tree.
    EXPECT_EQ(form.Lines(), QStringList({u"Cost"_s, u"Revenue"_s, u"Margin"_s}));
    // The last field added is selected, so the following move acts on Margin.
    EXPECT_EQ(form.PageSparks()->Selected(), 2);
    form.MoveSpark(TListMove::First);
    // An exchange again, not a shift: Margin and Cost change places and Revenue stays in the
    // middle.
    EXPECT_EQ(form.Lines(), QStringList({u"Margin"_s, u"Revenue"_s, u"Cost"_s}));
    form.MenuSparksDeleteClick();
    EXPECT_EQ(form.Lines(), QStringList({u"Revenue"_s, u"Cost"_s}));
    // The deleted row was the first, so there is none before it to select.
    EXPECT_EQ(form.PageSparks()->Selected(), -1);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-spark-fields"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Column(1)->SparkFields(), QStringList({u"Revenue"_s, u"Cost"_s}));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, SparkFieldNamingALostColumnIsListedAndRefused)
{
    Column(1)->SetSparkFields({u"Cost"_s, u"Lost"_s});
    TEditorSparkFieldsForm form;
    form.LoadSparkFields(Column(1), u"SparkFields"_s, nullptr);
    // A field whose column is gone stays visible, so the user can find and delete it.
    EXPECT_EQ(form.Lines(), QStringList({u"Cost"_s, u"Lost"_s}));
    form.show();
    form.ButtonOk()->click();
    // OK checks the names before writing: the form stays open and the stored list keeps both
    // lines, valid and invalid.
    EXPECT_EQ(messages.lastMessage(), u"Invalid field \"Lost\"."_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Column(1)->SparkFields(), QStringList({u"Cost"_s, u"Lost"_s}));
    form.PageSparks()->List()->setCurrentRow(1);
    form.MenuSparksDeleteClick();
    // Row 1 is gone and the one before it is selected; the remaining list is valid, so OK now goes
    // through.
    EXPECT_EQ(form.PageSparks()->Selected(), 0);
    form.ButtonOk()->click();
    EXPECT_EQ(Column(1)->SparkFields(), QStringList({u"Cost"_s}));
}

TEST_F(EditorObjectDialogsTest, SparkFieldsOfATreeColumnOfferTheTreesNumberColumns)
{
    auto *tree = new TIntTree(frame);
    for (const auto &[caption, kind] : QList<std::pair<QString, TFieldKind>>{
             {u"Count"_s, fkDouble}, {u"Name"_s, fkString}, {u"Sum"_s, fkDouble}}) {
        auto *column = new TIntTreeColumn(tree);
        column->SetKind(kind);
        column->SetFieldCaption(caption);
    }
    // Asked through the text column Name, which is not in the answer itself: the column only leads
    // to its tree, and all number columns of that tree are offered.
    EXPECT_EQ(GridNumberCaptions(tree->Columns().at(1)), QStringList({u"Count"_s, u"Sum"_s}));
}

TEST_F(EditorObjectDialogsTest, SummaryCalculationReadsByPositionAndWritesThreeLines)
{
    // Stored lines and the indexes the three boxes must then show. In the column boxes -1 means
    // nothing chosen.
    struct Case
    {
        QStringList stored;
        int column1;
        int calculation;
        int column2;
    };
    // Each line counts only in its own place: first column, calculation, second column. In the
    // second case the first line is no column and the second no calculation, giving -1 and 4,
    // while the third line is still read as Cost, index 1. Names match in any case, as "cost"
    // shows. An unreadable or absent calculation falls back to index 4.
    const QList<Case> cases = {
        {{u"Column=Revenue"_s, u"Calculation=Division"_s, u"Column=cost"_s}, 0, 3, 1},
        {{u"Calculation=Division"_s, u"Column=Revenue"_s, u"Column=Cost"_s}, -1, 4, 1},
        {{u"Column=Lost"_s, u"Calculation=Nothing"_s}, -1, 4, -1},
        {{}, -1, 4, -1},
    };
    for (const Case &test : cases) {
        Column(2)->SetSummaryCalc(test.stored);
        TEditorSummaryCalcForm form;
        form.LoadSummaryCalc(Column(2), u"SummaryCalc"_s, nullptr);
        // The stored lines are printed with a failure, since the loop alone would not tell which
        // case it was.
        EXPECT_EQ(form.EditColumn1()->currentIndex(), test.column1)
            << test.stored.join(u'|').toStdString();
        EXPECT_EQ(form.EditCalculation()->currentIndex(), test.calculation);
        EXPECT_EQ(form.EditColumn2()->currentIndex(), test.column2);
    }
    Column(2)->SetSummaryCalc({});
    TEditorSummaryCalcForm form;
    form.LoadSummaryCalc(Column(2), u"SummaryCalc"_s, nullptr);
    EXPECT_EQ(form.windowTitle(), u"Calculation: Cost"_s);
    form.show();
    form.ButtonOk()->click();
    // With no column chosen OK refuses, writes nothing and leaves the form open for the choices
    // below.
    EXPECT_EQ(messages.lastMessage(), u"Column is empty."_s);
    EXPECT_TRUE(form.isVisible());
    // Index 0 is Revenue, 3 is Division and 1 is Cost, the same numbers as in the first case
    // above.
    form.EditColumn1()->setCurrentIndex(0);
    form.EditCalculation()->setCurrentIndex(3);
    form.EditColumn2()->setCurrentIndex(1);
    TestSupport::saveScreenshot(&form, u"editor-summary-calc"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(Column(2)->SummaryCalc(),
              QStringList({u"Column=Revenue"_s, u"Calculation=Division"_s, u"Column=Cost"_s}));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, SummaryCalculationNoneWritesNoLinesAndFlags)
{
    TEditorSummaryCalcForm form;
    form.LoadSummaryCalc(Column(2), u"SummaryCalc"_s, nullptr);
    form.show();
    form.ButtonNone()->click();
    // None counts as an accepted answer, not as Cancel. It flags the frame even though the column
    // had no calculation before.
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(Column(2)->SummaryCalc().isEmpty());
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, TileSparkLinksANumberColumnOfATableObject)
{
    auto *tile = new TIntTile(frame);
    tile->setObjectName(u"Tile1"_s);
    // The link is the table's object name and one of its columns, joined by an equals sign.
    tile->SetSparkLink(u"TableSales=Cost"_s);
    TEditorTileSparkForm form;
    form.LoadTile(tile);
    // Sorted by object name, with the source table in brackets; TableSales was created first but
    // comes second.
    EXPECT_EQ(ListTexts(form.ListTables()),
              QStringList({u"TableBudget (Budget)"_s, u"TableSales (Sales)"_s}));
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList({u"Revenue"_s, u"Cost"_s, u"Margin"_s}));
    // The stored link selects both its table and its column: Cost is the second of the number
    // columns.
    EXPECT_EQ(form.ListFields()->currentRow(), 1);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-tile-spark"_s);
    // A table without number columns offers none.
    form.ListTables()->setCurrentRow(0);
    EXPECT_EQ(form.ListFields()->count(), 0);
    form.ButtonOk()->click();
    // An empty field list leaves nothing to link to, so OK refuses and the form stays open.
    EXPECT_EQ(messages.lastMessage(), u"No field selected."_s);
    form.ListTables()->setCurrentRow(1);
    // Coming back to the table selects its first field and not the Cost stored earlier, so OK now
    // writes Revenue.
    EXPECT_EQ(form.ListFields()->currentRow(), 0);
    form.ButtonOk()->click();
    EXPECT_EQ(tile->SparkLink(), u"TableSales=Revenue"_s);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, TileSparkOfALostTableSelectsNoneAndNoneUnlinks)
{
    auto *tile = new TIntTile(frame);
    tile->SetSparkLink(u"TableGone=Cost"_s);
    TEditorTileSparkForm form;
    form.LoadTile(tile);
    // A link to a table that no longer exists must not fall back to the first table, or a careless
    // OK would link the tile to something else.
    EXPECT_TRUE(form.ListTables()->selectedItems().isEmpty());
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"No table selected."_s);
    form.ButtonNone()->click();
    // None needs no selection and writes an empty link, so a broken one can always be removed.
    EXPECT_EQ(tile->SparkLink(), QString());
}

TEST_F(EditorObjectDialogsTest, ValueItemPicksACaptionForTheNamedProperty)
{
    auto *value = new TIntValue(frame);
    for (const QString &caption : {u"Revenue"_s, u"Cost"_s})
        value->Values()->Add()->setProperty("FieldCaption", caption);
    value->SetColorValue(u"Cost"_s);
    TEditorValueItemForm form;
    // The property to write is passed by name, and the captions come from the collection beside
    // it.
    form.LoadValueItem(value, value->Values(), u"ColorValue"_s);
    EXPECT_EQ(ListTexts(form.List()), QStringList({u"Revenue"_s, u"Cost"_s}));
    // The value stored in ColorValue is selected on loading, which makes Cost the start and not
    // the first caption.
    EXPECT_EQ(form.SelectedName(), u"Cost"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-value-item"_s);
    form.List()->setCurrentRow(0);
    form.ButtonOk()->click();
    EXPECT_EQ(value->ColorValue(), u"Revenue"_s);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, ImageLoadAsksAboutWhiteAndOkGivesThePicture)
{
    QTemporaryDir dir;
    QImage source(4, 2, QImage::Format_ARGB32);
    // White except for one red corner, so a white pixel and a coloured one can be checked
    // separately.
    source.fill(Qt::white);
    source.setPixel(0, 0, qRgb(200, 0, 0));
    const QString path = dir.filePath(u"logo.png"_s);
    ASSERT_TRUE(source.save(path));
    auto *image = new TIntImage(grid);
    TEditorImageForm form;
    form.LoadImage(image);
    messages.setAnswer(QMessageBox::No);
    ASSERT_TRUE(form.LoadFile(path));
    EXPECT_EQ(messages.questions().last(), u"Convert white to transparent?"_s);
    // After No the white stays opaque; after Yes the same pixel is 0, with alpha and colour both
    // zero.
    EXPECT_EQ(form.Picture().pixel(1, 1), 0xFFFFFFFFu);
    messages.setAnswer(QMessageBox::Yes);
    ASSERT_TRUE(form.LoadFile(path));
    EXPECT_EQ(form.Picture().pixel(1, 1), 0u);
    EXPECT_FALSE(form.LoadFile(dir.filePath(u"missing.png"_s)));
    EXPECT_EQ(messages.lastMessage(), u"Error loading file."_s);
    // A failed load leaves the picture from the load before it, already made transparent.
    EXPECT_EQ(form.Picture().pixel(1, 1), 0u);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-image"_s);
    form.ButtonOk()->click();
    // The object gets its picture with OK; until then the loading touched only the form.
    EXPECT_EQ(image->Picture().size(), QSize(4, 2));
    // The red keeps its exact value, although its last byte is even. The template of the map chart
    // would have changed such a colour.
    EXPECT_EQ(image->Picture().pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, ImageCancelLeavesTheObject)
{
    auto *image = new TIntImage(grid);
    // The handler waits for the dialog that OpenEditor() brings up through the registered editor.
    WhenModal<TEditorImageForm>([](TEditorImageForm *form) { form->ButtonCancel()->click(); });
    image->OpenEditor();
    EXPECT_TRUE(image->Bitmap().isEmpty());
    // The picture sits in a colour box of the colour "Null", which paints nothing behind it.
    TEditorImageForm form;
    const auto *box = form.findChild<QWidget *>(u"ColorBox"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("Color").toString(), u"Null"_s);
    EXPECT_FALSE(box->autoFillBackground());
    EXPECT_EQ(form.findChild<QLabel *>(u"Image"_s)->parentWidget(), box);
    // Neither the cancelled dialog nor the second form, which was never loaded with an object, has
    // marked the worksheet as changed.
    EXPECT_FALSE(frame->Modified());
}

TEST_F(EditorObjectDialogsTest, ObjectsListLayoutObjectsUnderTheirTabsAndSelectOne)
{
    AddLabel(grid, u"LabelTitle"_s, 0, 0);
    auto *tabs = new TIntTabControl(grid);
    tabs->setObjectName(u"Tabs"_s);
    grid->ControlCollection()->AddControl(tabs, 1, 1);
    // Init() gives the control its first page with a grid inside; both are fetched right after and
    // would not be there without it.
    tabs->Init();
    TIntTab *page = tabs->Page(0);
    ASSERT_TRUE(page);
    // Parented to the grid inside the page, so the label must appear four levels below the sheet.
    auto *inner = new TIntLabel(page->findChild<TIntGrid *>());
    inner->setObjectName(u"LabelInner"_s);
    // A line has no layout option: it is not listed, nor what it holds.
    auto *line = new TIntLine(grid);
    line->setObjectName(u"LineRule"_s);
    (new TIntLabel(line))->setObjectName(u"LabelUnderLine"_s);
    TEditorObjectsForm form;
    form.LoadFrame(frame);
    QTreeWidgetItem *root = form.TreeObjects()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), u"Sheet"_s);
    QStringList lines;
    // A std::function, because the lambda calls itself and needs a name it can capture. Each level
    // adds two blanks, so one list of lines shows both order and nesting.
    std::function<void(QTreeWidgetItem *, const QString &)> walk = [&](QTreeWidgetItem *node,
                                                                       const QString &indent) {
        lines.append(indent + node->text(0));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), indent + u"  "_s);
    };
    walk(root, QString());
    // The tables of the fixture sit on the worksheet itself.
    EXPECT_EQ(
        lines,
        QStringList({u"Sheet"_s, u"  FilterPanel"_s, u"    GridFilter"_s, u"  GridWorksheet"_s,
                     u"    LabelTitle"_s, u"    Tabs"_s, u"      Tab (New)"_s, u"        Grid"_s,
                     u"          LabelInner"_s, u"  TableBudget"_s, u"  TableSales"_s}))
        << lines.join(u'\n').toStdString();
    // Each object shows the image of its kind, drawn from the designer's palette; a tab page
    // has none.
    const auto imageOf = [&form](const QString &text) {
        const QList<QTreeWidgetItem *> items =
            form.TreeObjects()->findItems(text, Qt::MatchRecursive);
        // Gives -2 for a text that is not in the tree, to tell it from -1, the answer for an
        // object without an image.
        return items.isEmpty() ? -2 : items.first()->data(0, ImageIndexRole).toInt();
    };
    EXPECT_EQ(root->data(0, ImageIndexRole).toInt(), 65);
    EXPECT_EQ(imageOf(u"TableSales"_s), 14);
    EXPECT_EQ(imageOf(u"LabelTitle"_s), 13);
    EXPECT_EQ(imageOf(u"Tabs"_s), 32);
    EXPECT_EQ(imageOf(u"Tab (New)"_s), -1);
    // The numbers checked above must also stand for real pictures; -1 is left out because it means
    // none.
    for (const int image : {13, 14, 32, 65})
        EXPECT_FALSE(StartImage(image).isNull()) << image;
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-objects"_s);
    const QList<QTreeWidgetItem *> found =
        form.TreeObjects()->findItems(u"LabelTitle"_s, Qt::MatchRecursive);
    // Exactly one match, so the item chosen next is certainly the label.
    ASSERT_EQ(found.size(), 1);
    form.TreeObjects()->setCurrentItem(found.first());
    form.ButtonOk()->click();
    EXPECT_EQ(selection.Count(), 1);
    // OK selects the object on the worksheet but does not set mrOk, so a caller cannot use the
    // result to learn whether something was selected.
    EXPECT_EQ(form.result(), mrCancel);
    form.TreeObjects()->clearSelection();
}

} // namespace
