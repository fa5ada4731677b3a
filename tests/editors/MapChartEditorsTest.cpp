/*
 * Drives the two editors that fill a map chart from a table's fields, against a test server that
 * answers with a fixed field list. Before each test the fixture starts that server and binds a new
 * map to the table Sales. One test works through a modal dialog, the other through a form it
 * creates itself, and both then read the result back from the map.
 */
#include "MapChartEditors.h"

#include "ChartClasses.h"
#include "Connection.h"
#include "EditorFieldReference.h"
#include "EditorsRegistration.h"
#include "EditorTableDimensionReference.h"
#include "EditorTesting.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Each picker has something to leave out: the two dimensions belong to one, the Double to the
// other, and the String appears in neither.
const QString Fixtures = uR"(
rule SHOW TABLE FIELDS
  match TABLE=[Sales]
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Dimension | Product | | False
  record Double | Revenue | | False
  record String | Remark | | False
)"_s;

class MapChartEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEditorServer(Server, Connection, Fixtures));
        Map = new TIntMapChart(&Frame);
        Map->SetTable(u"Sales"_s);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global is already null
        // when Connection goes.
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }

    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages{QMessageBox::No};
    TIntFrame Frame;
    TIntMapChart *Map = nullptr;
};

TEST_F(MapChartEditorsTest, DimensionPickerOffersTheTablesDimensionsAndWritesReference)
{
    ASSERT_NE(MapChartEditors(), nullptr);
    // The handler must be in place before PickMapDimension runs, because a modal form holds up the
    // test until it is closed.
    TestSupport::WhenModal<TEditorTableDimensionReferenceForm>(
        [](TEditorTableDimensionReferenceForm *form) {
            EXPECT_EQ(ListTexts(form->List()), (QStringList{u"Product"_s, u"Region"_s}));
            // Row 1 is Region: the picker lists Product first although the fixture names Region
            // first.
            form->List()->setCurrentRow(1);
            TestSupport::saveScreenshot(form, u"mapchart-dimension-picker"_s);
            form->ButtonOkClick();
        });
    EXPECT_TRUE(MapChartEditors()->PickMapDimension(Map));
    EXPECT_EQ(Map->Reference(), u"Region"_s);
}

TEST_F(MapChartEditorsTest, FieldPickerAddsTickedNumbersAsSummedValues)
{
    TEditorFieldReferenceForm form;
    form.LoadObject(Map, u"Sales"_s);
    EXPECT_EQ(ListTexts(form.ListFields()), QStringList{u"Revenue (Number)"_s});
    form.ListFields()->item(0)->setCheckState(Qt::Checked);
    form.ButtonOk()->click();
    ASSERT_EQ(Map->Values()->Count(), 1);
    EXPECT_EQ(Map->Values()->Items(0)->Field(), u"Revenue"_s);
    // The test only ticks the field, so the sum comes from the form.
    EXPECT_EQ(Map->Values()->Items(0)->FieldCalc(), fcSum);
}

} // namespace
