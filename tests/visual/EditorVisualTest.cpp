/*
 * Drives the visual script editor window against a local test server and checks what it shows,
 * asks and writes back. The fixture builds a table with columns of several kinds; a test then
 * loads server replies, hands the window a script and operates its trees, tabs, menus and buttons.
 * Results are read from three places: the window itself, the recorded messages and questions, and
 * the script stored in the table. The order matters throughout: replies have to be loaded before
 * the window opens, and an answer or a callback for a modal dialog has to be set before the action
 * that asks or opens it.
 */
#include "EditorVisual.h"
#include "../workbench/DesignFixture.h"
#include "EditorVisualField.h"
#include "EditorVisualLookup.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "Language.h"
#include "RegistryIni.h"
#include "RequestLine.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilList.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualRegistration.h"
#include "WidgetTestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using CommandEnums::TFieldKind;
using TestSupport::RequestBody;

// Server replies for the two catalogue requests made on opening. The records are not sorted and
// one group is spelled "functions" beside "Functions", so the tests can tell that the window sorts
// the entries and joins groups without regard to case. Month is the fixed dimension, Region is
// not.
const QString Catalogue = uR"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Fixed Boolean
  record Region | False
  record Month | True

rule SHOW VISUAL COMMANDS
  match FILTER=[SELECT]
  output OK
  field Name String
  field Caption String
  field ItemInputs Integer
  field Group String
  record Subtraction | Subtraction | 2 | Operators
  record Field | Field | 0 | Fields
  record Addition | Addition | 2 | Operators
  record Number | Number | 0 | Values
  record CumulatedSum | Cumulated Sum | 0 | Fields
  record IfThenElse | If Then Else | 3 | Functions
  record Interpolate | Interpolate | 4 | functions
)"_s;

// Reads column 0 of the direct children in display order and does not descend further. The parent
// is dereferenced at once, so callers assert the folders first.
QStringList TreeTexts(const QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts.append(parent->child(i)->text(0));
    return texts;
}

// Keeps the display order, so comparing the result checks the sorting of the folders as well as
// their names.
QStringList TopTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

// Gives a stored script as the list of lines the table property uses. Splitting leaves an empty
// string after a final newline; removing all empty strings drops it, and blank lines inside the
// file with it.
QStringList Golden(const QString &name)
{
    QStringList lines =
        TestSupport::readTextFile(TestSupport::sourcePath(u"tests/visual/golden/"_s + name))
            .split(u'\n');
    lines.removeAll(QString());
    return lines;
}

