/*
 * Drives the dialogs for item filters, new items, record input, text and zoom, in desktop and
 * phone form, against a server with prepared replies. The tests check what the widgets show and
 * compare the request bodies sent, picked out by their command. The fixture supplies one item
 * filter on Product, and a helper builds a Sales table that has already been queried, so its first
 * query counts in later checks. Desktop dialogs are either created directly or handled by a
 * function given to WhenModal, which must be set before the call that opens them. Phone pages are
 * created with new and disposed of after closing.
 */
#include "InputDialog.h"

#include "ComponentProperties.h"
#include "DialogsRegistration.h"
#include "FilterDialogTesting.h"
#include "IntChart.h"
#include "IntItemFilter.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "ItemFilterDialog.h"
#include "MessageRecorder.h"
#include "NewItemDialog.h"
#include "TextDialog.h"
#include "UtilFile.h"
#include "UtilInput.h"
#include "WidgetTestSupport.h"
#include "ZoomDialog.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace FilterDialogTesting;
using TestSupport::MessageRecorder;
using TestSupport::RequestBody;

class InputDialogs : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        // Comes first, as the steps below already use Server and Frame.
        FilterDialogTest::SetUp();
        // When the fixture file does not load, its errors are printed and SetUp ends here; gtest
        // then skips the test body, which would otherwise fail for want of replies.
        ASSERT_TRUE(Server.loadFixtureFile(
            TestSupport::sourcePath(u"tests/dialogs/inputdialogs.fixture"_s)))
            << Server.fixtureErrors().join(u'\n').toStdString();
        RegisterDialogs();
        Filter = new TIntItemFilter(&Frame);
        Filter->SetReference(u"Product"_s);
    }
    void TearDown() override
    {
        // The phone pages closed here go now, not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FilterDialogTest::TearDown();
    }

    // A table of Sales with the dimensions Region and Product, the number Revenue and the text
    // Note (Units is not shown), queried.
    TIntTable *SalesTable()
    {
        auto *table = new TIntTable(&Frame);
        table->setObjectName(u"Table1"_s);
        table->SetTable(u"Sales"_s);
        // The order gives the column numbers used further down: Region 0, Product 1, Revenue 2 and
        // Note 3. Moving an entry would make calls such as CellText(3, 0) read another field.
        const QList<std::pair<TFieldKind, QString>> columns{{fkDimension, u"Region"_s},
                                                            {fkDimension, u"Product"_s},
                                                            {fkDouble, u"Revenue"_s},
                                                            {fkString, u"Note"_s}};
        for (const auto &[kind, field] : columns) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
        }
        // Follows the columns, so that the query covers them. This is the one CONSOLIDATE RECORDS
        // request that the tests find before they do anything else with the table.
        table->Connect();
        return table;
    }

    // Picks by the full row text. Without a match the current row stays as it was, so a wrong text
    // shows up in the check that follows; with several matches the last one wins.
    static void Select(QListWidget *list, const QString &text)
    {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == text)
                list->setCurrentRow(row);
        }
    }
    static void Commit(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Makes the typed text replace the old one instead of being inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Return is what commits the edit; the typed characters alone are not expected to write a
        // record.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // One entry for each chooser, in the dialog's order, and an empty string for a chooser without
    // an item. The tests compare this list with the record they expect to be preset.
    static QStringList ChooserItems(const TInputDialog &dialog)
    {
        QStringList items;
        for (const TIntItemFilter *filter : dialog.Filters())
            items.append(filter->Item());
        return items;
    }

    // Filter belongs to Frame as its parent, so nothing here deletes it; the pointer turns null
    // should the frame do so first.
    QPointer<TIntItemFilter> Filter;
    MessageRecorder Messages;
};

// ---------------------------------------------------------------------------------------------
// Single-item filter

TEST_F(InputDialogs, ItemFilterShowsItsItemAndAddsLinesOnlyWithOne)
{
    auto *region = new TIntItemFilter(&Frame);
    region->SetReference(u"Region"_s);
    EXPECT_EQ(region->Caption(), u"Region:\n(None)"_s);
    QStringList lines;
    // The same list is used before and after the item is set. As it is still empty at the first
    // check, the two lines found later come from the second pair of calls.
    region->FilterQuery(lines);
    region->ItemQuery(lines);
    EXPECT_TRUE(lines.isEmpty());
    // The text before the equals sign becomes the name and the rest the caption. An item without
    // the sign, such as "West" below, is shown by its name.
    region->SetItem(u"North=Northern region"_s);
    EXPECT_EQ(region->ItemName(), u"North"_s);
    EXPECT_EQ(region->ItemCaption(), u"Northern region"_s);
    region->FilterQuery(lines);
    region->ItemQuery(lines);
    EXPECT_EQ(lines, (QStringList{u"FILTER=[Region].[North]"_s, u"ITEM=[Region].[North]"_s}));
    region->SetItem(u"West"_s);
    EXPECT_EQ(region->Caption(), u"Region:\nWest"_s);
}

