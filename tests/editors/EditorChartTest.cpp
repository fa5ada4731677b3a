/*
 * Exercises the chart editor on a design worksheet whose server gives one fixed reply. The fixture
 * builds a chart with two labels and two series, activates it and opens its editor; the tests then
 * act on the editor's pages and compare the lists, the chart, the inspected object, the
 * worksheet's modified flag and the requests sent. The modified flag tells a real change from an
 * ignored one, and the recorded requests tell a new query from a mere redraw. Dialogs opened by an
 * action are answered by handlers that must be set before the action is triggered.
 */
#include "EditorChart.h"
#include "ComponentProperties.h"
#include "DataEditorTesting.h"
#include "EditorString.h"
#include "IntChartSeries.h"
#include "IntItemsFilter.h"
#include "IntLabelItem.h"
#include "IntValue.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WidgetTestSupport.h"

#include <QChartView>
#include <QRadioButton>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;
using TestSupport::WhenModal;

// Revenue and cost by region and product: the reply to every chart request of these tests.
const QString ChartReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Product String
  field Revenue Double
  field Cost Double
  record North | P1 | 100 | 60
  record South | P2 | 90 | 80
)"_s;

// A chart of revenue (bars) and cost (a line) by region and product on the design worksheet,
// with a region filter beside it, and its editor open.
class EditorChartTest : public DataEditorFixture<TEditorChartForm>
{
protected:
    // Tests such as MovesAtTheEndsDoNothing look for an empty request list and an unmodified
    // worksheet without clearing either first, so both must hold when the setup is done.
    void SetUp() override
    {
        SetUpWorksheet(ChartReply);
        chart = new TIntChart(grid);
        chart->setObjectName(u"ChartSales"_s);
        chart->Init();
        grid->ControlCollection()->AddControl(chart, 1, 0)->SetColumnSpan(3);
        chart->SetTable(u"Sales"_s);
        // The order matters to the tests: Region is label 0 and Product label 1, while Revenue is
        // series 0 and Cost series 1.
        for (const QString &field : {u"Region"_s, u"Product"_s})
            chart->Labels()->Add()->Init(field, field);
        chart->AddDouble(fkDouble, fcSum, u"Revenue"_s, QString(), u"Bar"_s);
        chart->AddDouble(fkDouble, fcSum, u"Cost"_s, QString(), u"Line"_s);
        // The chart is activated only after its table, labels and series are set, so it has a
        // complete query to ask.
        chart->SetActive(true);
        OpenEditorOf(chart, chart->Viewport());
        ASSERT_NE(form, nullptr);
    }

    // The lines before the field lines in an expected chart request. NULLS=True matches the
    // editor's Nulls box, which starts out checked.
    static QStringList Header()
    {
        return {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=5000"_s,
                u"NULLFACTOR=True"_s,     u"NULLS=True"_s,    u"GROUPSTOFILTERS=False"_s,
                u"PARALLEL=True"_s};
    }
    // The request bodies the chart sent since the last clear.
    QStringList Bodies() const
    {
        QStringList bodies;
        for (const auto &request : server.requests())
            bodies.append(QString::fromUtf8(request.body));
        return bodies;
    }

    TIntChart *chart = nullptr;
};