// The tab order is the order in which the calculations are saved, so the tests on moving tabs
// compare this list.
QStringList TabTexts(const QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

// A canvas of one linked pair: a field node read into a subtraction (one open output).
void Fill(TVisualGroup *group, const QString &reads)
{
    TVisualItem *field = group->NewItem(u"Field"_s, u"Field"_s, 0);
    field->SetField(reads);
    group->AddItem(field);
    // The node has two inputs but just input 0 is linked below. An open input does not stop
    // saving: the test on variables read too early saves two groups made here.
    TVisualItem *minus = group->NewItem(u"Subtraction"_s, u"Subtraction"_s, 2);
    minus->setPos(0, 96);
    group->AddItem(minus);
    // The link runs from the field's output to input 0 of the subtraction. This uses up the
    // field's output and leaves the subtraction's as the result of the group.
    group->DragLink(field, VisualGeometry::OutputIndex, minus, 0);
}

// Common ground of the tests here: a started server, a connection to it, a settings file that
// begins absent, and a table on the frame whose columns supply the fields of the editor.
class EditorVisualTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the table below is created on its frame.
        DesignFixture::SetUp();
        InitFolders();
        // A run that broke off may have left its settings behind; stored sizes and grid ticks
        // would then change how the window starts. Removing a file that does not exist merely
        // returns false.
        QFile::remove(SettingsFileName);
        // The server must be running before the connection is pointed at it. A fatal failure in
        // SetUp makes the test framework skip the test body.
        ASSERT_TRUE(server.start());
        TestSupport::ConnectTo(connection, server);
        table = new TIntTable(frame);
        table->setObjectName(u"TableSales"_s);
        // The kinds are mixed on purpose of order: the field tree must regroup them as Region,
        // Month, then Revenue, Margin, Cost, then Remark, then Flag. Within a kind the column
        // order stays. Margin sits at index 3, which the inspector test relies on.
        const std::pair<TFieldKind, const char16_t *> columns[] = {
            {CommandEnums::fkDouble, u"Revenue"}, {CommandEnums::fkDimension, u"Region"},
            {CommandEnums::fkString, u"Remark"},  {CommandEnums::fkCalcDouble, u"Margin"},
            {CommandEnums::fkNone, u"Flag"},      {CommandEnums::fkDimension, u"Month"},
            {CommandEnums::fkDouble, u"Cost"}};
        for (const auto &[kind, field] : columns) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(QString::fromUtf16(field));
            column->SetFieldCaption(QString::fromUtf16(field));
        }
    }
    void TearDown() override
    {
        // Clears the settings written by windows of this test, so that the next test starts from
        // the defaults.
        QFile::remove(SettingsFileName);
        DesignFixture::TearDown();
    }
    // Prints the server's own parse errors when a fixture is refused. The assertion ends this
    // helper and not the calling test.
    void Load(const QString &fixtures)
    {
        ASSERT_TRUE(server.loadFixtures(fixtures))
            << server.fixtureErrors().join(u'\n').toStdString();
    }
    // The table and the window get the same script, so a later difference in the table's property
    // can come only from saving. The optional field names the calculation to show first.
    void Open(TEditorVisualForm &form, const QStringList &script, const QString &field = {})
    {
        table->SetVisualScript(script);
        form.LoadObject(frame, table, u"VisualScript"_s, script, nullptr, field);
    }

    TestServer server;
    // Null until SetUp has created it on the frame; this class does not delete it.
    TIntTable *table = nullptr;
};

TEST_F(EditorVisualTest, OpeningAsksForTheCatalogueAndFillsBothTrees)
{
    // Opening the window sends the catalogue requests at once, so the replies have to be in place
    // by then.
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s), u"margin"_s);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(server);
    // Two requests have gone out by now. The second must carry the filter that the rule in the
    // catalogue matches on.
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies.at(1), RequestBody({u"SHOW VISUAL COMMANDS"_s, u"FILTER=[SELECT]"_s}));
    EXPECT_EQ(form.windowTitle(), u"Visual Script: TableSales"_s);

    // A fatal check, because both folders are dereferenced below.
    ASSERT_EQ(TopTexts(form.TreeFields()), QStringList({u"Fields"_s, u"Variables"_s}));
    // Dimensions, numbers, texts, the rest, each by column; a described calculation shows the
    // first line of its description.
    EXPECT_EQ(TreeTexts(form.TreeFields()->topLevelItem(0)),
              QStringList({u"Region"_s, u"Month"_s, u"Revenue"_s, u"Margin (Revenue minus cost)"_s,
                           u"Cost"_s, u"Remark"_s, u"Flag"_s}));
    // Month is the second dimension. Its record says True for Fixed, which gives it the image of a
    // fixed dimension.
    const QTreeWidgetItem *month = form.TreeFields()->topLevelItem(0)->child(1);
    EXPECT_EQ(month->data(0, ImageIndexRole).toInt(), 49);
    const QStringList variables = TreeTexts(form.TreeFields()->topLevelItem(1));
    // There are exactly twenty variables, which is why the tests below use Var21 as a name that
    // cannot be read.
    ASSERT_EQ(variables.size(), 20);
    EXPECT_EQ(variables.first(), u"Var1"_s);
    EXPECT_EQ(variables.last(), u"Var20"_s);
    // The lookup trims blanks and ignores case but returns the stored spelling: " var3 " gives
    // "Var3". A dimension cannot be calculated, so Region gives an empty string although it stands
    // in the tree.
    EXPECT_EQ(form.FindField(u" var3 "_s), u"Var3"_s);
    EXPECT_EQ(form.FindField(u"Region"_s), QString());
    // The same columns feed the lookup dialog: Region and Month are the dimensions, Remark is the
    // one text.
    EXPECT_EQ(form.LookupDimensions().size(), 2);
    EXPECT_EQ(form.LookupStrings().size(), 1);

    // Seven records with five spellings of a group end up in four folders, since "functions" joins
    // "Functions". Folders and entries are both in alphabetical order, unlike the reply.
    EXPECT_EQ(TopTexts(form.TreeCommands()),
              QStringList({u"Fields"_s, u"Functions"_s, u"Operators"_s, u"Values"_s}));
    EXPECT_EQ(TreeTexts(form.TreeCommands()->topLevelItem(0)),
              QStringList({u"Cumulated Sum"_s, u"Field"_s}));
    EXPECT_EQ(TreeTexts(form.TreeCommands()->topLevelItem(1)),
              QStringList({u"If Then Else"_s, u"Interpolate"_s}));
    EXPECT_EQ(TreeTexts(form.TreeCommands()->topLevelItem(2)),
              QStringList({u"Addition"_s, u"Subtraction"_s}));

    ASSERT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s}));
    EXPECT_EQ(form.ActiveGroup()->Items().size(), 3);
    EXPECT_EQ(form.MemoInfos()->toPlainText(), u"Revenue minus cost"_s);
    EXPECT_TRUE(form.MemoInfos()->isEnabled());
    // Loading and writing out without an edit must give back the same lines.
    EXPECT_EQ(form.SaveGroups(), Golden(u"margin.script"_s));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TestSupport::saveScreenshot(&form, u"editor-visual"_s);
}