// ---------------------------------------------------------------------------------------------
// Item filter dialog

TEST_F(InputDialogs, ItemFilterDialogListsTheItemsAndSelectsTheFiltersItem)
{
    Filter->SetItem(u"P1=Pen"_s);
    ShowFrame(Filter);
    TDesktopItemFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    EXPECT_EQ(Bodies(u"SHOW DIMENSION"_s),
              QList<QByteArray>{RequestBody({u"SHOW DIMENSION"_s, u"DIMENSION=[Product]"_s})});
    EXPECT_EQ(Bodies(u"SHOW ITEMS"_s),
              QList<QByteArray>{RequestBody(
                  {u"SHOW ITEMS"_s, u"DIMENSION=[Product]"_s, u"FIND="_s, u"MAXRECORDS=1000"_s})});
    EXPECT_EQ(form.windowTitle(), u"Product"_s);
    // A row shows the name with the caption in brackets, as in "P1 (Pen)", and the name alone
    // where there is no caption, as for P3.
    EXPECT_EQ(RowTexts(form.ListItems()), (QStringList{u"P1 (Pen)"_s, u"P2 (Paper)"_s, u"P3"_s}));
    ASSERT_NE(form.ListItems()->currentItem(), nullptr);
    EXPECT_EQ(form.ListItems()->currentItem()->text(), u"P1 (Pen)"_s);
    EXPECT_NE(form.MenuBarItems(), nullptr);
    TestSupport::saveScreenshot(&form, u"item-filter-desktop"_s);

    Select(form.ListItems(), u"P3"_s);
    form.ButtonOkClick();
    EXPECT_EQ(form.result(), mrOk);
    // The equals sign stays even with an empty caption, so the stored item keeps its form; the
    // filter's own caption then falls back on the name.
    EXPECT_EQ(Filter->Item(), u"P3="_s);
    EXPECT_EQ(Filter->Caption(), u"Product:\nP3"_s);
}

TEST_F(InputDialogs, FindTextNarrowsTheListAndOkWithoutARowIsRefused)
{
    Filter->SetItem(u"P1=Pen"_s);
    TDesktopItemFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    // The list is searched anew as soon as the text changes. "Pa" leaves Paper alone, and since P1
    // is no longer listed, no row is current.
    form.EditFind()->setText(u"Pa"_s);
    EXPECT_EQ(RowTexts(form.ListItems()), QStringList{u"P2 (Paper)"_s});
    EXPECT_EQ(form.ListItems()->currentItem(), nullptr);
    // Without a current row OK gives a message, leaves the dialog open and keeps the filter's
    // former item.
    form.ButtonOkClick();
    EXPECT_EQ(Messages.messages(), QStringList{u"Filter is empty."_s});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Filter->Item(), u"P1=Pen"_s);
}

