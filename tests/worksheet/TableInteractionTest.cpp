/*
 * Drives a worksheet table through real Qt mouse, key and drop events and checks what the user
 * would see and what reaches the server. A shared fixture starts a local test server with canned
 * answers, connects a four-column table to it and shows it in a frame. Each test then acts on the
 * grid or the table and compares sort orders, cell texts and column lists with expectations. Many
 * tests also count or read the requests recorded by the server, which separates purely local
 * changes from those that query or write. Pixel positions are computed from the fixture's column
 * width, so the layout and the helpers must change together.
 */
#include "IntTable.h"

#include "ComponentWriter.h"
#include "Connection.h"
#include "DesignDoubles.h"
#include "DesignReader.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::MessageRecorder;
using TestSupport::RequestBody;

// The three records arrive in no sorted order of City (Hamburg, Munich, Bremen), so a sort in
// either direction visibly changes the rows. Tests refer to these rows by index: row 0 is
// North/Hamburg with 100 and "long note", row 1 is South/Munich with 200 and "x". The second rule
// lets a cell edit be answered with OK.
const QString Fixtures = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field City String
  field Revenue Double
  field Note String
  record North | Hamburg | 100 | long note
  record South | Munich | 200 | x
  record North | Bremen | 50 | y
rule SET RECORD
  output OK
)"_s;

// Rebuilt for each test, so sorting, moved columns and options from one test do not carry over.
// Only the global variables outlive it, and TearDown puts those back.
class TableInteraction : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(Connection, Server);
        // The global points at a member of this fixture, so it is valid only until TearDown clears
        // it.
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(700, 400);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetSize(600, 300);
        Table->SetTable(u"Sales"_s);
        // The order of these four calls fixes the column indexes used by the tests: Region 0, City
        // 1, Revenue 2, Note 3.
        Region = AddColumn(fkDimension, u"Region"_s);
        City = AddColumn(fkDimension, u"City"_s);
        Revenue = AddColumn(fkDouble, u"Revenue"_s);
        Note = AddColumn(fkString, u"Note"_s);
        Frame.show();
        // Connecting comes after the table name and the columns are set. The tests count on loaded
        // rows, so an inactive table ends the setup as a fatal failure.
        Table->Connect();
        ASSERT_TRUE(Table->Active());
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global never refers to
        // a dead connection. DesignMode is reset here because a test may leave it switched on.
        GlobalConnection = nullptr;
        DesktopMode = true;
        DesignMode = false;
    }

    // The width of 120 is the same number that HeaderPoint and CellPoint multiply by; a different
    // width here would send clicks to the wrong column. The caption equals the field name.
    TIntTableColumn *AddColumn(TFieldKind kind, const QString &field)
    {
        auto *column = new TIntTableColumn(Table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        column->SetWidth(120);
        return column;
    }

    // The middle of the column's header, or of its cell in the row.
    QPoint HeaderPoint(int column) const { return QPoint(column * 120 + 60, 5); }
    // Rows are 24 high and 12 reaches the middle of one. Column 3, row 1 gives x = 3 * 120 + 60 =
    // 420 and y = 36 + 24 + 12 = 72.
    QPoint CellPoint(int column, int row) const
    {
        return QPoint(column * 120 + 60, 36 + row * 24 + 12);
    }
    // Reads column 1 by position in display order, so it returns cities only while City has not
    // been moved.
    QStringList ColumnCities() const
    {
        QStringList cities;
        for (int row = 0; row < Table->RowCount(); ++row)
            cities.append(Table->CellText(1, row));
        return cities;
    }
    TIntItemsFilter *NewFilter(const QString &name)
    {
        return NewItemsFilter(&Frame, name, u"Region"_s);
    }
    // Plays a whole drag by sending an enter event and then a drop straight to the table, without
    // moving the mouse. sendEvent delivers at once and takes no ownership, so the mime data only
    // has to live until this function returns.
    void Drop(const TDragItem &item)
    {
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(Table, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(Table, &drop);
    }

    // Members are destroyed in reverse order: Frame goes before Connection, and Connection before
    // Server. The table and column pointers below are never deleted by the fixture.
    TestServer Server;
    TConnection Connection;
    MessageRecorder Messages;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTableColumn *Region = nullptr;
    TIntTableColumn *City = nullptr;
    TIntTableColumn *Revenue = nullptr;
    TIntTableColumn *Note = nullptr;
};

TEST_F(TableInteraction, HeaderClicksSortAscendingDescendingAscendingWithoutARequest)
{
    // The count is taken after the table has loaded; finding it unchanged at the end proves that
    // sorting works on the rows already fetched.
    const qsizetype requests = Server.requestCount();
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_EQ(City->SortOrder(), soAsc);
    EXPECT_EQ(ColumnCities(), (QStringList{u"Bremen"_s, u"Hamburg"_s, u"Munich"_s}));
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_EQ(City->SortOrder(), soDesc);
    EXPECT_EQ(ColumnCities(), (QStringList{u"Munich"_s, u"Hamburg"_s, u"Bremen"_s}));
    // A third click goes back to ascending; there is no unsorted step in the cycle.
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_EQ(City->SortOrder(), soAsc);
    // Sorting by another column clears the order of the previous one, so a single column is sorted
    // at a time.
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(2));
    EXPECT_EQ(City->SortOrder(), soNone);
    EXPECT_EQ(Revenue->SortOrder(), soAsc);
    EXPECT_EQ(Server.requestCount(), requests);
    TestSupport::saveScreenshot(&Frame, u"table-sorted"_s);
}