TEST_F(EditorChartTest, ListsLabelsSeriesAndFiltersWithTheirKindsAndTypes)
{
    // The filters are added to the chart directly, so ChangeEditor has to refill the open editor's
    // lists.
    chart->AddFilter(u"FilterRegion"_s);
    // No control of this name is on the worksheet. The entry is still listed, but without a field
    // in parentheses.
    chart->AddFilter(u"FilterGone"_s);
    form->ChangeEditor(chart);
    EXPECT_EQ(form->windowTitle(), u"ChartSales"_s);
    EXPECT_EQ(ListTexts(form->LabelsPage()->List()), (QStringList{u"Region"_s, u"Product"_s}));
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()),
              (QStringList{u"Revenue (Number, Bar)"_s, u"Cost (Number, Line)"_s}));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()),
              (QStringList{u"FilterRegion (Region)"_s, u"FilterGone"_s}));
    EXPECT_TRUE(form->EditLegendVisible()->isChecked());
    EXPECT_TRUE(form->EditNulls()->isChecked());

    // The New menus offer the table's fields by kind, and the worksheet's filters.
    const QStringList dimensions{u"Region"_s, u"City"_s,    u"Product"_s,
                                 u"Year"_s,   u"Quarter"_s, u"Month"_s};
    for (const auto &[submenu, texts] : QList<std::pair<QString, QStringList>>{
             {u"Dimension"_s, dimensions},
             {u"Dimension (Count)"_s, dimensions},
             {u"Time Conversion"_s, {u"Year"_s, u"Quarter"_s, u"Month"_s}},
             {u"Number"_s,
              {u"Revenue"_s, u"Cost"_s, u"Units"_s, u"Prior"_s, u"Margin"_s, u"MarginPercent"_s,
               u"Cost ratio"_s, u"Trend"_s, u"Growth"_s, u"Quantity"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s,
               u"Q4"_s}}}) {
        // Plain and time dimensions can only become labels, while counted dimensions and numbers
        // become series. The menu is therefore looked up on the page that owns it.
        TEditorListPage *page = submenu == u"Dimension"_s || submenu == u"Time Conversion"_s
                                    ? form->LabelsPage()
                                    : form->SeriesPage();
        QStringList found;
        // Each submenu's object name equals its caption, which lets one string serve both the
        // lookup and the failure text.
        for (QAction *item : page->findChild<QMenu *>(submenu)->actions())
            found.append(item->text());
        EXPECT_EQ(found, texts) << submenu.toStdString();
    }
    QStringList filters;
    for (QAction *item : form->FiltersPage()->findChild<QMenu *>(u"New"_s)->actions())
        filters.append(item->text());
    // The menu is built from the worksheet's filters, so FilterGone is missing. FilterRegion stays
    // on offer although the chart already uses it.
    EXPECT_EQ(filters, QStringList{u"FilterRegion (Region)"_s});

    // Selecting a row also hands its object to the inspector; many tests below rely on this link.
    Select(form->SeriesPage(), 0);
    EXPECT_EQ(work.InspectedObject(), chart->SeriesAt(0));
    form->TabControl()->setCurrentIndex(0);
    TestSupport::saveScreenshot(form, u"editor-chart-properties"_s);
    for (int page = 1; page < 4; ++page) {
        form->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(form, u"editor-chart-page-"_s + QString::number(page));
    }
}

TEST_F(EditorChartTest, NewSeriesAsksForTheTypeOfTheLastSeries)
{
    QString preset;
    // The handler records which button was checked on opening and accepts it unchanged, so the new
    // series must get that type.
    WhenModal<TEditorChartTypeForm>([&preset](TEditorChartTypeForm *dialog) {
        for (const QString &key : {u"Area"_s, u"Bar"_s, u"HorizBar"_s, u"Line"_s, u"Pie"_s}) {
            if (dialog->Button(key)->isChecked())
                preset = key;
        }
        TestSupport::saveScreenshot(dialog, u"editor-chart-new-series"_s);
        dialog->ButtonOk()->click();
    });
    SubmenuItem(form->SeriesPage(), u"Number"_s, u"Quantity"_s)->trigger();
    // The last series is Cost, drawn as a line, so Line is preset and not the Bar of the first
    // series.
    EXPECT_EQ(preset, u"Line"_s);
    ASSERT_EQ(chart->Series().size(), 3);
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()).last(), u"Quantity (Number, Line)"_s);
    // The new series is appended at index 2 and becomes both the selected row and the inspected
    // object.
    EXPECT_EQ(form->SeriesPage()->Selected(), 2);
    EXPECT_EQ(work.InspectedObject(), chart->SeriesAt(2));
    EXPECT_TRUE(frame->Modified());

    // OK with no button checked adds nothing.
    frame->SetModified(false);
    WhenModal<TEditorChartTypeForm>([](TEditorChartTypeForm *dialog) {
        // An unknown type key leaves no button checked, which is how the dialog can be accepted
        // without a type.
        dialog->LoadChart(u"Unknown"_s);
        dialog->ButtonOk()->click();
    });
    SubmenuItem(form->SeriesPage(), u"Dimension (Count)"_s, u"City"_s)->trigger();
    EXPECT_EQ(chart->Series().size(), 3);
    // The inspector still shows the series added before, so the refused one did not disturb it.
    EXPECT_EQ(work.InspectedObject(), chart->SeriesAt(2));
}