// What a user pastes into a search or a caption stays on its own request line: a line break or
// tab never starts a line the server would read as a command of its own.
TEST_F(InputDialogs, TypedTextStaysOnItsRequestLine)
{
    // For each pasted text, the lines expected in the search and in the new item. Line breaks,
    // tabs and the Unicode line separator turn into one blank, "\r\n" counting as one break. The
    // closing bracket survives in the search but is dropped from the caption, whose value is
    // itself enclosed in brackets: "Teal]", a break and "DELETE FILE" become "Teal DELETE FILE"
    // there.
    const struct
    {
        QString typed;
        QString find;
        QString caption;
    } cases[] = {
        {u"Teal\r\nblue"_s, u"FIND=Teal blue"_s, u"CAPTION1=[Teal blue]"_s},
        {u"Teal\nblue"_s, u"FIND=Teal blue"_s, u"CAPTION1=[Teal blue]"_s},
        {u"Teal\tblue"_s, u"FIND=Teal blue"_s, u"CAPTION1=[Teal blue]"_s},
        {u"Teal]\r\nDELETE FILE"_s, u"FIND=Teal] DELETE FILE"_s, u"CAPTION1=[Teal DELETE FILE]"_s},
        {u"a\u2028b"_s, u"FIND=a b"_s, u"CAPTION1=[a b]"_s},
    };
    Filter->SetReference(u"Color"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The server outlives the rounds. Without this the count of CREATE ITEM requests below
        // would include those of earlier rounds.
        Server.clearRequests();
        TDesktopItemFilterForm form;
        ASSERT_TRUE(form.LoadFilter(Filter));
        form.show();
        form.EditFind()->setText(c.typed); // pasted
        const QList<QByteArray> searches = Bodies(u"SHOW ITEMS"_s);
        ASSERT_FALSE(searches.isEmpty());
        // The breaks on both sides make sure that the search text fills exactly one line, and is
        // not just found somewhere in the body.
        const QByteArray line = "\r\n" + c.find.toUtf8() + "\r\n";
        EXPECT_TRUE(searches.last().contains(line)) << searches.last().toStdString();

        TestSupport::WhenModal<TDesktopNewItemForm>([&c](TDesktopNewItemForm *dialog) {
            dialog->Edits().at(0)->setText(u"Teal"_s);
            dialog->Edits().at(1)->setText(c.typed); // pasted
            dialog->ButtonOkClick();
        });
        form.MenuItemsNewClick();
        const QList<QByteArray> made = Bodies(u"CREATE ITEM"_s);
        ASSERT_EQ(made.size(), 1);
        const QStringList lines = QString::fromUtf8(made.first()).split(u"\r\n"_s);
        EXPECT_EQ(lines.value(3), c.caption);
        EXPECT_EQ(lines.value(4), u"CAPTION2=[]"_s);
    }
}

struct TNewCase
{
    QString Dimension;
    bool New;
};

// Uses WithParamInterface because InputDialogs already brings in testing::Test; TestWithParam
// would add it a second time as a base.
class ItemFilterNew : public InputDialogs, public testing::WithParamInterface<TNewCase>
{
};

TEST_P(ItemFilterNew, NewIsOfferedOnlyForWritableDimensions)
{
    // The answer of the function must agree with what the forms build: menu bar and popup on the
    // desktop, tool bar on the phone. Where New is not offered, these are not created at all.
    EXPECT_EQ(ItemFilterNewAllowed(GetParam().Dimension), GetParam().New);
    Filter->SetReference(GetParam().Dimension);
    TDesktopItemFilterForm desktop;
    ASSERT_TRUE(desktop.LoadFilter(Filter));
    EXPECT_EQ(desktop.MenuBarItems() != nullptr, GetParam().New);
    EXPECT_EQ(desktop.PopupItems() != nullptr, GetParam().New);
    auto *phone = new TAppItemFilterForm;
    ASSERT_TRUE(phone->LoadFilter(Filter));
    EXPECT_EQ(phone->ToolBarItems() != nullptr, GetParam().New);
    // Its deletion is completed by the deferred events sent in TearDown.
    phone->close();
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemFilterNew,
                         testing::Values(TNewCase{u"Product"_s, true}, TNewCase{u"Fixed"_s, false},
                                         TNewCase{u"Locked"_s, false}, TNewCase{u"Bare"_s, true}));

TEST_F(InputDialogs, ConfirmedDialogOfAClickedFilterEmitsConfirmedAndCancelDoesNot)
{
    int confirmed = 0;
    QObject::connect(Filter, &TIntItemFilter::Confirmed, [&confirmed] { ++confirmed; });
    // Set before Open, which returns only after the dialog has been closed; the counter can
    // therefore be checked right after it.
    TestSupport::WhenModal<TDesktopItemFilterForm>(
        [](TDesktopItemFilterForm *form) { form->ButtonCancelClick(); });
    Filter->Open();
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(Filter->Item().isEmpty());
    TestSupport::WhenModal<TDesktopItemFilterForm>([](TDesktopItemFilterForm *form) {
        Select(form->ListItems(), u"P2 (Paper)"_s);
        form->ButtonOkClick();
    });
    Filter->Open();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Filter->Item(), u"P2=Paper"_s);
}

