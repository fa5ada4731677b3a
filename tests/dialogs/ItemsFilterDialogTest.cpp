/*
 * Drives the items filter dialog, in its desktop form and its phone page, against a test server
 * that records request bodies. The fixture supplies a Region filter with South chosen; a test
 * loads a form from it, works the list, the find box and the buttons, and compares the bodies
 * sent, the dialog's pending selection and the filter's own items. Choices stay in the dialog
 * until OK, so the filter and the edit log must not change before that. Two tests near the end
 * check the reply reader on a hand-built table and the dialogs on the sample data.
 */
#include "ItemsFilterDialog.h"
#include "AppItemsFilter.h"
#include "DesktopItemsFilter.h"
#include "DesktopTreeFilter.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "FilterDialogTesting.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace FilterDialogTesting;
using TestSupport::MessageRecorder;

// The body of the first load, with an empty search. It is compared as a whole, so the order of the
// lines and their CRLF ends count.
const QByteArray RegionRequest =
    "SHOW ITEMS\r\nDIMENSION=[Region]\r\nFIND=\r\nMAXRECORDS=1000\r\nUid=U1\r\n";

class ItemsFilterDialog : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        // Has to run first: the lines below use the frame and the log of the base fixture.
        FilterDialogTest::SetUp();
        Filter = new TIntItemsFilter(&Frame);
        Filter->setObjectName(u"Filter1"_s);
        Filter->SetReference(u"Region"_s);
        // An item is kept as Name=Caption. One item is chosen from the start, so that a test can
        // tell a kept choice from a new one.
        Filter->SetItemsProperty({u"South=Southern region"_s});
        // Drops whatever the setters above logged; a later count such as one edit then belongs to
        // the dialog alone.
        Log->Clear();
    }

    // Searches all descendants of the form by object name. Callers use the result at once, so the
    // name must belong to an action of that form.
    static QAction *Action(QWidget *form, const QString &name)
    {
        return form->findChild<QAction *>(name);
    }
    // Sends a real press and release instead of calling the form's handler, so the connection from
    // the button to the form is covered too.
    static void Click(QWidget *form, const QString &button)
    {
        QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
    }
    // Selecting the old text first makes the typed text replace it; otherwise a second search
    // would be appended to the first. Return then starts the request.
    static void Find(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The parent owns the filter, and one test deletes it early; the QPointer turns null in that
    // case instead of dangling.
    QPointer<TIntItemsFilter> Filter;
};

// One load must give exactly one request, and the reply must be turned into sorted rows with the
// filter's choice ticked.
TEST_F(ItemsFilterDialog, LoadAsksForTheItemsAndShowsThemSortedWithTheSelectionChecked)
{
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(Bodies(u"SHOW ITEMS"_s), QList<QByteArray>({RegionRequest}));
    EXPECT_EQ(form.windowTitle(), u"Region"_s);
    // The order ignores case: by character code the lower-case "east" would come last, after
    // "West".
    EXPECT_EQ(RowTexts(form.ListItems()),
              QStringList({u"east"_s, u"North"_s, u"South"_s, u"West"_s}));
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"South"_s}));
    EXPECT_EQ(form.ListItems()->currentItem(), Row(form.ListItems(), u"South"_s));
    EXPECT_EQ(form.size(), QSize(272, 394));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    TestSupport::saveScreenshot(&form, u"items-filter-desktop"_s);
}

