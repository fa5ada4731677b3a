#pragma once

#include "CellDrawing.h"
#include "ChartSeriesParts.h"
#include "ComponentProperties.h"
#include "IntGroupCollection.h"
#include "UtilColor.h"
#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilGroupCaption.h"
#include "UtilValue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TIntChart;

namespace ChartSeriesEnums {
Q_NAMESPACE

// How the bar series of a chart stand beside each other: in one place, side by side, stacked,
// stacked to 100 %, side by side over all series, each stacked on itself.
enum TMultiBar : int
{
    mbNone,
    mbSide,
    mbStacked,
    mbStacked100,
    mbSideAll,
    mbSelfStack
};
Q_ENUM_NS(TMultiBar)

// How the area series of a chart stand: each on its own, stacked, stacked to 100 %.
enum TMultiArea : int
{
    maNone,
    maStacked,
    maStacked100
};
Q_ENUM_NS(TMultiArea)

} // namespace ChartSeriesEnums

using ChartSeriesEnums::TMultiArea;
using ChartSeriesEnums::TMultiBar;
using enum ChartSeriesEnums::TMultiArea;
using enum ChartSeriesEnums::TMultiBar;

// One plotted point: the value, the category label of its record and whether it is a gap.
struct TChartPoint
{
    double Value = 0;
    QString Label;
    bool Null = false;
};

// The field binding and stored look shared by the five worksheet series classes. A series is a
// child of the chart that plots it; the order of the chart's series children is the column order
// of the chart's request. The points are the model the chart draws; they are never stored.
class TIntChartSeries : public QObject, public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(CommandEnums::TFieldKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QString FieldCaption READ FieldCaption WRITE SetFieldCaption)
    Q_PROPERTY(CommandEnums::TFieldCalc FieldCalc READ FieldCalc WRITE SetFieldCalc)
    Q_CLASSINFO("Default.FieldCalc", "fcSum")
    Q_PROPERTY(CommandEnums::TSortOrder FieldSort READ FieldSort WRITE SetFieldSort)
    Q_CLASSINFO("Default.FieldSort", "soNone")
    Q_PROPERTY(ValueEnums::TDateCalc DateCalc READ DateCalc WRITE SetDateCalc)
    Q_CLASSINFO("Default.DateCalc", "dcNone")
    Q_PROPERTY(int DateOffset READ DateOffset WRITE SetDateOffset)
    Q_CLASSINFO("Default.DateOffset", "0")
    Q_PROPERTY(TIntGroupCollection *Groups READ Groups)
    Q_PROPERTY(
        GroupCaptionEnums::TGroupCaption GroupCaption READ GroupCaption WRITE SetGroupCaption)
    Q_CLASSINFO("Default.GroupCaption", "gcFilter")
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(DivisionEnums::TDivision Division READ Division WRITE SetDivision)
    Q_CLASSINFO("Default.Division", "dvDefault")
    Q_PROPERTY(bool DivisionFixed READ DivisionFixed WRITE SetDivisionFixed)
    Q_CLASSINFO("Default.DivisionFixed", "True")
    // The look kept by the series itself: legend title, colour, value captions.
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(TAlphaColor SeriesColor READ SeriesColor WRITE SetSeriesColor)
    Q_CLASSINFO("Default.SeriesColor", "0x00000000")
    // Older texts kept only whether the value captions show.
    Q_CLASSINFO("Older.MarksVisible", "Marks.Visible")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "True")
    Q_PROPERTY(TSeriesMarks *Marks READ Marks)
    Q_PROPERTY(QString PercentFormat READ PercentFormat WRITE SetPercentFormat)
    Q_CLASSINFO("Default.PercentFormat", "#,##0.0 %")
    Q_PROPERTY(bool ShowInLegend READ ShowInLegend WRITE SetShowInLegend)
    Q_CLASSINFO("Default.ShowInLegend", "True")
    Q_PROPERTY(int Transparency READ Transparency WRITE SetTransparency)
    Q_CLASSINFO("Default.Transparency", "0")
    Q_PROPERTY(QStringList VisualScript READ VisualScript STORED false)