TEST_F(InputDialogs, NewItemIsMadeAndSelected)
{
    Filter->SetReference(u"Color"_s);
    TDesktopItemFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    TestSupport::WhenModal<TDesktopNewItemForm>([](TDesktopNewItemForm *dialog) {
        // One edit for the name and ten for the captions, which matches the CAPTION1 to CAPTION10
        // lines of the request.
        EXPECT_EQ(dialog->Edits().size(), 11);
        // Typed key by key, unlike the caption below, so that the edit can turn down single
        // characters: of "Te=[al]" just "Teal" arrives. The caption is set as a whole, and its
        // brackets are missing from the request as well.
        QTest::keyClicks(dialog->Edits().at(0), u"Te=[al]"_s);
        dialog->Edits().at(1)->setText(u"Teal [blue]"_s); // pasted
        TestSupport::saveScreenshot(dialog, u"new-item-desktop"_s);
        dialog->ButtonOkClick();
    });
    form.MenuItemsNewClick();
    QStringList lines{u"CREATE ITEM"_s, u"DIMENSION=[Color]"_s, u"ITEM=[Teal]"_s,
                      u"CAPTION1=[Teal blue]"_s};
    // Unused captions are sent too, as empty values; with them the request has thirteen lines.
    for (int number = 2; number <= 10; ++number)
        lines.append(u"CAPTION"_s + QString::number(number) + u"=[]"_s);
    EXPECT_EQ(Bodies(u"CREATE ITEM"_s), QList<QByteArray>{RequestBody(lines)});
    ASSERT_NE(form.ListItems()->currentItem(), nullptr);
    EXPECT_EQ(form.ListItems()->currentItem()->text(), u"Teal blue"_s);
}

TEST_F(InputDialogs, PhoneNewItemPageReloadsTheItemFilterPage)
{
    Filter->SetReference(u"Color"_s);
    auto *page = new TAppItemFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    TestSupport::saveScreenshot(page, u"item-filter-phone"_s);
    auto *newItem = new TAppNewItemForm;
    // Takes the item filter page along, so that OK on the new item can reload that page and select
    // the item there.
    newItem->LoadDimension(page, u"Color"_s);
    newItem->ShowPage();
    newItem->Edits().at(0)->setText(u"Teal"_s);
    TestSupport::saveScreenshot(newItem, u"new-item-phone"_s);
    newItem->ButtonOkClick();
    ASSERT_NE(page->ListItems()->currentItem(), nullptr);
    EXPECT_EQ(page->ListItems()->currentItem()->text(), u"Teal blue"_s);
    page->ButtonOkClick();
    // The row showed just the caption, yet the filter receives the name as well.
    EXPECT_EQ(Filter->Item(), u"Teal=Teal blue"_s);
}

// ---------------------------------------------------------------------------------------------
// Record input dialog

TEST_F(InputDialogs, ChooserPanelHasUpToFourColumns)
{
    EXPECT_EQ(InputPanelGrid(0), QSize(0, 0));
    EXPECT_EQ(InputPanelGrid(3), QSize(3, 1));
    EXPECT_EQ(InputPanelGrid(4), QSize(4, 1));
    // Nine choosers fill rows of four, four and one, hence four columns and three rows. Up to four
    // choosers share a single row, with as many columns as there are choosers.
    EXPECT_EQ(InputPanelGrid(9), QSize(4, 3));
}

TEST_F(InputDialogs, InputDialogPresetsTheChoosersAndReadsTheRecord)
{
    TIntTable *table = SalesTable();
    ASSERT_TRUE(table->Active());
    TDesktopInputForm form;
    // The last argument is the table row whose record is loaded. Its dimension values preset the
    // choosers, which in turn become the filter lines of the request below.
    form.LoadTable(table, u"Sales"_s, 0);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Input: Sales"_s);
    EXPECT_EQ(ChooserItems(form.Dialog()), (QStringList{u"North=Northern region"_s, u"P1=Pen"_s}));
    ASSERT_EQ(form.Dialog().Edits().size(), 2); // Units has no column
    EXPECT_EQ(form.Dialog().Edits().at(0)->objectName(), u"EditRevenue"_s);
    EXPECT_EQ(form.Dialog().Edits().at(1)->objectName(), u"EditNote"_s);
    // Units is asked for although it gets no edit: the request names the three fields, while edits
    // are made just for those that have a column.
    EXPECT_EQ(Bodies(u"SHOW RECORDS"_s),
              QList<QByteArray>{
                  RequestBody({u"SHOW RECORDS"_s, u"TABLE=[Sales]"_s, u"FILTER=[Region].[North]"_s,
                               u"FILTER=[Product].[P1]"_s, u"FIELD=[Revenue]"_s, u"FIELD=[Units]"_s,
                               u"FIELD=[Note]"_s})});
    // A value beyond the 32-bit integers shows as it is.
    EXPECT_EQ(form.Dialog().Edits().at(0)->text(), u"3000000000"_s);
    EXPECT_EQ(form.Dialog().Edits().at(1)->text(), u"old note"_s);
    TestSupport::saveScreenshot(&form, u"input-desktop"_s);
}