// Catalogue replies the tree cannot take: (fixture, command tree folders, whether the script
// loses parts).
struct TCatalogueRow
{
    // Becomes part of the test's name, so it must be unique in the suite and consist of letters,
    // digits or underscores.
    const char16_t *Name;
    QString Fixture;
    // Empty means that no command may be offered at all; the test then also expects the script's
    // items to be lost.
    QStringList Folders;
};

// Adds a row of the table below to the fixture, so each row runs as a test with a server and table
// of its own.
class EditorVisualCatalogueTest : public EditorVisualTest,
                                  public ::testing::WithParamInterface<TCatalogueRow>
{
};

TEST_P(EditorVisualCatalogueTest, UnusableRowsAreNotOfferedAndLostPartsAreNamed)
{
    Load(GetParam().Fixture);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s));
    EXPECT_EQ(TopTexts(form.TreeCommands()), GetParam().Folders);
    // Without commands no item of the script can be made. The script has three items but the
    // message gives two names, so a repeated name is reported once.
    if (GetParam().Folders.isEmpty()) {
        EXPECT_EQ(messages.messages().last(),
                  u"Parts of the script could not be read: Field, Subtraction"_s);
        // The calculation keeps its tab even when it has lost its items, so there is still an
        // active group to ask.
        EXPECT_TRUE(form.ActiveGroup()->Items().isEmpty());
    }
}

// A reply without the Group column or with an error is unusable as a whole. In the last row the
// columns are complete and the records are judged singly: input counts of -1 and "x" are refused,
// 0 is accepted, so just the Values folder remains.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorVisualCatalogueTest,
    ::testing::Values(
        TCatalogueRow{u"LacksGroup",
                      u"rule SHOW VISUAL COMMANDS\n  output OK\n  field Name String\n"
                      "  field Caption String\n  field ItemInputs Integer\n"
                      "  record Field | Field | 0\n"_s,
                      {}},
        TCatalogueRow{u"Fails", u"rule SHOW VISUAL COMMANDS\n  output Error: Not allowed.\n"_s, {}},
        TCatalogueRow{u"BadInputs",
                      u"rule SHOW VISUAL COMMANDS\n  output OK\n  field Name String\n"
                      "  field Caption String\n  field ItemInputs String\n  field Group String\n"
                      "  record Field | Field | -1 | Fields\n  record Subtraction | Sub | x | Ops\n"
                      "  record Number | Number | 0 | Values\n"_s,
                      {u"Values"_s}}),
    [](const auto &info) { return QString::fromUtf16(info.param.Name).toStdString(); });