// Follows the selection through two searches: South from the load, North added while only North is
// listed, All on that short list, then a search that brings South back with its tick.
TEST_F(ItemsFilterDialog, FindAsksAgainAndKeepsHiddenChoices)
{
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    Find(form.EditFind(), u"N"_s);
    const QList<QByteArray> bodies = Bodies(u"SHOW ITEMS"_s);
    // Index 0 is the body of the load and index 1 that of the search. The size is asserted first
    // because at(1) needs both.
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies.at(1),
              "SHOW ITEMS\r\nDIMENSION=[Region]\r\nFIND=N\r\nMAXRECORDS=1000\r\nUid=U1\r\n");
    EXPECT_EQ(RowTexts(form.ListItems()), QStringList({u"North"_s}));

    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"North"_s));
    // South is not in the list at this point, yet it is still part of the selection: the selection
    // is kept apart from the rows.
    EXPECT_EQ(form.Dialog().Selection().Lines(),
              QStringList({u"North=Northern region"_s, u"South=Southern region"_s}));
    // All with South hidden keeps it chosen.
    Action(&form, u"MenuItemsAll"_s)->trigger();
    Find(form.EditFind(), u"S"_s);
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"South"_s}));

    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Filter->Items(),
              QStringList({u"North=Northern region"_s, u"South=Southern region"_s}));
    // The click, All and the searches in between add up to one edit, because only OK writes to the
    // filter.
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 1);
}

// A pasted search with line breaks or tabs stays on the request's FIND line.
TEST_F(ItemsFilterDialog, APastedSearchStaysOnItsLine)
{
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Each case pairs a pasted text with the whole line it must become. A CR LF pair yields one
    // space, as a lone tab or line feed does: "No" CR LF "rth" is sent as "No rth".
    const struct
    {
        QString pasted;
        QByteArray line;
    } cases[] = {
        {u"No\r\nrth"_s, "\r\nFIND=No rth\r\n"},
        {u"N\tS"_s, "\r\nFIND=N S\r\n"},
        {u"N\nDELETE FILE"_s, "\r\nFIND=N DELETE FILE\r\n"},
    };
    MessageRecorder messages; // the stand-in server knows none of these searches
    for (const auto &c : cases) {
        form.EditFind()->setText(c.pasted);
        QTest::keyClick(form.EditFind(), Qt::Key_Return);
        // Bodies pile up over the cases, so the last one belongs to the current search.
        const QList<QByteArray> bodies = Bodies(u"SHOW ITEMS"_s);
        ASSERT_FALSE(bodies.isEmpty());
        EXPECT_TRUE(bodies.last().contains(c.line)) << bodies.last().toStdString();
        // Five line ends for five lines: SHOW ITEMS, DIMENSION, FIND, MAXRECORDS and Uid. A break
        // that got through from the pasted text would make it six.
        EXPECT_EQ(bodies.last().count("\r\n"), 5) << bodies.last().toStdString();
    }
}

// Starts from South alone: Invert gives the other three, None gives nothing, All gives four. The
// main menu and the popup menu have actions of their own, and the test uses some of each.
TEST_F(ItemsFilterDialog, AllNoneAndInvert)
{
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    Action(&form, u"MenuItemsInvert"_s)->trigger();
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"east"_s, u"North"_s, u"West"_s}));
    EXPECT_EQ(form.Dialog().Selection().Lines(),
              QStringList({u"east=Eastern region"_s, u"North=Northern region"_s,
                           u"West=Western region"_s}));
    Action(&form, u"PopupItemsNone"_s)->trigger();
    EXPECT_TRUE(CheckedNames(form.ListItems()).isEmpty());
    EXPECT_TRUE(form.Dialog().Selection().IsEmpty());
    Action(&form, u"PopupItemsAll"_s)->trigger();
    EXPECT_EQ(CheckedNames(form.ListItems()).size(), 4);
    EXPECT_EQ(form.Dialog().Selection().Count(), 4);

    // Invert drops a choice the find text hides.
    Find(form.EditFind(), u"N"_s);
    // All four are chosen and only North is listed. Invert unticks North and also lets go of the
    // three hidden ones, whereas All leaves hidden choices alone.
    Action(&form, u"PopupItemsInvert"_s)->trigger();
    EXPECT_TRUE(form.Dialog().Selection().IsEmpty());
    // The filter is untouched until OK.
    EXPECT_EQ(Filter->Items(), QStringList({u"South=Southern region"_s}));
    Click(&form, u"ButtonCancel"_s);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(Filter->Items(), QStringList({u"South=Southern region"_s}));
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 0);
}

