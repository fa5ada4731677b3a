/*
 * Drops a chart on the design worksheet and follows its set-up through two modal pickers, first
 * the table and then the fields. Each test arms the answers with AnswerPickers and then calls
 * DropChart, which returns the finished chart, or null when none is left on the grid. The order
 * matters, since the pickers open during the drop and need their answers waiting.
 */
#include "DesignDrop.h"
#include "DropClasses.h"
#include "EditorChart.h"
#include "EditorFieldReference.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "IntChartSeries.h"
#include "IntLabelItem.h"
#include "IntValue.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The rule has no match lines, so it names no table or dimension; its two fields are the ones
// ticked in the field picker.
const QString ChartReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 100
  record South | 90
)"_s;

// The designer drops a chart from the objects panel: the table and field pickers that the
// program registers complete it.
class ChartDropSetUpTest : public SampleLookupEditorsFixture
{
protected:
    void SetUp() override
    {
        SampleLookupEditorsFixture::SetUp();
        // The table picker lists the tables with their captions.
        server.clearRules();
        // Loaded after clearRules, which would otherwise drop these rules too.
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"editors"_s, u"lookup"_s}));
        ASSERT_TRUE(server.loadFixtures(ChartReply));
        RegisterDesignDrop();
        // The chart's set-up as the charts library registers it.
        ASSERT_TRUE(DropClassOf(u"TIntChart"_s).SetUp);
    }
    void TearDown() override
    {
        // These registrations are global rather than part of the fixture, so they are reset here
        // to keep them from reaching later tests.
        SetChartEditors(nullptr);
        SetValueEditors(nullptr);
        SetFieldChooser({});
        SetTableChooser({});
        SetTreeChooser({});
        ClearDropClasses();
        SetDesignDrop(nullptr);
        SampleLookupEditorsFixture::TearDown();
    }

    // Picks Sales and ticks Region and Revenue, or cancels the table picker.
    static void AnswerPickers(bool confirm)
    {
        // The flag is captured by value because the handler runs during the drop, after this
        // function has returned.
        WhenModal<TEditorTableReferenceForm>([confirm](TEditorTableReferenceForm *form) {
            TestSupport::saveScreenshot(form, u"chart-drop-table-picker"_s);
            if (!confirm) {
                form->ButtonCancel()->click();
                return;
            }
            // Compares only the start of the text, as a caption can follow the name; if several
            // entries began with Sales, the last would be selected.
            for (int i = 0; i < form->List()->count(); ++i) {
                if (form->List()->item(i)->text().startsWith(u"Sales"_s))
                    form->List()->setCurrentRow(i);
            }
            form->ButtonOk()->click();
        });
        // A cancelled table picker leads to no field picker, so no second handler is left waiting.
        if (!confirm)
            return;
        WhenModal<TEditorFieldReferenceForm>([](TEditorFieldReferenceForm *form) {
            for (int i = 0; i < form->ListFields()->count(); ++i) {
                QListWidgetItem *item = form->ListFields()->item(i);
                if (item->text() == u"Region (Dimension)"_s ||
                    item->text() == u"Revenue (Number)"_s)
                    item->setCheckState(Qt::Checked);
            }
            TestSupport::saveScreenshot(form, u"chart-drop-field-picker"_s);
            form->ButtonOk()->click();
        });
    }
    TIntChart *DropChart()
    {
        // The kind is given as "Chart", while the class registered for it is TIntChart.
        DesignDrop()->DropObjectKind(grid, u"Chart"_s, QPointF(5, 5));
        Settle();
        return grid->findChild<TIntChart *>();
    }
};

TEST_F(ChartDropSetUpTest, ADroppedChartTakesTableLabelAndSeriesFromThePickers)
{
    AnswerPickers(true);
    TIntChart *chart = DropChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Table(), u"Sales"_s);
    ASSERT_EQ(chart->Labels()->Count(), 1);
    // The ticked dimension becomes the label and the ticked number the series, which starts as a
    // bar without being asked for.
    EXPECT_EQ(chart->Labels()->Items(0)->Field(), u"Region"_s);
    ASSERT_EQ(chart->Series().size(), 1);
    EXPECT_EQ(TEditorChartForm::SeriesText(chart->SeriesAt(0)), u"Revenue (Number, Bar)"_s);
    EXPECT_TRUE(chart->Active());
    EXPECT_TRUE(frame->Modified());
    TestSupport::saveScreenshot(&tabs, u"chart-drop-done"_s);
}

TEST_F(ChartDropSetUpTest, ACancelledTablePickerTakesTheChartAwayAgain)
{
    AnswerPickers(false);
    EXPECT_EQ(DropChart(), nullptr);
    // A cancelled drop must not leave the worksheet marked as changed.
    EXPECT_FALSE(frame->Modified());
}

} // namespace
