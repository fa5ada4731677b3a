/*
 * Tests the picker that adds database fields to a table, tree or value, with a local test server
 * answering the lookups. What is listed depends on the object: a table takes dimensions, numbers
 * and texts, a tree numbers and texts, a value numbers only. Ticked entries become columns when OK
 * is clicked, after which the user is asked whether to connect without filters. The recorder
 * answers No, so the objects stay inactive.
 */
#include "EditorFieldReference.h"
#include "Connection.h"
#include "EditorTesting.h"
#include "IntTable.h"
#include "IntTree.h"
#include "IntValue.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Region has no group and is not fixed, while Month and Hour are fixed dimensions of the groups
// Date and Time. The Sales table contains Month but no time dimension, so Hour must not show up
// among its conversions. The fields rule matches Sales alone.
const QString Fixtures = uR"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Group String
  field Fixed Boolean
  record Region | | False
  record Month | Date | True
  record Hour | Time | True

rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Dimension | Month | Date | True
  record Double | Revenue | | False
  record Double | Cost | | False
  record String | Remark | | False
)"_s;

class EditorFieldReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        InitFolders();
        QFile::remove(SettingsFileName);
        // The server has to run and know its rules before the connection is made; a failed
        // assertion ends the setup here.
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before that
        // member is destroyed.
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }

    TestServer server;
    TConnection connection;
    TestSupport::MessageRecorder messages{QMessageBox::No};
};

// The columns of a table or tree as "kind:field:calc:caption".
template<class T>
QStringList ColumnTexts(const T &object)
{
    // Kind and calculation are written as their numbers: "2:Revenue:5:Revenue" is a number column
    // on Revenue, summed, with its field as caption.
    QStringList texts;
    for (const auto *column : object.Columns())
        texts.append(QString::number(column->Kind()) + u':' + column->Field() + u':' +
                     QString::number(column->FieldCalc()) + u':' + column->FieldCaption());
    return texts;
}

TEST_F(EditorFieldReferenceTest, TableIsOfferedEveryKindAndConversionsComeFirst)
{
    TIntTable table;
    TEditorFieldReferenceForm form;
    form.LoadObject(&table, u"Sales"_s);
    EXPECT_EQ(form.windowTitle(), u"Table: Sales"_s);
    EXPECT_EQ(ListTexts(form.ListFields()),
              QStringList({u"Region (Dimension)"_s, u"Month (Dimension)"_s, u"Revenue (Number)"_s,
                           u"Cost (Number)"_s, u"Remark (Text)"_s}));
    // The table has a fixed date dimension (no time one): the database's date dimensions.
    EXPECT_EQ(ListTexts(form.ListConversions()), QStringList({u"Month (Dimension)"_s}));
    EXPECT_TRUE(form.TabControl()->isTabVisible(1));
    EXPECT_EQ(form.TabControl()->currentIndex(), 0);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-field-reference"_s);

    form.MenuItem(u"MenuFieldsDimensions"_s)->trigger();
    form.MenuItem(u"MenuFieldsDoubles"_s)->trigger();
    // Two dimensions, Region and Month, and two numbers, Revenue and Cost.
    EXPECT_EQ(form.Ticked().size(), 4);
    form.MenuItem(u"MenuConversionsAll"_s)->trigger();
    // This clears the ticks of the field list only; the Month ticked on the conversions page
    // stays, and comes first among the new columns.
    form.MenuItem(u"MenuFieldsDelete"_s)->trigger();
    EXPECT_EQ(form.Ticked(), QStringList({u"Dimension:Month"_s}));
    form.ListFields()->item(2)->setCheckState(Qt::Checked);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // Summed columns with the fields as captions (the adder gives none of its own).
    EXPECT_EQ(ColumnTexts(table), QStringList({u"1:Month:5:Month"_s, u"2:Revenue:5:Revenue"_s}));
    EXPECT_EQ(messages.questions(), QStringList({u"No filters. Connect anyway?"_s}));
    EXPECT_FALSE(table.Active());
}

TEST_F(EditorFieldReferenceTest, TreeTakesTheTickedNumbersAndTextsAsColumns)
{
    TIntTree tree;
    TEditorFieldReferenceForm form;
    form.LoadObject(&tree, u"Sales"_s);
    EXPECT_EQ(ListTexts(form.ListFields()),
              QStringList({u"Revenue (Number)"_s, u"Cost (Number)"_s, u"Remark (Text)"_s}));
    form.MenuItem(u"MenuFieldsStrings"_s)->trigger();
    form.ListFields()->item(1)->setCheckState(Qt::Checked);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    // Columns are added in list order and not in the order of ticking: Remark was ticked first but
    // follows Cost.
    EXPECT_EQ(ColumnTexts(tree), QStringList({u"2:Cost:5:Cost"_s, u"3:Remark:5:Remark"_s}));
    EXPECT_EQ(messages.questions(), QStringList({u"No filters. Connect anyway?"_s}));
    EXPECT_FALSE(tree.Active());
}

TEST_F(EditorFieldReferenceTest, ValueIsOfferedOnlyNumbers)
{
    TIntValue value;
    TEditorFieldReferenceForm form;
    form.LoadObject(&value, u"Sales"_s);
    EXPECT_EQ(ListTexts(form.ListFields()),
              QStringList({u"Revenue (Number)"_s, u"Cost (Number)"_s}));
    EXPECT_FALSE(form.MenuItem(u"MenuFieldsDimensions"_s)->isVisible());
    EXPECT_FALSE(form.MenuItem(u"MenuFieldsStrings"_s)->isVisible());
    // A value takes no dimensions, so the conversions page is hidden as well.
    EXPECT_FALSE(form.TabControl()->isTabVisible(1));
}

TEST_F(EditorFieldReferenceTest, NothingTickedAddsAndAsksNothing)
{
    TIntTable table;
    TEditorFieldReferenceForm form;
    // No rule answers for this table, so there are no fields to offer. OK is still accepted, but
    // without new columns there is no question about connecting either.
    form.LoadObject(&table, u"Nowhere"_s);
    EXPECT_EQ(form.ListFields()->count(), 0);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(table.Columns().isEmpty());
    EXPECT_TRUE(messages.questions().isEmpty());
}

} // namespace