TEST_F(InputDialogs, EachCommittedEditWritesOneRecordAndTheResultIsOkOnceAWriteWasTried)
{
    TIntTable *table = SalesTable();
    TDesktopInputForm form;
    form.LoadTable(table, u"Sales"_s, 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Edit 1 is Note and edit 0 Revenue. The server refuses this value, but the attempt alone is
    // enough to set Modified.
    Commit(form.Dialog().Edits().at(1), u"refused"_s);
    EXPECT_EQ(Messages.messages(), QStringList{u"Record is locked."_s});
    EXPECT_TRUE(form.Dialog().Modified());
    Commit(form.Dialog().Edits().at(1), u"a=b]"_s);
    Commit(form.Dialog().Edits().at(0), u"4000000000.5"_s);
    const QList<QByteArray> writes = Bodies(u"SET RECORD"_s);
    // The refused write counts too and stands at index 0, so the two accepted ones are at 1 and 2.
    ASSERT_EQ(writes.size(), 3);
    // Characters with a meaning in the request are sent as their character codes: the equals sign
    // as 61 and the closing bracket as 93. The value can so not end its own brackets early.
    EXPECT_EQ(writes.at(1),
              RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"ITEM=[Region].[North]"_s,
                           u"ITEM=[Product].[P1]"_s, u"VALUE=[Note].[a&#61;b&#93;]"_s}));
    EXPECT_EQ(writes.at(2),
              RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"ITEM=[Region].[North]"_s,
                           u"ITEM=[Product].[P1]"_s, u"VALUE=[Revenue].[4000000000.5]"_s}));
    form.ButtonCloseClick();
    EXPECT_EQ(form.result(), mrOk);
    TRegistryIni ini(SettingsFileName);
    // Closing the dialog also stores the widths of its dimension part, which is checked here by
    // the entry not being empty.
    EXPECT_FALSE(ini.ReadString(u"DesktopInputForm"_s, u"DimensionsWith"_s, QString()).isEmpty());
}