// Ticking and unticking West brings the selection back to what the filter holds, so OK closes the
// dialog without an edit.
TEST_F(ItemsFilterDialog, OkWithoutChangesSendsNothing)
{
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"West"_s));
    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"West"_s));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Filter->Items(), QStringList({u"South=Southern region"_s}));
    // Stricter than a count of zero edits: no message of any kind may be logged.
    EXPECT_TRUE(Log->Kinds.isEmpty());
}

// OK with nothing chosen must show one message, leave the dialog open and leave the filter as it
// was; a later OK with a choice must still go through.
TEST_F(ItemsFilterDialog, AnEmptyChoiceOfANotEmptyFilterIsRefused)
{
    MessageRecorder messages;
    Filter->SetNotEmpty(true);
    // Cleared once more, so that the change of the setting above cannot count as a message of the
    // dialog.
    Log->Clear();
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"South"_s));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(messages.messages(), QStringList({u"Filter is empty."_s}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Filter->Items(), QStringList({u"South=Southern region"_s}));
    EXPECT_TRUE(Log->Kinds.isEmpty());

    // South was unticked before the refusal and stays so; the accepted choice is therefore North
    // alone, not North and South.
    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"North"_s));
    Click(&form, u"ButtonOk"_s);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Filter->Items(), QStringList({u"North=Northern region"_s}));
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 1);
}

// With a single choice a new tick replaces the old one: South gives way to West, and West to east.
TEST_F(ItemsFilterDialog, ASingleChoiceFilterKeepsOneItem)
{
    Filter->SetMultiSelect(false);
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const QString &name :
         {u"MenuItemsAll"_s, u"MenuItemsInvert"_s, u"PopupItemsAll"_s, u"PopupItemsInvert"_s}) {
        // All and Invert could choose several items at once, so they are hidden in both menus.
        // None stays, as it leaves at most one item chosen.
        EXPECT_FALSE(Action(&form, name)->isVisible()) << name.toStdString();
    }
    EXPECT_TRUE(Action(&form, u"MenuItemsNone"_s)->isVisible());

    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"West"_s));
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"West"_s}));
    EXPECT_EQ(form.Dialog().Selection().Lines(), QStringList({u"West=Western region"_s}));
    ClickCheckBox(form.ListItems(), Row(form.ListItems(), u"east"_s));
    EXPECT_EQ(form.Dialog().Selection().Lines(), QStringList({u"east=Eastern region"_s}));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(Filter->Items(), QStringList({u"east=Eastern region"_s}));
}

// One case of the table below: three display settings of the filter and the text they must give
// the North row.
struct RowTextCase
{
    TFilterFormat Format;
    TFilterCaption Caption;
    // A set of flags; with none set the row has a single line.
    TFilterDetails Details;
    QString Expected;
};

class ItemsFilterRowText : public ItemsFilterDialog, public testing::WithParamInterface<RowTextCase>
{
};

TEST_P(ItemsFilterRowText, RowShowsTheFormatAndTheDetails)
{
    const RowTextCase &row = GetParam();
    // The settings belong to the filter, so they are made before the form loads it.
    Filter->SetFormat(row.Format);
    Filter->SetFormatCaption(row.Caption);
    Filter->SetDetails(row.Details);
    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    const QListWidgetItem *north = Row(form.ListItems(), u"North"_s);
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->text(), row.Expected);
    // A row is 44 high as soon as one detail flag is set and 24 otherwise, whatever the format.
    EXPECT_EQ(form.ListItems()->RowHeight(), row.Details.toInt() != 0 ? 44 : 24);
    // The view lays its rows out by the size hint, which has to agree with the height the list
    // reports.
    EXPECT_EQ(form.ListItems()->sizeHintForRow(0), form.ListItems()->RowHeight());
    // One case of the table has details, so the picture is written once and not overwritten by
    // another case.
    if (row.Details.toInt() != 0) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        TestSupport::saveScreenshot(&form, u"items-filter-desktop-details"_s);
    }
}

