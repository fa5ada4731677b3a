/*
 * Drops files, object kinds, database items and existing objects onto the cell layouts of a
 * worksheet in design mode and checks what becomes of them. Each drop is built as a TDragItem,
 * packed into mime data and sent as a drag enter and a drop event. The dialogs that a new object
 * would open are replaced through hooks that record the question and give a fixed answer. The
 * checks then cover the class, name and cells of the new object, the selection and the modified
 * flag, and that a drop stores no undo point. The hooks outlive a single test, so every one that
 * is set has to be reset.
 */
#include "DesignDrop.h"
#include "ChartClasses.h"
#include "DesignFixture.h"
#include "DesignGridForm.h"
#include "DropClasses.h"
#include "IntButton.h"
#include "IntChart.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntTreeFilter.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QDropEvent>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;

// The designer drops worksheet files from the files panel onto the worksheet's cell layouts.
class DesignDropTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // The base fixture builds the worksheet first; TearDown goes the other way and takes the
        // drop hooks away before the worksheet goes.
        DesignFixture::SetUp();
        RegisterChartClasses();
        RegisterDesignDrop();
    }
    void TearDown() override
    {
        // The choosers set by the tests capture locals of the test body by reference, so none may
        // be left for a later test to call.
        SetFieldChooser({});
        SetTableChooser({});
        SetTreeChooser({});
        ClearDropClasses();
        SetDesignDrop(nullptr);
        DesignFixture::TearDown();
    }

    // Replaces the class's set-up dialogs by an answer; the set-ups that ran are recorded.
    void AnswerSetUp(const QString &className, bool answer)
    {
        // Starts from the class's registered entry and changes only SetUp, so that everything else
        // about the drop stays as in the program. The new function captures this, which is why
        // TearDown clears the drop classes.
        TDropClass drop = DropClassOf(className);
        drop.SetUp = [this, className, answer](QWidget *) {
            SetUps.append(className);
            return answer;
        };
        RegisterDropClass(className, drop);
    }

    // Drops the item as Qt delivers it onto the target.
    static void Drop(QWidget *target, const TDragItem &item, const QPointF &at)
    {
        // The events only point to the mime data and do not own it, so it has to live until both
        // have been handled.
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // The enter event cannot be left out: Qt passes a drop on to the widget that accepted the
        // drag enter. A layout that refuses the item there sees no drop.
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        Settle();
    }
    // An item that names an object kind, such as Label, as opposed to one that stands for a file,
    // a database entry or an existing object.
    static TDragItem KindItem(const QString &kind)
    {
        TDragItem item;
        item.Source = TDragItem::ObjectKind;
        item.KindName = kind;
        return item;
    }
    // An item of the database tree. The parent names give the context that the entry's own name
    // lacks: Vehicles below Product groups below Product becomes a filter with the reference
    // Product=Product groups and the subtree Vehicles.
    static TDragItem DatabaseItem(int tag, const QString &name, const QString &parentName = {},
                                  const QString &grandparentName = {})
    {
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = tag;
        item.Name = name;
        item.ParentName = parentName;
        item.GrandparentName = grandparentName;
        return item;
    }
    // The objects of the worksheet that its layouts hold, but the fixture's own.
    QList<QWidget *> NewObjects() const
    {
        QList<QWidget *> found;
        for (TIntGrid *layout : {grid, panelGrid}) {
            for (QWidget *child : layout->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                // The name test leaves out the nested layouts of the fixture. It leaves out a
                // dropped grid as well, whose name also begins with Grid, so the grid test looks
                // for its object by name.
                if (layout->FindControl(child) && !child->objectName().startsWith(u"Grid"_s))
                    found.append(child);
            }
        }
        return found;
    }

    QStringList SetUps;

    // Drops the object kind on cell (1, 1) of the layout of an unmodified worksheet; the one new
    // object, checked for its class, name, cells, margin and selection, or null when there was
    // none.
    QWidget *DropKindOnCell(const QString &kind, const QString &className, const QString &name,
                            const QRect &cells)
    {
        // The flag is cleared first, so that finding it set afterwards proves that this drop did
        // it.
        frame->SetModified(false);
        Drop(grid, KindItem(kind), CellCentre(grid, 1, 1));
        const QList<QWidget *> created = NewObjects();
        EXPECT_EQ(created.size(), 1);
        // The failed expectation above is already noted; null tells the caller to stop, since
        // there is no single object to check.
        if (created.size() != 1)
            return nullptr;
        QWidget *object = created.first();
        EXPECT_EQ(QString::fromLatin1(object->metaObject()->className()), className);
        EXPECT_EQ(object->objectName(), name);
        EXPECT_EQ(Cells(grid, object), cells);
        // The class publishes its margin (no property made up on the object by the drop).
        EXPECT_GE(object->metaObject()->indexOfProperty("Margin"), 0);
        EXPECT_FALSE(object->dynamicPropertyNames().contains("Margin"));
        EXPECT_TRUE(object->property("Margin").toBool());
        EXPECT_EQ(selection.Controls(), QList<QWidget *>{object});
        EXPECT_TRUE(frame->Modified());
        EXPECT_EQ(UndoSteps(), 0);
        return object;
    }
    // Takes a dropped object off the layout again.
    void TakeBack(QWidget *object)
    {
        // The selection lets go of the object before it is deleted, and the layout releases its
        // cells. Otherwise handles would point to a deleted widget, or the next drop would find
        // the cell taken.
        selection.Clear(false);
        grid->RemoveControl(object);
        delete object;
    }

    // The middle of a cell of the layout.
    static QPointF CellCentre(const TIntGrid *layout, int column, int row)
    {
        // Asks the layout itself which cell lies under a point, every 4 pixels, so rows and
        // columns may have any size. The first hit is at most 3 pixels inside the cell on either
        // axis, and the 8 added lead to a point 8 to 11 pixels from its top-left corner. A cell
        // that no probe meets gives (0, 0).
        for (int x = 0; x < layout->width(); x += 4) {
            for (int y = 0; y < layout->height(); y += 4) {
                if (layout->MouseCell(QPointF(x, y)) == QPoint(column, row))
                    return QPointF(x + 8, y + 8);
            }
        }
        return {};
    }

    // Drops a worksheet file of the files panel onto the layout as Qt delivers it.
    static void DropFile(TIntGrid *layout, const QString &text, const QString &path,
                         const QPointF &at)
    {
        // The text ends up as the caption of the new button and the path as the parameter of its
        // open action.
        TDragItem item;
        item.Source = TDragItem::FileItem;
        item.Kind = FileItemTag;
        item.Text = text;
        item.Path = path;
        Drop(layout, item, at);
    }
};