TEST_F(EditorVisualTest, SavingAfterLostPartsAsksAndNoWritesNothing)
{
    Load(Catalogue);
    TEditorVisualForm form;
    QStringList script = Golden(u"margin.script"_s);
    // Var21 lies beyond the twenty variables, so its group is dropped together with the Number in
    // it. Var2 is valid, but the catalogue has no Lookup: that item goes with its input line,
    // while the Number after it stays.
    script.append({u"GROUP=Var21"_s, u"ITEM=Number"_s, u"GROUP=Var2"_s, u"ITEM=Lookup"_s,
                   u"ITEMINPUT=x"_s, u"ITEM=Number"_s});
    Open(form, script);
    EXPECT_EQ(messages.messages().last(),
              u"Parts of the script could not be read: Field \"Var21\", Lookup"_s);
    // The answer must be set before the click, because the question is asked and answered inside
    // it.
    messages.setAnswer(QMessageBox::No);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(messages.questions().last(),
              u"Parts of the script could not be read and will be removed. Save anyway?"_s);
    // After No the window stays open, the table still holds the script with its unreadable parts,
    // and the frame does not count as changed.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(table->VisualScript(), script);
    EXPECT_FALSE(frame->Modified());
    // The same click with the other answer now saves and closes the window.
    messages.setAnswer(QMessageBox::Yes);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // The readable calculation comes back line for line. The Var2 group follows with a GROUPINFOS
    // line that the input did not have; lines after the item's name are not compared.
    QStringList saved = Golden(u"margin.script"_s);
    EXPECT_EQ(table->VisualScript().mid(0, saved.size()), saved);
    EXPECT_EQ(table->VisualScript().mid(saved.size(), 3),
              QStringList({u"GROUP=Var2"_s, u"GROUPINFOS="_s, u"ITEM=Number"_s}));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorVisualTest, LostPartsAreNamedInGermanToo)
{
    Load(Catalogue);
    TLanguage german;
    german.SetId(u"DE"_s);
    TLanguage *previous = GlobalLanguage;
    // The global pointer now refers to a local object, so it has to be put back before this
    // function ends. The inner block makes sure the window is gone before that happens.
    GlobalLanguage = &german;
    {
        TEditorVisualForm form;
        Open(form, {u"GROUP=Var21"_s, u"ITEM=Number"_s});
        EXPECT_EQ(messages.lastMessage(),
                  u"Teile des Skripts konnten nicht gelesen werden: Field \"Var21\""_s);
        messages.setAnswer(QMessageBox::No);
        // With No as the answer, saving reports false to its caller.
        EXPECT_FALSE(form.SaveObject());
        EXPECT_EQ(messages.questions().last(), u"Teile des Skripts konnten nicht gelesen werden "
                                               u"und werden entfernt. Trotzdem speichern?"_s);
    }
    GlobalLanguage = previous;
}

// Checks on saving: (how the tabs are made, the message, the tab shown).
struct TCheckRow
{
    const char16_t *Name;
    // Builds the calculations in a window opened on an empty script.
    std::function<void(TEditorVisualForm &)> Make;
    QString Message;
    // Zero-based index of the tab that must be active after the refused save.
    int Tab;
};

// Joins the fixture with one row of faulty calculations.
class EditorVisualCheckTest : public EditorVisualTest,
                              public ::testing::WithParamInterface<TCheckRow>
{
};

TEST_P(EditorVisualCheckTest, SavingStopsAtTheFirstFaultyCalculation)
{
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, {});
    GetParam().Make(form);
    // Starting on the first tab shows that a fault in the second one makes the window switch to
    // it.
    form.TabControlGroups()->setCurrentIndex(0);
    form.show();
    form.MenuItem(u"MenuFileSave"_s)->trigger();
    EXPECT_EQ(messages.lastMessage(), GetParam().Message);
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), GetParam().Tab);
    // Checking comes before writing: even where the first calculation is valid, nothing of the
    // script reaches the table.
    EXPECT_TRUE(table->VisualScript().isEmpty());
    EXPECT_FALSE(frame->Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorVisualCheckTest,
    ::testing::Values(TCheckRow{u"InvalidField",
                                [](TEditorVisualForm &form) {
                                    // A valid first calculation, so the check has to go on to tab
                                    // 1 to find the fault.
                                    Fill(form.AddGroup(u"Var1"_s), u"Cost"_s);
                                    // Region is a dimension and its group is also empty. The
                                    // expected message speaks of the field, so the name is checked
                                    // before the content.
                                    form.AddGroup(u"Region"_s);
                                },
                                u"Invalid field \"Region\"."_s, 1},
                      TCheckRow{u"Empty", [](TEditorVisualForm &form) { form.AddGroup(u"Var1"_s); },
                                u"Empty visual script."_s, 0},
                      TCheckRow{u"TwoOutputs",
                                [](TEditorVisualForm &form) {
                                    Fill(form.AddGroup(u"Var1"_s), u"Cost"_s);
                                    TVisualGroup *group = form.AddGroup(u"Var2"_s);
                                    // Two numbers without a link leave two open outputs, so the
                                    // calculation has no single result.
                                    group->AddItem(group->NewItem(u"Number"_s, u"Number"_s, 0));
                                    group->AddItem(group->NewItem(u"Number"_s, u"Number"_s, 0));
                                },
                                u"Invalid visual script."_s, 1}),
    [](const auto &info) { return QString::fromUtf16(info.param.Name).toStdString(); });

