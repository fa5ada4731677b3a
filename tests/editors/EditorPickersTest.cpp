/*
 * Exercises the dialogs that pick a table, subtable, subtree, table calculation, tree filter or
 * field filter, checking the commands they send, the rows they list and what they write back. A
 * test scripts the server with rules, passes a target object to the form's load method, shows the
 * form, clicks a button or sends a key, and then reads the target. The forms are given no
 * connection, so they depend on GlobalConnection being set. Rules have to be loaded before the
 * form's load method runs, because that is when the first request goes out.
 */
#include "Connection.h"
#include "EditorFieldFilterReference.h"
#include "EditorSubtableReference.h"
#include "EditorSubtreeReference.h"
#include "EditorTablecalculationReference.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "EditorTreeFilterReference.h"
#include "IntButton.h"
#include "IntFieldFilter.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// A match line narrows a rule to requests with that parameter, so SHOW TREES answers Sales areas
// and Countries for Region but Groups for Product. The rows are not in sorted order, Plain has an
// empty caption, and east and East differ only in case; the expected lists below depend on all
// three.
const QString Fixtures = uR"(
rule SHOW TABLES
  output OK
  field Table String
  field Caption1 String
  record Stock | zz Stock
  record Sales | Revenue
  record Plain |

rule SHOW SUBTABLES
  match TABLE=[Sales]
  output OK
  field Subtable String
  record North
  record east
  record East

rule SHOW SUBTREES
  match DIMENSION=[Region]
  match TREE=[Sales areas]
  output OK
  field Subtree String
  record Coast
  record Inland

rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Fixed Boolean
  record Region | False
  record Product | False

rule SHOW TREES
  match DIMENSION=[Region]
  output OK
  field Tree String
  record Sales areas
  record Countries

rule SHOW TREES
  match DIMENSION=[Product]
  output OK
  field Tree String
  record Groups

rule SHOW TABLECALCULATIONS
  match TABLE=[Sales]
  output OK
  field Tablecalculation String
  record Margin

rule SHOW TABLECALCULATION
  match TABLE=[Sales]
  match TABLECALCULATION=[Margin]
  output OK
  field Fields String
  record Revenue,Cost
)"_s;

class EditorPickersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        InitFolders();
        // The table calculation picker keeps a panel width in this file, so one left by an earlier
        // run would change the sizes a test sees.
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(server.start());
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
        table.SetTable(u"Sales"_s);
    }
    void TearDown() override
    {
        // The connection is a member and dies with the fixture after TearDown, so the global
        // pointer is cleared while it still points to a live object.
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }
    void Load(const QString &fixtures)
    {
        // A fatal assertion leaves only this function: the calling test carries on after a bad
        // rule text, with the parse errors already reported.
        ASSERT_TRUE(server.loadFixtures(fixtures))
            << server.fixtureErrors().join(u'\n').toStdString();
    }

    // Declared before the connection because members are destroyed in reverse order, so the
    // connection goes while its server object still exists.
    TestServer server;
    TConnection connection;
    TestSupport::MessageRecorder messages;
    TIntTable table;
};

