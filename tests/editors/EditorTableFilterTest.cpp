/*
 * Covers the ways a filter gets into a table filter, by the chooser dialog, by the editor's New
 * command and by a dropped database item, and how the editor then moves and deletes the members.
 * The chooser reads the table's fields and the database's dimensions from the test server, leaves
 * out what is already filtered and creates the ticked entries on OK; a tree picker opened from it
 * can attach a tree to a dimension. The tests compare the container's members with the editor's
 * list, the inspector and the modified mark. Modal forms are answered by handlers installed before
 * the click that opens them.
 */
#include "EditorTableFilter.h"
#include "ChartClasses.h"
#include "EditorTableFilterReference.h"
#include "EditorTableFilterTreeReference.h"
#include "EditorTesting.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// A table "Sales" whose fields hold a date dimension of its own (Month) and whose database has
// fixed date dimensions the table lacks (Year, Day): a server the sample data does not model.
const QString ConversionFields = uR"(rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Dimension | Product | | False
  record Dimension | Customer | | False
  record Dimension | Month | Date | True
  record Double | Revenue | | False
  record String | Remark | | False

rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  field Fixed Boolean
  record Region | | False
  record Product | | False
  record Customer | | False
  record Year | Date | True
  record Month | Date | True
  record Day | Date | True
)"_s;

// A table filter over such a "Sales" table with a member for Region, in a worksheet in design
// mode, against the sample server's other lookups.
class EditorTableFilterTest : public SampleLookupEditorsFixture
{
protected:
    void SetUp() override
    {
        SampleLookupEditorsFixture::SetUp();
        // These rules come on top of the lookups the base class has loaded. The tests need both:
        // the fields of "Sales" from here and trees such as "Product groups" from the sample.
        ASSERT_TRUE(server.loadFixtures(ConversionFields));
        container = new TIntTableFilter(grid);
        container->setObjectName(u"TableFilterSales"_s);
        container->Init();
        container->SetTable(u"Sales"_s);
        grid->ControlCollection()->AddControl(container, 0, 0)->SetRowSpan(4);
        container->show();
        // The second argument names a tree; left empty, the filter is on the dimension alone. This
        // member takes position 0, so filters added by a test start at 1.
        container->AddFilter(u"Region"_s, QString())->setObjectName(u"FilterRegion"_s);
        frame->SetModified(false);
    }
    void TearDown() override
    {
        work.CloseEditors();
        SampleLookupEditorsFixture::TearDown();
    }
    TEditorTableFilterForm *OpenEditor()
    {
        container->OpenEditor();
        return TEditorContentForm::OpenEditorOf<TEditorTableFilterForm>(container);
    }
    // Matches the whole text, so "Product" does not find "Product (Product groups)". Gives null
    // when there is no such entry, and the first one when several are equal.
    static QListWidgetItem *Entry(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }
    // Walks the container's own members but words them with the editor's MemberText, so the
    // container's order can be compared in the form the list shows.
    QStringList MemberTexts() const
    {
        QStringList texts;
        for (const QWidget *member : container->Members())
            texts.append(TEditorTableFilterForm::MemberText(member));
        return texts;
    }

    // Collects the messages over the whole test, so a check for silence has to compare counts and
    // not look at the last message.
    TestSupport::MessageRecorder messages;
    TIntTableFilter *container = nullptr;
};

