#include "EditorFieldReference.h"
#include "Connection.h"
#include "EditorTesting.h"
#include "IntTable.h"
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
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
        RegisterFieldAdder(u"TIntTable"_s,
                           [this](QObject *, CommandEnums::TFieldKind kind, const QString &field) {
                               added.append(QString::number(kind) + u':' + field);
                           });
    }
    void TearDown() override
    {
        ClearFieldAdders();
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }

    TestServer server;
    TConnection connection;
    TestSupport::MessageRecorder messages{QMessageBox::No};
    QStringList added;
};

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
    EXPECT_EQ(form.Ticked().size(), 4);
    form.MenuItem(u"MenuConversionsAll"_s)->trigger();
    form.MenuItem(u"MenuFieldsDelete"_s)->trigger();
    EXPECT_EQ(form.Ticked(), QStringList({u"Dimension:Month"_s}));
    form.ListFields()->item(2)->setCheckState(Qt::Checked);
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(added, QStringList({u"1:Month"_s, u"2:Revenue"_s}));
    EXPECT_EQ(messages.questions(), QStringList({u"No filters. Connect anyway?"_s}));
    EXPECT_FALSE(table.Active());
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
    EXPECT_FALSE(form.TabControl()->isTabVisible(1));
}

TEST_F(EditorFieldReferenceTest, NothingTickedAddsAndAsksNothing)
{
    TIntTable table;
    TEditorFieldReferenceForm form;
    form.LoadObject(&table, u"Nowhere"_s);
    EXPECT_EQ(form.ListFields()->count(), 0);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(messages.questions().isEmpty());
}

} // namespace