// Stock, Sales and Plain arrive in that order and are listed by their shown text. A caption
// follows the name in brackets, and an empty one adds nothing, so Plain stands alone. The value
// written back is the bare name.
TEST_F(EditorPickersTest, TablePickerShowsCaptionsSortedByTextAndWritesTheName)
{
    Load(Fixtures);
    TEditorTableReferenceForm form;
    form.LoadTable(&table, u"Sales"_s);
    // Comparing the whole list also fails the test if loading sends a second request.
    EXPECT_EQ(TestSupport::RequestBodies(server),
              QList<QByteArray>({RequestBody({u"SHOW TABLES"_s})}));
    EXPECT_EQ(ListTexts(form.List()),
              QStringList({u"Plain"_s, u"Sales (Revenue)"_s, u"Stock (zz Stock)"_s}));
    EXPECT_EQ(form.SelectedName(), u"Sales"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-table-reference"_s);
    // Rows count from 0 in the sorted list, so this is Stock (zz Stock), although the server sent
    // Stock first.
    form.List()->setCurrentRow(2);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(table.Table(), u"Stock"_s);
}

TEST_F(EditorPickersTest, TablePickerWithoutCaptionsOrServerStaysEmpty)
{
    // This rule returns a record but declares no Caption1 field, and the list then stays empty. OK
    // without a selection gives a message, keeps the form open and leaves the table's name alone.
    Load(u"rule SHOW TABLES\n  output OK\n  field Table String\n  record Sales\n"_s);
    TEditorTableReferenceForm form;
    form.LoadTable(&table, u"Sales"_s);
    EXPECT_EQ(form.List()->count(), 0);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(table.Table(), u"Sales"_s);
}

TEST_F(EditorPickersTest, SubtablePickerAsksForTheTableAndOffersNone)
{
    Load(Fixtures);
    table.SetSubtable(u"North"_s);
    TEditorSubtableReferenceForm form;
    form.LoadSubtable(&table, nullptr);
    EXPECT_EQ(TestSupport::RequestBodies(server).value(0),
              RequestBody({u"SHOW SUBTABLES"_s, u"TABLE=[Sales]"_s}));
    // The server sends North, east, East. Names equal apart from case collapse into one row, here
    // the east that came first, and sorting ignores case too; a case-sensitive order would put
    // North ahead of east.
    EXPECT_EQ(ListTexts(form.List()), QStringList({u"east"_s, u"North"_s}));
    EXPECT_EQ(form.SelectedName(), u"North"_s);
    form.show();
    // None closes the form with mrOk, just as OK does, but writes an empty subtable over North.
    form.ButtonNone()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(table.Subtable(), QString());

    // With no table name set there is nothing to list, and OK is refused with the subtable
    // picker's own wording.
    TIntTable bare;
    TEditorSubtableReferenceForm empty;
    empty.LoadSubtable(&bare, nullptr);
    EXPECT_EQ(empty.List()->count(), 0);
    empty.show();
    empty.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"No subtable selected."_s);
}

TEST_F(EditorPickersTest, SubtreePickerSplitsTheFiltersReference)
{
    Load(Fixtures);
    TIntTreeFilter filter;
    // The picker splits this at the equals sign: Region becomes the DIMENSION parameter and Sales
    // areas the TREE parameter, its blank kept.
    filter.SetReference(u"Region=Sales areas"_s);
    TEditorSubtreeReferenceForm form;
    form.LoadSubtree(&filter, nullptr);
    EXPECT_EQ(TestSupport::RequestBodies(server).value(0),
              RequestBody({u"SHOW SUBTREES"_s, u"DIMENSION=[Region]"_s, u"TREE=[Sales areas]"_s}));
    EXPECT_EQ(ListTexts(form.List()), QStringList({u"Coast"_s, u"Inland"_s}));
    form.show();
    form.List()->setCurrentRow(1);
    form.ButtonOk()->click();
    EXPECT_EQ(filter.Subtree(), u"Inland"_s);
}

