/*
 * Builds the worksheet's chart series, keeps what each one asks for and how it looks, and tells
 * the chart when either changes. Setters of the query binding end in CheckConnect, which has the
 * parent chart query again, while setters of the look emit LookChanged. Pens, marks and pointers
 * are child objects whose Changed signal is passed on as LookChanged. Loading holds back
 * re-queries but not LookChanged. RequestLine and SortLine turn the binding into request text, and
 * ApplyStyle resets the look from the base class down to the concrete one.
 */
#include "IntChartSeries.h"

#include <algorithm>

#include "IntChart.h"
#include "UtilComponents.h"
#include "UtilDataObject.h"
#include "UtilWorksheet.h"

TIntChartSeries::TIntChartSeries(QObject *owner)
    : TIntChartSeries(owner, new TSeriesMarks)
{
}

TIntChartSeries::TIntChartSeries(QObject *owner, TSeriesMarks *marks)
    : QObject(owner)
    , FGroups(new TIntGroupCollection(this))
    , FMarks(marks)
{
    // The marks arrive without a parent, because a derived constructor creates them before this
    // QObject exists. Taking them as a child here ties their lifetime to the series.
    FMarks->setParent(this);
    Part(FMarks);
}

TIntPatternSeries::TIntPatternSeries(QObject *owner)
    : TIntChartSeries(owner)
    , FBarPen(Part<TTeePen>(new TChartHiddenPen(this)))
{
}

TIntStairsSeries::TIntStairsSeries(QObject *owner, TTeePen *linePen)
    : TIntChartSeries(owner)
    , FLinePen(Part(linePen))
    , FPointer(Part(new TSeriesPointerItems(this)))
{
    // As with the marks, the pen was created before the series could be its parent, so ownership
    // is taken here.
    FLinePen->setParent(this);
}

TIntAreaSeries::TIntAreaSeries(QObject *owner)
    : TIntStairsSeries(owner, new TChartHiddenPen)
    , FAreaLinesPen(Part<TTeePen>(new TChartHiddenPen(this)))
{
}

TIntPieSeries::TIntPieSeries(QObject *owner)
    : TIntChartSeries(owner, new TPointLabelMarks)
    , FPieMarks(Part(new TPieMarks(this)))
    , FPiePen(Part<TTeePen>(new TChartHiddenPen(this)))
{
}

TIntChart *TIntChartSeries::Chart() const
{
    // Gives null both without a parent and under a parent that is no chart; callers test for it.
    return qobject_cast<TIntChart *>(parent());
}

void TIntChartSeries::ApplyStyle()
{
    // The captions show the value in black, hidden; the shares in tenths of a percent.
    const TSeriesMarks fresh;
    // This also undoes what a derived class set on the marks, so overrides call the base first and
    // apply their own look afterwards.
    FMarks->Assign(fresh);
    FPercentFormat = QStringLiteral("#,##0.0 %");
    emit LookChanged();
}

void TIntPatternSeries::ApplyStyle()
{
    TIntChartSeries::ApplyStyle();
    FBarPen->Assign(TChartHiddenPen());
    SetMarksLocation(mlEnd);
}

void TIntStairsSeries::ApplyStyle()
{
    // The line pen is left to the line and area classes, which give it different defaults.
    TIntChartSeries::ApplyStyle();
    FPointer->Pen()->Assign(TChartHiddenPen());
}

void TIntAreaSeries::ApplyStyle()
{
    TIntStairsSeries::ApplyStyle();
    LinePen()->Assign(TChartHiddenPen());
    FAreaLinesPen->Assign(TChartHiddenPen());
}

void TIntLineSeries::ApplyStyle()
{
    TIntStairsSeries::ApplyStyle();
    LinePen()->Assign(TChartLinePen());
}

void TIntPieSeries::ApplyStyle()
{
    TIntChartSeries::ApplyStyle();
    FPiePen->Assign(TChartHiddenPen());
    // Must follow the base call, which has just reset the marks to their defaults.
    Marks()->SetStyle(smLabel);
    Marks()->SetVisible(true);
}

void TIntChartSeries::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
                           const QString &caption)
{
    // Kind, calculation and field are stored directly, so they cause no queries of their own; the
    // caption setter at the end sets the title and asks for a single re-query.
    ApplyStyle();
    FUid = NewGuidName();
    FKind = kind;
    FFieldCalc = calc;
    FField = field;
    SetFieldCaption(caption.isEmpty() ? field : caption);
}

