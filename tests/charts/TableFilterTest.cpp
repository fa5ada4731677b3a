/*
 * Exercises a grid container that gives each filtered dimension a cell of its own, through its
 * public calls, its saved text and simulated drops. The fixture puts three members on a worksheet
 * and adds a record table that names them, so a change to the container can be followed in its
 * rows and columns, in the request lines it hands out and in that table. Member order links the
 * tests: it matches the cells, and with AllFilters off it also decides which members narrow a
 * given one.
 */
#include "ChartClasses.h"
#include "FilterDialogs.h"
#include "FilterTestSupport.h"
#include "IntItemsFilter.h"
#include "IntLabel.h"
#include "IntTable.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The sizes of a column or row collection as (percent style, value) pairs.
QList<double> PercentSizes(const TCellSizeCollection *sizes)
{
    QList<double> values;
    for (int i = 0; i < sizes->Count(); ++i) {
        const TCellSizeItem *item = sizes->SizeItem(i);
        // A size of another style becomes -1, which no expected list holds, so a column or row
        // that lost its percent style fails the comparison whatever its value.
        values.append(item->SizeStyle() == TCellSizeItem::Percent ? item->Value() : -1);
    }
    return values;
}

// The cells of the members, in member order.
QList<QPoint> MemberCells(const TIntTableFilter &container)
{
    QList<QPoint> cells;
    for (QWidget *member : container.Members()) {
        QPoint cell;
        // The cell comes back through the reference argument, column first: {0, 2} is the third
        // row of the first column.
        container.FindControl(member, cell);
        cells.append(cell);
    }
    return cells;
}

// The lists are compared with exact equality of doubles, so the expected share has to come from
// the same division; a rounded 33.33 would not match.
const double Third = 100.0 / 3;

// A worksheet with a table filter of three members (Region, Product with a tree, Year) and a
// record table that obeys them.
class TableFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // A fatal failure here ends SetUp and makes the framework skip the test body, so no test
        // runs on a half-built container.
        ASSERT_TRUE(Server.Started());
        Frame.resize(400, 300);
        Container = new TIntTableFilter(&Frame);
        Container->setObjectName(u"TableFilter1"_s);
        Container->SetTable(u"Sales"_s);
        Container->Init();
        // The second argument is the tree: an empty one yields an items filter, a named one a tree
        // filter. The tests cast Region, Product and Year accordingly.
        Region = Container->AddFilter(u"Region"_s, QString());
        Product = Container->AddFilter(u"Product"_s, u"Groups"_s);
        Year = Container->AddFilter(u"Year"_s, QString());
        ASSERT_TRUE(Region && Product && Year);
        // The record table is linked by object name, and AddFilter is what names the members, so
        // the names can only be collected after the three calls.
        QStringList names;
        for (const TIntFilterControl *member : {Region, Product, Year})
            names.append(member->objectName());
        Table = NewSalesTable(&Frame, u"Table1"_s, names);
        Server.Server.clearRequests();
    }

    TestSupport::MessageRecorder Messages;
    TFilterServer Server;
    // Declared after the server, so it is destroyed before it, and the widgets created on it with
    // new go with it as its children.
    TIntFrame Frame;
    TIntTableFilter *Container = nullptr;
    // A QPointer turns null when its object is destroyed, which lets the deletion test see that a
    // member is really gone.
    QPointer<TIntFilterControl> Region;
    QPointer<TIntFilterControl> Product;
    QPointer<TIntFilterControl> Year;
    TIntTable *Table = nullptr;
};

TEST_F(TableFilter, NewContainerHasOneColumnAndNoRows)
{
    TIntTableFilter container;
    EXPECT_EQ(container.Orientation(), foVertical);
    EXPECT_TRUE(container.AllFilters());
    EXPECT_EQ(container.ExpandStyle(), TIntGrid::AddRows);
    // The adjacent literals join into one string before the suffix applies, so the options are
    // compared as a single comma-separated text in which order counts.
    EXPECT_EQ(container.IntOptions(),
              u"ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,"
              "ioEditPaste,ioEditDuplicate,ioEditClear,ioLayout,ioPopup"_s);
    // Init is a separate step that gives the alignment and the first column. Rows are left at zero
    // because they come with the members.
    container.Init();
    EXPECT_EQ(container.Align(), TControl::Client);
    EXPECT_EQ(container.ColumnCollection()->Count(), 1);
    EXPECT_EQ(container.RowCollection()->Count(), 0);
    EXPECT_EQ(container.MemberCount(), 0);
}