TEST_F(EditorChartTest, TypeDialogPresetsAndAnswersTypeKeys)
{
    struct Case
    {
        QString Preset;
        QString Check; // empty: leave as preset
        QString Result;
    };
    // An unknown key such as Other checks nothing and yields None as the result.
    for (const Case &c :
         {Case{u"Line"_s, {}, u"Line"_s}, Case{u"Bar"_s, u"HorizBar"_s, u"HorizBar"_s},
          Case{u"Pie"_s, u"Area"_s, u"Area"_s}, Case{u"Other"_s, {}, u"None"_s}}) {
        // Each case gets its own dialog, so no checked button is carried over from the case
        // before.
        TEditorChartTypeForm dialog;
        dialog.LoadChart(c.Preset);
        if (!c.Check.isEmpty())
            dialog.Button(c.Check)->setChecked(true);
        // The click handler is called directly, so the dialog need not be shown.
        dialog.ButtonOkClick();
        EXPECT_EQ(dialog.ResultString(), c.Result) << c.Preset.toStdString();
        // The dialog closes with mrOk even when the answer is None. A caller has to look at
        // ResultString and cannot rely on the result code alone.
        EXPECT_EQ(dialog.result(), mrOk);
    }
    TEditorChartTypeForm dialog;
    EXPECT_EQ(dialog.windowTitle(), u"New Series"_s);
    // The key and the caption differ for this button; results and lookups use the key.
    EXPECT_EQ(dialog.Button(u"HorizBar"_s)->text(), u"Horizontal Bar"_s);
}

TEST_F(EditorChartTest, ACalculatedSeriesTakesTheEnteredCaption)
{
    QString asked;
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Profit"_s);
        // The type dialog opens after the caption is accepted, so its handler is set inside the
        // first one, before OK is clicked.
        WhenModal<TEditorChartTypeForm>(
            [](TEditorChartTypeForm *dialog) { dialog->ButtonOk()->click(); });
        prompt->ButtonOk()->click();
    });
    form->findChild<QAction *>(u"Calculation"_s)->trigger();
    // The prompt is prefilled with a default caption, read before the handler replaces it with
    // Profit.
    EXPECT_EQ(asked, u"Calculated Number"_s);
    ASSERT_EQ(chart->Series().size(), 3);
    // The type is again taken over from the last series, hence Line.
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()).last(), u"Profit (Calculated Number, Line)"_s);
}

TEST_F(EditorChartTest, TheOnlySeriesCannotBeDeleted)
{
    Select(form->SeriesPage(), 0);
    form->SeriesDeleteClick();
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()), QStringList{u"Cost (Number, Line)"_s});
    // Cost has moved up from index 1 to 0, and the inspector follows to it instead of keeping the
    // deleted series.
    EXPECT_EQ(work.InspectedObject(), chart->SeriesAt(0));
    EXPECT_TRUE(frame->Modified());
    Select(form->SeriesPage(), 0);
    form->SeriesDeleteClick();
    // With one series left the delete is refused with a message, and the series stays.
    EXPECT_EQ(messages.messages(), QStringList{u"One series must exist."_s});
    EXPECT_EQ(chart->Series().size(), 1);
}

TEST_F(EditorChartTest, DeletingALabelShowsTheNextOneOrNone)
{
    Select(form->LabelsPage(), 1);
    form->LabelDeleteClick();
    EXPECT_EQ(ListTexts(form->LabelsPage()->List()), QStringList{u"Region"_s});
    // The deleted label was the last row, so the selection falls back to the one before it.
    EXPECT_EQ(work.InspectedObject(), chart->Labels()->Items(0));
    EXPECT_EQ(form->LabelsPage()->Selected(), 0);
    // No row is selected again here: the delete works on the label the editor selected by itself.
    form->LabelDeleteClick();
    EXPECT_TRUE(ListTexts(form->LabelsPage()->List()).isEmpty());
    // Unlike series, labels may all be removed. The inspector must then be empty, not pointing at
    // a deleted label.
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_TRUE(frame->Modified());
    // Nothing selected: nothing to delete.
    form->LabelDeleteClick();
    EXPECT_EQ(chart->Labels()->Count(), 0);
}