void TIntChartSeries::Assign(const TIntChartSeries *source)
{
    if (!source || source == this)
        return;
    // Members are written past their setters, so neither the re-query nor the kind checks run.
    // Result column and points come along too, which lets the copy be drawn without a new query.
    FTitle = source->FTitle;
    FFormat = source->FFormat;
    FActive = source->FActive;
    FMarks->Assign(*source->FMarks);
    FPercentFormat = source->FPercentFormat;
    FHorizAxis = source->FHorizAxis;
    FVertAxis = source->FVertAxis;
    FShowInLegend = source->FShowInLegend;
    FTransparency = source->FTransparency;
    FKind = source->FKind;
    FField = source->FField;
    FieldIndex = source->FieldIndex;
    FFieldCalc = source->FFieldCalc;
    FFieldSort = source->FFieldSort;
    FDateCalc = source->FDateCalc;
    FDateOffset = source->FDateOffset;
    FGroups->Assign(source->FGroups);
    FPoints = source->FPoints;
    emit LookChanged();
}

void TIntChartSeries::NormaliseLoaded()
{
    // Set without the setters' effects: the worksheet is not live yet.
    if (FFieldCaption.isEmpty())
        FFieldCaption = FTitle;
    if (FUid.isEmpty())
        FUid = NewGuidName();
}

void TIntChartSeries::CheckConnect()
{
    if (FReading)
        return;
    if (TIntChart *chart = Chart())
        chart->CheckConnect();
}

void TIntChartSeries::CheckLegendTitle()
{
    // The series is a part of its chart, not a component of the worksheet, and the chart sits in
    // a cell rather than on the worksheet itself: the worksheet the chart is placed on decides.
    const TIntChart *chart = Chart();
    const QObject *worksheet = chart ? PlacedOnWorksheet(chart) : nullptr;
    // The title is built from the untouched field caption, so repeated calls do not pile up filter
    // texts.
    SetTitle(GroupCaptionText(worksheet, FFieldCaption, FGroupCaption, FGroups));
}

void TIntChartSeries::SetKind(TFieldKind value)
{
    if (value == FKind)
        return;
    // The kind decides which later setters take effect: on a new series, still fkNone, a
    // calculation, date setting or division is silently dropped, so the kind has to be set first.
    FKind = value;
    CheckConnect();
}

void TIntChartSeries::SetField(const QString &value)
{
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TIntChartSeries::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    FFieldCaption = value;
    // While reading, the stored legend title must survive; afterwards a new caption replaces it.
    if (!FReading)
        SetTitle(value);
    // The caption is part of the request lines, so changing it needs a new query.
    CheckConnect();
}

void TIntChartSeries::SetFieldCalc(TFieldCalc value)
{
    if (value == FFieldCalc || !CalcEditable())
        return;
    FFieldCalc = value;
    CheckConnect();
}

void TIntChartSeries::SetFieldSort(TSortOrder value)
{
    if (value == FFieldSort)
        return;
    FFieldSort = value;
    CheckConnect();
}

void TIntChartSeries::SetDateCalc(TDateCalc value)
{
    if (value == FDateCalc || !CalcEditable())
        return;
    FDateCalc = value;
    CheckConnect();
}

void TIntChartSeries::SetDateOffset(int value)
{
    if (value == FDateOffset || !CalcEditable())
        return;
    FDateOffset = value;
    CheckConnect();
}

void TIntChartSeries::SetGroupCaption(TGroupCaption value)
{
    if (value == FGroupCaption)
        return;
    FGroupCaption = value;
    CheckConnect();
}

void TIntChartSeries::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    emit LookChanged();
}

void TIntChartSeries::SetDivision(TDivision value)
{
    if (value == FDivision || !DivisionEditable())
        return;
    FDivision = value;
    // The division is stored either way; with Update set, the re-query is left to the caller.
    if (!Update)
        CheckConnect();
}

void TIntChartSeries::SetDivisionFixed(bool value)
{
    if (value == FDivisionFixed || !DivisionEditable())
        return;
    FDivisionFixed = value;
}

void TIntChartSeries::SetTitle(const QString &value)
{
    if (value == FTitle)
        return;
    FTitle = value;
    emit LookChanged();
}

void TIntChartSeries::SetSeriesColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    // The value 0 stands for no own colour: the scene then takes the default colour of the series'
    // place in the chart.
    FColor = value;
    emit LookChanged();
}