TEST_F(DesignDropTest, WorksheetFileBecomesAnOpenButtonInTheCell)
{
    DropFile(grid, u"Overview"_s, u"Sales\\Overview"_s, CellCentre(grid, 1, 2));
    // The first button takes the plain class name; a number is added only when the name is already
    // in use, as the second drop below shows.
    auto *button = frame->findChild<TIntButton *>(u"Button"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Action(), baOpen);
    EXPECT_EQ(button->Parameter1(), u"Sales\\Overview"_s);
    EXPECT_EQ(button->Text(), u"Overview"_s);
    EXPECT_EQ(Cells(grid, button), QRect(1, 2, 1, 1));
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{button});
    // The inspector must have been given the new object last, so that it shows what is now
    // selected.
    EXPECT_EQ(inspector.Loaded.value(inspector.Loaded.size() - 1), button);
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0); // a drop stores no undo point

    // A taken cell puts the next one into the first free cell; names count on.
    frame->SetModified(false);
    // Cell (1, 2) belongs to the first button. The search for a free cell starts at the top left
    // and not next to the drop point, hence (0, 0).
    DropFile(grid, u"Regions"_s, u"Reports\\Regions"_s, CellCentre(grid, 1, 2));
    auto *second = frame->findChild<TIntButton *>(u"Button1"_s);
    ASSERT_TRUE(second);
    EXPECT_EQ(Cells(grid, second), QRect(0, 0, 1, 1));
    EXPECT_EQ(second->Parameter1(), u"Reports\\Regions"_s);
    EXPECT_TRUE(frame->Modified());
    TestSupport::saveScreenshot(&tabs, u"design-drop-file-buttons"_s);
}

TEST_F(DesignDropTest, FullLayoutTakesNothing)
{
    // A single cell that is already taken leaves no free cell to fall back on.
    TIntGrid *full = NewGrid(frame->Panel(), u"GridFull"_s, 1, 1);
    AddLabel(full, u"LabelFull"_s, 0, 0);
    DropFile(full, u"Overview"_s, u"Sales\\Overview"_s, CellCentre(full, 0, 0));
    EXPECT_EQ(frame->findChildren<TIntButton *>().size(), 0);
    EXPECT_FALSE(frame->Modified());
    EXPECT_TRUE(selection.Controls().isEmpty());
}

