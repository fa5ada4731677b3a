/*
 * Plays drag, drop and double-click events on a value placed in a frame and checks what the value
 * takes from them. The fixture switches design mode on and hands its recording doubles to the
 * program as globals; the value reports changes, inspector requests and editor requests to them.
 * Dropped database items alter its table, subtable or value items, dropped filter objects its
 * filter list. Two tests switch design mode off again and expect the same gestures to do nothing.
 */
#include "IntValue.h"

#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Counts the value editors the values ask for.
class TValueEditorsDouble : public IValueEditors
{
public:
    void OpenValueEditor(TIntValue *value) override { Opened.append(value); }
    QList<TIntValue *> Opened;
};

// A placed key-figure value of revenue on Sales in the designer, a filter object beside it.
class ValueDesignTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        DesktopMode = true;
        DesignMode = true;
        SetDesignTabs(&Tabs);
        SetWorksheetEditors(&Editors);
        SetValueEditors(&ValueEditors);
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(400, 300);
        Value = new TIntValue(&Frame);
        Value->setObjectName(u"Value1"_s);
        Value->SetSize(240, 120);
        Value->SetTable(u"Sales"_s);
        Filter = NewItemsFilter(&Frame, u"FilterRegion"_s, u"Region"_s);
        Frame.show();
    }
    void TearDown() override
    {
        // The globals point at members of this fixture, so they are cleared here, before those
        // members are destroyed.
        SetValueEditors(nullptr);
        SetWorksheetEditors(nullptr);
        SetDesignTabs(nullptr);
        DesignMode = false;
    }

    static TDragItem Database(int kind, const QString &name, const QString &parent = QString())
    {
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = kind;
        item.Name = name;
        item.ParentName = parent;
        return item;
    }
    // Drags the item onto the value and drops it as the user does; whether it was taken.
    bool Drop(const TDragItem &item)
    {
        // The events only borrow the data, so it has to outlive both of them; the pointer frees it
        // on either return.
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(Value, &enter);
        // A refused enter ends the drag: Qt sends no drop to a widget that did not accept the
        // enter.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(Value, &drop);
        return drop.isAccepted();
    }

    // Members are destroyed in reverse order, so Frame and the value in it go while the doubles
    // still exist.
    TRecordingTabs Tabs;
    TRecordingEditors Editors;
    TValueEditorsDouble ValueEditors;
    TIntFrame Frame;
    TIntValue *Value = nullptr;
    TIntItemsFilter *Filter = nullptr;
};

TEST_F(ValueDesignTest, DatabaseItemsDroppedOnAValueAddValuesOrSetItsTable)
{
    struct Case
    {
        TDragItem Item;
        bool Taken;
        QString Table;
        QString Subtable;
        QStringList Values; // field and calculation of each value item
    };
    // The rows build on each other because all of them drop on the same value: each expects the
    // value items left by the rows before it. The second Revenue drop adds a second equal item,
    // and the last row expects the subtable set just before to be empty again while the three
    // items stay.
    const QList<Case> cases{
        {Database(15, u"Revenue"_s), true, u"Sales"_s, {}, {u"Revenue fcSum"_s}},
        {Database(15, u"Revenue"_s),
         true,
         u"Sales"_s,
         {},
         {u"Revenue fcSum"_s, u"Revenue fcSum"_s}},
        {Database(13, u"Region"_s),
         true,
         u"Sales"_s,
         {},
         {u"Revenue fcSum"_s, u"Revenue fcSum"_s, u"Region fcCountItems"_s}},
        {Database(30, u"Remark"_s),
         false,
         u"Sales"_s,
         {},
         {u"Revenue fcSum"_s, u"Revenue fcSum"_s, u"Region fcCountItems"_s}},
        {Database(31, u"Sales 2025"_s, u"Sales"_s),
         true,
         u"Sales"_s,
         u"Sales 2025"_s,
         {u"Revenue fcSum"_s, u"Revenue fcSum"_s, u"Region fcCountItems"_s}},
        {Database(33, u"Budget"_s),
         true,
         u"Budget"_s,
         {},
         {u"Revenue fcSum"_s, u"Revenue fcSum"_s, u"Region fcCountItems"_s}},
    };
    // Running totals, not counts per row: the refused Remark drop leaves both at 3, and they end
    // at 5 after six rows.
    int modified = 0;
    int inspector = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(Drop(c.Item), c.Taken) << c.Item.Name.toStdString();
        EXPECT_EQ(Value->Table(), c.Table);
        EXPECT_EQ(Value->Subtable(), c.Subtable);
        QStringList values;
        for (int i = 0; i < Value->Values()->Count(); ++i) {
            const TIntValueItem *item = Value->Values()->Items(i);
            values.append(item->Field() + u' ' +
                          QString::fromLatin1(
                              QMetaEnum::fromType<TFieldCalc>().valueToKey(item->FieldCalc())));
        }
        EXPECT_EQ(values, c.Values) << c.Item.Name.toStdString();
        modified += c.Taken ? 1 : 0;
        inspector += c.Taken ? 1 : 0;
        EXPECT_EQ(Tabs.Modified, modified) << c.Item.Name.toStdString();
        EXPECT_EQ(Editors.Inspector, inspector) << c.Item.Name.toStdString();
    }
}

TEST_F(ValueDesignTest, AFilterObjectDroppedOnAValueIsObeyedOnce)
{
    TDragItem item;
    item.Source = TDragItem::Control;
    item.Dragged = Filter;
    EXPECT_TRUE(Drop(item));
    // The repeated drop is still accepted, but the filter list stays at one entry.
    EXPECT_TRUE(Drop(item));
    ASSERT_EQ(Value->Filters()->Count(), 1);
    EXPECT_EQ(Value->Filters()->Items(0)->Name(), u"FilterRegion"_s);
    // Another object is no filter.
    auto *label = new TIntLabel(&Frame);
    item.Dragged = label;
    EXPECT_FALSE(Drop(item));
}

TEST_F(ValueDesignTest, NothingDropsOutsideTheDesigner)
{
    DesignMode = false;
    EXPECT_FALSE(Drop(Database(15, u"Revenue"_s)));
    EXPECT_EQ(Value->Values()->Count(), 0);
}

TEST_F(ValueDesignTest, ADoubleClickOpensTheEditorOnlyInTheDesigner)
{
    QTest::mouseDClick(Value, Qt::LeftButton, {}, Value->rect().center());
    EXPECT_EQ(ValueEditors.Opened, QList<TIntValue *>{Value});
    DesignMode = false;
    QTest::mouseDClick(Value, Qt::LeftButton, {}, Value->rect().center());
    Value->OpenEditor();
    EXPECT_EQ(ValueEditors.Opened.size(), 1);
    // Design mode is back on, so only the missing registration can keep the editor closed.
    DesignMode = true;
    SetValueEditors(nullptr);
    Value->OpenEditor(); // nothing registered: nothing opens, nothing breaks
    EXPECT_EQ(ValueEditors.Opened.size(), 1);
}

} // namespace