// Name with caption 2 gives "North (Hamburg)", but name with caption 1 gives "Northern region"
// with no separate name. In the last case the details form a second line, joined by a comma:
// "North, Hamburg" below "North".
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemsFilterRowText,
    testing::Values(RowTextCase{ffName, fcCaption1, {}, u"North"_s},
                    RowTextCase{ffNameCaption, fcCaption2, {}, u"North (Hamburg)"_s},
                    RowTextCase{ffNameCaption, fcCaption1, {}, u"Northern region"_s},
                    RowTextCase{ffCaptionName, fcCaption2, {}, u"Hamburg (North)"_s},
                    RowTextCase{ffCaption, fcCaption3, {}, u"North"_s},
                    RowTextCase{ffName, fcCaption1, TFilterDetails(fdName | fdCaption2),
                                u"North\nNorth, Hamburg"_s}));

// As a member of a table filter, Region is asked for with SHOW TABLE ITEMS, which carries the
// table, the subtable and the choices of the other member, Product.
TEST_F(ItemsFilterDialog, ATableFilterMemberIsNarrowedByTheOtherMembersAndDropsWhatIsGone)
{
    auto *table = new TIntTableFilter(&Frame);
    ASSERT_EQ(GlobalClassRegistry().StoredClassName(table), u"TIntTableFilter"_s);
    table->setObjectName(u"TableFilter1"_s);
    table->SetTable(u"Sales"_s);
    table->SetSubtable(u"Sales North"_s);
    auto *product = new TIntItemsFilter(table);
    product->setObjectName(u"Filter2"_s);
    product->SetReference(u"Product"_s);
    product->SetItemsProperty({u"P1=Bicycles"_s});
    // Moves the filter from the frame to the table filter, which then owns it; the collection
    // below only gives it a place.
    Filter->setParent(table);
    Filter->SetItemsProperty({u"North=Northern region"_s, u"South=Southern region"_s});
    table->ControlCollection()->AddControl(Filter, 0, 0);
    table->ControlCollection()->AddControl(product, 0, 1);
    ASSERT_TRUE(Filter->IsTableFilter());
    Log->Clear();

    TDesktopItemsFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    QByteArray expected = "SHOW TABLE ITEMS\r\nTABLE=[Sales]\r\nSUBTABLE=[Sales North]\r\n"
                          "DIMENSION=[Region].[Item].[Name]\r\n";
    // Adds the lines for Caption1 to Caption10, the ten captions an item can carry, after the line
    // for its name.
    for (int i = 1; i <= 10; ++i) {
        expected += "DIMENSION=[Region].[Caption" + QByteArray::number(i) + "].[Caption" +
                    QByteArray::number(i) + "]\r\n";
    }
    // Product's choice is sent as a FILTER line but Region's own is not; otherwise the list could
    // offer nothing beyond what is already chosen.
    expected += "FILTER=[Product].[P1]\r\nFIND=\r\nMAXRECORDS=1000\r\nUid=U1\r\n";
    EXPECT_EQ(Bodies(u"SHOW TABLE ITEMS"_s), QList<QByteArray>({expected}));
    EXPECT_EQ(RowTexts(form.ListItems()), QStringList({u"East"_s, u"North"_s}));
    EXPECT_EQ(CheckedNames(form.ListItems()), QStringList({u"North"_s}));
    // South no longer occurs in the table: it is no longer chosen.
    EXPECT_EQ(form.Dialog().Selection().Lines(), QStringList({u"North=Northern region"_s}));
    Click(&form, u"ButtonOk"_s);
    EXPECT_EQ(Filter->Items(), QStringList({u"North=Northern region"_s}));
    // Nothing was clicked, yet there is one edit: without South the selection differs from the
    // filter's two items, and OK writes that difference.
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 1);
}