TEST_F(EditorPickersTest, TablecalculationPickerShowsTheFieldsOfTheSelection)
{
    Load(Fixtures);
    TEditorTablecalculationReferenceForm form;
    form.LoadTablecalculation(&table);
    // Loading asks for the calculation names; having Margin as the current row asks for its
    // fields.
    form.List()->setCurrentRow(0);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(server);
    // Guards the element access below. Only the first and last requests are fixed, so the number
    // in between may vary.
    ASSERT_GE(bodies.size(), 2);
    EXPECT_EQ(bodies.at(0), RequestBody({u"SHOW TABLECALCULATIONS"_s, u"TABLE=[Sales]"_s}));
    EXPECT_EQ(bodies.last(), RequestBody({u"SHOW TABLECALCULATION"_s, u"TABLE=[Sales]"_s,
                                          u"TABLECALCULATION=[Margin]"_s}));
    // The server's single value Revenue,Cost is shown with one field per line.
    EXPECT_EQ(form.MemoFields()->toPlainText(), u"Revenue\nCost"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-tablecalculation-reference"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(table.Tablecalculation(), u"Margin"_s);
}

// The calculations stand under their header in a left panel no narrower than 100 pixels, whose
// width the picker keeps in its settings key; the memo's "Edit" menu copies its fields.
TEST_F(EditorPickersTest, TablecalculationPickerKeepsItsWidthAndCopiesTheFields)
{
    Load(Fixtures);
    {
        // The block destroys this form before the settings are read, so the check holds whether
        // the width is stored on closing or on destruction.
        TEditorTablecalculationReferenceForm form;
        form.LoadTablecalculation(&table);
        auto *header = form.findChild<QLineEdit *>(u"EditTablecalculation"_s);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), u"Tablecalculation"_s);
        EXPECT_FALSE(header->isEnabled());
        EXPECT_EQ(form.PanelLeft()->minimumWidth(), 100);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.List()->setCurrentRow(0);
        QStringList actions;
        for (const QAction *action : form.MenuEdit()->actions())
            actions.append(action->text());
        EXPECT_EQ(form.MenuEdit()->title(), u"Edit"_s);
        EXPECT_EQ(actions, QStringList({u"Copy"_s, u"Select All"_s}));
        // Emptied first so that text left from elsewhere cannot satisfy the check.
        QApplication::clipboard()->clear();
        // Select All, at index 1, has to come before Copy, at index 0, since copying with nothing
        // selected would leave the clipboard empty.
        form.MenuEdit()->actions().at(1)->trigger();
        form.MenuEdit()->actions().at(0)->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), u"Revenue\nCost"_s);
        // Qt spreads the splitter's real width over the requested sizes, so the resulting 150 is
        // asserted before the stored value is compared with it.
        form.Splitter()->setSizes({150, 400});
        ASSERT_EQ(form.PanelLeft()->width(), 150);
        TestSupport::saveScreenshot(&form, u"editor-tablecalculation-width"_s);
        // Leaving by Cancel still stores the width; it discards the choice, not the layout.
        form.ButtonCancel()->click();
    }
    EXPECT_EQ(
        TRegistryIni(SettingsFileName)
            .ReadFloat(u"EditorTablecalculationReferenceForm"_s, u"TablecalculationsWidth"_s, 0),
        150);
    // Nothing is loaded into this form, so restoring the width does not depend on having a table.
    TEditorTablecalculationReferenceForm again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.PanelLeft()->width(), 150);
    // A width stored below the minimum opens at the minimum.
    again.ButtonCancel()->click();
    // Written after the previous form has been cancelled, so that closing it cannot put 150 back
    // over the 20.
    TRegistryIni(SettingsFileName)
        .WriteFloat(u"EditorTablecalculationReferenceForm"_s, u"TablecalculationsWidth"_s, 20);
    TEditorTablecalculationReferenceForm narrow;
    narrow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
    EXPECT_EQ(narrow.PanelLeft()->width(), 100);
}