public:
    explicit TIntChartSeries(QObject *owner = nullptr);

    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }
    bool Reading() const { return FReading; }

    // The chart the series belongs to (its Qt parent), null when it is on none.
    TIntChart *Chart() const;

    // A series that the designer adds: class style, a new Uid, kind, calculation and field
    // stored directly, then the caption (or the field) through its setter.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // The binding of another worksheet series: kind, field, result column, calculation, sort,
    // date calculation, offset and groups. Identity, caption, division and pattern stay.
    void Assign(const TIntChartSeries *source);
    // Re-queries the active chart, unless the worksheet is being read.
    void CheckConnect();
    // Legend title := the caption combined with the selection of the filters its groups follow.
    void CheckLegendTitle();
    // After the worksheet was read: a series stored without a caption takes its legend title as
    // caption, one without a Uid gets a new one; a stored Uid stays, whatever its form.
    void NormaliseLoaded();
    // The look of the class (value captions, pens).
    virtual void ApplyStyle();
    // "Area", "Bar", "HorizBar", "Line", "Pie".
    virtual QString TypeKey() const = 0;
    virtual bool HasPattern() const { return false; }
    // Whether each point takes its own colour (pies).
    virtual bool ColorEachPoint() const { return false; }

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    TFieldKind Kind() const { return FKind; }
    void SetKind(TFieldKind value);
    QString Field() const { return FField; }
    void SetField(const QString &value);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value);
    TFieldCalc FieldCalc() const { return FFieldCalc; }
    void SetFieldCalc(TFieldCalc value);
    TSortOrder FieldSort() const { return FFieldSort; }
    void SetFieldSort(TSortOrder value);
    TDateCalc DateCalc() const { return FDateCalc; }
    void SetDateCalc(TDateCalc value);
    int DateOffset() const { return FDateOffset; }
    void SetDateOffset(int value);
    TIntGroupCollection *Groups() const { return FGroups; }
    TGroupCaption GroupCaption() const { return FGroupCaption; }
    void SetGroupCaption(TGroupCaption value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value);
    TDivision Division() const { return FDivision; }
    void SetDivision(TDivision value);
    bool DivisionFixed() const { return FDivisionFixed; }
    void SetDivisionFixed(bool value);
    QString Title() const { return FTitle; }
    void SetTitle(const QString &value);
    TAlphaColor SeriesColor() const { return FColor; }
    void SetSeriesColor(TAlphaColor value);
    // False: the series is not drawn (nor listed in the legend); it still asks for its values.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    TSeriesMarks *Marks() const { return FMarks; }
    bool MarksVisible() const { return FMarks->Visible(); }
    void SetMarksVisible(bool value) { FMarks->SetVisible(value); }
    // The format of shares in percent (captions that show the share, the value axis of bars
    // stacked to 100 %).
    QString PercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const QString &value);
    // The axes the series is drawn against; a pie has none.
    virtual bool HasAxes() const { return false; }
    THorizAxis HorizAxis() const { return FHorizAxis; }
    void SetHorizAxis(THorizAxis value);
    TVertAxis VertAxis() const { return FVertAxis; }
    void SetVertAxis(TVertAxis value);
    bool ShowInLegend() const { return FShowInLegend; }
    void SetShowInLegend(bool value);
    // How far the series lets what lies behind it show through, 0 (opaque) to 100 percent.
    int Transparency() const { return FTransparency; }
    void SetTransparency(int value);
    // Stair lines (line and area classes): each value holds until the next point.
    virtual bool Stairs() const { return false; }
    QStringList VisualScript() const;

    bool UsesGrouping() const;
    // The value line of the request; empty for a kind that sends none.
    QString RequestLine(const QObject *sender) const;
    // "SORT=[name].[Asc|Desc]" for a sorted series, otherwise empty.
    QString SortLine() const;

    // The result column, set by the chart every time it builds a request (-1: none).
    int FieldIndex = -1;
    // Set while the designer changes the division from outside: no re-query.
    bool Update = false;

    // The plotted points, point i belongs to result record i.
    const QList<TChartPoint> &Points() const { return FPoints; }
    void ClearPoints() { FPoints.clear(); }
    void AddPoint(double value, const QString &label) { FPoints.append({value, label, false}); }
    void AddNullPoint(const QString &label) { FPoints.append({0, label, true}); }
    void ReservePoints(qsizetype count) { FPoints.reserve(count); }

signals:
    // Something the chart draws changed (colour, title, pattern, captions).
    void LookChanged();

protected:
    TIntChartSeries(QObject *owner, TSeriesMarks *marks);
    // The sub-object tells the chart when it changes.
    template<class T>
    T *Part(T *part)
    {
        connect(part, &T::Changed, this, &TIntChartSeries::LookChanged);
        return part;
    }