TEST_F(TableFilter, AddedDimensionsGetEqualRowsInOrder)
{
    EXPECT_EQ(PercentSizes(Container->RowCollection()), QList<double>({Third, Third, Third}));
    EXPECT_EQ(PercentSizes(Container->ColumnCollection()), QList<double>({100}));
    EXPECT_EQ(Container->Members(), (QList<QWidget *>{Region, Product, Year}));
    EXPECT_EQ(MemberCells(*Container), (QList<QPoint>{{0, 0}, {0, 1}, {0, 2}}));
    ASSERT_TRUE(qobject_cast<TIntTreeFilter *>(Product.data()));
    ASSERT_TRUE(qobject_cast<TIntItemsFilter *>(Region.data()));
    EXPECT_EQ(Product->Reference(), u"Product=Groups"_s);
    EXPECT_EQ(Product->Caption(), u"Product"_s);
    // Names are built from the kind of filter and numbered from its second use: Region takes
    // ItemsFilter, Product TreeFilter, and Year, the second items filter, ItemsFilter1.
    EXPECT_EQ(Region->objectName(), u"ItemsFilter"_s);
    EXPECT_EQ(Product->objectName(), u"TreeFilter"_s);
    EXPECT_EQ(Year->objectName(), u"ItemsFilter1"_s);
    EXPECT_EQ(Product->parentWidget(), Container);
    EXPECT_TRUE(Product->IsTableFilter());
    // The search ignores case and looks at the dimension part of the reference, so the tree name
    // Groups finds nothing.
    EXPECT_EQ(Container->FindFilter(u"product"_s), 1);
    EXPECT_EQ(Container->FindFilter(u"Groups"_s), -1);
}

TEST_F(TableFilter, APresentDimensionIsNotAddedAgain)
{
    // The dimension alone decides, in any case: Region is refused although the tree given now
    // differs from the stored one. A refusal returns null and adds no row.
    EXPECT_EQ(Container->AddFilter(u"REGION"_s, u"Areas"_s), nullptr);
    EXPECT_EQ(Container->AddFilter(u"Product"_s, QString()), nullptr);
    EXPECT_EQ(Container->MemberCount(), 3);
    EXPECT_EQ(Container->RowCollection()->Count(), 3);
}