// Two separate switches are checked: sorting off for one column, then header clicks off for the
// whole table. The second click goes to Revenue, whose own sorting was left alone, so only the
// table option can stop it.
TEST_F(TableInteraction, HeaderClicksAreIgnoredWithoutSortingOrHeaderClick)
{
    City->SetSorting(false);
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_EQ(City->SortOrder(), soNone);
    Table->SetOptions(Table->Options() & ~TIntTable::TGridOptions(TIntTable::HeaderClick));
    QTest::mouseClick(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(2));
    EXPECT_EQ(Revenue->SortOrder(), soNone);
}

TEST_F(TableInteraction, HeaderDragMovesTheColumnWithColumnMove)
{
    // The press at column 0 and release at column 2 take Region out of index 0 and put it back at
    // index 2, which shifts City and Revenue one place to the left.
    QTest::mousePress(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(0));
    QTest::mouseMove(Table->Grid(), HeaderPoint(2));
    QTest::mouseRelease(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(2));
    EXPECT_EQ(Table->Columns(), (QList<TIntTableColumn *>{City, Revenue, Region, Note}));
    EXPECT_EQ(Region->SortOrder(), soNone); // the drag was no click

    // City is now at index 0, so this drag would move it to the end if the option were still set.
    Table->SetOptions(Table->Options() & ~TIntTable::TGridOptions(TIntTable::ColumnMove));
    QTest::mousePress(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(0));
    QTest::mouseMove(Table->Grid(), HeaderPoint(3));
    QTest::mouseRelease(Table->Grid(), Qt::LeftButton, {}, HeaderPoint(3));
    EXPECT_EQ(Table->Columns().first(), City);
}

TEST_F(TableInteraction, EditingSurvivesSavingAndReading)
{
    Table->SetOptions(Table->Options() | TIntTable::Editing);
    EXPECT_TRUE(Table->Options().testFlag(TIntTable::Editing));
    // The written properties are read into a fresh table in another frame, so the flag on the copy
    // can only come from the saved form.
    TComponentWriter writer(&Frame);
    TIntFrame other;
    auto *copy = new TIntTable(&other);
    TDesignReader reader(&other);
    reader.ReadProperties(copy, writer.WriteProperties(Table));
    EXPECT_TRUE(copy->Options().testFlag(TIntTable::Editing));
}