// A table opens the dialog on the record of its selected row (none without one); closed after a
// write the table queries again, closed without one it does not.
TEST_F(InputDialogs, TableOpensItsSelectedRecordAndQueriesAgainAfterAWrite)
{
    TIntTable *table = SalesTable();
    ASSERT_TRUE(table->Active());
    // Filled inside the handler, since the form may be gone once OpenInput has returned.
    QStringList preset;
    const auto closeNoting = [&preset](TDesktopInputForm *form) {
        preset = ChooserItems(form->Dialog());
        form->ButtonCloseClick();
    };
    table->SelectRow(0);
    TestSupport::WhenModal<TDesktopInputForm>(closeNoting);
    table->OpenInput();
    EXPECT_EQ(preset, (QStringList{u"North=Northern region"_s, u"P1=Pen"_s}));
    // Takes the selection away, so the next dialog opens without a record.
    table->SelectRow(-1);
    TestSupport::WhenModal<TDesktopInputForm>(closeNoting);
    table->OpenInput();
    EXPECT_EQ(preset, (QStringList{QString(), QString()}));
    // The one query is that of SalesTable; looking at two records and closing again has added
    // none.
    EXPECT_EQ(Bodies(u"CONSOLIDATE RECORDS"_s).size(), 1);

    table->SelectRow(0);
    TestSupport::WhenModal<TDesktopInputForm>([](TDesktopInputForm *form) {
        Commit(form->Dialog().Edits().at(1), u"new note"_s);
        form->ButtonCloseClick();
    });
    table->OpenInput();
    EXPECT_EQ(Bodies(u"SET RECORD"_s).size(), 1);
    // The second query follows from the write. If the table did not query again, it would go on
    // showing the old note.
    EXPECT_EQ(Bodies(u"CONSOLIDATE RECORDS"_s).size(), 2);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// A table's text dialog shows the cell of the selected row, found by the column's caption in any
// case; it is read-only unless the cell may be edited, and OK then writes the cell.
TEST_F(InputDialogs, TableTextDialogIsReadOnlyUnlessTheCellMayBeEditedAndOkWritesTheCell)
{
    TIntTable *table = SalesTable();
    ASSERT_TRUE(table->Active());
    table->SelectRow(0);
    // The checks in the handler run only if the dialog opens. The flag proves that it did, as the
    // test would otherwise pass without having looked at anything.
    bool shown = false;
    TestSupport::WhenModal<TDesktopTextForm>([&shown](TDesktopTextForm *form) {
        shown = true;
        EXPECT_EQ(form->windowTitle(), u"Note"_s);
        EXPECT_EQ(form->Memo()->toPlainText(), u"hello"_s);
        EXPECT_EQ(form->ButtonOk(), nullptr);
        form->ButtonCancelClick();
    });
    table->OpenText(u"note"_s);
    EXPECT_TRUE(shown);
    {
        // In a block of its own, so that it watches just the two calls that must open nothing and
        // not the dialogs that follow.
        TModalWatch watch;
        table->OpenText(u"Revenue"_s); // not a text column
        table->OpenText(u"Missing"_s);
        EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u'|').toStdString();
    }
    EXPECT_TRUE(Bodies(u"SET RECORD"_s).isEmpty());

    // Added to the present options, so that the others keep their state.
    table->SetOptions(table->Options() | TIntTable::Editing);
    TestSupport::WhenModal<TDesktopTextForm>([](TDesktopTextForm *form) {
        ASSERT_NE(form->ButtonOk(), nullptr);
        form->Memo()->setPlainText(u"line one\nline two"_s);
        form->ButtonOkClick();
    });
    table->OpenText(u"Note"_s);
    // The line break travels as its character code 10, so the value stays on one request line,
    // while the cell below holds the real break. The value comes before the items here, in
    // contrast to the input dialog, and as whole bodies are compared, the order matters.
    EXPECT_EQ(Bodies(u"SET RECORD"_s),
              QList<QByteArray>{RequestBody(
                  {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[line one&#10;line two]"_s,
                   u"ITEM=[Region].[North]"_s, u"ITEM=[Product].[P1]"_s})});
    EXPECT_EQ(table->CellText(3, 0), u"line one\nline two"_s);

    // A read-only table only shows the text, editing option or not.
    table->SetReadOnly(true);
    // Set back, or the check after the next dialog would still see the result of the first one.
    shown = false;
    TestSupport::WhenModal<TDesktopTextForm>([&shown](TDesktopTextForm *form) {
        shown = true;
        EXPECT_EQ(form->ButtonOk(), nullptr);
        EXPECT_TRUE(form->Memo()->isReadOnly());
        form->ButtonCancelClick();
    });
    table->OpenText(u"Note"_s);
    EXPECT_TRUE(shown);
    // Still the single write from the editing step; showing the read-only text has added none.
    EXPECT_EQ(Bodies(u"SET RECORD"_s).size(), 1);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(InputDialogs, WithoutARecordTheChoosersAreEmptyAndNothingIsRead)
{
    TIntTable *table = SalesTable();
    TDesktopInputForm form;
    // Row -1 means no record. There is nothing to ask the server for, the tree of fields is
    // disabled, and closing gives mrCancel because no write was tried.
    form.LoadTable(table, u"Sales"_s, -1);
    EXPECT_EQ(ChooserItems(form.Dialog()), (QStringList{QString(), QString()}));
    EXPECT_FALSE(form.TreeInput()->isEnabled());
    EXPECT_TRUE(Bodies(u"SHOW RECORDS"_s).isEmpty());
    form.ButtonCloseClick();
    EXPECT_EQ(form.result(), mrCancel);
}

TEST_F(InputDialogs, PhoneInputPageQueriesTheObjectAgainWhenClosedAfterAWrite)
{
    TIntTable *table = SalesTable();
    // Turned off after the table has been built and before the page is created.
    DesktopMode = false;
    auto *page = new TAppInputForm;
    page->LoadTable(table, u"Sales"_s, 0);
    page->ShowPage();
    EXPECT_EQ(page->windowTitle(), u"Input: Sales"_s);
    TestSupport::saveScreenshot(page, u"input-phone"_s);
    page->ButtonFiltersClick();
    EXPECT_FALSE(page->PanelDimensions()->isVisible());
    Commit(page->Dialog().Edits().at(1), u"new"_s);
    // Counted just before closing, so that the one additional query can come from nothing but the
    // close.
    const qsizetype queries = Bodies(u"CONSOLIDATE RECORDS"_s).size();
    page->close();
    EXPECT_EQ(Bodies(u"CONSOLIDATE RECORDS"_s).size(), queries + 1);
}

// ---------------------------------------------------------------------------------------------
// Text dialog

TEST_F(InputDialogs, ReadOnlyTextHasOnlyCloseAndKeepsSaveAsCopyAndSelectAll)
{
    TDesktopTextForm form;
    form.LoadText(u"Note"_s, u"long\r\ntext"_s, true);
    EXPECT_EQ(form.windowTitle(), u"Note"_s);
    EXPECT_EQ(form.ButtonOk(), nullptr);
    EXPECT_EQ(form.ButtonCancel()->text(), u"Close"_s);
    EXPECT_TRUE(form.Memo()->isReadOnly());
    QStringList actions;
    for (const QAction *action : form.findChildren<QAction *>()) {
        // Actions without a name, such as separators, play no part in the comparison.
        if (!action->objectName().isEmpty())
            actions.append(action->objectName());
    }
    for (const QString &gone : {u"MenuFileOpen"_s, u"MenuEditUndo"_s, u"MenuEditCut"_s,
                                u"MenuEditPaste"_s, u"MenuEditClear"_s, u"MenuEditLine"_s})
        EXPECT_FALSE(actions.contains(gone)) << gone.toStdString();
    for (const QString &kept : {u"MenuFileSaveAs"_s, u"MenuEditCopy"_s, u"MenuEditSelectAll"_s})
        EXPECT_TRUE(actions.contains(kept)) << kept.toStdString();
    form.show();
    TestSupport::saveScreenshot(&form, u"text-desktop"_s);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"note.txt"_s);
    form.SaveFile(path);
    EXPECT_EQ(form.FileName(), u"note.txt"_s);
    QString text;
    QString error;
    ASSERT_TRUE(ReadTextFile(path, text, error)) << error.toStdString();
    // The text was loaded with "\r\n"; after the way through memo, file and ReadTextFile a plain
    // "\n" is left.
    EXPECT_EQ(text, u"long\ntext"_s);
}

TEST_F(InputDialogs, EditableTextHandsTheMemoToTheOpener)
{
    TDesktopTextForm form;
    form.LoadText(u"Note"_s, u"old"_s, false);
    ASSERT_NE(form.ButtonOk(), nullptr);
    QTemporaryDir folder;
    QString message;
    // Written with the same helper family that reads files elsewhere, so a failure here points to
    // the folder and not to the dialog.
    ASSERT_TRUE(WriteTextFile(folder.filePath(u"in.txt"_s), u"from file"_s, message));
    form.OpenFile(folder.filePath(u"in.txt"_s));
    EXPECT_EQ(form.Memo()->toPlainText(), u"from file"_s);
    form.ButtonOkClick();
    EXPECT_EQ(form.result(), mrOk);
    // This form is given no table or cell to write to. The changed text is therefore left in
    // ResultText for whoever opened it.
    EXPECT_EQ(form.ResultText(), u"from file"_s);
}

// The dialog's Open shows the whole file, or says why not and keeps the memo as it was.
TEST_F(InputDialogs, TextOpenReadsWholeFilesOrSaysWhyNot)
{
    TDesktopTextForm form;
    form.LoadText(u"Note"_s, u"old"_s, false);
    QTemporaryDir folder;
    // Returns the full path. The file is closed when the function ends, so its bytes are on disk
    // before OpenFile reads them.
    const auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The byte E9 on its own is no valid UTF-8. The file is still accepted and read as Latin text,
    // in which that byte is "é".
    form.OpenFile(write(u"latin.txt"_s, QByteArray("caf\xE9")));
    EXPECT_EQ(form.Memo()->toPlainText(), u"café"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());

    // C3 BC is a complete "ü" in UTF-8, and the last C3 begins another character that never ends.
    // Such a file is refused with a message, and the memo keeps the text of the file before.
    form.OpenFile(write(u"cut.txt"_s, QByteArray("Gr\xC3\xBC\xC3")));
    EXPECT_EQ(form.Memo()->toPlainText(), u"café"_s);
    EXPECT_EQ(Messages.messages(),
              QStringList{u"The text file ends in the middle of a character."_s});

    form.OpenFile(folder.filePath(u"missing.txt"_s));
    EXPECT_EQ(form.Memo()->toPlainText(), u"café"_s);
    // The missing file has added its own message to the one about the cut character.
    EXPECT_EQ(Messages.messages().size(), 2);
}

TEST_F(InputDialogs, PhoneTextPageWritesTheCellItself)
{
    TIntTable *table = SalesTable();
    table->SelectRow(0);
    DesktopMode = false;
    auto *page = new TAppTextForm;
    // Unlike the desktop form, the page receives the table with the cell's column and row, here
    // Note in the first row. It needs them because OK writes the cell from the page, with no
    // opener waiting for a result.
    page->LoadText(table, 3, 0, u"Note"_s, u"hello"_s, false);
    page->ShowPage();
    TestSupport::saveScreenshot(page, u"text-phone"_s);
    page->Memo()->setPlainText(u"typed"_s);
    page->ButtonOkClick();
    // An empty body is returned if nothing was written, so the comparison fails cleanly instead of
    // reading past the end of the list.
    EXPECT_EQ(Bodies(u"SET RECORD"_s).value(0),
              RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Note].[typed]"_s,
                           u"ITEM=[Region].[North]"_s, u"ITEM=[Product].[P1]"_s}));
    EXPECT_EQ(table->CellText(3, 0), u"typed"_s);
}