TEST_F(EditorPickersTest, TreeFilterPickerPreselectsAndWritesDimensionAndTree)
{
    Load(Fixtures);
    TIntTreeFilter filter;
    filter.SetReference(u"Region=Countries"_s);
    TEditorTreeFilterReferenceForm form;
    form.LoadFilter(&filter);
    EXPECT_EQ(TestSupport::RequestBodies(server).value(0), RequestBody({u"SHOW DIMENSIONS"_s}));
    EXPECT_EQ(TestSupport::RequestBodies(server).value(1),
              RequestBody({u"SHOW TREES"_s, u"DIMENSION=[Region]"_s}));
    EXPECT_EQ(ListTexts(form.ListDimensions()), QStringList({u"Product"_s, u"Region"_s}));
    // Countries is the second tree of Region, so its selection comes from the filter's reference
    // and not from a default to the first row.
    EXPECT_EQ(form.SelectedTree(), u"Countries"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-tree-filter-reference"_s);
    // Another dimension: its first tree is chosen.
    form.ListDimensions()->setCurrentRow(0);
    // Row 0 of the sorted dimensions is Product, whose one tree is Groups. OK then joins both
    // parts into Product=Groups.
    EXPECT_EQ(form.SelectedTree(), u"Groups"_s);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(filter.Reference(), u"Product=Groups"_s);
}

TEST_F(EditorPickersTest, TreeFilterPickerWithoutServerSaysNothingIsSelected)
{
    TIntTreeFilter filter;
    filter.SetReference(u"Region=Countries"_s);
    TEditorTreeFilterReferenceForm form;
    // No rules are loaded, so there is no dimension to select. The dimension is what the message
    // names, and the filter keeps its old reference.
    form.LoadFilter(&filter);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"No dimension selected."_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(filter.Reference(), u"Region=Countries"_s);
}

// A worksheet button used as a switch shows what its picker chose (or the word for none);
// without ReplaceText, or for a picker the inspector opened, its text stays.
TEST_F(EditorPickersTest, PickersTellAButtonThatReplacesItsText)
{
    Load(Fixtures);
    struct Case
    {
        const char *picker;
        bool replaceText;
        bool none;
        QString shown;
    };
    // The rows combine the picker, ReplaceText and the None button. For example, a replacing
    // subtable picker shows North after OK and the word Subtable after None, while a keeping one
    // leaves Switch.
    const QList<Case> cases = {
        {"subtable", true, false, u"North"_s},   {"subtable", true, true, u"Subtable"_s},
        {"subtable", false, false, u"Switch"_s}, {"subtree", true, false, u"Inland"_s},
        {"subtree", true, true, u"Subtree"_s},   {"subtree", false, true, u"Switch"_s},
    };
    for (const Case &entry : cases) {
        // Adds the case to a failure message, such as "subtree none keeping", as the assertions
        // are shared by the whole loop.
        SCOPED_TRACE(std::string(entry.picker) + (entry.none ? " none" : " ok") +
                     (entry.replaceText ? " replacing" : " keeping"));
        TIntButton button;
        button.SetText(u"Switch"_s);
        button.SetReplaceText(entry.replaceText);
        TIntTreeFilter filter;
        filter.SetReference(u"Region=Sales areas"_s);
        // Declared after the button and the filter, so it is destroyed before the objects whose
        // addresses it was given. The load methods differ by picker, hence the call through the
        // concrete type before ownership moves here.
        std::unique_ptr<TEditorReferenceForm> form;
        if (QByteArray(entry.picker) == "subtable") {
            auto *subtables = new TEditorSubtableReferenceForm;
            // The table is shared by the cases and keeps the subtable written by the previous one;
            // the explicit row choice below makes that irrelevant.
            subtables->LoadSubtable(&table, &button);
            form.reset(subtables);
        } else {
            auto *subtrees = new TEditorSubtreeReferenceForm;
            subtrees->LoadSubtree(&filter, &button);
            form.reset(subtrees);
        }
        form->show();
        // The last row is North or Inland. It is selected for the None cases as well, which shows
        // that None ignores the selection.
        form->List()->setCurrentRow(form->List()->count() - 1);
        (entry.none ? form->ButtonNone() : form->ButtonOk())->click();
        EXPECT_EQ(form->result(), mrOk);
        EXPECT_EQ(button.Text(), entry.shown);
    }
}

TEST_F(EditorPickersTest, FieldFilterPickerWritesTheFieldAndItsKind)
{
    TIntFieldFilter filter;
    filter.SetReference(u"Amount"_s);
    TEditorFieldFilterReferenceForm form;
    form.LoadFilter(&filter);
    EXPECT_EQ(form.EditField()->text(), u"Amount"_s);
    // The filter's kind was not set, so a new filter opens as a number filter.
    EXPECT_TRUE(form.EditNumber()->isChecked());
    EXPECT_FALSE(form.EditText()->isChecked());
    form.show();
    // Asking the form for its focus widget works even when the window is not the active one.
    EXPECT_EQ(form.focusWidget(), form.EditField());
    TestSupport::saveScreenshot(&form, u"editor-field-filter-reference"_s);

    // A blank field is refused and changes nothing.
    form.EditField()->setText(u"   "_s);
    // The kind is switched together with the blank field, so the checks below show that a refusal
    // writes neither of them.
    form.EditText()->setChecked(true);
    form.ButtonOk()->click();
    EXPECT_EQ(messages.lastMessage(), u"Field is empty."_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(filter.Reference(), u"Amount"_s);
    EXPECT_EQ(filter.FilterKind(), fkNumber);

    // Enter in the edit acts as OK.
    form.EditField()->setText(u"Customer"_s);
    // Text is still checked from the refused attempt, which is why this commit also changes the
    // kind to fkText.
    QTest::keyClick(form.EditField(), Qt::Key_Return);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(filter.Reference(), u"Customer"_s);
    EXPECT_EQ(filter.FilterKind(), fkText);

    // A text filter opens with "Text" chosen; Escape cancels and writes nothing.
    TEditorFieldFilterReferenceForm again;
    again.LoadFilter(&filter);
    EXPECT_TRUE(again.EditText()->isChecked());
    again.show();
    // Changed before Escape so that an unchanged fkText proves the edit was dropped.
    again.EditNumber()->setChecked(true);
    QTest::keyClick(again.EditField(), Qt::Key_Escape);
    EXPECT_EQ(again.result(), mrCancel);
    EXPECT_EQ(filter.FilterKind(), fkText);
}

} // namespace