TEST_F(EditorVisualTest, AVariableReadBeforeItIsCalculatedAsksAndFirstRemovesTheQuestion)
{
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, {});
    // Margin stands in tab 0 and reads Var3, which is calculated in tab 1. The order of the tabs
    // is the order of calculation, hence the question.
    Fill(form.AddGroup(u"Margin"_s), u"Var3"_s);
    Fill(form.AddGroup(u"Var3"_s), u"Cost"_s);
    form.show();
    messages.setAnswer(QMessageBox::No);
    EXPECT_FALSE(form.SaveObject());
    EXPECT_EQ(messages.questions().last(),
              u"Field \"Var3\" is used before in calculation \"Margin\". Save anyway?"_s);
    EXPECT_TRUE(table->VisualScript().isEmpty());
    // Emptied so that the later check for no questions covers the second save alone.
    messages.clear();
    // The move acts on the active tab: Var3 goes from index 1 to 0 and stays active, after which
    // Margin reads a value calculated before it.
    form.TabControlGroups()->setCurrentIndex(1);
    form.MenuItem(u"MenuMoveFirst"_s)->trigger();
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Var3"_s, u"Margin"_s}));
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 0);
    EXPECT_TRUE(form.SaveObject());
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(table->VisualScript().first(), u"GROUP=Var3"_s);
}

TEST_F(EditorVisualTest, SaveWritesThroughTheObjectAndCancelKeepsIt)
{
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s));
    form.show();
    // A line break would split an entry of the script, so it is stored as the character reference
    // &#10; and the description stays on one line.
    form.MemoInfos()->setPlainText(u"Revenue less cost\nper city"_s);
    // Saving from the menu writes to the table and leaves the window open, unlike the OK button.
    form.MenuItem(u"MenuFileSave"_s)->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(table->VisualScript().at(1), u"GROUPINFOS=Revenue less cost&#10;per city"_s);
    EXPECT_TRUE(frame->Modified());
    const QStringList saved = table->VisualScript();
    // A change made after the save. Cancel must drop it and leave the table at the saved state,
    // not at the script the window was opened with.
    form.ActiveGroup()->SelectAll();
    form.ActiveGroup()->DoColor(mcRed);
    form.ButtonCancel()->click();
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(table->VisualScript(), saved);
}

