/*
 * Drives the list editors for a tab control's pages and for the items of a collection through real
 * clicks, keys and modal prompts. A test opens an editor, changes the list, then checks the edited
 * object itself, the object shown in the inspector and the modified mark on the worksheet's tab.
 * The tab tests share one control built by the fixture, while the inspector `work` also keeps the
 * open editors. A prompt's handler has to be installed before the click that opens the prompt,
 * because the click comes back only after the prompt was answered.
 */
#include "EditorCollection.h"
#include "EditorString.h"
#include "EditorTabControl.h"
#include "EditorTesting.h"
#include "IntFilterCollection.h"
#include "IntTabControl.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// A tab control with the pages "New", "Second" and "Third" (a label on "Second") in the
// worksheet's cell layout, in design mode.
class EditorTabCollectionTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        control = new TIntTabControl(grid);
        control->setObjectName(u"TabControlPages"_s);
        grid->ControlCollection()->AddControl(control, 0, 0)->SetRowSpan(3);
        // Init supplies the first page, "New": only two pages are created by hand below, yet the
        // tests find three.
        control->Init();
        control->CreateTab(u"Second"_s);
        control->CreateTab(u"Third"_s);
        // The label goes into the grid inside page 1 ("Second"), so it belongs to that page and
        // has to disappear when the page is deleted.
        auto *layout = control->Page(1)->findChild<TIntGrid *>();
        ASSERT_TRUE(layout);
        onSecond = AddLabel(layout, u"LabelOnSecond"_s, 0, 0);
        control->show();
        // Comes last, so that building the control does not count as a change and TabModified
        // reports only what the test does.
        frame->SetModified(false);
    }
    // The editors close first, while the control they edit, the inspector and the settings file
    // are still in place; the base class then takes these down.
    void TearDown() override
    {
        work.CloseEditors();
        InspectorEditorsFixture::TearDown();
    }
    // Opens through the control, as the program does, and then finds the form by the object it
    // edits. Callers assert the pointer before they use it.
    TEditorTabControlForm *OpenTabEditor()
    {
        control->OpenEditor();
        return TEditorContentForm::OpenEditorOf<TEditorTabControlForm>(control);
    }
    // Reads the captions from the control's pages and not from the editor's list, so a test
    // notices a list that changed without its control.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < control->PageCount(); ++i)
            captions.append(control->Page(i)->Text());
        return captions;
    }
    // Takes the modified state as the user sees it, from the asterisk that ends the caption of the
    // current worksheet tab.
    bool TabModified() const { return tabs.tabText(tabs.currentIndex()).endsWith(u'*'); }

    TIntTabControl *control = nullptr;
    // A QPointer turns null when the label is destroyed, which is how the delete test sees that a
    // page took its objects along.
    QPointer<TIntLabel> onSecond;
};

TEST_F(EditorTabCollectionTest, TabEditorAddsAPageAfterAskingForItsCaption)
{
    TEditorTabControlForm *editor = OpenTabEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(ListTexts(editor->Page()->List()), QStringList({u"New"_s, u"Second"_s, u"Third"_s}));
    // A second opening must come back to the form already open, so the inspector still counts one
    // editor.
    control->OpenEditor();
    EXPECT_EQ(work.Editors().size(), 1);
    TestSupport::saveScreenshot(editor, u"editor-tab-control"_s);

    TestSupport::WhenModal<TEditorStringForm>(
        [](TEditorStringForm *prompt) { prompt->ButtonCancel()->click(); });
    editor->NewClick();
    EXPECT_EQ(control->PageCount(), 3);
    EXPECT_FALSE(TabModified());

    QString asked;
    // Runs inside NewClick, so `asked` is filled when that call returns. Title and preset text are
    // joined by a bar: "Caption|New" is the title "Caption" with "New" suggested.
    TestSupport::WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->windowTitle() + u'|' + prompt->EditString()->text();
        prompt->EditString()->setText(u"Fourth"_s);
        prompt->ButtonOk()->click();
    });
    editor->NewClick();
    EXPECT_EQ(asked, u"Caption|New"_s);
    EXPECT_EQ(Captions(), QStringList({u"New"_s, u"Second"_s, u"Third"_s, u"Fourth"_s}));
    EXPECT_TRUE(control->Page(3)->findChild<TIntGrid *>());
    EXPECT_EQ(work.InspectedObject(), control->Page(3));
    EXPECT_EQ(editor->Page()->Selected(), 3);
    EXPECT_TRUE(TabModified());
}

TEST_F(EditorTabCollectionTest, TabEditorDeletesPagesWithTheirObjects)
{
    TEditorTabControlForm *editor = OpenTabEditor();
    ASSERT_TRUE(editor);
    editor->Page()->List()->setCurrentRow(1);
    // Sends the key to the list itself, so this covers the keyboard path; the later deletions call
    // DeleteClick directly.
    QTest::keyClick(editor->Page()->List(), Qt::Key_Delete);
    EXPECT_EQ(Captions(), QStringList({u"New"_s, u"Third"_s}));
    EXPECT_FALSE(onSecond);
    // Row 1 is gone, so the inspector goes to the page before it, row 0.
    EXPECT_EQ(work.InspectedObject(), control->Page(0));
    EXPECT_EQ(control->TabBar()->count(), 2);
    EXPECT_TRUE(TabModified());

    // The first page: nothing before it, the inspector is cleared; then the last one.
    editor->Page()->List()->setCurrentRow(0);
    editor->DeleteClick();
    EXPECT_EQ(Captions(), QStringList({u"Third"_s}));
    EXPECT_EQ(work.InspectedObject(), nullptr);
    editor->Page()->List()->setCurrentRow(0);
    editor->DeleteClick();
    EXPECT_EQ(control->PageCount(), 0);
    EXPECT_EQ(editor->Page()->List()->count(), 0);
}

