#include "DesignDrop.h"
#include "DropClasses.h"
#include "EditorFieldReference.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "EditorTreeReference.h"
#include "EditorWaterfall.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntWaterfall.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// What the records and the tree of Sales answer.
const QString Replies = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 100
  record South | 90

rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 0 | Item | P1 | 100
)"_s;

// The designer drops record tables and trees from the objects panel and tables and subtables
// from the database panel: the program's own pickers and field chooser complete them, and they
// show their data at once.
class DataObjectDropTest : public SampleLookupEditorsFixture
{
protected:
    void SetUp() override
    {
        SampleLookupEditorsFixture::SetUp();
        server.clearRules();
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"editors"_s, u"lookup"_s}));
        ASSERT_TRUE(server.loadFixtures(Replies));
        RegisterDesignDrop();
    }
    void TearDown() override
    {
        SetFieldChooser({});
        SetTableChooser({});
        SetTreeChooser({});
        ClearDropClasses();
        SetDesignDrop(nullptr);
        SampleLookupEditorsFixture::TearDown();
    }

    static void SelectRow(QListWidget *list, const QString &text)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(text))
                list->setCurrentRow(i);
        }
    }

    // The table picker chooses Sales (or is cancelled).
    static void AnswerTablePicker(bool confirm)
    {
        WhenModal<TEditorTableReferenceForm>([confirm](TEditorTableReferenceForm *form) {
            if (!confirm) {
                form->ButtonCancel()->click();
                return;
            }
            SelectRow(form->List(), u"Sales"_s);
            form->ButtonOk()->click();
        });
    }
    // The tree picker chooses the product groups.
    static void AnswerTreePicker()
    {
        WhenModal<TEditorTreeReferenceForm>([](TEditorTreeReferenceForm *form) {
            SelectRow(form->ListDimensions(), u"Product"_s);
            SelectRow(form->ListTrees(), u"Product groups"_s);
            form->ButtonOk()->click();
        });
    }
    // The field chooser ticks the items of those texts and confirms (or is cancelled).
    static void AnswerFieldChooser(const QStringList &ticked, bool confirm = true)
    {
        WhenModal<TEditorFieldReferenceForm>([ticked, confirm](TEditorFieldReferenceForm *form) {
            if (!confirm) {
                form->ButtonCancel()->click();
                return;
            }
            for (int i = 0; i < form->ListFields()->count(); ++i) {
                QListWidgetItem *item = form->ListFields()->item(i);
                if (ticked.contains(item->text()))
                    item->setCheckState(Qt::Checked);
            }
            TestSupport::saveScreenshot(form, u"data-object-drop-fields"_s);
            form->ButtonOk()->click();
        });
    }

    // Drops the item as Qt delivers it onto the cell layout's cell (0, 0).
    void Drop(const TDragItem &item)
    {
        std::unique_ptr<QMimeData> data(NewDragData(item));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &drop);
        Settle();
    }
    static TDragItem KindItem(const QString &kind)
    {
        TDragItem item;
        item.Source = TDragItem::ObjectKind;
        item.KindName = kind;
        return item;
    }
    static TDragItem TableItem(int tag, const QString &name, const QString &parentName = {})
    {
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = tag;
        item.Name = name;
        item.ParentName = parentName;
        return item;
    }

    // The lines of the requests with that first line.
    int Requests(const QString &command) const
    {
        int found = 0;
        for (const RecordedRequest &request : server.requests()) {
            if (request.bodyLines().value(0) == command)
                ++found;
        }
        return found;
    }
};

// The columns of a table or tree as "kind:field:calc:caption".
template<class T>
QStringList ColumnTexts(const T *object)
{
    QStringList texts;
    for (const auto *column : object->Columns())
        texts.append(QString::number(column->Kind()) + u':' + column->Field() + u':' +
                     QString::number(column->FieldCalc()) + u':' + column->FieldCaption());
    return texts;
}