TEST_F(DesignDropTest, ObjectKindsBecomeTheirClassesSpreadOverTheFreeCells)
{
    struct TCase
    {
        const char16_t *Kind;
        const char *ClassName;
        const char16_t *Name;
        QRect Cells; // dropped on cell (1, 1) of the 4 x 4 layout
    };
    // The cells show how each kind spreads from (1, 1). A chart, a table or a tab control takes
    // everything to the right and below, three columns by three rows; a label goes only to the
    // right, a table filter only down, and the small ones keep to the one cell.
    const TCase cases[] = {
        {u"AttributesFilter", "TIntAttributesFilter", u"AttributesFilter", QRect(1, 1, 1, 1)},
        {u"Button", "TIntButton", u"Button", QRect(1, 1, 1, 1)},
        {u"Chart", "TIntChart", u"Chart", QRect(1, 1, 3, 3)},
        {u"FieldFilter", "TIntFieldFilter", u"FieldFilter", QRect(1, 1, 1, 1)},
        {u"Image", "TIntImage", u"Image", QRect(1, 1, 1, 1)},
        {u"ItemsFilter", "TIntItemsFilter", u"ItemsFilter", QRect(1, 1, 1, 1)},
        {u"Label", "TIntLabel", u"Label", QRect(1, 1, 3, 1)},
        {u"TabControl", "TIntTabControl", u"TabControl", QRect(1, 1, 3, 3)},
        {u"Table", "TIntTable", u"Table", QRect(1, 1, 3, 3)},
        {u"TableFilter", "TIntTableFilter", u"TableFilter", QRect(1, 1, 1, 3)},
        {u"TreeFilter", "TIntTreeFilter", u"TreeFilter", QRect(1, 1, 1, 1)},
    };
    for (const TCase &c : cases) {
        const QString kind = QString::fromUtf16(c.Kind);
        SCOPED_TRACE(kind.toStdString());
        const QString className = QString::fromLatin1(c.ClassName);
        // The answer is set after the fixture has registered the classes and replaces the real
        // dialogs for this class alone.
        AnswerSetUp(className, true);
        SetUps.clear();
        QWidget *object = DropKindOnCell(kind, className, QString::fromUtf16(c.Name), c.Cells);
        ASSERT_TRUE(object);
        // Exactly one entry: the set-up ran once, and for this class.
        EXPECT_EQ(SetUps, QStringList{className});
        // The next case counts on an empty layout: DropKindOnCell expects exactly one new object,
        // spread over cells that are all free.
        TakeBack(object);
    }
}

// Answers the sparkline grid's and the tile's set-up dialogs; each question is recorded.
class TAnsweringEditors : public ISparkEditors, public IWorksheetEditors
{
public:
    explicit TAnsweringEditors(QStringList &asked)
        : Asked(asked)
    {
    }
    bool EditSparkTable(TIntSpark *spark) override
    {
        Asked.append(u"spark table"_s);
        // The table is set before the fields are asked for, so the next entry reads "spark fields
        // Sales". That proves the order of the two questions as well as their number.
        spark->SetTable(u"Sales"_s);
        return true;
    }
    bool EditSparkFields(TIntSpark *spark) override
    {
        Asked.append(u"spark fields "_s + spark->Table());
        return true;
    }
    void OpenSparkEditor(TIntSpark *) override {}
    bool EditString(const QString &caption, const QString &text, bool, QString &result) override
    {
        // Caption and text are both recorded, which for a dropped tile gives "Tile Tile".
        Asked.append(caption + u' ' + text);
        result = u"Revenue"_s;
        return true;
    }
    bool EditImage(TIntImage *) override { return false; }
    void OpenGridEditor(TIntGrid *) override {}
    void UpdateInspector() override {}

    // A reference to the test's own list, so the list has to outlive the editors; the test
    // declares it before them.
    QStringList &Asked;
};