TEST_F(TableInteraction, EnabledColumnsOfAnEditingTableAreEditedInPlace)
{
    QTest::mouseDClick(Table->Grid(), Qt::LeftButton, {}, CellPoint(3, 0));
    EXPECT_EQ(Table->Grid()->findChild<QLineEdit *>(), nullptr); // no Editing yet

    Table->SetOptions(Table->Options() | TIntTable::Editing);
    // The refusals are tested one at a time with Editing already on: first a disabled column, then
    // a dimension column.
    Note->SetEnabled(false);
    QTest::mouseDClick(Table->Grid(), Qt::LeftButton, {}, CellPoint(3, 0));
    EXPECT_FALSE(Table->Grid()->Editing());
    QTest::mouseDClick(Table->Grid(), Qt::LeftButton, {}, CellPoint(0, 0));
    EXPECT_FALSE(Table->Grid()->Editing()); // a dimension column

    Note->SetEnabled(true);
    QTest::mouseDClick(Table->Grid(), Qt::LeftButton, {}, CellPoint(3, 1));
    ASSERT_TRUE(Table->Grid()->Editing());
    auto *editor = Table->Grid()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"x"_s);
    // With the old text selected, typing replaces "x" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, u"a=b"_s);
    TestSupport::saveScreenshot(&Frame, u"table-cell-editor"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(Table->Grid()->Editing());
    // The equals sign in the value is sent as &#61;, since the request lines themselves use =
    // between key and value. The ITEM lines name the edited row by its dimension columns, Region
    // and City; Revenue is not sent. The cell afterwards shows the plain text a=b.
    EXPECT_EQ(Server.lastRequest().body,
              RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[a&#61;b]"_s,
                           u"ITEM=[Region].[South]"_s, u"ITEM=[City].[Munich]"_s}));
    EXPECT_EQ(Table->CellText(3, 1), u"a=b"_s);
}

// On a selected row a typed character starts the editor with that character in place of the
// cell's text; F2 opens it with the text; a shortcut types nothing.
TEST_F(TableInteraction, TypingACharacterStartsTheEditorWithIt)
{
    Table->SetOptions(Table->Options() | TIntTable::Editing);
    TTableGrid *grid = Table->Grid();
    // The click selects row 0 and aims at the Revenue cell, which holds 100; the keys that follow
    // act on that cell.
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellPoint(2, 0));
    ASSERT_EQ(grid->Selected(), 0);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(grid->Editing());
    QTest::keyClicks(grid, u"7"_s);
    ASSERT_TRUE(grid->Editing());
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"7"_s);
    // The first character must not stay selected in the new editor, or the 5 would replace the 7
    // instead of giving 75.
    QTest::keyClicks(editor, u"5"_s);
    EXPECT_EQ(editor->text(), u"75"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->Editing());
    // Carries out pending deletions now, so that the findChild below cannot return the editor that
    // was just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"100"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
}