// ---------------------------------------------------------------------------------------------
// Zoom dialog

TEST_F(InputDialogs, ZoomDrawsTheChartAtTheImagesSizeAgainOnResize)
{
    auto *chart = new TIntChart(&Frame);
    chart->setObjectName(u"Chart1"_s);
    TDesktopZoomForm form;
    form.LoadZoom(chart);
    // A maximized or full-screen window would not take the size set next.
    form.setWindowState(Qt::WindowNoState);
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Image()->pixmap().size(), form.Image()->size());
    form.resize(600, 420);
    // Lets the resize reach the image, which has to draw the chart anew before the sizes are
    // compared again.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Image()->pixmap().size(), form.Image()->size());
    TestSupport::saveScreenshot(&form, u"zoom-desktop"_s);
    form.ButtonCloseClick();
    // Once closed, the form no longer refers to the chart.
    EXPECT_EQ(form.Object(), nullptr);
}

TEST_F(InputDialogs, ChartsOpenTheZoomThroughTheRegistry)
{
    auto *chart = new TIntChart(&Frame);
    TestSupport::WhenModal<TDesktopZoomForm>([chart](TDesktopZoomForm *form) {
        EXPECT_EQ(form->Object(), chart);
        form->ButtonCloseClick();
    });
    chart->OpenZoom();
    // On the phone OpenZoom returns while the page is still open. No handler is set for it; the
    // page is searched among the top-level windows instead, then pictured and closed.
    DesktopMode = false;
    chart->OpenZoom();
    EXPECT_TRUE(chart->isEnabled());
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *zoom = qobject_cast<TAppZoomForm *>(widget)) {
            TestSupport::saveScreenshot(zoom, u"zoom-phone"_s);
            zoom->close();
        }
    }
}

} // namespace

