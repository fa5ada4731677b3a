#pragma once

#include "EditorDataForm.h"
#include "EditorFrame.h"
#include "IntChart.h"

#include <QRadioButton>

class TIntChartSeries;

// The content editor of a business chart: its labels (the category dimensions), its series and
// the filters it obeys, with three display switches. Works on the live chart; the chart
// re-queries itself where its request changes.
class TEditorChartForm : public TEditorDataForm
{
    Q_OBJECT

public:
    TEditorChartForm();
    void LoadChart(TIntChart *chart);
    TIntChart *Chart() const { return FChart; }

    TEditorListPage *LabelsPage() const { return FLabels; }
    TEditorListPage *SeriesPage() const { return FSeries; }
    TEditorListPage *FiltersPage() const { return FFilters; }
    QCheckBox *EditAxisVisible() const { return FEditAxisVisible; }
    QCheckBox *EditLegendVisible() const { return FEditLegendVisible; }
    QCheckBox *EditNulls() const { return FEditNulls; }

    void LabelDeleteClick();
    void LabelMoveClick(TListMove move);
    void SeriesChangeClick(const QString &typeKey);
    void SeriesCopyClick();
    void SeriesDeleteClick();
    void SeriesMoveClick(TListMove move);

    // A series line: "Revenue (Number, Bar)", "Regions (Dimension/Group, Pie)".
    static QString SeriesText(const QObject *series);

protected:
    void ReloadProperties() override;
    QWidget *EditedControl() const override { return FChart; }

private:
    void BuildFieldMenus();
    void AddLabel(const QString &field);
    void AddSeries(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    QList<QObject *> LabelEntries() const;
    QList<QObject *> SeriesEntries() const;
    void SetAxisVisible(bool visible);
    void SetLegendVisible(bool visible);

    QPointer<TIntChart> FChart;
    QPointer<TEditorListPage> FLabels;
    QPointer<TEditorListPage> FSeries;
    QPointer<TEditorListPage> FFilters;
    QPointer<QCheckBox> FEditAxisVisible;
    QPointer<QCheckBox> FEditLegendVisible;
    QPointer<QCheckBox> FEditNulls;
};

// The "New Series" dialog: the type of a new series.
class TEditorChartTypeForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorChartTypeForm();
    // Checks the button of the type key ("Area", "Bar", "HorizBar", "Line", "Pie"); any other
    // text leaves all unchecked.
    void LoadChart(const QString &typeKey);
    void ButtonOkClick() override;
    // After OK: the checked type key, "None" when none is checked.
    QString ResultString() const { return FResultString; }
    QRadioButton *Button(const QString &typeKey) const;

private:
    QList<QPointer<QRadioButton>> FButtons;
    QString FResultString;
};

// The chart's designer dialogs as the chart library asks for them.
class TChartEditors : public IChartEditors
{
public:
    void OpenChartEditor(TIntChart *chart) override;
    bool PickSeriesType(TIntChart *chart, QString &type) override;
    bool PickTable(TIntChart *chart) override;
    bool PickFields(TIntChart *chart) override;
};