// An error reply makes LoadFilter return false with one message, which tells the caller not to
// show the form.
TEST_F(ItemsFilterDialog, AFailedRequestKeepsTheDialogClosed)
{
    MessageRecorder messages;
    Filter->SetReference(u"Missing"_s);
    TDesktopItemsFilterForm form;
    EXPECT_FALSE(form.LoadFilter(Filter));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(u"Dimension not found."_s));
}

// Unlike an error reply, a reply that lacks the caption fields still counts as loaded; the form
// opens with no rows.
TEST_F(ItemsFilterDialog, AReplyWithoutTheCaptionsLeavesTheListEmpty)
{
    Filter->SetReference(u"Broken"_s);
    TDesktopItemsFilterForm form;
    EXPECT_TRUE(form.LoadFilter(Filter));
    EXPECT_EQ(form.ListItems()->count(), 0);
}

TEST_F(ItemsFilterDialog, ClickingTheFilterOpensTheDialogAndOkAppliesTheChoice)
{
    RegisterDialogs();
    ASSERT_NO_FATAL_FAILURE(ShowFrame(Filter));
    bool seen = false;
    // The click on the filter does not return until the modal dialog closes, so the steps inside
    // it are queued beforehand and run in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TDesktopItemsFilterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // A failed assertion in the lambda leaves only the lambda. This flag lets the test itself
        // notice that the steps never ran.
        seen = true;
        EXPECT_EQ(form->pos(), Filter->mapToGlobal(QPoint(0, 0)));
        ClickCheckBox(form->ListItems(), Row(form->ListItems(), u"North"_s));
        QTest::mouseClick(form->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    });
    QTest::mouseClick(Filter, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Filter->Items(),
              QStringList({u"North=Northern region"_s, u"South=Southern region"_s}));
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 1);
    EXPECT_TRUE(Filter->Text().contains(u"North"_s));

    // A fixed filter opens nothing.
    Filter->SetFixed(true);
    // An opened dialog would load its items, so an unchanged number of requests shows that the
    // click did nothing.
    const qsizetype requests = Server.requests().size();
    QTest::mouseClick(Filter, Qt::LeftButton);
    EXPECT_EQ(Server.requests().size(), requests);
    // The registered dialogs are global; they are taken out again so that a later test starts
    // without them.
    SetFilterDialogs(nullptr);
}