TEST_F(EditorVisualTest, FieldCommandsMakeFindAndDeleteCalculations)
{
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // New offers the fields without the format page; a dimension is refused.
    TestSupport::WhenModal<TEditorVisualFieldForm>([](TEditorVisualFieldForm *dialog) {
        EXPECT_FALSE(dialog->TabControl()->isTabVisible(1));
        // The first child of the Fields folder is the dimension Region, which cannot be
        // calculated.
        dialog->TreeFields()->setCurrentItem(dialog->TreeFields()->topLevelItem(0)->child(0));
        dialog->ButtonOk()->click();
    });
    // The callback is registered before this call, because the call does not return until the
    // dialog has been closed.
    form.MenuFieldNewClick();
    EXPECT_EQ(messages.lastMessage(), u"Invalid field selected."_s);
    TestSupport::WhenModal<TEditorVisualFieldForm>([](TEditorVisualFieldForm *dialog) {
        // The third variable, Var3. Its calculation is added as the last tab and becomes the
        // active one.
        dialog->TreeFields()->setCurrentItem(dialog->TreeFields()->topLevelItem(1)->child(2));
        dialog->ButtonOk()->click();
    });
    form.MenuFieldNewClick();
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s, u"Var3"_s}));
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 1);

    // A double click shows a calculation, or offers to make one; never for a dimension.
    QTreeWidgetItem *fields = form.TreeFields()->topLevelItem(0);
    // The child positions follow the sorted tree: Region 0, Month 1, Revenue 2, Margin 3, Cost 4.
    form.TreeFieldsDblClick(fields->child(3)); // Margin
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 0);
    form.TreeFieldsDblClick(fields->child(4)); // Cost
    EXPECT_EQ(messages.questions().last(), u"Field \"Cost\" not found. Create calculation?"_s);
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s, u"Var3"_s, u"Cost"_s}));
    // Remembering the count shows that the double click on a dimension asks nothing; the last
    // question alone would still be the one about Cost.
    const int asked = messages.questions().size();
    form.TreeFieldsDblClick(fields->child(0)); // Region
    EXPECT_EQ(messages.questions().size(), asked);

    // Left, Right and Last keep the moved tab active.
    form.TabControlGroups()->setCurrentIndex(2);
    // Cost moves from index 2 to 1.
    form.MenuItem(u"MenuMoveLeft"_s)->trigger();
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s, u"Cost"_s, u"Var3"_s}));
    // Cost goes to index 0 and then to index 2, so the two moves together restore the order from
    // before the step to the left.
    form.MenuItem(u"MenuMoveFirst"_s)->trigger();
    form.MenuItem(u"MenuMoveLast"_s)->trigger();
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s, u"Var3"_s, u"Cost"_s}));
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 2);
    // The tab is already the last one, so moving right leaves it where it is.
    form.MenuItem(u"MenuMoveRight"_s)->trigger();
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 2);

    messages.setAnswer(QMessageBox::No);
    form.MenuFieldDeleteClick();
    EXPECT_EQ(messages.questions().last(), u"Delete field?"_s);
    EXPECT_EQ(form.TabControlGroups()->count(), 3);
    messages.setAnswer(QMessageBox::Yes);
    form.MenuFieldDeleteClick();
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Margin"_s, u"Var3"_s}));
    // Deleting the tab at index 2 makes the first tab active, not the neighbour at index 1.
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 0);
}

TEST_F(EditorVisualTest, EditCommandsActOnTheDescriptionWhileItHasTheFocus)
{
    Load(Catalogue);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.MemoInfos()->setFocus();
    // The focus arrives through the event loop, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.MemoInfos()->hasFocus(); }));
    // With all nodes selected, a key or command that went to the canvas by mistake would delete
    // them; the count of three further down rules that out.
    form.ActiveGroup()->SelectAll();
    // The cursor goes to the end of the text, where Delete finds nothing to remove. Backspace then
    // takes the "t", so "cost" becomes "cos".
    QTest::keyClick(form.MemoInfos(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form.MemoInfos(), Qt::Key_Delete);
    QTest::keyClick(form.MemoInfos(), Qt::Key_Backspace);
    EXPECT_EQ(form.MemoInfos()->toPlainText(), u"Revenue minus cos"_s);
    form.MenuItem(u"MenuEditSelectAll"_s)->trigger();
    form.MenuItem(u"MenuEditClear"_s)->trigger();
    EXPECT_EQ(form.MemoInfos()->toPlainText(), QString());
    EXPECT_EQ(form.ActiveGroup()->Items().size(), 3);

    // From here on the same menu commands must act on the nodes of the canvas.
    form.ActiveGroup()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.ActiveGroup()->hasFocus(); }));
    form.MenuItem(u"MenuEditSelectAll"_s)->trigger();
    EXPECT_EQ(form.ActiveGroup()->SelectedCount(), 3);
    // The key goes to the window, not to the canvas, and still deletes the selected nodes after
    // the question.
    QTest::keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(messages.questions().last(), u"Delete items?"_s);
    EXPECT_TRUE(form.ActiveGroup()->Items().isEmpty());
}