// Answers the business chart's pickers, as the chart editors do, and cancels the waterfall's
// editor; each question is recorded.
class TAnsweringChartEditors : public IChartEditors, public IWaterfallEditors
{
public:
    explicit TAnsweringChartEditors(QStringList &asked)
        : Asked(asked)
    {
    }
    void OpenChartEditor(TIntChart *) override {}
    bool PickSeriesType(TIntChart *, QString &) override { return false; }
    bool PickTable(TIntChart *chart) override
    {
        // The chart's table goes into the record before it is set. A new chart has none, so the
        // entry is "chart table " with nothing after the blank.
        Asked.append(u"chart table "_s + chart->Table());
        chart->SetTable(u"Sales"_s);
        return true;
    }
    bool PickFields(TIntChart *chart) override
    {
        Asked.append(u"chart fields "_s + chart->Table());
        // Adds a dimension, which the check later finds as the chart's one label field.
        chart->AddField(fkDimension, fcSum, u"Region"_s, u"Region"_s);
        return true;
    }
    bool OpenWaterfallEditor(TIntWaterfall *waterfall) override
    {
        Asked.append(u"waterfall editor "_s + waterfall->objectName());
        // False stands for a cancelled editor.
        return false;
    }

    QStringList &Asked;
};

// Drops each kind that needs data and compares the questions asked, in their order, with the
// expected list, then looks at the object the answers produced. One list collects the questions of
// all hooks, so a dialog too many, one missing or two swapped would show up.
TEST_F(DesignDropTest, DataObjectKindsRunTheirOwnSetUpDialogs)
{
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"filters"_s, u"lookup"_s}));
    TestSupport::ConnectTo(connection, server);
    TestSupport::MessageRecorder messages;
    QStringList asked;
    TAnsweringEditors editors(asked);
    // Also when an assertion ends the test early, no hook keeps the editors of this scope.
    struct TRestore
    {
        // Holds the editors that were set before the test, read before the next line replaces
        // them. As the guard is declared after the editors it is destroyed before them, so the
        // hooks never point to a dead object.
        IWorksheetEditors *Previous;
        ~TRestore()
        {
            SetWorksheetEditors(Previous);
            SetSparkEditors(nullptr);
        }
    } restore{WorksheetEditors()};
    SetWorksheetEditors(&editors);
    SetSparkEditors(&editors);
    TAnsweringChartEditors chartEditors(asked);
    SetChartEditors(&chartEditors);
    SetWaterfallEditors(&chartEditors);
    // The pointer owns nothing: its deleter leaves the object on the stack alone and only clears
    // the two hooks. It runs at every way out of the test and before chartEditors itself is
    // destroyed.
    const std::unique_ptr<TAnsweringChartEditors, void (*)(TAnsweringChartEditors *)> restoreChart(
        &chartEditors, [](TAnsweringChartEditors *) {
            SetChartEditors(nullptr);
            SetWaterfallEditors(nullptr);
        });
    SetTableChooser([&asked](QObject *object, const QString &table) {
        asked.append(u"table "_s + table);
        // Setting the table through the property name lets one chooser serve tables, trees and
        // values alike, without knowing their classes.
        object->setProperty("Table", u"Sales"_s);
        return true;
    });
    SetTreeChooser([&asked](QObject *tree) {
        asked.append(u"tree"_s);
        tree->setProperty("Tree", u"Product=Product groups"_s);
        return true;
    });
    // The user ticks the number field Revenue; it goes in through the class's own field adder.
    SetFieldChooser([&asked](QObject *object, const QString &table) {
        asked.append(u"fields "_s + table);
        // The adder depends on the class of the object and may be empty, in which case nothing is
        // added and the dialog still counts as confirmed.
        if (const TFieldAdder add = FieldAdderOf(object))
            add(object, fkDouble, u"Revenue"_s);
        return true;
    });

    struct TCase
    {
        const char16_t *Kind;
        const char *ClassName;
        QRect Cells; // dropped on cell (1, 1) of the 4 x 4 layout
        QStringList Asked;
        // An assertion that fails in such a function ends only that function; the loop still takes
        // the object back and goes on to the next kind.
        std::function<void(QWidget *)> Check;
    };
    const TCase cases[] = {
        {u"Chart",
         "TIntChart",
         QRect(1, 1, 3, 3),
         {u"chart table "_s, u"chart fields Sales"_s},
         [](QWidget *object) {
             auto *chart = static_cast<TIntChart *>(object);
             EXPECT_EQ(chart->Table(), u"Sales"_s);
             // Asserted and not just expected, because the next line reads the first item.
             ASSERT_EQ(chart->Labels()->Count(), 1);
             EXPECT_EQ(chart->Labels()->Items(0)->Field(), u"Region"_s);
             // The look of a new chart: no hover highlight, flat without walls, grid lines on
             // the left axis only.
             EXPECT_FALSE(chart->Hover()->Visible());
             EXPECT_FALSE(chart->View3DWalls());
             EXPECT_FALSE(chart->View3D());
             EXPECT_TRUE(chart->LeftAxis()->Grid()->Visible());
             for (const TChartAxis *axis :
                  {chart->BottomAxis(), chart->RightAxis(), chart->TopAxis()})
                 EXPECT_FALSE(axis->Grid()->Visible());
         }},
        {u"Spark",
         "TIntSpark",
         QRect(1, 1, 3, 3),
         {u"spark table"_s, u"spark fields Sales"_s},
         [](QWidget *object) { EXPECT_EQ(static_cast<TIntSpark *>(object)->Table(), u"Sales"_s); }},
        {u"Table",
         "TIntTable",
         QRect(1, 1, 3, 3),
         {u"table "_s, u"fields Sales"_s},
         [](QWidget *object) {
             auto *table = static_cast<TIntTable *>(object);
             EXPECT_EQ(table->Table(), u"Sales"_s);
             ASSERT_EQ(table->Columns().size(), 1);
             EXPECT_EQ(table->Columns().at(0)->Field(), u"Revenue"_s);
             // The adder was given only the field and its kind; the sum is what the column uses
             // for a number field.
             EXPECT_EQ(table->Columns().at(0)->FieldCalc(), fcSum);
         }},
        {u"Tile",
         "TIntTile",
         QRect(1, 1, 1, 1),
         {u"Tile Tile"_s},
         [](QWidget *object) {
             EXPECT_EQ(static_cast<TIntTile *>(object)->Text(0), u"Revenue"_s);
         }},
        {u"Tree",
         "TIntTree",
         QRect(1, 1, 3, 3),
         {u"table "_s, u"tree"_s, u"fields Sales"_s},
         [](QWidget *object) {
             auto *tree = static_cast<TIntTree *>(object);
             EXPECT_EQ(tree->Table(), u"Sales"_s);
             EXPECT_EQ(tree->Tree(), u"Product=Product groups"_s);
             // The fixed caption column of Init, then the ticked field.
             ASSERT_EQ(tree->Columns().size(), 2);
             EXPECT_EQ(tree->Columns().at(1)->Field(), u"Revenue"_s);
             EXPECT_EQ(tree->Columns().at(1)->Kind(), fkDouble);
         }},
        {u"Value",
         "TIntValue",
         QRect(1, 1, 1, 1),
         {u"table "_s, u"fields Sales"_s},
         [](QWidget *object) {
             auto *value = static_cast<TIntValue *>(object);
             EXPECT_EQ(value->Table(), u"Sales"_s);
             // The one ticked field fills both the header and the value.
             EXPECT_EQ(value->Header(), u"Revenue"_s);
             EXPECT_EQ(value->Value(), u"Revenue"_s);
         }},
        // The waterfall's editor opens; cancelled, the waterfall stays with the series it was
        // given before placing.
        {u"Waterfall",
         "TIntWaterfall",
         QRect(1, 1, 3, 3),
         {u"waterfall editor Waterfall"_s},
         [](QWidget *object) {
             auto *waterfall = static_cast<TIntWaterfall *>(object);
             EXPECT_EQ(waterfall->Format(), u"#,##0"_s);
             // The series set before placing differ in kind: the first is drawn as a line, the
             // third is not. The cancelled editor must not have changed that.
             EXPECT_TRUE(waterfall->Series(0).Line);
             EXPECT_FALSE(waterfall->Series(2).Line);
         }},
    };
    for (const TCase &c : cases) {
        const QString kind = QString::fromUtf16(c.Kind);
        SCOPED_TRACE(kind.toStdString());
        // Each kind starts with an empty record, so the comparison below sees only its own
        // questions.
        asked.clear();
        QWidget *object = DropKindOnCell(kind, QString::fromLatin1(c.ClassName), kind, c.Cells);
        ASSERT_TRUE(object);
        EXPECT_EQ(asked, c.Asked);
        c.Check(object);
        if (kind == u"Tree"_s)
            TestSupport::saveScreenshot(&tabs, u"design-drop-tree"_s);
        TakeBack(object);
    }

    // A refused table picker leaves no tree behind and the worksheet unchanged.
    SetTableChooser([](QObject *, const QString &) { return false; });
    // The earlier drops left the worksheet flagged; without the reset the last check could not
    // tell that the refused one changed nothing.
    frame->SetModified(false);
    Drop(grid, KindItem(u"Tree"_s), CellCentre(grid, 1, 1));
    EXPECT_TRUE(NewObjects().isEmpty());
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DesignDropTest, ARefusedSetUpLeavesNoObjectAndNoChange)
{
    // The set-up is where a user can still back out; false is the answer of a cancelled dialog.
    AnswerSetUp(u"TIntLabel"_s, false);
    Drop(grid, KindItem(u"Label"_s), CellCentre(grid, 2, 2));
    EXPECT_TRUE(NewObjects().isEmpty());
    EXPECT_TRUE(frame->findChildren<TIntLabel *>().isEmpty());
    EXPECT_TRUE(selection.Controls().isEmpty());
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0);
    // All 16 cells of the 4 x 4 layout are free again, so the refused label is not still holding
    // any.
    EXPECT_EQ(grid->EmptyCount(), 16);

    // Off a layout the object takes the target as parent and no margin.
    AnswerSetUp(u"TIntButton"_s, true);
    // Calls the drop routine directly, as the panel is a plain widget and no cell layout.
    DesignDrop()->DropObjectKind(frame->Panel(), u"Button"_s, QPointF(4, 4));
    auto *button = frame->findChild<TIntButton *>(u"Button"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parentWidget(), frame->Panel());
    EXPECT_FALSE(button->Margin());
}