private:
    QString FUid;
    TFieldKind FKind = fkNone;
    QString FField;
    QString FFieldCaption;
    TFieldCalc FFieldCalc = fcSum;
    TSortOrder FFieldSort = soNone;
    TDateCalc FDateCalc = dcNone;
    int FDateOffset = 0;
    TIntGroupCollection *FGroups = nullptr; // owned as Qt child
    TGroupCaption FGroupCaption = gcFilter;
    QString FFormat = QStringLiteral("#,##0");
    TDivision FDivision = dvDefault;
    bool FDivisionFixed = true;
    QString FTitle;
    TAlphaColor FColor = 0;
    bool FActive = true;
    TSeriesMarks *FMarks; // owned as Qt child
    QString FPercentFormat = QStringLiteral("#,##0.0 %");
    THorizAxis FHorizAxis = haBottom;
    TVertAxis FVertAxis = vaLeft;
    bool FShowInLegend = true;
    int FTransparency = 0;
    bool FReading = false;
    QList<TChartPoint> FPoints;

    bool CalcEditable() const { return FKind == fkDouble || FKind == fkString; }
    bool DivisionEditable() const { return FKind == fkDouble || FKind == fkCalcDouble; }
};

// The bar classes add a fill pattern.
class TIntPatternSeries : public TIntChartSeries
{
    Q_OBJECT
    Q_PROPERTY(CellDrawingEnums::TPattern Pattern READ Pattern WRITE SetPattern)
    Q_CLASSINFO("Default.Pattern", "ptNone")
    Q_PROPERTY(bool ColorEachPoint READ ColorEachPoint WRITE SetColorEachPoint)
    Q_CLASSINFO("Default.ColorEachPoint", "False")
    Q_PROPERTY(int BarWidthPercent READ BarWidthPercent WRITE SetBarWidthPercent)
    Q_CLASSINFO("Default.BarWidthPercent", "70")
    Q_PROPERTY(ChartSeriesEnums::TMultiBar MultiBar READ MultiBar WRITE SetMultiBar)
    Q_CLASSINFO("Default.MultiBar", "mbSide")
    Q_PROPERTY(int StackGroup READ StackGroup WRITE SetStackGroup)
    Q_CLASSINFO("Default.StackGroup", "0")
    Q_PROPERTY(TTeePen *BarPen READ BarPen)
    Q_PROPERTY(ChartSeriesPartEnums::THorizAxis HorizAxis READ HorizAxis WRITE SetHorizAxis)
    Q_CLASSINFO("Default.HorizAxis", "haBottom")
    Q_PROPERTY(ChartSeriesPartEnums::TMarksLocation MarksLocation READ MarksLocation WRITE
                   SetMarksLocation)
    Q_CLASSINFO("Default.MarksLocation", "mlEnd")
    Q_PROPERTY(bool MarksOnBar READ MarksOnBar WRITE SetMarksOnBar)
    Q_CLASSINFO("Default.MarksOnBar", "False")
    Q_PROPERTY(ChartSeriesPartEnums::TVertAxis VertAxis READ VertAxis WRITE SetVertAxis)
    Q_CLASSINFO("Default.VertAxis", "vaLeft")

public:
    explicit TIntPatternSeries(QObject *owner = nullptr);
    void ApplyStyle() override;
    bool HasAxes() const override { return true; }
    // The outline of the bars.
    TTeePen *BarPen() const { return FBarPen; }
    // Where along the bar its value caption stands.
    TMarksLocation MarksLocation() const { return FMarksLocation; }
    void SetMarksLocation(TMarksLocation value);
    // True: the caption stands on the bar, inside it; False: beyond it.
    bool MarksOnBar() const { return FMarksOnBar; }
    void SetMarksOnBar(bool value);
    // The share of its room a bar takes, 1 to 100 percent.
    int BarWidthPercent() const { return FBarWidthPercent; }
    void SetBarWidthPercent(int value);
    TMultiBar MultiBar() const { return FMultiBar; }
    void SetMultiBar(TMultiBar value);
    // The stack the series joins when bars are stacked. Kept; the library stacks all bars of a
    // chart in one stack.
    int StackGroup() const { return FStackGroup; }
    void SetStackGroup(int value) { FStackGroup = value; }
    bool HasPattern() const override { return true; }
    TPattern Pattern() const { return FPattern; }
    // Changes only the look: no re-query.
    void SetPattern(TPattern value);
    bool ColorEachPoint() const override { return FColorEachPoint; }
    void SetColorEachPoint(bool value);

private:
    TTeePen *FBarPen; // owned as Qt child
    TMarksLocation FMarksLocation = mlEnd;
    bool FMarksOnBar = false;
    TPattern FPattern = ptNone;
    bool FColorEachPoint = false;
    int FBarWidthPercent = 70;
    TMultiBar FMultiBar = mbSide;
    int FStackGroup = 0;
};