TEST_F(EditorTableFilterTest, ChooserOffersWhatHasNoFilterAndCreatesConversionsFirst)
{
    TEditorTableFilterReferenceForm chooser;
    chooser.LoadTableFilter(container);
    EXPECT_EQ(TestSupport::RequestBodies(server).value(0),
              TestSupport::RequestBody({u"SHOW TABLE FIELDS"_s, u"TABLE=[Sales]"_s}));
    EXPECT_EQ(chooser.windowTitle(), u"Table: Sales"_s);
    // Month is a date dimension of the table itself: listed once, among the dimensions.
    EXPECT_EQ(ListTexts(chooser.PageDimensions()->List()),
              QStringList({u"Product"_s, u"Customer"_s, u"Month"_s}));
    // The database's fixed date dimensions are Year, Month and Day; Month is already a dimension
    // of the table, which leaves Year and Day. Region is missing from the other page because SetUp
    // gave it a filter.
    EXPECT_EQ(ListTexts(chooser.PageConversions()->List()), QStringList({u"Year"_s, u"Day"_s}));
    chooser.show();

    chooser.PageDimensions()->List()->setCurrentRow(0);
    // Installed ahead of TreeClick, which opens the picker for the current row, here Product.
    TestSupport::WhenModal<TEditorTableFilterTreeReferenceForm>(
        [](TEditorTableFilterTreeReferenceForm *picker) {
            TestSupport::saveScreenshot(picker, u"editor-table-filter-tree-reference"_s);
            picker->List()->setCurrentRow(0);
            picker->ButtonOk()->click();
        });
    chooser.TreeClick(true);
    // Choosing a tree ticks the entry and adds the tree to its text, so it has to be looked up by
    // the new text.
    QListWidgetItem *product =
        Entry(chooser.PageDimensions()->List(), u"Product (Product groups)"_s);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->checkState(), Qt::Checked);
    TestSupport::saveScreenshot(&chooser, u"editor-table-filter-reference"_s);
    chooser.TabControl()->setCurrentIndex(1);
    // Ticks both conversions in one go, Year and Day.
    chooser.PageConversions()->Command(u"All"_s)->trigger();
    chooser.ButtonOk()->click();
    EXPECT_EQ(chooser.result(), mrOk);

    // Region from SetUp, plus Year, Day and Product. Conversions are created ahead of dimensions,
    // so they take positions 1 and 2 and the tree filter position 3, although Product was ticked
    // first.
    EXPECT_EQ(container->MemberCount(), 4);
    EXPECT_EQ(container->FindFilter(u"Year"_s), 1);
    EXPECT_EQ(container->FindFilter(u"Day"_s), 2);
    auto *tree = qobject_cast<TIntTreeFilter *>(container->Member(3));
    ASSERT_TRUE(tree);
    // A tree filter's reference is the dimension and the tree joined by an equals sign.
    EXPECT_EQ(tree->Reference(), u"Product=Product groups"_s);
    // The chooser leaves the filter it created last in DialogResultObject.
    EXPECT_EQ(DialogResultObject.data(), tree);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorTableFilterTest, NoneInTheTreePickerKeepsTheTickAndGivesAnItemsFilter)
{
    TEditorTableFilterReferenceForm chooser;
    chooser.LoadTableFilter(container);
    chooser.show();
    EXPECT_EQ(messages.messages().size(), 0);
    // No row is current yet, so the click has to end in a message without opening a picker.
    chooser.TreeClick(true);
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    chooser.PageDimensions()->List()->setCurrentRow(0);
    // The first pass attaches a tree with OK and the second takes it away with None, so the entry
    // goes through both states before it is checked.
    for (const bool none : {false, true}) {
        TestSupport::WhenModal<TEditorTableFilterTreeReferenceForm>(
            [none](TEditorTableFilterTreeReferenceForm *picker) {
                // A tree is selected in both passes; None has to disregard it.
                picker->List()->setCurrentRow(0);
                (none ? picker->ButtonNone() : picker->ButtonOk())->click();
            });
        chooser.TreeClick(true);
    }
    QListWidgetItem *product = chooser.PageDimensions()->List()->item(0);
    EXPECT_EQ(product->text(), u"Product"_s);
    EXPECT_EQ(product->checkState(), Qt::Checked);
    chooser.ButtonOk()->click();
    // The tick outlived None, so a filter is still created, but as an items filter because no tree
    // is attached.
    EXPECT_TRUE(qobject_cast<TIntItemsFilter *>(container->Member(1)));
}

TEST_F(EditorTableFilterTest, FailedFieldLookupCreatesNothing)
{
    // The field rule above answers for "Sales", not for this name, so the lookup fails and the
    // chooser has nothing to offer.
    container->SetTable(u"Nowhere"_s);
    TEditorTableFilterReferenceForm chooser;
    chooser.LoadTableFilter(container);
    EXPECT_EQ(chooser.PageDimensions()->List()->count(), 0);
    EXPECT_FALSE(chooser.TabControl()->isTabVisible(1));
    chooser.show();
    // OK with nothing ticked still closes normally: the count stays at 1, the Region member, and
    // no result object is set.
    chooser.ButtonOk()->click();
    EXPECT_EQ(container->MemberCount(), 1);
    EXPECT_FALSE(DialogResultObject);
}