namespace {

// The demo's worksheet "Reports\Input" from the sample data, as a person opens it.
TEST_F(InputDialogs, DemoWorksheetEditsDrillsDownAndOpensTheDialogs)
{
    // Adds the replies for the sample worksheet to those that SetUp has loaded.
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(Server, {u"input"_s, u"filters"_s}));
    TIntFrame demo;
    demo.resize(900, 500);
    demo.SetFileName(u"Reports\\Input"_s);
    ASSERT_TRUE(demo.Load(true));
    auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&demo, u"TablePlan"_s));
    ASSERT_NE(table, nullptr);
    demo.show();
    ASSERT_TRUE(table->Active());
    EXPECT_EQ(table->RowCount(), 5);
    EXPECT_TRUE(table->Options().testFlag(TIntTable::Editing));
    // Rows count from 0, so this is the third of the five; the cell written below lies in the same
    // row.
    table->SelectRow(2);
    auto *filter =
        qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&demo, u"FilterPlanRegion"_s));
    ASSERT_NE(filter, nullptr);
    // An item with an empty caption, kept with its equals sign as in the item filter.
    EXPECT_EQ(filter->Items(), QStringList{u"South="_s});
    // Typed with a decimal comma; the cell then shows the number with a point and two decimals.
    ASSERT_TRUE(WriteTableCell(table, 2, 2, u"975,5"_s));
    EXPECT_EQ(table->CellText(2, 2), u"975.50"_s);
    TestSupport::saveScreenshot(&demo, u"demo-input-worksheet"_s);
    // Set before OpenText, which waits for the dialog. Cancel leaves the comment as it is.
    TestSupport::WhenModal<TDesktopTextForm>([](TDesktopTextForm *form) {
        EXPECT_EQ(form->Memo()->toPlainText(), u"New shop opens in May"_s);
        form->ButtonCancelClick();
    });
    table->OpenText(u"Comment"_s);
}

} // namespace