// An unknown kind (names compare exactly) creates nothing, yet ends as every drop does: the
// worksheet is flagged as modified.
TEST_F(DesignDropTest, UnknownKindsCreateNothingAndFlagTheWorksheet)
{
    // The first kind differs from a known one only in its capital letter, the second is no kind at
    // all and the third is empty.
    for (const QString &kind : {u"label"_s, u"Nothing"_s, u""_s}) {
        SCOPED_TRACE(kind.toStdString());
        frame->SetModified(false);
        // The layout takes no unknown kind in a drag; the drop routine called with one anyway.
        Drop(grid, KindItem(kind), CellCentre(grid, 0, 0));
        EXPECT_TRUE(NewObjects().isEmpty());
        // The direct call gets past the layout's refusal in the drag and reaches the routine
        // itself, which sets the flag although it makes nothing.
        DesignDrop()->DropObjectKind(grid, kind, CellCentre(grid, 0, 0));
        EXPECT_TRUE(NewObjects().isEmpty());
        EXPECT_TRUE(frame->Modified());
        EXPECT_EQ(UndoSteps(), 0);
    }
}

TEST_F(DesignDropTest, AFullLayoutOpensNoDialog)
{
    TIntGrid *full = NewGrid(frame->Panel(), u"GridFull"_s, 1, 1);
    AddLabel(full, u"LabelFull"_s, 0, 0);
    AnswerSetUp(u"TIntItemsFilter"_s, true);
    // A dialog that opened anyway is noted and cancelled.
    bool opened = false;
    // A modal dialog runs its own event loop, which would hold the test in the drop for good. The
    // timer still fires inside that loop, finds the form and cancels it.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&opened] {
        if (auto *form = qobject_cast<TDesignGridForm *>(QApplication::activeModalWidget())) {
            opened = true;
            form->ButtonCancelClick();
        }
    });
    watcher.start();
    // Three drops that would each ask something: the grid its size, the filter its set-up and the
    // table its fields. The layout is full, so they have to end before any question.
    Drop(full, KindItem(u"Grid"_s), CellCentre(full, 0, 0));
    Drop(full, KindItem(u"ItemsFilter"_s), CellCentre(full, 0, 0));
    Drop(full, DatabaseItem(33, u"Sales"_s), CellCentre(full, 0, 0));
    EXPECT_FALSE(opened);
    // The set-up registered above would have recorded its class here even though it opens no
    // window.
    EXPECT_TRUE(SetUps.isEmpty());
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DesignDropTest, TheGridKindAsksForItsColumnsAndRows)
{
    // Set before the drop, since the form is modal and the drop returns only after it has closed.
    TestSupport::WhenModal<TDesignGridForm>([](TDesignGridForm *form) {
        // A click on the third column and second row of the form's cells chooses a layout of three
        // columns by two rows, as checked below.
        form->CellClick(3, 2);
        form->EditHeader()->setChecked(true);
        form->ButtonOkClick();
    });
    Drop(grid, KindItem(u"Grid"_s), CellCentre(grid, 3, 3));
    auto *layout = frame->findChild<TIntGrid *>(u"Grid"_s);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->ColumnExtents().size(), 3);
    EXPECT_EQ(layout->RowExtents().size(), 2);
    // The size chosen in the form divides the new layout inside; on the worksheet it takes just
    // the cell it was dropped on.
    EXPECT_EQ(Cells(grid, layout), QRect(3, 3, 1, 1));
    EXPECT_TRUE(layout->Margin());
    EXPECT_TRUE(frame->Modified());

    // Cancelled, nothing is made, yet the worksheet is flagged as after every drop.
    frame->SetModified(false);
    TestSupport::WhenModal<TDesignGridForm>(
        [](TDesignGridForm *form) { form->ButtonCancelClick(); });
    Drop(grid, KindItem(u"Grid"_s), CellCentre(grid, 0, 0));
    // Grid1 would be the next name after the Grid made above.
    EXPECT_FALSE(frame->findChild<TIntGrid *>(u"Grid1"_s));
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(DesignDropTest, DatabaseItemsBecomeBoundFiltersAndTables)
{
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"filters"_s, u"lookup"_s}));
    TestSupport::ConnectTo(connection, server);
    // Questions are answered with No and kept, so the test can check the wording and still see
    // what happens without consent.
    TestSupport::MessageRecorder messages(QMessageBox::No);
    QList<std::pair<QObject *, QString>> chosen;
    // Captured by reference: the test switches the chooser's answer later by changing this
    // variable, without setting a new chooser.
    bool confirm = true;
    SetFieldChooser([&chosen, &confirm](QObject *object, const QString &table) {
        chosen.append({object, table});
        return confirm;
    });

    Drop(grid, DatabaseItem(13, u"Year"_s), CellCentre(grid, 0, 0));
    auto *year = frame->findChild<TIntItemsFilter *>(u"ItemsFilter"_s);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->Reference(), u"Year"_s);
    // The dimension's current date is offered; No keeps the filter empty.
    EXPECT_EQ(messages.questions(), QStringList{u"Set actual date?"_s});
    EXPECT_TRUE(year->Items().isEmpty());
    EXPECT_EQ(Cells(grid, year), QRect(0, 0, 1, 1));

    // Two fields of different types become the same class of filter; only the filter kind, number
    // or text, tells them apart.
    Drop(grid, DatabaseItem(15, u"Revenue"_s), CellCentre(grid, 1, 0));
    Drop(grid, DatabaseItem(30, u"Remark"_s), CellCentre(grid, 2, 0));
    auto *revenue = frame->findChild<TIntFieldFilter *>(u"FieldFilter"_s);
    auto *remark = frame->findChild<TIntFieldFilter *>(u"FieldFilter1"_s);
    ASSERT_TRUE(revenue && remark);
    EXPECT_EQ(revenue->Reference(), u"Revenue"_s);
    EXPECT_EQ(revenue->FilterKind(), FilterTypes::fkNumber);
    EXPECT_EQ(remark->FilterKind(), FilterTypes::fkText);

    // A tree needs its dimension in front of its name, Product=Product groups, and the dimension
    // comes from the parent name. The subtree after it gets the same reference from one level
    // further up and keeps its own name as the subtree.
    Drop(panelGrid, DatabaseItem(36, u"Product groups"_s, u"Product"_s),
         CellCentre(panelGrid, 0, 0));
    Drop(panelGrid, DatabaseItem(32, u"Vehicles"_s, u"Product groups"_s, u"Product"_s),
         CellCentre(panelGrid, 0, 1));
    auto *tree = frame->findChild<TIntTreeFilter *>(u"TreeFilter"_s);
    auto *subtree = frame->findChild<TIntTreeFilter *>(u"TreeFilter1"_s);
    ASSERT_TRUE(tree && subtree);
    EXPECT_EQ(tree->Reference(), u"Product=Product groups"_s);
    EXPECT_EQ(subtree->Reference(), u"Product=Product groups"_s);
    EXPECT_EQ(subtree->Subtree(), u"Vehicles"_s);
    EXPECT_FALSE(subtree->Margin()); // left at its default

    // A table spreads right and down from the drop cell and opens the field chooser.
    Drop(grid, DatabaseItem(33, u"Sales"_s), CellCentre(grid, 0, 1));
    auto *sales = frame->findChild<TIntTable *>(u"Table"_s);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->Table(), u"Sales"_s);
    // Row 0 holds the three filters dropped before. From (0, 1) the table takes all four columns
    // and the rows 1 to 3.
    EXPECT_EQ(Cells(grid, sales), QRect(0, 1, 4, 3));
    // One entry after six drops: the filters do not ask for fields, only the table does.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first(), std::make_pair(static_cast<QObject *>(sales), u"Sales"_s));
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{sales});

    // Not confirmed: a table goes again, a subtable stays.
    confirm = false;
    frame->SetModified(false);
    // The refused table frees its cell and its name. The next drop on the same cell therefore fits
    // in and is called Table1.
    Drop(panelGrid, DatabaseItem(33, u"Budget"_s), CellCentre(panelGrid, 0, 2));
    EXPECT_FALSE(frame->findChild<TIntTable *>(u"Table1"_s));
    EXPECT_FALSE(frame->Modified());
    Drop(panelGrid, DatabaseItem(31, u"Sales North"_s, u"Sales"_s), CellCentre(panelGrid, 0, 2));
    auto *north = frame->findChild<TIntTable *>(u"Table1"_s);
    ASSERT_TRUE(north);
    // For a subtable the parent name gives the table, and the item's own name becomes the
    // subtable.
    EXPECT_EQ(north->Table(), u"Sales"_s);
    EXPECT_EQ(north->Subtable(), u"Sales North"_s);
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0);
    TestSupport::saveScreenshot(&tabs, u"design-drop-database-items"_s);
}