void TIntChartSeries::SetActive(bool value)
{
    if (value == FActive)
        return;
    // The scene also skips inactive series when it looks for the one that decides how bars or
    // areas stack, so this can change the others' layout.
    FActive = value;
    emit LookChanged();
}

void TIntChartSeries::SetPercentFormat(const QString &value)
{
    if (value == FPercentFormat)
        return;
    FPercentFormat = value;
    emit LookChanged();
}

void TIntChartSeries::SetHorizAxis(THorizAxis value)
{
    // The range check relies on haBottom being the first and haBoth the last enumerator.
    if (value == FHorizAxis || value < haBottom || value > haBoth)
        return;
    FHorizAxis = value;
    emit LookChanged();
}

void TIntChartSeries::SetVertAxis(TVertAxis value)
{
    if (value == FVertAxis || value < vaLeft || value > vaBoth)
        return;
    FVertAxis = value;
    emit LookChanged();
}

QStringList TIntChartSeries::VisualScript() const
{
    const TIntChart *chart = Chart();
    return chart ? chart->VisualScript() : QStringList();
}

bool TIntChartSeries::UsesGrouping() const
{
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
}

QString TIntChartSeries::RequestLine(const QObject *sender) const
{
    // A series plots numbers: only number fields send a value line.
    if (FKind != fkDouble && FKind != fkCalcDouble)
        return QString();
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, UsesGrouping(),
                           FDateOffset, FDateCalc, FGroups},
                          sender);
}

QString TIntChartSeries::SortLine() const
{
    return SortRequestLine(FField, FFieldCaption, FFieldSort);
}

void TIntChartSeries::SetShowInLegend(bool value)
{
    if (value == FShowInLegend)
        return;
    FShowInLegend = value;
    emit LookChanged();
}

void TIntChartSeries::SetTransparency(int value)
{
    // Clamped before comparing, so 130 on a series already at 100 signals nothing. The scene turns
    // 40 into an opacity of 0.6.
    const int transparency = qBound(0, value, 100);
    if (transparency == FTransparency)
        return;
    FTransparency = transparency;
    emit LookChanged();
}

void TIntStairsSeries::SetStairs(bool value)
{
    if (value == FStairs)
        return;
    FStairs = value;
    emit LookChanged();
}

void TIntPatternSeries::SetColorEachPoint(bool value)
{
    if (value == FColorEachPoint)
        return;
    // Bars coloured point by point are drawn without their pattern and no longer count as
    // stackable in the scene.
    FColorEachPoint = value;
    emit LookChanged();
}

void TIntPatternSeries::SetBarWidthPercent(int value)
{
    value = std::clamp(value, 1, 100);
    if (value == FBarWidthPercent)
        return;
    FBarWidthPercent = value;
    emit LookChanged();
}

void TIntPatternSeries::SetMultiBar(TMultiBar value)
{
    if (value == FMultiBar)
        return;
    // Kept per series, but the first active bar series not coloured point by point decides for the
    // whole chart.
    FMultiBar = value;
    emit LookChanged();
}

void TIntPatternSeries::SetPattern(TPattern value)
{
    if (value == FPattern)
        return;
    // Outside loading, each change of pattern also overrides the pen visibility the designer
    // chose.
    FPattern = value;
    // A pattern is outlined, a plain fill is not; a stored pen stays as it was written.
    if (!Reading())
        FBarPen->SetVisible(value != ptNone);
    emit LookChanged();
}

void TIntPatternSeries::SetMarksLocation(TMarksLocation value)
{
    if (value == FMarksLocation || value < mlStart || value > mlEnd)
        return;
    FMarksLocation = value;
    emit LookChanged();
}

void TIntPatternSeries::SetMarksOnBar(bool value)
{
    if (value == FMarksOnBar)
        return;
    FMarksOnBar = value;
    emit LookChanged();
}

void TIntAreaSeries::SetMultiArea(TMultiArea value)
{
    if (value == FMultiArea || value < maNone || value > maStacked100)
        return;
    // The first active area series decides for the chart. With values 3 and 5 at one point,
    // maStacked draws the second area from 3 to 8, maStacked100 from 37.5 to 100.
    FMultiArea = value;
    emit LookChanged();
}

void TIntPieSeries::SetExplodeBiggest(int value)
{
    // A slice pulled out further than its own radius, or pushed in, is no look: not taken.
    if (value == FExplodeBiggest || value < 0 || value > 100)
        return;
    // The scene divides this by 100, so 25 pulls the slice out by 0.25.
    FExplodeBiggest = value;
    emit LookChanged();
}