TEST_F(ItemsFilterDialog, PhonePageAppliesTheChoiceAndFreesItself)
{
    DesktopMode = false;
    QPointer<TAppItemsFilterForm> page = new TAppItemsFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(Bodies(u"SHOW ITEMS"_s), QList<QByteArray>({RegionRequest}));
    EXPECT_EQ(RowTexts(page->ListItems()),
              QStringList({u"east"_s, u"North"_s, u"South"_s, u"West"_s}));
    // Invert turns South into east, North and West. None and All then lead to all four, and the
    // click on West leaves three.
    Click(page, u"ButtonItemsInvert"_s);
    EXPECT_EQ(CheckedNames(page->ListItems()), QStringList({u"east"_s, u"North"_s, u"West"_s}));
    TestSupport::saveScreenshot(page, u"items-filter-phone"_s);
    Click(page, u"ButtonItemsNone"_s);
    Click(page, u"ButtonItemsAll"_s);
    ClickCheckBox(page->ListItems(), Row(page->ListItems(), u"West"_s));
    Click(page, u"ButtonOk"_s);
    EXPECT_EQ(Filter->Items(), QStringList({u"east=Eastern region"_s, u"North=Northern region"_s,
                                            u"South=Southern region"_s}));
    EXPECT_EQ(Log->Edits(u"Filter1"_s), 1);
    QTest::qWait(0);
    // A deletion by deleteLater waits for the event loop. Sending these events by hand carries it
    // out now, so the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

// The page works on a filter it does not own; when the filter is deleted under it, it has to go as
// well, without OK or Cancel.
TEST_F(ItemsFilterDialog, PhonePageClosesWhenItsFilterGoesAway)
{
    DesktopMode = false;
    QPointer<TAppItemsFilterForm> page = new TAppItemsFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    delete Filter;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(ItemsFilterDialog, PhonePageThatCannotLoadIsFreedAtOnce)
{
    MessageRecorder messages;
    DesktopMode = false;
    RegisterDialogs();
    Filter->SetReference(u"Missing"_s);
    // Counted before the call: a page left behind after the failed load would show up as one more
    // top-level widget.
    const int before = int(QApplication::topLevelWidgets().size());
    FilterDialogs()->OpenItemsFilter(Filter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
    EXPECT_EQ(messages.messages().size(), 1);
    SetFilterDialogs(nullptr);
}

// With true the reader takes name and value apart at the first equals sign: "A=B=C" gives the name
// "A", "Caption1=x=y" the caption "x=y", and "plain", having no sign, an empty caption. With false
// the values are taken as they are.
TEST(ItemsFilterReply, TableValuesAreSplitAtTheirFirstEquals)
{
    TCommandTable table;
    table.AddField({0, u"Item"_s, ftString, nullptr});
    for (int i = 1; i <= 10; ++i)
        table.AddField({i, u"Caption"_s + QString::number(i), ftString, nullptr});
    // Eleven values for eleven fields: these two and nine more from the loop. Captions.at(0) is
    // therefore Caption1.
    TVariantArray record{TVariant(u"A=B=C"_s), TVariant(u"Caption1=x=y"_s)};
    for (int i = 2; i <= 10; ++i)
        record.append(TVariant(u"plain"_s));
    table.AddRecord(record);
    QList<TFilterItemRow> rows;
    ASSERT_TRUE(ReadItemsFilterReply(table, true, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).Name, u"A"_s);
    EXPECT_EQ(rows.at(0).Captions.at(0), u"x=y"_s);
    EXPECT_EQ(rows.at(0).Captions.at(1), QString());
    // Reads into the same list again; the row of the first call must be replaced, because index 0
    // is checked once more.
    ASSERT_TRUE(ReadItemsFilterReply(table, false, rows));
    EXPECT_EQ(rows.at(0).Name, u"A=B=C"_s);
    EXPECT_EQ(rows.at(0).Captions.at(1), u"plain"_s);
}

TEST_F(ItemsFilterDialog, TheDemoDataAnswersTheDialogs)
{
    TestServer demo;
    ASSERT_TRUE(demo.start());
    ASSERT_TRUE(TestSupport::LoadSampleData(demo));
    // Points the shared connection at the second server, so the requests below go to the sample
    // data instead of the base fixture's server.
    Connection.SetPort(demo.port());
    Connection.SetHost(demo.host());
    Filter->SetDetails(TFilterDetails(fdCaption1));
    {
        TDesktopItemsFilterForm form;
        ASSERT_TRUE(form.LoadFilter(Filter));
        EXPECT_EQ(RowTexts(form.ListItems()),
                  QStringList({u"East\nEastern region"_s, u"North\nNorthern region"_s,
                               u"South\nSouthern region"_s, u"West\nWestern region"_s}));
        form.show();
        Find(form.EditFind(), u"n"_s);
        // The search ignores case. Each of the four captions contains an "n" somewhere, yet only
        // North is found.
        EXPECT_EQ(RowTexts(form.ListItems()), QStringList({u"North\nNorthern region"_s}));
    }
    auto *tree = new TIntTreeFilter(&Frame);
    tree->setObjectName(u"TreeFilter1"_s);
    tree->SetReference(u"City=Regions"_s);
    TDesktopTreeFilterForm form;
    ASSERT_TRUE(form.LoadFilter(tree));
    // The four regions, each with its four cities.
    EXPECT_EQ(form.ListItems()->count(), 20);
    EXPECT_EQ(form.ListItems()->item(1)->text(), u"   Bremen"_s);
}

} // namespace