TEST_F(EditorTableFilterTest, EditorListsMembersAndAddsThroughTheChooser)
{
    container->AddFilter(u"Product"_s, u"Product groups"_s)->setObjectName(u"FilterGroups"_s);
    // Stands on the worksheet and not in the container, so it does not turn up in the editor's
    // list below. Its reference has no tree part, which leaves the place after the comma empty:
    // "(Customer, )".
    auto *bare = new TIntTreeFilter(frame);
    bare->setObjectName(u"FilterBare"_s);
    bare->SetReference(u"Customer"_s);
    EXPECT_EQ(TEditorTableFilterForm::MemberText(bare), u"FilterBare (Customer, )"_s);
    TEditorTableFilterForm *editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(
        ListTexts(editor->Page()->List()),
        QStringList({u"FilterRegion (Region)"_s, u"FilterGroups (Product, Product groups)"_s}));
    EXPECT_EQ(editor->windowTitle(), u"TableFilterSales"_s);
    container->OpenEditor();
    EXPECT_EQ(work.Editors().size(), 1);
    TestSupport::saveScreenshot(editor, u"editor-table-filter"_s);

    TestSupport::WhenModal<TEditorTableFilterReferenceForm>(
        [](TEditorTableFilterReferenceForm *chooser) {
            // Setting the tick is enough to get a filter; the tree picker is needed only to attach
            // a tree.
            chooser->PageDimensions()->List()->item(0)->setCheckState(Qt::Checked);
            chooser->ButtonOk()->click();
        });
    editor->NewClick();
    EXPECT_EQ(container->MemberCount(), 3);
    // The new filter goes to the end, position 2 after the two existing ones, and is at once the
    // inspected object and the selected row.
    EXPECT_EQ(work.InspectedObject(), container->Member(2));
    EXPECT_EQ(editor->Page()->Selected(), 2);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorTableFilterTest, DeleteAndMovesKeepTheInspectorAndFlagTheWorksheet)
{
    container->AddFilter(u"Product"_s, QString())->setObjectName(u"FilterProduct"_s);
    container->AddFilter(u"Customer"_s, QString())->setObjectName(u"FilterCustomer"_s);
    TEditorTableFilterForm *editor = OpenEditor();
    ASSERT_TRUE(editor);
    editor->Page()->List()->setCurrentRow(0);
    // True moves up and false moves down. Region is already first, so the move up changes nothing
    // and must leave the worksheet unflagged.
    editor->MoveClick(true);
    EXPECT_FALSE(TabModified());
    editor->MoveClick(false);
    EXPECT_EQ(MemberTexts(), QStringList({u"FilterProduct (Product)"_s, u"FilterRegion (Region)"_s,
                                          u"FilterCustomer (Customer)"_s}));
    // The selection follows the moved filter from row 0 to row 1, so the Delete key below removes
    // Region.
    EXPECT_EQ(editor->Page()->Selected(), 1);
    EXPECT_TRUE(TabModified());

    frame->SetModified(false);
    QTest::keyClick(editor->Page()->List(), Qt::Key_Delete);
    EXPECT_EQ(MemberTexts(),
              QStringList({u"FilterProduct (Product)"_s, u"FilterCustomer (Customer)"_s}));
    // The member behind the deleted one moves up into row 1 and is inspected next, so the position
    // stays and the object changes.
    EXPECT_EQ(work.InspectedObject(), container->Member(1));
    EXPECT_EQ(editor->Page()->Selected(), 1);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorTableFilterTest, DropsCheckForAFilterBeforeTheTable)
{
    TEditorTableFilterForm *editor = OpenEditor();
    ASSERT_TRUE(editor);
    // One drop and its outcome. A refused drop fills `message` and leaves `added` empty, an
    // accepted one does the reverse. Where `parent` is set it holds the dimension, and `name` is
    // the tree.
    struct Case
    {
        int kind;
        QString name;
        QString parent;
        QString message;
        QString added;
    };
    // All drops go to the same container, so accepted filters stay for the cases after them.
    // "Sales areas" is refused although Region's filter has no tree: one filter per dimension is
    // the rule.
    const QList<Case> cases = {
        {13, u"Region"_s, QString(), u"Filter already exists."_s, QString()},
        {13, u"Planet"_s, QString(), u"Dimension not in table."_s, QString()},
        {36, u"Sales areas"_s, u"Region"_s, u"Filter already exists."_s, QString()},
        {13, u"Customer"_s, QString(), QString(), u"Customer"_s},
        {36, u"Product groups"_s, u"Product"_s, QString(), u"Product=Product groups"_s},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name.toStdString());
        // Earlier cases have left their messages in the recorder, so silence is measured as a
        // count that did not grow.
        const qsizetype before = messages.messages().size();
        frame->SetModified(false);
        EXPECT_EQ(editor->DropDatabaseItem(entry.kind, entry.name, entry.parent),
                  !entry.added.isEmpty());
        if (entry.added.isEmpty()) {
            EXPECT_EQ(messages.lastMessage(), entry.message);
            EXPECT_FALSE(TabModified());
            continue;
        }
        EXPECT_EQ(messages.messages().size(), before);
        // An accepted drop puts the new filter in the inspector, which spares the test from
        // working out its position.
        auto *member = qobject_cast<TIntFilterControl *>(work.InspectedObject());
        ASSERT_TRUE(member);
        EXPECT_EQ(member->Reference(), entry.added);
        EXPECT_TRUE(TabModified());
    }
}

} // namespace