// A read-only table takes no typing, though its grid allows editing: neither a typed character,
// F2 nor a double click opens the editor, and nothing is written. ReadOnly is kept in the
// worksheet text; switched off again, typing works.
TEST_F(TableInteraction, ReadOnlyTableRefusesTyping)
{
    Table->SetOptions(Table->Options() | TIntTable::Editing);
    Table->SetReadOnly(true);
    TTableGrid *grid = Table->Grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellPoint(3, 0));
    ASSERT_EQ(grid->Selected(), 0);
    QTest::keyClicks(grid, u"7"_s);
    EXPECT_FALSE(grid->Editing());
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->Editing());
    QTest::mouseDClick(grid, Qt::LeftButton, {}, CellPoint(2, 0));
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(Table->CellText(3, 0), u"long note"_s);
    // Looks through all recorded bodies rather than a count, so the requests that loaded the table
    // do not matter.
    for (const QByteArray &body : TestSupport::RequestBodies(Server))
        EXPECT_FALSE(body.contains("SET RECORD"));

    QString text;
    ASSERT_TRUE(ComponentToText(Table, text));
    EXPECT_TRUE(text.contains(u"ReadOnly = True"_s)) << text.toStdString();
    auto *copy = new TIntTable(&Frame);
    ASSERT_TRUE(TextToComponent(copy, text));
    EXPECT_TRUE(copy->ReadOnly());

    // The row selected by the earlier click is still selected, so typing works again without
    // another click.
    Table->SetReadOnly(false);
    QTest::keyClicks(grid, u"7"_s);
    EXPECT_TRUE(grid->Editing());
    if (auto *editor = grid->findChild<QLineEdit *>())
        QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(TableInteraction, EscapeClosesTheEditorWithoutWriting)
{
    Table->SetOptions(Table->Options() | TIntTable::Editing);
    QTest::mouseDClick(Table->Grid(), Qt::LeftButton, {}, CellPoint(2, 0));
    auto *editor = Table->Grid()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"100"_s);
    // Counted once the editor is open, so the comparison covers the typing and the Escape key.
    const qsizetype requests = Server.requestCount();
    QTest::keyClicks(editor, u"5"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(Table->Grid()->Editing());
    EXPECT_EQ(Server.requestCount(), requests);
}

// The first dimension column takes the new dimension as field and caption and an active table
// asks once; later dimension columns stay, the same dimension (trimmed, any case) asks nothing,
// and an inactive table changes without asking.
TEST_F(TableInteraction, ChangeDimensionSwitchesTheFirstDimensionColumn)
{
    // Starting from zero, the count must be 1 after the first change and stay 1 through the two
    // that follow.
    Server.clearRequests();
    Table->ChangeDimension(u"Product"_s);
    EXPECT_EQ(Region->Field(), u"Product"_s);
    EXPECT_EQ(Region->FieldCaption(), u"Product"_s);
    EXPECT_EQ(City->Field(), u"City"_s);
    EXPECT_TRUE(Table->Active());
    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies.constFirst().contains("DIMENSION=[Product].[Product].[]"));
    EXPECT_FALSE(bodies.constFirst().contains("[Region]"));

    Table->ChangeDimension(u" product "_s);
    EXPECT_EQ(Server.requestCount(), 1);
    // The field keeps its first spelling; the differently written name is not taken over.
    EXPECT_EQ(Region->Field(), u"Product"_s);

    Table->Disconnect();
    Table->ChangeDimension(u"Region"_s);
    EXPECT_EQ(Region->Field(), u"Region"_s);
    EXPECT_FALSE(Table->Active());
    EXPECT_EQ(Server.requestCount(), 1);
}

// The division button reaches every number column that does not keep its own division: the
// table asks again with the new divisor and flags the worksheet; a division that changes no
// column neither asks nor flags.
TEST_F(TableInteraction, ChangeDivisionMovesOnlyFreeNumberColumnsRequeriesAndFlags)
{
    TRecordingTabs tabs;
    SetDesignTabs(&tabs);
    TIntTableColumn *units = AddColumn(fkDouble, u"Units"_s);
    // Three cases stand side by side: Units is a number column with a fixed division, Revenue a
    // free one, and Note is text. Only Revenue may change.
    units->SetDivisionFixed(true);
    Revenue->SetDivisionFixed(false);
    // Cleared after the columns are prepared, so only requests caused by ChangeDivision are
    // counted.
    Server.clearRequests();

    Table->ChangeDivision(dvThousand);
    EXPECT_EQ(Revenue->Division(), dvThousand);
    EXPECT_EQ(units->Division(), dvDefault);
    EXPECT_EQ(Note->Division(), dvDefault);
    EXPECT_EQ(tabs.Modified, 1);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), 1);
    // The divisor travels as the last bracket of the column's entry, 1000 for dvThousand.
    EXPECT_TRUE(bodies.constFirst().contains("[Revenue].[Revenue].[1000]"))
        << bodies.constFirst().toStdString();

    Table->ChangeDivision(dvThousand);
    EXPECT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(tabs.Modified, 1);
    SetDesignTabs(nullptr);
}