TEST_F(TableFilter, OrientationRearrangesTheMembers)
{
    Container->SetOrientation(foHorizontal);
    EXPECT_EQ(PercentSizes(Container->RowCollection()), QList<double>({100}));
    EXPECT_EQ(PercentSizes(Container->ColumnCollection()), QList<double>({Third, Third, Third}));
    // Member order survives while the coordinates trade places: Product goes from (0, 1) to (1,
    // 0).
    EXPECT_EQ(MemberCells(*Container), (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Container->ExpandStyle(), TIntGrid::AddColumns);
    // A fourth member gets a column of its own.
    TIntFilterControl *month = Container->AddFilter(u"Month"_s, QString());
    ASSERT_TRUE(month);
    EXPECT_EQ(MemberCells(*Container).last(), QPoint(3, 0));
    // Adding shares the space out anew: four members get 100 / 4 = 25 each, where three had a
    // third.
    EXPECT_EQ(PercentSizes(Container->ColumnCollection()), QList<double>({25, 25, 25, 25}));

    Container->SetOrientation(foVertical);
    EXPECT_EQ(PercentSizes(Container->ColumnCollection()), QList<double>({100}));
    EXPECT_EQ(PercentSizes(Container->RowCollection()), QList<double>({25, 25, 25, 25}));
    EXPECT_EQ(MemberCells(*Container), (QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(Container->ExpandStyle(), TIntGrid::AddRows);
}

TEST_F(TableFilter, SavedHorizontalReadsBackWithoutRearranging)
{
    // Orientation and AllFilters are set away from their defaults, so a property lost in writing
    // or reading shows up as a default in the copy.
    Container->SetOrientation(foHorizontal);
    Container->SetSubtable(u"Sales North"_s);
    Container->SetAllFilters(false);
    static_cast<TIntItemsFilter *>(Region.data())->SetItemsProperty({u"North=Northern region"_s});
    QString text;
    ASSERT_TRUE(ComponentToText(Container, text));
    EXPECT_EQ(text, TestSupport::readTextFile(
                        TestSupport::sourcePath(u"tests/charts/golden/table-filter.txt"_s)));

    TIntFrame copy;
    QList<QObject *> read;
    ASSERT_TRUE(LoadComponentsText(text, &copy, &copy, read));
    // The list receives the container alone; its three members are reached through it and are not
    // listed beside it.
    ASSERT_EQ(read.size(), 1);
    auto *container = qobject_cast<TIntTableFilter *>(read.first());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->Orientation(), foHorizontal);
    EXPECT_EQ(container->Subtable(), u"Sales North"_s);
    EXPECT_FALSE(container->AllFilters());
    EXPECT_EQ(container->MemberCount(), 3);
    EXPECT_EQ(MemberCells(*container), (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(container->ExpandStyle(), TIntGrid::AddColumns);
}

TEST_F(TableFilter, MoveSwapsNeighboursAndStopsAtTheEnds)
{
    // Moving the first member up, the last one down or an index past the end changes nothing.
    Container->MoveFilter(0, true);
    Container->MoveFilter(2, false);
    Container->MoveFilter(7, true);
    EXPECT_EQ(Container->Members(), (QList<QWidget *>{Region, Product, Year}));
    // True moves towards the front and false towards the end. Product at 1 changes places with
    // Region; then Region, now at 1, changes places with Year.
    Container->MoveFilter(1, true);
    EXPECT_EQ(Container->Members(), (QList<QWidget *>{Product, Region, Year}));
    EXPECT_EQ(MemberCells(*Container), (QList<QPoint>{{0, 0}, {0, 1}, {0, 2}}));
    Container->MoveFilter(1, false);
    EXPECT_EQ(Container->Members(), (QList<QWidget *>{Product, Year, Region}));
}

TEST_F(TableFilter, DeleteFreesTheMemberAndItsRow)
{
    Container->DeleteFilter(5);
    Container->DeleteFilter(-1);
    EXPECT_EQ(Container->MemberCount(), 3);
    // The name is kept beforehand because the pointer is null once the member has been deleted.
    const QString product = Product->objectName();
    Container->DeleteFilter(1);
    // No event loop runs in between, so the member is destroyed within the call and not later.
    EXPECT_TRUE(Product.isNull());
    EXPECT_EQ(Container->Members(), (QList<QWidget *>{Region, Year}));
    EXPECT_EQ(MemberCells(*Container), (QList<QPoint>{{0, 0}, {0, 1}}));
    // Unlike adding, deleting does not share the space out again: the two remaining rows keep a
    // third each, while Year moves up from the third row to the second.
    EXPECT_EQ(PercentSizes(Container->RowCollection()), QList<double>({Third, Third}));
    // The record table that named it dropped it.
    EXPECT_EQ(Table->Filters()->FindName(product), -1);
    EXPECT_EQ(Table->Filters()->Count(), 2);
}

// A damaged text can name, as a member, a widget that holds the container; deleting that member
// would free the container with it, so it is left alone.
TEST_F(TableFilter, DeleteLeavesAMemberThatHoldsTheContainer)
{
    auto *holder = new QWidget(&Frame);
    // The holder is the parent of the container, so destroying it would destroy the container too;
    // the QPointer would then read null.
    QPointer<TIntTableFilter> inner = new TIntTableFilter(holder);
    inner->Init();
    inner->ControlCollection()->AddControl(holder, 0, 0);
    ASSERT_EQ(inner->Members(), QList<QWidget *>{holder});
    inner->DeleteFilter(0);
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(inner->Members(), QList<QWidget *>{holder});
}

TEST_F(TableFilter, MembersAreNarrowedByTheOthers)
{
    static_cast<TIntItemsFilter *>(Region.data())->SetItemsProperty({u"North="_s});
    static_cast<TIntTreeFilter *>(Product.data())->SetItemsProperty({u"SUM:Office=Office"_s});
    static_cast<TIntItemsFilter *>(Year.data())->SetItemsProperty({u"2024="_s});
    const QString region = u"FILTER=[Region].[North]"_s;
    const QString product = u"FILTERTREE=[Product].[Groups].[Office]"_s;
    const QString year = u"FILTER=[Year].[2024]"_s;
    struct TCase
    {
        bool All;
        QObject *Sender;
        QStringList Lines;
    };
    // With AllFilters on, a member is narrowed by all the others; with it off, only by those
    // before it. Product thus gets Region and Year in the first case but Region alone in the
    // second, and Region, being first, gets nothing. The member that asks is left out of its own
    // lines.
    const QList<TCase> cases{{true, Region, {product, year}}, {true, Product, {region, year}},
                             {true, Year, {region, product}}, {false, Region, {}},
                             {false, Product, {region}},      {false, Year, {region, product}}};
    for (const TCase &c : cases) {
        Container->SetAllFilters(c.All);
        QStringList lines;
        Container->Query(c.Sender, lines);
        EXPECT_EQ(lines, c.Lines) << c.All << " " << c.Sender->objectName().toStdString();
    }
}

TEST_F(TableFilter, ADroppedDimensionBecomesAMemberAndFlagsTheWorksheet)
{
    // The flag is cleared first, so that a set flag afterwards can only come from the drop.
    Frame.SetModified(false);
    TDragItem item;
    item.Source = TDragItem::DatabaseItem;
    item.Kind = TIntTableFilter::DimensionKind;
    item.Name = u"Month"_s;
    std::unique_ptr<QMimeData> data(NewDragData(item));
    ASSERT_EQ(ReadDragItem(data.get()).Kind, TIntTableFilter::DimensionKind);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject; the cast makes it callable, and the
    // virtual call still reaches the container.
    static_cast<QObject *>(Container)->event(&drop); // as delivered under the cursor
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Container->FindFilter(u"Month"_s), 3);
    EXPECT_TRUE(Frame.Modified());

    // A present dimension changes nothing.
    Frame.SetModified(false);
    QDropEvent again(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject *>(Container)->event(&again);
    EXPECT_EQ(Container->MemberCount(), 4);
    EXPECT_FALSE(Frame.Modified());

    // Anything but a dimension is refused.
    item.Kind = 33;
    std::unique_ptr<QMimeData> table(NewDragData(item));
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, table.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject *>(Container)->event(&move);
    EXPECT_FALSE(move.isAccepted());
}

TEST_F(TableFilter, BrokenContainerTextReadsAsFarAsItCan)
{
    // A member naming a control that is not there, and a label among the members.
    const QString text = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/table-filter-broken.txt"_s));
    TIntFrame copy;
    QList<QObject *> read;
    // The result is not checked, since the text is damaged on purpose; what counts is what could
    // be read.
    LoadComponentsText(text, &copy, &copy, read);
    auto *container = copy.findChild<TIntTableFilter *>();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->Table(), u"Sales"_s);
    auto *label = copy.findChild<TIntLabel *>();
    auto *region = copy.findChild<TIntItemsFilter *>();
    ASSERT_TRUE(label && region);
    // The label may hold a place among the members too, so the position is compared with the
    // member list and not with a fixed number.
    EXPECT_EQ(container->FindFilter(u"Region"_s), container->Members().indexOf(region));
    EXPECT_EQ(container->FindFilter(u"Label1"_s), -1);
    QStringList lines;
    container->Query(nullptr, lines);
    EXPECT_EQ(lines, QStringList({u"FILTER=[Region].[North]"_s}));
}

TEST_F(TableFilter, AfterDropAsksForTheTableThenTheDimensions)
{
    struct TPickers : IFilterReferenceEditors
    {
        bool EditDimensionReference(TIntItemsFilter *) override { return false; }
        bool EditTreeFilterReference(TIntTreeFilter *) override { return false; }
        bool EditTableReference(TIntTableFilter *container) override
        {
            Calls.append(u"table"_s);
            // The table is set even when the picker answers false, so it is the answer, not a
            // missing table, that keeps AfterDrop from asking for the dimensions.
            container->SetTable(u"Sales"_s);
            return Table;
        }
        bool EditTableFilterReference(TIntTableFilter *container) override
        {
            Calls.append(u"dimensions"_s);
            container->AddFilter(u"Region"_s, QString());
            return true;
        }
        void OpenTableFilterEditor(TIntTableFilter *container) override
        {
            Calls.append(u"editor "_s + container->objectName());
        }
        bool Table = false;
        QStringList Calls;
    } pickers;
    TIntTableFilter container(&Frame);
    container.Init();
    EXPECT_FALSE(container.AfterDrop()); // no pickers registered
    SetFilterReferenceEditors(&pickers);
    EXPECT_FALSE(container.AfterDrop());
    pickers.Table = true;
    EXPECT_TRUE(container.AfterDrop());
    // The editor opens in design mode only.
    container.setObjectName(u"TableFilter2"_s);
    // DesignMode is global, so its value is put back for the tests that follow.
    const bool design = DesignMode;
    DesignMode = false;
    container.OpenEditor();
    DesignMode = true;
    container.OpenEditor();
    DesignMode = design;
    // The pickers live on the stack of this test; the registration has to end before they do, or a
    // dangling pointer would remain.
    SetFilterReferenceEditors(nullptr);
    // The first table entry is from the refused drop, the next two from the accepted one. Only the
    // OpenEditor call in design mode adds an entry.
    EXPECT_EQ(pickers.Calls,
              QStringList({u"table"_s, u"table"_s, u"dimensions"_s, u"editor TableFilter2"_s}));
    EXPECT_EQ(container.FindFilter(u"Region"_s), 0);
}

} // namespace