TEST_F(EditorVisualTest, GridTicksAndPanelSizesAreKeptInTheSettings)
{
    Load(Catalogue);
    {
        TEditorVisualForm form;
        Open(form, {});
        form.show();
        // The grid is visible by default, so one trigger turns it off.
        form.MenuItem(u"MenuGridVisible"_s)->trigger();
        form.resize(810, 590);
        // Cancel drops changes to the script, but the layout of the window is still kept. The
        // block ends the window's life before the settings are read.
        form.ButtonCancel()->click();
    }
    TRegistryIni settings(SettingsFileName);
    const QString section = u"EditorVisualForm"_s;
    // The default passed to each read is the opposite of the expected value, so a missing key
    // fails the check. The zero used for the panel sizes works the same way.
    EXPECT_FALSE(settings.ReadBool(section, u"GridVisible"_s, true));
    EXPECT_TRUE(settings.ReadBool(section, u"GridAutomatic"_s, false));
    for (const char16_t *key : {u"PanelLeftWidth", u"PanelRightWidth", u"MemoInfosHeight"})
        EXPECT_GT(settings.ReadFloat(section, QString::fromUtf16(key), 0), 0)
            << QString::fromUtf16(key).toStdString();
    // The window's place and size survive beside the grid and panel keys.
    for (const char16_t *key : {u"Top", u"Left", u"Height", u"Width", u"Maximized"})
        EXPECT_TRUE(settings.ReadSection(section).contains(QString::fromUtf16(key)))
            << QString::fromUtf16(key).toStdString();
    // A new window takes its size and ticks from the settings on construction, before any script
    // is loaded.
    TEditorVisualForm again;
    EXPECT_EQ(again.size(), QSize(810, 590));
    EXPECT_FALSE(again.GridVisible());
    EXPECT_TRUE(again.AutomaticAlign());
}

TEST_F(EditorVisualTest, TheInspectorRowNamesTheDataObjectAndTheFieldToShow)
{
    // A leftover text shows that the call clears the caption when the table itself is inspected.
    QString caption = u"stale"_s;
    EXPECT_EQ(VisualDataObject(table, caption), table);
    EXPECT_EQ(caption, QString());
    // A column leads to its table and puts its own field name into the caption. Objects without a
    // visual script, and null, give null.
    TIntTableColumn *margin = table->Columns().at(3);
    EXPECT_EQ(VisualDataObject(margin, caption), table);
    EXPECT_EQ(caption, u"Margin"_s);
    EXPECT_EQ(VisualDataObject(frame, caption), nullptr);
    EXPECT_EQ(VisualDataObject(nullptr, caption), nullptr);

    // The window opens on the row's field.
    Load(Catalogue);
    TEditorVisualForm form;
    // The wanted calculation is placed second, so index 1 cannot be the default. The name is
    // matched without regard to case or to the leading blank.
    Open(form, QStringList({u"GROUP=Var1"_s, u"ITEM=Number"_s}) + Golden(u"margin.script"_s),
         u" MARGIN"_s);
    EXPECT_EQ(TabTexts(form.TabControlGroups()), QStringList({u"Var1"_s, u"Margin"_s}));
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 1);
    EXPECT_EQ(form.MemoInfos()->toPlainText(), u"Revenue minus cost"_s);
}