TEST_F(TableInteraction, InputAndTextOpenNothingWithoutRegisteredDialogs)
{
    // The dialogs library registers them; its own tests open them through a table.
    Table->SelectRow(0);
    // Taken after the row is selected, so the selection itself cannot affect the comparison.
    const qsizetype requests = Server.requestCount();
    Table->OpenInput();
    Table->OpenText(u"Note"_s);
    EXPECT_EQ(Server.requestCount(), requests);
}

TEST_F(TableInteraction, DesignerDropsAddColumnsSetTheTableAndAddFilters)
{
    // Drops change the table only in design mode. The item's Kind decides the effect: here 15 adds
    // a number column, 30 a text column and 13 a dimension column, each appended at the end.
    DesignMode = true;
    TDragItem field;
    field.Source = TDragItem::DatabaseItem;
    field.Kind = 15;
    field.Name = u"Units"_s;
    Drop(field);
    ASSERT_EQ(Table->Columns().size(), 5);
    EXPECT_EQ(Table->Columns().last()->Field(), u"Units"_s);
    EXPECT_EQ(Table->Columns().last()->Kind(), fkDouble);
    field.Kind = 30;
    field.Name = u"Comment"_s;
    Drop(field);
    EXPECT_EQ(Table->Columns().last()->Kind(), fkString);
    field.Kind = 13;
    field.Name = u"Product"_s;
    Drop(field);
    EXPECT_EQ(Table->Columns().last()->Kind(), fkDimension);

    // A subtable drop sets two properties: the parent's name becomes the table and the item's own
    // name the subtable.
    TDragItem subtable;
    subtable.Source = TDragItem::DatabaseItem;
    subtable.Kind = 31;
    subtable.Name = u"Plan"_s;
    subtable.ParentName = u"Budget"_s;
    Drop(subtable);
    EXPECT_EQ(Table->Table(), u"Budget"_s);
    EXPECT_EQ(Table->Subtable(), u"Plan"_s);
    // Kind 33 sets the table from the item's own name and empties the subtable. ParentName still
    // holds Budget from the drop before and is not used.
    subtable.Kind = 33;
    subtable.Name = u"Costs"_s;
    Drop(subtable);
    EXPECT_EQ(Table->Table(), u"Costs"_s);
    EXPECT_TRUE(Table->Subtable().isEmpty());
    subtable.Kind = 34;
    subtable.Name = u"Growth"_s;
    subtable.ParentName = u"Sales"_s;
    Drop(subtable);
    EXPECT_EQ(Table->Tablecalculation(), u"Growth"_s);

    // A dragged control is passed as a pointer in Dragged, not by name and kind as database items
    // are.
    TDragItem filter;
    filter.Source = TDragItem::Control;
    filter.Dragged = NewFilter(u"RegionFilter"_s);
    Drop(filter);
    Drop(filter); // a name already there is not added again
    ASSERT_EQ(Table->Filters()->Count(), 1);
    EXPECT_EQ(Table->Filters()->Items(0)->Name(), u"RegionFilter"_s);

    TDragItem other;
    other.Source = TDragItem::DatabaseItem;
    other.Kind = 36;
    other.Name = u"Nothing"_s;
    Drop(other);
    // The four original columns plus the three field drops make 7, so neither this unhandled kind
    // nor the table and filter drops added a column.
    EXPECT_EQ(Table->Columns().size(), 7);
}

// Sends the same Units item that adds a fifth column in design mode; here the count must remain 4.
TEST_F(TableInteraction, DropsOutsideDesignModeChangeNothing)
{
    TDragItem field;
    field.Source = TDragItem::DatabaseItem;
    field.Kind = 15;
    field.Name = u"Units"_s;
    Drop(field);
    EXPECT_EQ(Table->Columns().size(), 4);
}

} // namespace