TEST_F(EditorChartTest, ChangeKeepsPlaceFieldAndSettings)
{
    // A format set beforehand shows whether settings survive the change of type.
    chart->SeriesAt(0)->SetFormat(u"#,##0.0"_s);
    Select(form->SeriesPage(), 0);
    // Series 0 is a bar already, so choosing Bar must leave the worksheet unflagged.
    form->SeriesChangeClick(u"Bar"_s);
    EXPECT_FALSE(frame->Modified());
    // A change of type puts another object in the same place. The old pointer is kept for
    // comparing addresses only and must not be dereferenced afterwards.
    TIntChartSeries *old = chart->SeriesAt(0);
    form->SeriesChangeClick(u"Pie"_s);
    TIntChartSeries *pie = chart->SeriesAt(0);
    ASSERT_NE(pie, nullptr);
    EXPECT_NE(pie, old);
    EXPECT_EQ(pie->TypeKey(), u"Pie"_s);
    EXPECT_EQ(pie->Field(), u"Revenue"_s);
    EXPECT_EQ(pie->Format(), u"#,##0.0"_s);
    // The inspector has to move on to the replacement, since the object it showed is no longer in
    // the chart.
    EXPECT_EQ(work.InspectedObject(), pie);
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()),
              (QStringList{u"Revenue (Number, Pie)"_s, u"Cost (Number, Line)"_s}));
    EXPECT_TRUE(frame->Modified());
}

// Label moves and a series' First or Last re-query in the new order; a series' Up and Down
// redraw only. Every move changes the stored order and flags the worksheet.
struct MoveCase
{
    // True moves a row of the series page, false one of the labels page.
    bool Series;
    // The row selected before the move, counted from zero.
    int Row;
    TListMove Move;
    QStringList Lines; // the request's field lines; empty: no request
    // The texts of the moved list from top to bottom after the move.
    QStringList Order;
};

// Joins the chart fixture with the parameter, so every case starts from a newly built chart and
// editor.
class EditorChartMoves : public EditorChartTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(EditorChartMoves, ReQueryOnlyWhereTheRequestOrderChanged)
{
    const MoveCase &c = GetParam();
    TEditorListPage *page = c.Series ? form->SeriesPage() : form->LabelsPage();
    Select(page, c.Row);
    // Earlier requests are dropped so that only those caused by the move are counted.
    server.clearRequests();
    if (c.Series)
        form->SeriesMoveClick(c.Move);
    else
        form->LabelMoveClick(c.Move);
    EXPECT_EQ(ListTexts(page->List()), c.Order);
    EXPECT_EQ(page->Selected(), c.Order.indexOf(page->List()->item(page->Selected())->text()));
    if (c.Lines.isEmpty()) {
        EXPECT_TRUE(Bodies().isEmpty()) << Bodies().join(u'|').toStdString();
    } else {
        ASSERT_EQ(Bodies().size(), 1);
        // The whole body is compared, so the order of the field lines counts as well as their
        // presence. Moving label 1 to First must give Product before Region, followed by the
        // unchanged sums of Revenue and Cost.
        EXPECT_EQ(Bodies().first(), QString::fromUtf8(RequestBody(Header() + c.Lines)));
    }
    EXPECT_TRUE(frame->Modified());
}

// The field lines of a request in both orders. A case joins one label order with one series order,
// labels first.
const QStringList RegionFirst = {u"DIMENSION=[Region].[Region].[]"_s,
                                 u"DIMENSION=[Product].[Product].[]"_s};
const QStringList ProductFirst = {u"DIMENSION=[Product].[Product].[]"_s,
                                  u"DIMENSION=[Region].[Region].[]"_s};
const QStringList RevenueFirst = {u"SUM=[Revenue].[Revenue].[Default]"_s,
                                  u"SUM=[Cost].[Cost].[Default]"_s};
const QStringList CostFirst = {u"SUM=[Cost].[Cost].[Default]"_s,
                               u"SUM=[Revenue].[Revenue].[Default]"_s};
// With only two entries every move that has an effect is a swap, so all label cases share one
// final order, and so do all series cases.
const QStringList Labels2 = {u"Product"_s, u"Region"_s};
const QStringList Series2 = {u"Cost (Number, Line)"_s, u"Revenue (Number, Bar)"_s};