// The line and area classes can draw stair lines.
class TIntStairsSeries : public TIntChartSeries
{
    Q_OBJECT
    Q_PROPERTY(bool Stairs READ Stairs WRITE SetStairs)
    Q_CLASSINFO("Default.Stairs", "False")
    Q_PROPERTY(ChartSeriesPartEnums::THorizAxis HorizAxis READ HorizAxis WRITE SetHorizAxis)
    Q_CLASSINFO("Default.HorizAxis", "haBottom")
    Q_PROPERTY(TTeePen *LinePen READ LinePen)
    Q_PROPERTY(TSeriesPointerItems *Pointer READ Pointer)
    Q_PROPERTY(ChartSeriesPartEnums::TVertAxis VertAxis READ VertAxis WRITE SetVertAxis)
    Q_CLASSINFO("Default.VertAxis", "vaLeft")

public:
    void ApplyStyle() override;
    bool HasAxes() const override { return true; }
    bool Stairs() const override { return FStairs; }
    void SetStairs(bool value);
    // A line's outline (its width is the line's); an area's upper edge.
    TTeePen *LinePen() const { return FLinePen; }
    // The markers on the points.
    TSeriesPointerItems *Pointer() const { return FPointer; }

protected:
    TIntStairsSeries(QObject *owner, TTeePen *linePen);

private:
    TTeePen *FLinePen;             // owned as Qt child
    TSeriesPointerItems *FPointer; // owned as Qt child
    bool FStairs = false;
};

class TIntAreaSeries : public TIntStairsSeries
{
    Q_OBJECT
    Q_PROPERTY(int StackGroup READ StackGroup WRITE SetStackGroup)
    Q_CLASSINFO("Default.StackGroup", "0")
    Q_PROPERTY(TTeePen *AreaLinesPen READ AreaLinesPen)
    Q_PROPERTY(ChartSeriesEnums::TMultiArea MultiArea READ MultiArea WRITE SetMultiArea)
    Q_CLASSINFO("Default.MultiArea", "maNone")

public:
    Q_INVOKABLE explicit TIntAreaSeries(QObject *owner = nullptr);
    QString TypeKey() const override { return QStringLiteral("Area"); }
    void ApplyStyle() override;
    // The stack the series joins when areas are stacked. Kept; the chart stacks all its
    // stacked areas in one stack.
    int StackGroup() const { return FStackGroup; }
    void SetStackGroup(int value) { FStackGroup = value; }
    // The lines from each point down to the base. Kept and shown in the inspector; the drawing
    // library draws none.
    TTeePen *AreaLinesPen() const { return FAreaLinesPen; }
    TMultiArea MultiArea() const { return FMultiArea; }
    void SetMultiArea(TMultiArea value);

private:
    TTeePen *FAreaLinesPen; // owned as Qt child
    TMultiArea FMultiArea = maNone;
    int FStackGroup = 0;
};

class TIntBarSeries : public TIntPatternSeries
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TIntBarSeries(QObject *owner = nullptr)
        : TIntPatternSeries(owner)
    {
    }
    QString TypeKey() const override { return QStringLiteral("Bar"); }
};

class TIntHorizBarSeries : public TIntPatternSeries
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TIntHorizBarSeries(QObject *owner = nullptr)
        : TIntPatternSeries(owner)
    {
    }
    QString TypeKey() const override { return QStringLiteral("HorizBar"); }
};

class TIntLineSeries : public TIntStairsSeries
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TIntLineSeries(QObject *owner = nullptr)
        : TIntStairsSeries(owner, new TChartLinePen)
    {
    }
    QString TypeKey() const override { return QStringLiteral("Line"); }
    void ApplyStyle() override;
};

class TIntPieSeries : public TIntChartSeries
{
    Q_OBJECT
    Q_PROPERTY(int ExplodeBiggest READ ExplodeBiggest WRITE SetExplodeBiggest)
    Q_CLASSINFO("Default.ExplodeBiggest", "0")
    Q_PROPERTY(TPieMarks *PieMarks READ PieMarks)
    Q_PROPERTY(TTeePen *PiePen READ PiePen)

public:
    Q_INVOKABLE explicit TIntPieSeries(QObject *owner = nullptr);
    QString TypeKey() const override { return QStringLiteral("Pie"); }
    bool ColorEachPoint() const override { return true; }
    void ApplyStyle() override;
    // How far the biggest slice is pulled out of the pie, in percent of its radius (0 to 100;
    // another value is not taken).
    int ExplodeBiggest() const { return FExplodeBiggest; }
    void SetExplodeBiggest(int value);
    TPieMarks *PieMarks() const { return FPieMarks; }
    // The outline of the slices.
    TTeePen *PiePen() const { return FPiePen; }

private:
    int FExplodeBiggest = 0;
    TPieMarks *FPieMarks; // owned as Qt child
    TTeePen *FPiePen;     // owned as Qt child
};