TEST_F(DataObjectDropTest, DroppedTablesTakeTheTickedFieldsAndQuery)
{
    struct TCase
    {
        const char *Name;
        TDragItem Item;
        bool TablePicker;
        QString Table;
        QString Subtable;
    };
    const TCase cases[] = {
        {"objects panel", KindItem(u"Table"_s), true, u"Sales"_s, {}},
        {"database table", TableItem(33, u"Sales"_s), false, u"Sales"_s, {}},
        {"database subtable", TableItem(31, u"Sales North"_s, u"Sales"_s), false, u"Sales"_s,
         u"Sales North"_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        frame->SetModified(false);
        messages.clear();
        server.clearRequests();
        if (c.TablePicker)
            AnswerTablePicker(true);
        AnswerFieldChooser({u"Region (Dimension)"_s, u"Revenue (Number)"_s});
        Drop(c.Item);
        auto *table = grid->findChild<TIntTable *>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Table(), c.Table);
        EXPECT_EQ(table->Subtable(), c.Subtable);
        EXPECT_EQ(ColumnTexts(table),
                  QStringList({u"1:Region:5:Region"_s, u"2:Revenue:5:Revenue"_s}));
        // No filter on the worksheet names the table: asked, and Yes connects.
        EXPECT_EQ(messages.questions(), QStringList{u"No filters. Connect anyway?"_s});
        EXPECT_TRUE(table->Active());
        EXPECT_EQ(Requests(u"CONSOLIDATE RECORDS"_s), 1);
        EXPECT_EQ(table->RowCount(), 2);
        EXPECT_TRUE(frame->Modified());
        TestSupport::saveScreenshot(&tabs, u"data-object-drop-table"_s);
        selection.Clear(false);
        grid->RemoveControl(table);
        delete table;
    }
}

TEST_F(DataObjectDropTest, ADroppedTreeTakesTheTickedFieldsAndQueries)
{
    AnswerTablePicker(true);
    AnswerTreePicker();
    AnswerFieldChooser({u"Revenue (Number)"_s});
    Drop(KindItem(u"Tree"_s));
    auto *tree = grid->findChild<TIntTree *>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Table(), u"Sales"_s);
    EXPECT_EQ(tree->Tree(), u"Product=Product groups"_s);
    // After the fixed caption column of a new tree.
    ASSERT_EQ(tree->Columns().size(), 2);
    EXPECT_EQ(ColumnTexts(tree).at(1), u"2:Revenue:5:Revenue"_s);
    EXPECT_EQ(messages.questions(), QStringList{u"No filters. Connect anyway?"_s});
    EXPECT_EQ(Requests(u"CONSOLIDATE TREE"_s), 1);
    EXPECT_TRUE(tree->Active());
    EXPECT_TRUE(frame->Modified());
    TestSupport::saveScreenshot(&tabs, u"data-object-drop-tree"_s);
}

TEST_F(DataObjectDropTest, ARefusedSetUpLeavesTheWorksheetFlaggedAsBefore)
{
    // The table picker's OK, then the field chooser cancelled: no table, and the flag of the
    // worksheet as it was before the drop, whichever it was.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        frame->SetModified(modified);
        AnswerTablePicker(true);
        AnswerFieldChooser({}, false);
        Drop(KindItem(u"Table"_s));
        EXPECT_EQ(grid->findChild<TIntTable *>(), nullptr);
        EXPECT_EQ(frame->Modified(), modified);
        EXPECT_TRUE(selection.Controls().isEmpty());
    }
    // The same for a table of the database panel whose fields are not chosen.
    frame->SetModified(false);
    AnswerFieldChooser({}, false);
    Drop(TableItem(33, u"Sales"_s));
    EXPECT_EQ(grid->findChild<TIntTable *>(), nullptr);
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DataObjectDropTest, ADroppedWaterfallOpensItsEditorAndStaysWhenCancelled)
{
    bool opened = false;
    WhenModal<TEditorWaterfallForm>([&opened](TEditorWaterfallForm *form) {
        opened = true;
        TestSupport::saveScreenshot(form, u"data-object-drop-waterfall-editor"_s);
        form->ButtonCancel()->click();
    });
    Drop(KindItem(u"Waterfall"_s));
    EXPECT_TRUE(opened);
    auto *waterfall = grid->findChild<TIntWaterfall *>();
    ASSERT_NE(waterfall, nullptr);
    EXPECT_TRUE(waterfall->Margin());
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{waterfall});
    EXPECT_TRUE(frame->Modified());
}

} // namespace