// Moving series 1 by First or by Up gives the same list, Cost before Revenue, but First expects a
// request with that order and Up expects none.
INSTANTIATE_TEST_SUITE_P(
    Moves, EditorChartMoves,
    ::testing::Values(MoveCase{false, 1, TListMove::First, ProductFirst + RevenueFirst, Labels2},
                      MoveCase{false, 1, TListMove::Up, ProductFirst + RevenueFirst, Labels2},
                      MoveCase{false, 0, TListMove::Down, ProductFirst + RevenueFirst, Labels2},
                      MoveCase{false, 0, TListMove::Last, ProductFirst + RevenueFirst, Labels2},
                      MoveCase{true, 1, TListMove::First, RegionFirst + CostFirst, Series2},
                      MoveCase{true, 0, TListMove::Last, RegionFirst + CostFirst, Series2},
                      MoveCase{true, 1, TListMove::Up, {}, Series2},
                      MoveCase{true, 0, TListMove::Down, {}, Series2}));

TEST_F(EditorChartTest, MovesAtTheEndsDoNothing)
{
    // Each entry pushes a row past the end it is already at. As none may change anything, they can
    // run on one chart and be checked together after the loop.
    for (const auto &[series, row, move] :
         QList<std::tuple<bool, int, TListMove>>{{false, 0, TListMove::First},
                                                 {false, 0, TListMove::Up},
                                                 {false, 1, TListMove::Down},
                                                 {true, 1, TListMove::Last},
                                                 {true, 0, TListMove::Up}}) {
        Select(series ? form->SeriesPage() : form->LabelsPage(), row);
        if (series)
            form->SeriesMoveClick(move);
        else
            form->LabelMoveClick(move);
    }
    EXPECT_TRUE(Bodies().isEmpty());
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(ListTexts(form->LabelsPage()->List()), (QStringList{u"Region"_s, u"Product"_s}));
}

TEST_F(EditorChartTest, ALabelAndAFilterAreAddedOnce)
{
    // Region is a label already, so the count stays at 2 and the worksheet stays unflagged.
    SubmenuItem(form->LabelsPage(), u"Dimension"_s, u"Region"_s)->trigger();
    EXPECT_EQ(chart->Labels()->Count(), 2);
    EXPECT_FALSE(frame->Modified());
    SubmenuItem(form->LabelsPage(), u"Dimension"_s, u"City"_s)->trigger();
    EXPECT_EQ(ListTexts(form->LabelsPage()->List()),
              (QStringList{u"Region"_s, u"Product"_s, u"City"_s}));
    EXPECT_EQ(work.InspectedObject(), chart->Labels()->Items(2));
    EXPECT_TRUE(frame->Modified());

    // On an empty menu value(0) gives a null pointer, which the next line catches.
    QAction *newFilter = form->FiltersPage()->findChild<QMenu *>(u"New"_s)->actions().value(0);
    ASSERT_NE(newFilter, nullptr);
    newFilter->trigger();
    // The second trigger uses the same action pointer, so adding a filter must not delete the
    // menu's actions. The repeated filter is ignored.
    newFilter->trigger();
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
    EXPECT_EQ(chart->Filter()->Count(), 1);
}

TEST_F(EditorChartTest, FindSelectsTheFilterObject)
{
    chart->AddFilter(u"FilterRegion"_s);
    // The filter was added behind the editor's back, so the list is refilled before a row can be
    // selected.
    form->ChangeEditor(chart);
    Select(form->FiltersPage(), 0);
    // These checks confirm what Find depends on: the chart's owner is the frame, the name leads to
    // the filter control and the row is selected. If Find fails, they show which link is broken.
    EXPECT_EQ(ComponentOwner(chart), frame);
    EXPECT_EQ(FindOwnedComponent(frame, u"FilterRegion"_s), filter);
    EXPECT_NE(form->FiltersPage()->Command(u"Find"_s), nullptr);
    EXPECT_EQ(form->FiltersPage()->Selected(), 0);
    form->FiltersPage()->Command(u"Find"_s)->trigger();
    EXPECT_EQ(selection.Count(), 1);
    // Find selects the control on the worksheet itself, not merely the row in the editor.
    EXPECT_TRUE(selection.IsSelected(filter));
}

