// The designer's drops on a placed tree: database items and worksheet filters.

#include "IntTree.h"

#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "TestSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Builds the item a drag out of the database would carry. What the parents mean depends on the
// kind: the cases below give a subtable its table as parent, a tree its dimension, and a subtree
// its tree as parent with the dimension as grandparent.
TDragItem DatabaseItem(int kind, const QString &name, const QString &parent = QString(),
                       const QString &grandparent = QString())
{
    TDragItem item;
    item.Source = TDragItem::DatabaseItem;
    item.Kind = kind;
    item.Name = name;
    item.ParentName = parent;
    item.GrandparentName = grandparent;
    return item;
}

// Puts one tree on a frame in design mode, set to a table and a tree. After Init it has a single
// column, which is the state the refusal test expects to find unchanged. The recorders are
// installed as globals that point into this object.
class TreeDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        SetDesignTabs(&Tabs);
        SetWorksheetEditors(&Editors);
        DesignMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(700, 400);
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        Tree->SetSize(600, 300);
        Tree->SetTable(u"Sales"_s);
        Tree->SetTree(u"Region=Sales areas"_s);
        Tree->Init();
        Frame.show();
    }
    void TearDown() override
    {
        // The globals point to members of this fixture, so they are cleared before those members
        // are destroyed. DesktopMode is put back as well, because one test switches it off and
        // later tests in the process would inherit that.
        SetDesignTabs(nullptr);
        SetWorksheetEditors(nullptr);
        DesignMode = false;
        DesktopMode = true;
    }

    // Drags the item over the tree and drops it; whether the drop was accepted.
    bool Drop(const TDragItem &item)
    {
        // The events keep a plain pointer to the data and do not own it, so it has to live until
        // both have been delivered.
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent runs the handlers before it returns, so the accepted state can be read
        // straight afterwards.
        QCoreApplication::sendEvent(Tree, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(Tree, &drop);
        // A tree that welcomes the drag but then refuses the drop, or the reverse, fails here
        // whatever the calling test expects.
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    // Joins field, kind and calculation of the newest column into one text, so one comparison
    // covers all three and a failure prints them together.
    QString LastColumn() const
    {
        const TIntTreeColumn *column = Tree->Columns().constLast();
        return u"%1 %2 %3"_s.arg(column->Field())
            .arg(static_cast<int>(column->Kind()))
            .arg(static_cast<int>(column->FieldCalc()));
    }

    TRecordingTabs Tabs;
    TRecordingEditors Editors;
    TIntFrame Frame;
    TIntTree *Tree = nullptr;
};

TEST_F(TreeDropTest, FieldsBecomeColumns)
{
    struct Case
    {
        int Kind;
        QString Name;
        TFieldKind ColumnKind;
        TFieldCalc Calc;
    };
    const QList<Case> cases = {{13, u"Product"_s, fkDouble, fcCountItems},
                               {15, u"Units"_s, fkDouble, fcSum},
                               {30, u"Comment"_s, fkString, fcSum}};
    int columns = static_cast<int>(Tree->Columns().size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // The recorders keep running totals over the whole loop, so each drop is measured against
        // the totals taken just before it.
        const int modified = Tabs.Modified;
        const int inspector = Editors.Inspector;
        EXPECT_TRUE(Drop(DatabaseItem(c.Kind, c.Name)));
        ASSERT_EQ(Tree->Columns().size(), ++columns);
        EXPECT_EQ(LastColumn(), u"%1 %2 %3"_s.arg(c.Name)
                                    .arg(static_cast<int>(c.ColumnKind))
                                    .arg(static_cast<int>(c.Calc)));
        // The number of change notices per drop is left open, while the inspector must be called
        // exactly once.
        EXPECT_GT(Tabs.Modified, modified);
        EXPECT_EQ(Editors.Inspector, inspector + 1);
    }
    QCoreApplication::processEvents(); // the grid shows the new columns
    TestSupport::saveScreenshot(&Frame, u"tree-after-drops"_s);
}

TEST_F(TreeDropTest, TablesAndTreesSetTheReferences)
{
    struct Case
    {
        TDragItem Item;
        QString Table;
        QString Subtable;
        QString TreeName;
        QString Subtree;
    };
    // The rows run on the same tree and build on each other, so their order matters: the second
    // clears the subtable Plan that the first set, the last two still expect its table Costs, and
    // the last keeps the tree and adds a subtree.
    const QList<Case> cases = {
        {DatabaseItem(31, u"Plan"_s, u"Budget"_s), u"Budget"_s, u"Plan"_s, u"Region=Sales areas"_s,
         QString()},
        {DatabaseItem(33, u"Costs"_s), u"Costs"_s, QString(), u"Region=Sales areas"_s, QString()},
        {DatabaseItem(36, u"Channels"_s, u"Customer"_s), u"Costs"_s, QString(),
         u"Customer=Channels"_s, QString()},
        {DatabaseItem(32, u"Retail"_s, u"Channels"_s, u"Customer"_s), u"Costs"_s, QString(),
         u"Customer=Channels"_s, u"Retail"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Item.Name.toStdString());
        const int modified = Tabs.Modified;
        EXPECT_TRUE(Drop(c.Item));
        EXPECT_EQ(Tree->Table(), c.Table);
        EXPECT_EQ(Tree->Subtable(), c.Subtable);
        EXPECT_EQ(Tree->Tree(), c.TreeName);
        EXPECT_EQ(Tree->Subtree(), c.Subtree);
        EXPECT_GT(Tabs.Modified, modified);
    }
    EXPECT_EQ(Tree->Columns().size(), 1); // only the fixed caption column
}

// Dimension and tree are compared without regard to case: region with SALES AREAS counts as the
// tree already set. The drop is accepted, but the stored spelling stays and no change is noted.
TEST_F(TreeDropTest, TheSameTreeInAnotherCaseChangesNothing)
{
    const int modified = Tabs.Modified;
    EXPECT_TRUE(Drop(DatabaseItem(36, u"SALES AREAS"_s, u"region"_s)));
    EXPECT_EQ(Tree->Tree(), u"Region=Sales areas"_s);
    EXPECT_EQ(Tabs.Modified, modified);
}

TEST_F(TreeDropTest, FiltersJoinOnce)
{
    TDragItem filter;
    filter.Source = TDragItem::Control;
    filter.Dragged = NewItemsFilter(&Frame, u"RegionFilter"_s, u"Region"_s);
    EXPECT_TRUE(Drop(filter));
    EXPECT_TRUE(Drop(filter)); // a name already there is not added again
    ASSERT_EQ(Tree->Filters()->Count(), 1);
    EXPECT_EQ(Tree->Filters()->Items(0)->Name(), u"RegionFilter"_s);
}

TEST_F(TreeDropTest, WhatATreeDoesNotTakeIsRefused)
{
    TDragItem label;
    label.Source = TDragItem::Control;
    label.Dragged = new TIntLabel(&Frame); // no filter
    TDragItem filter;
    filter.Source = TDragItem::Control;
    filter.Dragged = NewItemsFilter(&Frame, u"RegionFilter"_s, u"Region"_s);
    const QList<TDragItem> refused = {
        DatabaseItem(34, u"Growth"_s, u"Sales"_s), // a table calculation
        DatabaseItem(99, u"Anything"_s),
        label,
    };
    for (const TDragItem &item : refused)
        EXPECT_FALSE(Drop(item));
    // The field and the filter below are of kinds that other tests drop with success, so only the
    // mode flags can cause their refusal: first with design mode off, then with desktop mode off.
    DesignMode = false;
    EXPECT_FALSE(Drop(DatabaseItem(15, u"Units"_s)));
    EXPECT_FALSE(Drop(filter));
    DesignMode = true;
    DesktopMode = false;
    EXPECT_FALSE(Drop(DatabaseItem(15, u"Units"_s)));
    // A refused drop must leave nothing behind, so the tree is compared with what SetUp made.
    EXPECT_EQ(Tree->Columns().size(), 1);
    EXPECT_EQ(Tree->Filters()->Count(), 0);
    EXPECT_EQ(Tree->Table(), u"Sales"_s);
}

} // namespace