TEST_F(DesignDropTest, ANameWithALineBreakKeepsTheFieldsOfTheDrop)
{
    TestSupport::MessageRecorder messages;
    // Confirms the choice without adding a field, as only the names matter here.
    SetFieldChooser([](QObject *, const QString &) { return true; });
    // A subtable and a tree whose server names hold line breaks: each name reaches its object
    // whole, and the parent names stay parent names.
    Drop(grid, DatabaseItem(31, u"North\nEast"_s, u"Sales"_s), CellCentre(grid, 0, 0));
    auto *table = frame->findChild<TIntTable *>(u"Table"_s);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Table(), u"Sales"_s);
    EXPECT_EQ(table->Subtable(), u"North\nEast"_s);
    Drop(panelGrid, DatabaseItem(36, u"Product\ngroups"_s, u"Product"_s),
         CellCentre(panelGrid, 0, 0));
    auto *tree = frame->findChild<TIntTreeFilter *>(u"TreeFilter"_s);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Reference(), u"Product=Product\ngroups"_s);
}

TEST_F(DesignDropTest, MovesRefuseThemselvesTheirInsidesAndTableFilterMembers)
{
    TIntLabel *label = AddLabel(grid, u"LabelMoved"_s, 0, 0);
    TDragItem moved;
    // This source stands for an existing object, which travels as a pointer; the drop moves that
    // object and creates nothing.
    moved.Source = TDragItem::Control;
    moved.Dragged = label;
    Drop(panelGrid, moved, CellCentre(panelGrid, 0, 2));
    EXPECT_EQ(label->parentWidget(), panelGrid);
    EXPECT_EQ(Cells(panelGrid, label), QRect(0, 2, 1, 1));
    // The old layout no longer knows the label, which shows as an empty rectangle; a move must not
    // leave the cell at (0, 0) taken.
    EXPECT_EQ(Cells(grid, label), QRect());
    EXPECT_TRUE(frame->Modified());

    // A layout into a layout inside it, or onto itself: nothing moves.
    frame->SetModified(false);
    TIntGrid *inner = NewGrid(grid, u"GridInner"_s, 2, 2);
    // The inner layout gets a cell of the outer one, so that it lies inside it both as a widget
    // and as a member of the layout.
    grid->PlaceControl(inner, 0, CellCentre(grid, 3, 3));
    Settle();
    IDesignDrop *drop = DesignDrop();
    // The first call asks to put the outer layout into its own child, which would make it its own
    // ancestor. The second names the same layout as object and target. Calling the routine
    // directly tests its own refusal, apart from what the drag events let through.
    drop->DropMoveControl(grid, inner, CellCentre(inner, 0, 0));
    drop->DropMoveControl(inner, inner, QPointF(2, 2));
    // The outer layout keeps its parent and the inner one its cell, so neither call got halfway.
    EXPECT_EQ(grid->parentWidget(), frame);
    EXPECT_EQ(Cells(grid, inner), QRect(3, 3, 1, 1));
    EXPECT_FALSE(frame->Modified());
}
} // namespace