TEST_F(EditorChartTest, ChecksSwitchTheChartAndFlagTheWorksheet)
{
    form->EditLegendVisible()->setChecked(false);
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_TRUE(frame->Modified());
    // The box writes the legend's own visibility, which the worksheet stores under its path.
    QString written;
    // The chart is written out as text to check the stored property name as well as the value in
    // memory.
    ASSERT_TRUE(ComponentToText(chart, written));
    EXPECT_TRUE(written.contains(u"Legend.Visible = False"_s)) << written.toStdString();
    EXPECT_FALSE(written.contains(u"LegendVisible"_s));
    frame->SetModified(false);
    form->EditNulls()->setChecked(false);
    EXPECT_FALSE(chart->Nulls());
    EXPECT_TRUE(frame->Modified());
    // The requests were not cleared after the legend change, so a count of one also shows that
    // hiding the legend sends no query.
    ASSERT_EQ(Bodies().size(), 1);
    EXPECT_TRUE(Bodies().first().contains(u"NULLS=False"_s));
    // Refilled from the chart, the boxes change nothing.
    frame->SetModified(false);
    chart->Legend()->SetVisible(true);
    form->ChangeEditor(chart);
    EXPECT_TRUE(form->EditLegendVisible()->isChecked());
    EXPECT_FALSE(frame->Modified());
}

TEST_F(EditorChartTest, DatabaseItemsAndFiltersDropOnTheirLists)
{
    // The labels list refuses Quantity, a number, and accepts Customer. Dropping a label opens no
    // dialog.
    EXPECT_FALSE(DropOnList(form->LabelsPage()->List(), DatabaseItem(15, u"Quantity"_s)));
    EXPECT_TRUE(DropOnList(form->LabelsPage()->List(), DatabaseItem(13, u"Customer"_s)));
    EXPECT_EQ(chart->Labels()->Count(), 3);
    // Dropping a field on the series list asks for a type just as the menu does. Area is chosen
    // over the preset Line to show that the answer is used.
    WhenModal<TEditorChartTypeForm>([](TEditorChartTypeForm *dialog) {
        dialog->Button(u"Area"_s)->setChecked(true);
        dialog->ButtonOk()->click();
    });
    EXPECT_TRUE(DropOnList(form->SeriesPage()->List(), DatabaseItem(15, u"Quantity"_s)));
    EXPECT_EQ(ListTexts(form->SeriesPage()->List()).last(), u"Quantity (Number, Area)"_s);
    EXPECT_FALSE(DropOnList(form->SeriesPage()->List(), DatabaseItem(33, u"Sales"_s)));
    // One dragged control is tried on two lists: the series list refuses the filter and the
    // filters list takes it.
    TDragItem object = ObjectItem(filter);
    EXPECT_FALSE(DropOnList(form->SeriesPage()->List(), object));
    EXPECT_TRUE(DropOnList(form->FiltersPage()->List(), object));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
    // The same drag item now carries the chart, which is no filter, so the list that took the
    // filter must refuse it.
    object.Dragged = chart;
    EXPECT_FALSE(DropOnList(form->FiltersPage()->List(), object));
}

TEST_F(EditorChartTest, OneEditorPerChartAndClosingLeavesTheInspector)
{
    // The editor from the setup is still open, so a second call must reuse it and leave the count
    // at one.
    chart->OpenEditor();
    EXPECT_EQ(work.Editors().size(), 1);
    form->close();
    // The list of editors is read only after pending events have run. The form pointer is not used
    // from here on.
    Settle();
    EXPECT_TRUE(work.Editors().isEmpty());

    // Outside design mode OpenEditor must do nothing; with the mode back on, the same call opens a
    // new editor.
    DesignMode = false;
    chart->OpenEditor();
    EXPECT_EQ(TEditorContentForm::OpenEditorOf<TEditorChartForm>(chart), nullptr);
    DesignMode = true;
    chart->OpenEditor();
    auto *second = TEditorContentForm::OpenEditorOf<TEditorChartForm>(chart);
    ASSERT_NE(second, nullptr);
    // Closing through the workbench must also end the chart's link to its editor, so the lookup
    // finds none.
    work.CloseEditors();
    Settle();
    EXPECT_EQ(TEditorContentForm::OpenEditorOf<TEditorChartForm>(chart), nullptr);
}

} // namespace