TEST_F(EditorVisualTest, LookupConditionsNameTheFieldNotItsDescription)
{
    Load(Catalogue);
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"lookup"_s}));
    TEditorVisualForm form;
    // The description makes the tree show "Remark (customer note)", a text that differs from the
    // field's name.
    Open(form, {u"GROUP=Remark"_s, u"GROUPINFOS=customer note"_s, u"ITEM=Number"_s,
                u"ITEMID={2A000000-0000-4000-8000-000000000001}"_s, u"ITEMINPUT=1"_s, u"ITEMX=24"_s,
                u"ITEMY=24"_s});
    form.show();
    EXPECT_TRUE(
        TreeTexts(form.TreeFields()->topLevelItem(0)).contains(u"Remark (customer note)"_s));
    TVisualGroup *group = form.ActiveGroup();
    ASSERT_NE(group, nullptr);
    TVisualItem *lookup = group->NewItem(u"Lookup"_s, u"Lookup"_s, 1);
    group->AddItem(lookup);
    // The node gets its table, field and calculations here, so the dialog has just the conditions
    // to add.
    lookup->SetTable(u"Sales"_s);
    lookup->SetField(u"Revenue"_s);
    lookup->SetValueCalc(u"Sum"_s);
    lookup->SetDateCalc(u"None"_s);
    TestSupport::WhenModal<TEditorVisualLookupForm>([](TEditorVisualLookupForm *dialog) {
        QTreeWidgetItem *remark = dialog->TreeStrings()->topLevelItem(0);
        ASSERT_NE(remark, nullptr);
        EXPECT_EQ(remark->text(0), u"Remark (customer note)"_s);
        // The entry carries the description in its text, yet the condition and the saved node must
        // use the bare name: "[Remark]", not "[Remark (customer note)]".
        dialog->AddCondition(dialog->TreeStrings(), remark);
        dialog->AddCondition(dialog->TreeTransfers(), dialog->TreeTransfers()->topLevelItem(0));
        QStringList conditions;
        for (int i = 0; i < dialog->ListLookups()->count(); ++i)
            conditions.append(dialog->ListLookups()->item(i)->text());
        EXPECT_EQ(conditions, QStringList({u"String: Remark"_s, u"Transfer: Region"_s}));
        dialog->ButtonOk()->click();
    });
    EXPECT_TRUE(form.EditLookupNode(*lookup));
    EXPECT_EQ(lookup->Strings(), u"[Remark]"_s);
    EXPECT_EQ(lookup->Transfers(), u"[Region]"_s);
}

} // namespace

namespace {

// A format pasted with a line break (CR LF, or a line separator of its own) into a field node's
// dialog would reach the server as a node input line and a keyword line after it: OK refuses it
// and the dialog stays open. The table's request then carries the node's inputs, each whole.
TEST_F(EditorVisualTest, FieldNodeRefusesAFormatWithALineBreak)
{
    // The added rule answers the table's query at the end of the test; the window's own requests
    // still find their replies.
    Load(Catalogue + uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Revenue Double
  record 1
)"_s);
    TEditorVisualForm form;
    Open(form, Golden(u"margin.script"_s));
    form.show();
    TVisualItem *revenue = form.ActiveGroup()->Items().first();
    ASSERT_EQ(revenue->Field(), u"Revenue"_s);
    for (const QString &pasted : {u"#,##0\r\nTABLE=[Budget]"_s, u"#,##0\u2028TABLE=[Budget]"_s}) {
        // Both rounds compare the complete list of messages, so the first round's message must be
        // gone.
        messages.clear();
        bool stayedOpen = false;
        TestSupport::WhenModal<TEditorVisualFieldForm>([&](TEditorVisualFieldForm *dialog) {
            dialog->EditFormat()->clear();
            QGuiApplication::clipboard()->setText(pasted);
            dialog->EditFormat()->paste();
            // The edit field keeps the break as pasted, so it is the check behind OK that has to
            // refuse it.
            EXPECT_EQ(dialog->EditFormat()->text(), pasted);
            dialog->ButtonOk()->click();
            // Noted before Cancel closes the dialog. Without the Cancel the double click below
            // would not return.
            stayedOpen = dialog->isVisible();
            dialog->ButtonCancel()->click();
        });
        revenue->DoDblClick(false);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages.messages(), QStringList{u"Format must not contain line breaks."_s});
        EXPECT_EQ(revenue->Format(), QString());
    }
    form.ButtonOk()->click();
    ASSERT_EQ(form.result(), mrOk);

    table->SetTable(u"Sales"_s);
    // Drops the catalogue requests, so the count below covers Connect alone.
    server.clearRequests();
    table->Connect();
    ASSERT_EQ(server.requestCount(), 1);
    // Splitting at CR LF leaves a lone line feed or a line separator inside its line, where the
    // check for breaks in the loop finds it. A break by CR LF would instead show up as a line
    // beginning with the foreign TABLE keyword.
    const QStringList sent =
        QString::fromUtf8(server.lastRequest().body).split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_TRUE(sent.contains(u"VISUALITEMINPUT=Revenue"_s));
    for (const QString &line : sent) {
        EXPECT_FALSE(HasLineBreak(line)) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u"TABLE=[Budget]"_s)) << line.toStdString();
    }
}

} // namespace