TEST_F(EditorTabCollectionTest, MovingAPageChangesTheSavedOrderAndFlagsIt)
{
    TEditorTabControlForm *editor = OpenTabEditor();
    ASSERT_TRUE(editor);
    editor->Page()->List()->setCurrentRow(0);
    // The first page cannot go further up, and a move without effect must not flag the worksheet.
    editor->MoveClick(TListMove::Up);
    EXPECT_FALSE(TabModified());
    // Takes "New" from position 0 to 2, and the two other pages each go one place forward.
    editor->MoveClick(TListMove::Last);
    EXPECT_EQ(Captions(), QStringList({u"Second"_s, u"Third"_s, u"New"_s}));
    EXPECT_EQ(control->TabBar()->tabText(2), u"New"_s);
    EXPECT_EQ(editor->Page()->Selected(), 2); // the moved page stays in the inspector
    EXPECT_TRUE(TabModified());

    // The editor keeps its bounds per class without a page.
    editor->close();
    // The test does not return to an event loop here, so pending deletions are delivered by hand
    // before the settings are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The default passed is 0, so reading -1 proves that the value was really written under the
    // combined class names of form and control.
    EXPECT_EQ(TRegistryIni(SettingsFileName)
                  .ReadInteger(u"TEditorTabControlForm.TIntTabControl"_s, u"Tab"_s, 0),
              -1);
}

// A filter list that describes its entries' names as an attribute.
class TDescribedFilters : public TIntFilterCollection
{
public:
    using TIntFilterCollection::TIntFilterCollection;
    int AttributeCount() const override { return 2; }
    QString AttributeName(int index) const override { return index == 0 ? u"Name"_s : u"At"_s; }
    // Attribute 0 is the item's name and attribute 1 its position, so the two values differ and a
    // mix-up would show in the text.
    QString AttributeValue(int index, int item) const override
    {
        return index == 0 ? Items(item)->Name() : QString::number(item);
    }
};

TEST_F(EditorTabCollectionTest, CollectionEditorListsItemsAddsAndOpensOncePerCollection)
{
    TIntFilterCollection filters(frame);
    filters.Add()->SetName(u"FilterRegion"_s);
    filters.Add()->SetName(u"FilterProduct"_s);
    // Opens by title and collection, then looks the form up by the collection alone. Calling it
    // twice must therefore give the same form.
    auto open = [&] {
        OpenCollectionEditor(u"Filters"_s, &filters);
        return TEditorContentForm::OpenEditorOf<TEditorCollectionForm>(&filters);
    };
    TEditorCollectionForm *editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"Filters"_s);
    EXPECT_EQ(ListTexts(editor->Page()->List()),
              QStringList({u"0 - TIntFilterItem"_s, u"1 - TIntFilterItem"_s}));
    EXPECT_EQ(open(), editor);
    EXPECT_EQ(work.Editors().size(), 1);
    TestSupport::saveScreenshot(editor, u"editor-collection"_s);

    editor->NewClick();
    EXPECT_EQ(filters.Count(), 3);
    EXPECT_EQ(work.InspectedObject(), filters.Item(2));
    EXPECT_EQ(editor->Page()->Selected(), 2);
    EXPECT_TRUE(TabModified());

    frame->SetModified(false);
    editor->Page()->List()->setCurrentRow(1);
    editor->MoveClick(TListMove::First);
    EXPECT_EQ(filters.Items(0)->Name(), u"FilterProduct"_s);
    EXPECT_TRUE(TabModified());
    editor->Page()->List()->setCurrentRow(0);
    // Row 0 is "FilterProduct" after the move. Nothing comes before it, so the inspector is
    // cleared and "FilterRegion" moves up to position 0.
    editor->DeleteClick();
    EXPECT_EQ(filters.Count(), 2);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_EQ(filters.Items(0)->Name(), u"FilterRegion"_s);

    TDescribedFilters described(frame);
    described.Add()->SetName(u"FilterRegion"_s);
    // Described attributes replace the "0 - TIntFilterItem" form: each is written as name, colon
    // and value, joined by commas.
    EXPECT_EQ(TEditorCollectionForm::ItemText(&described, 0), u"Name: FilterRegion, At: 0"_s);
}

TEST_F(EditorTabCollectionTest, InspectorRowOpensTheCollectionEditor)
{
    ASSERT_TRUE(HasInspectorOpener(u"TEditorCollectionForm"_s));
    TInspectorEdit edit;
    edit.Object = grid;
    edit.Name = u"ColumnCollection"_s;
    // False is no failure here: the editor opens as a form of its own, which the lookup below
    // finds by the grid's column collection.
    EXPECT_FALSE(OpenInspectorDialog(u"TEditorCollectionForm"_s, edit));
    auto *editor =
        TEditorContentForm::OpenEditorOf<TEditorCollectionForm>(grid->ColumnCollection());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"ColumnCollection"_s);
    EXPECT_EQ(editor->Page()->List()->count(), 4);
}

} // namespace
