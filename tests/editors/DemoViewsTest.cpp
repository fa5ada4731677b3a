/*
 * Opens one worksheet in the designer and checks a view filter, a ratio column and a grouped
 * column through the dialogs that edit them and through the table's cell texts. OpenViewsWorksheet
 * comes first in each test and returns only when the table has rows. Columns are then brought into
 * the inspector with Inspect, and EditItem on a row opens the dialog that a previously registered
 * WhenModal callback reads and closes.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorGroups.h"
#include "EditorsRegistration.h"
#include "EditorSummaryCalc.h"
#include "EditorTesting.h"
#include "EditorViewFilter.h"
#include "FilterDialogOpener.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo opens "Reports\Views": a grouped column, a view filter and a summary
// calculation, each edited through its dialog from the inspector.
class DemoViewsTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        StartDemoServer({u"views"_s, u"databasetree"_s, u"files"_s, u"filters"_s, u"logon"_s,
                         u"lookup"_s, u"records"_s, u"worksheets"_s});
    }

    ::testing::AssertionResult OpenViewsWorksheet()
    {
        TIntFrame *start = nullptr;
        TIntTable *startTable = nullptr;
        if (::testing::AssertionResult opened = StartDesigner(start, startTable); !opened)
            return opened;
        Inspector = WorkInspector();
        if (::testing::AssertionResult opened = OpenDemoWorksheet(u"Reports\\Views"_s, Sheet);
            !opened)
            return opened;
        Table = Sheet->findChild<TIntTable *>(u"TableViews"_s);
        if (!QTest::qWaitFor([this] { return Table && Table->RowCount() > 0; }, 5000)) {
            // On a timeout the failure lists the requests that were sent, which shows what the
            // sample server was asked for.
            QStringList bodies;
            for (const QByteArray &body : TestSupport::RequestBodies(Server))
                bodies.append(QString::fromUtf8(body));
            return ::testing::AssertionFailure()
                   << "the table was not filled: " << bodies.join(u"\n---\n").toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    // The table becomes the selection first and the object is loaded last, so the inspector's rows
    // belong to the column and not to the table.
    void Inspect(QObject *object)
    {
        DesignSelection()->PlaceControl(Table);
        Inspector->Load(object);
    }

    // Filled by OpenViewsWorksheet; Table is the only table the tests read, and Inspect depends on
    // it.
    TIntFrame *Sheet = nullptr;
    TIntTable *Table = nullptr;
    TWorkInspector *Inspector = nullptr;
};

TEST_F(DemoViewsTest, TheViewFilterHidesWestWithoutAskingAgain)
{
    ASSERT_TRUE(OpenViewsWorksheet());
    TestSupport::saveScreenshot(Form, u"demo-views-worksheet"_s);
    // The row count with the filter in force and the number of requests so far are the baselines
    // for the checks after the dialog.
    const int shown = Table->RowCount();
    const qsizetype requests = TestSupport::RequestBodies(Server).size();
    WhenModal<TEditorViewFilterForm>([](TEditorViewFilterForm *form) {
        EXPECT_EQ(form->RowTexts(0), QStringList({u"Region"_s, u"Not equal"_s, u"West"_s}));
        TestSupport::saveScreenshot(form, u"demo-view-filter"_s);
        // Deletes the condition checked just before, which leaves the filter empty once OK is
        // pressed.
        form->Grid()->selectRow(0);
        form->MenuFiltersDeleteClick();
        form->ButtonOk()->click();
    });
    // What the designer's pop-up command "Filter" on the table does.
    dynamic_cast<IViewFilterObject *>(Table)->Filter();
    EXPECT_TRUE(Table->ViewFilter().isEmpty());
    // The hidden rows come back while the number of requests stays the same, so they must come
    // from records the table already holds.
    EXPECT_GT(Table->RowCount(), shown);
    EXPECT_EQ(TestSupport::RequestBodies(Server).size(), requests);
    EXPECT_TRUE(Sheet->Modified());
}

// The cost ratio reads as a ratio on every row: the database's own figure on the detail rows,
// the percentage of the sums on the sum rows.
TEST_F(DemoViewsTest, TheCostRatioColumnShowsARatioOnEveryRow)
{
    ASSERT_TRUE(OpenViewsWorksheet());
    auto *ratio = Sheet->findChild<TIntTableColumn *>(u"ColumnCostRatio"_s);
    ASSERT_NE(ratio, nullptr);
    ASSERT_GT(Table->RowCount(), 0);
    for (int row = 0; row < Table->RowCount(); ++row) {
        bool number = false;
        const double shown = Table->CellText(ratio, row).remove(u',').toDouble(&number);
        EXPECT_TRUE(number) << Table->CellText(ratio, row).toStdString();
        EXPECT_GT(shown, 0) << row;
        // The upper bound also catches a sum row that adds up the ratios: three rows of 60 would
        // show 180, while a percentage of the sums stays below 100.
        EXPECT_LT(shown, 100) << "a cost below the revenue, in percent: row " << row;
    }
}

TEST_F(DemoViewsTest, TheGroupedColumnAndTheSummaryCalculationOpenTheirDialogs)
{
    ASSERT_TRUE(OpenViewsWorksheet());
    auto *north = Sheet->findChild<TIntTableColumn *>(u"ColumnRevenueNorth"_s);
    auto *ratio = Sheet->findChild<TIntTableColumn *>(u"ColumnCostRatio"_s);
    ASSERT_TRUE(north && ratio);
    Inspect(north);
    QStringList groups;
    WhenModal<TEditorGroupsForm>([&groups](TEditorGroupsForm *form) {
        // The dimension is chosen before the groups are read, so the texts are those listed for
        // Region.
        form->ChooseDimension(u"Region"_s);
        groups = form->GroupTexts();
        TestSupport::saveScreenshot(form, u"demo-groups"_s);
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"Groups"_s);
    // The text joins the dimension and the group, and North is the only group this column takes.
    EXPECT_EQ(groups, QStringList({u"Region: North"_s}));

    Inspect(ratio);
    QStringList chosen;
    WhenModal<TEditorSummaryCalcForm>([&chosen](TEditorSummaryCalcForm *form) {
        // Read in the order of the formula: cost as a percentage of revenue. A cost of 60 with a
        // revenue of 80 would give 75.
        chosen = {form->EditColumn1()->currentText(), form->EditCalculation()->currentText(),
                  form->EditColumn2()->currentText()};
        TestSupport::saveScreenshot(form, u"demo-summary-calc"_s);
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"SummaryCalc"_s);
    EXPECT_EQ(chosen, QStringList({u"Cost"_s, u"Percent"_s, u"Revenue"_s}));
}

} // namespace
