/*
 * Runs the visual script editor within the logged-on designer on the demo worksheets, from the
 * inspector's row to the table's query. A test logs on, selects an object, registers a callback
 * for the modal editor and then has the inspector edit VisualScript; the callback works in the
 * editor and closes it with OK or Cancel. The inspector's call returns after that, so results are
 * checked behind it. The local "opened" flags prove that the callback ran, since its checks would
 * otherwise be skipped without a failure.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignSelection.h"
#include "DesktopLogon.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "EditorVisual.h"
#include "EditorVisualLookup.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilValue.h"
#include "VisualDemoTesting.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualRegistration.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

TEST_F(VisualDemoTest, EditingMarginFromTheInspectorMakesTheTableQueryTheNewGraph)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    // Requests from logging on and from the first display of the table must not count as queries
    // of the changed graph.
    Server.clearRequests();
    bool opened = false;
    WhenModal<TEditorVisualForm>([&opened](TEditorVisualForm *form) {
        opened = true;
        TVisualGroup *margin = form->ActiveGroup();
        ASSERT_NE(margin, nullptr);
        // The stored calculation has two inputs and their subtraction. The fatal check protects
        // the access to index 2 below.
        ASSERT_EQ(margin->Items().size(), 3);
        TestSupport::saveScreenshot(form, u"editor-visual-demo"_s);
        // Margin becomes (Revenue - Cost) * 0.5: a number and a multiplication, as dropped.
        TVisualItem *minus = margin->Items().at(2);
        TVisualItem *half = margin->NewItem(u"Number"_s, u"Number"_s, 0);
        // The value is set on the node before it joins the group, and reaches the request below as
        // "0.5".
        half->SetDouble(0.5);
        half->setPos(264, 120);
        margin->AddItem(half);
        TVisualItem *times = margin->NewItem(u"Multiplication"_s, u"Multiplication"_s, 2);
        times->setPos(168, 216);
        margin->AddItem(times);
        margin->DragLink(minus, VisualGeometry::OutputIndex, times, 0);
        // Connection index 2 is the second operand of the multiplication: the request below lists
        // the number's id after that of the subtraction.
        margin->DragLink(half, VisualGeometry::OutputIndex, times, 2);
        form->ButtonOk()->click();
    });
    // Returns once the callback has closed the editor, so the frame's state can be checked
    // directly after it.
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Frame->Modified());
    // The ids of new nodes count up in order of creation here: the number was made first, the
    // multiplication second.
    const QString number = u"{00000000-0000-4000-8000-000000000001}"_s;
    const QString product = u"{00000000-0000-4000-8000-000000000002}"_s;
    QStringList lines = TestSupport::DemoSalesRequestLines();
    // The stored graph stays as it was and the new nodes follow it. A node names its inputs by the
    // ids of other nodes, so the order of the two input lines is the order of the operands.
    lines.append({u"VISUALITEM=Number"_s, u"VISUALITEMID="_s + number, u"VISUALITEMINPUT=0.5"_s,
                  u"VISUALITEM=Multiplication"_s, u"VISUALITEMID="_s + product,
                  u"VISUALITEMINPUT={5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A63}"_s,
                  u"VISUALITEMINPUT="_s + number});
    // The query goes out through the event loop after the editor has closed, so the test polls the
    // recorded requests for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
                if (body.startsWith("CONSOLIDATE RECORDS"))
                    return true;
            }
            return false;
        },
        5000));
    // Collected anew after the wait, because one change of the script must lead to one query, not
    // several.
    QList<QByteArray> queries;
    for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
        if (body.startsWith("CONSOLIDATE RECORDS"))
            queries.append(body);
    }
    ASSERT_EQ(queries.size(), 1);
    // Compares the complete body, including the user's id, so an extra, missing or reordered line
    // fails.
    EXPECT_EQ(queries.first().toStdString(),
              TestSupport::RequestBody(lines, GlobalConnection->Uid()).toStdString());
}

// A stored calculation of the demo opened from the inspector's "(Visual)" button: (worksheet, data
// object, the tabs, the "Fields" folder).
struct TDemoCalculation
{
    // Serves as the test's name and as the ending of the screenshot's name.
    const char16_t *Name;
    QString Worksheet;
    // The object name by which the widget is found on the worksheet.
    QString Object;
    QStringList Tabs;
    // Texts in display order; a calculation with a description shows it in brackets after its
    // name.
    QStringList Fields;
};

// Runs the one test below for each stored calculation in the table of rows.
class VisualDemoCalculationTest : public VisualDemoTest,
                                  public ::testing::WithParamInterface<TDemoCalculation>
{
};

TEST_P(VisualDemoCalculationTest, TheInspectorOpensTheStoredCalculationAndOkKeepsIt)
{
    const TDemoCalculation &row = GetParam();
    ASSERT_TRUE(LogOnAndInspectTheTable());
    Form->TabControl()->Load(row.Worksheet, false);
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_NE(sheet, nullptr);
    // Makes sure the focused frame is the requested worksheet and not the one shown before.
    ASSERT_EQ(sheet->FileName(), row.Worksheet);
    // The rows name objects of different types, so the widget is taken as a plain QWidget and its
    // properties are read by name.
    auto *object = sheet->findChild<QWidget *>(row.Object);
    ASSERT_NE(object, nullptr);
    // The object becomes active with the server's reply; its script and fields are looked at after
    // that.
    ASSERT_TRUE(QTest::qWaitFor([object] { return object->property("Active").toBool(); }, 5000));
    const QStringList script = object->property("VisualScript").toStringList();
    ASSERT_FALSE(script.isEmpty());
    // The inspector edits what is selected in the designer. Processing the events lets it take up
    // the new selection before its row is opened.
    DesignSelection()->ControlClick(object, Qt::NoModifier);
    QCoreApplication::processEvents();
    sheet->SetModified(false);

    bool opened = false;
    WhenModal<TEditorVisualForm>([&opened, &row](TEditorVisualForm *form) {
        opened = true;
        QStringList tabs;
        for (int i = 0; i < form->TabControlGroups()->count(); ++i)
            tabs.append(form->TabControlGroups()->tabText(i));
        EXPECT_EQ(tabs, row.Tabs);
        QStringList fields;
        // If the folder is missing the loop does not run, and the comparison fails on an empty
        // list instead of the test crashing.
        const QTreeWidgetItem *folder = form->TreeFields()->topLevelItem(0);
        for (int i = 0; folder && i < folder->childCount(); ++i)
            fields.append(folder->child(i)->text(0));
        EXPECT_EQ(fields, row.Fields);
        EXPECT_EQ(form->ActiveGroup()->Items().size(), 3);
        TestSupport::saveScreenshot(form, u"editor-visual-demo-"_s + QString::fromUtf16(row.Name));
        form->ButtonOk()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    // OK without an edit must write the same script back, and no message means that no part of it
    // was unreadable.
    EXPECT_EQ(object->property("VisualScript").toStringList(), script);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// In both rows the calculation's own name also appears among the fields, with its description; the
// tab shows the name alone.
INSTANTIATE_TEST_SUITE_P(
    Demo, VisualDemoCalculationTest,
    ::testing::Values(TDemoCalculation{u"SalesAreas",
                                       u"Reports\\Sales areas"_s,
                                       u"TreeAreas"_s,
                                       {u"Revenue per unit"_s},
                                       {u"City"_s, u"Revenue"_s, u"Units"_s,
                                        u"Revenue per unit (Revenue divided by units sold)"_s}},
                      TDemoCalculation{u"KeyFigures",
                                       u"Reports\\KeyFigures"_s,
                                       u"ValueRevenue"_s,
                                       {u"Total margin"_s},
                                       {u"Total revenue"_s, u"Total cost"_s,
                                        u"Total margin (Total revenue less total cost)"_s}}),
    [](const auto &info) { return QString::fromUtf16(info.param.Name).toStdString(); });

// The tree of "Reports\Sales areas" shows its calculated column from the server's reply.
TEST_F(VisualDemoTest, TheSalesAreasTreeShowsItsCalculatedColumn)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    Form->TabControl()->Load(u"Reports\\Sales areas"_s, false);
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_NE(sheet, nullptr);
    auto *tree = sheet->findChild<TIntTree *>(u"TreeAreas"_s);
    ASSERT_NE(tree, nullptr);
    // Being active is not enough: the rows come from the server, and the cell read below needs row
    // 0.
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->Active() && tree->RowCount() > 0; }, 5000));
    // For an index out of range value() returns null, which the next check reports.
    const TIntTreeColumn *perUnit = tree->Columns().value(3);
    ASSERT_NE(perUnit, nullptr);
    EXPECT_EQ(perUnit->FieldCaption(), u"Revenue per unit"_s);
    // The cell's value is formatted through its column, so this checks the calculated number and
    // its two decimals together.
    EXPECT_EQ(tree->CellText(perUnit, tree->CellValue(perUnit, 0), 0), u"314.11"_s);
    Form->resize(1500, 900);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(sheet, u"demo-sales-areas-calculated"_s);
}

// The image a tree entry shows is the main window's image its index names.
bool ShowsImage(const TStartForm *form, const QTreeWidgetItem *entry)
{
    // The index stored in the entry is looked up in the main window, so the entry's icon is
    // checked against its own index and not against a fixed picture.
    const QPixmap expected = form->MenuImage(entry->data(0, ImageIndexRole).toInt());
    // Two missing images would otherwise compare as equal.
    if (expected.isNull() || entry->icon(0).isNull())
        return false;
    // The icon is drawn at the size of the expected image and both are brought to one pixel
    // format, because images of different formats do not compare as equal.
    return entry->icon(0)
               .pixmap(expected.size())
               .toImage()
               .convertToFormat(QImage::Format_ARGB32) ==
           expected.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The designer opens the calculations of the start worksheet's revenue value, which has none: the
// tab control is empty, and a number field dragged onto it makes a calculation; a dimension or a
// command dropped there makes none. A second field dropped beside the tab makes a second one.
TEST_F(VisualDemoTest, AFieldDroppedOnTheEmptyTabControlMakesACalculation)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    auto *revenue = Frame->findChild<QWidget *>(u"ValueRevenue"_s);
    ASSERT_NE(revenue, nullptr);
    // The test depends on a value without a calculation; otherwise the editor would open with a
    // tab.
    ASSERT_TRUE(revenue->property("VisualScript").toStringList().isEmpty());
    DesignSelection()->ControlClick(revenue, Qt::NoModifier);
    QCoreApplication::processEvents();

    bool opened = false;
    QStringList tabs;
    WhenModal<TEditorVisualForm>([&](TEditorVisualForm *form) {
        opened = true;
        QTabWidget *control = form->TabControlGroups();
        EXPECT_EQ(control->count(), 0);
        // The drop point is given in the window's coordinates, so the middle of the tab control is
        // mapped to them.
        const QPoint middle = control->mapTo(form, control->rect().center());
        QTreeWidget *fields = form->TreeFields();
        QTreeWidget *commands = form->TreeCommands();
        // A command needs a calculation to be placed in, and there is none yet.
        EXPECT_FALSE(DragEntryTo(commands, EntryOf(commands, u"Addition"_s), form, middle));
        // The entry dragged here is the top-level folder of the field tree, which does not stand
        // for a field and is refused.
        EXPECT_FALSE(DragEntryTo(fields, fields->topLevelItem(0), form, middle));
        EXPECT_EQ(control->count(), 0);
        QTreeWidgetItem *total = EntryOf(fields, u"Total revenue"_s);
        ASSERT_NE(total, nullptr);
        EXPECT_TRUE(DragEntryTo(fields, total, form, middle));
        ASSERT_EQ(control->count(), 1);
        EXPECT_TRUE(form->ActiveGroup());
        EXPECT_TRUE(form->MemoInfos()->isEnabled());
        // Beside the tab, on the strip of the tabs.
        const QRect bar = control->tabBar()->geometry();
        // A point four pixels from the right edge, at the height of the tabs, lies on the free
        // part of the strip behind the single tab.
        const QPoint beside = control->mapTo(form, QPoint(control->width() - 4, bar.center().y()));
        EXPECT_TRUE(DragEntryTo(fields, EntryOf(fields, u"Var2"_s), form, beside));
        // The tab texts are copied out while the editor is open; the comparison follows after it
        // has closed.
        for (int i = 0; i < control->count(); ++i)
            tabs.append(control->tabText(i));
        TestSupport::saveScreenshot(form, u"editor-visual-dropped-on-tabs"_s);
        form->ButtonCancel()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    EXPECT_EQ(tabs, (QStringList{u"Total revenue"_s, u"Var2"_s}));
}

// Each entry of the field and command trees shows the image of its kind from the main window's
// image list: folders 41, dimensions 36 (49 when fixed), numbers 51, texts 53, variables 50,
// commands 52.
TEST_F(VisualDemoTest, TheTreesShowTheImagesOfTheirKinds)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    // A text column beside the table's dimensions and numbers.
    auto *manager = new TIntTableColumn(Table);
    // The column is complete before the editor opens, since the editor builds its field tree from
    // the table's columns.
    manager->SetKind(fkString);
    manager->SetField(u"Manager"_s);
    manager->SetFieldCaption(u"Manager"_s);

    bool opened = false;
    WhenModal<TEditorVisualForm>([&](TEditorVisualForm *form) {
        opened = true;
        struct TImageRow
        {
            QTreeWidget *Tree;
            QString Value;
            // The indexes that are allowed. Region may have either image, depending on whether the
            // server reports it as fixed.
            QList<int> Images;
        };
        const TImageRow rows[] = {
            {form->TreeFields(), u"Region"_s, {36, 49}}, {form->TreeFields(), u"Revenue"_s, {51}},
            {form->TreeFields(), u"Manager"_s, {53}},    {form->TreeFields(), u"Var1"_s, {50}},
            {form->TreeCommands(), u"Addition"_s, {52}},
        };
        for (const TImageRow &row : rows) {
            // A fatal check follows the search, because the entry and its parent are both
            // dereferenced.
            const QTreeWidgetItem *entry = EntryOf(row.Tree, row.Value);
            ASSERT_NE(entry, nullptr) << row.Value.toStdString();
            EXPECT_TRUE(row.Images.contains(entry->data(0, ImageIndexRole).toInt()))
                << row.Value.toStdString();
            EXPECT_TRUE(ShowsImage(Form, entry)) << row.Value.toStdString();
            EXPECT_EQ(entry->parent()->data(0, ImageIndexRole).toInt(), FolderImageIndex);
            EXPECT_TRUE(ShowsImage(Form, entry->parent())) << row.Value.toStdString();
        }
        TestSupport::saveScreenshot(form, u"editor-visual-tree-images"_s);
        form->ButtonCancel()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
}

// "Lookup" dropped on the calculation: its dialog opens right after the drop. Its Transfers list
// shows each of the table's dimensions with the image the editor's field tree gives it, and its
// tree of the lookup table's dimension shows the folder image on a sum node and the item image on
// an item.
TEST_F(VisualDemoTest, TheLookupDialogsListsShowTheImagesOfTheirKinds)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    bool opened = false;
    bool lookupOpened = false;
    WhenModal<TEditorVisualForm>([&](TEditorVisualForm *form) {
        opened = true;
        TVisualGroup *group = form->ActiveGroup();
        ASSERT_NE(group, nullptr);
        // This inner callback is registered before the drop below, which leads to the lookup
        // dialog opening on top of the editor.
        WhenModal<TEditorVisualLookupForm>([&](TEditorVisualLookupForm *dialog) {
            lookupOpened = true;
            QTreeWidget *transfers = dialog->TreeTransfers();
            // With an empty list the loop would check nothing and still pass.
            ASSERT_GT(transfers->topLevelItemCount(), 0);
            for (int i = 0; i < transfers->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *entry = transfers->topLevelItem(i);
                // The role holds the field's name apart from the displayed text, so the same field
                // can be found in the editor's tree.
                const QString name = entry->data(0, VisualValueRole).toString();
                const QTreeWidgetItem *field = EntryOf(form->TreeFields(), name);
                ASSERT_NE(field, nullptr) << name.toStdString();
                EXPECT_EQ(entry->data(0, ImageIndexRole), field->data(0, ImageIndexRole))
                    << name.toStdString();
                EXPECT_TRUE(ShowsImage(Form, entry)) << name.toStdString();
            }
            dialog->TabControlDimensions()->setCurrentIndex(0);
            TestSupport::saveScreenshot(dialog, u"lookup-dialog-transfers"_s);

            // The user picks the table, then Region in the Lookup: Trees tab's Dimensions menu.
            dialog->EditTable()->setCurrentIndex(dialog->EditTable()->findText(u"Sales"_s));
            QAction *region = nullptr;
            for (QAction *action : dialog->Menu(u"MenuTreesDimensions"_s)->actions()) {
                if (action->text() == u"Region")
                    region = action;
            }
            ASSERT_NE(region, nullptr);
            region->trigger();
            QTreeWidget *trees = dialog->TreeTrees();
            // The tree holds nodes of both kinds; the first of each is enough to compare their
            // images.
            const QTreeWidgetItem *sum = FirstOfValue(trees, u"Sum"_s);
            const QTreeWidgetItem *item = FirstOfValue(trees, u"Item"_s);
            ASSERT_NE(sum, nullptr);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(sum->data(0, ImageIndexRole).toInt(), 41);
            EXPECT_EQ(item->data(0, ImageIndexRole).toInt(), 50);
            EXPECT_TRUE(ShowsImage(Form, sum));
            EXPECT_TRUE(ShowsImage(Form, item));
            // Guards against both kinds showing the same picture even though their indexes differ.
            EXPECT_NE(sum->icon(0).pixmap(16, 16).toImage(),
                      item->icon(0).pixmap(16, 16).toImage());
            // The page is chosen by its widget's name, so the check does not depend on the order
            // of the pages.
            dialog->TabControlDimensions()->setCurrentWidget(
                dialog->findChild<QWidget *>(u"TabTrees"_s));
            TestSupport::saveScreenshot(dialog, u"lookup-dialog-trees"_s);
            dialog->ButtonCancel()->click();
        });
        QTreeWidget *commands = form->TreeCommands();
        const QPoint middle = group->mapTo(form, group->rect().center());
        EXPECT_TRUE(DragEntryTo(commands, EntryOf(commands, u"Lookup"_s), form, middle));
        // The dialog opens after the drop has returned. Waiting runs the event loop, in which the
        // dialog appears and the inner callback closes it.
        EXPECT_TRUE(QTest::qWaitFor([&lookupOpened] { return lookupOpened; }, 5000));
        // Both windows are cancelled, so the stored calculation is left unchanged.
        form->ButtonCancel()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(lookupOpened);
}

} // namespace
