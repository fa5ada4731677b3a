#pragma once

#include "CellDrawing.h"
#include "CommandView.h"
#include "ComponentProperties.h"
#include "IntGroupCollection.h"
#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilGroupCaption.h"
#include "UtilTypes.h"
#include "UtilValue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TIntTableColumn;

// How an edited value of a column is written back: one record, or spread over the records
// below the cell by one of the spreading rules.
namespace ItemEditingEnums {
Q_NAMESPACE
enum TItemEditing : int
{
    ieDistribution,
    ieDistributionCreate,
    ieFactor,
    iePercent,
    ieTarget,
    ieValue,
    ieValueCreate,
    ieRecord
};
Q_ENUM_NS(TItemEditing)
} // namespace ItemEditingEnums

using ItemEditingEnums::TItemEditing;
using enum ItemEditingEnums::TItemEditing;

// What a column needs of the record table that shows it. The table implements it and gives
// itself to its columns (TIntTableColumn::SetTable); a column without a table only stores.
class IIntTableColumnHost
{
public:
    virtual ~IIntTableColumnHost() = default;
    // Whether the table's worksheet is being read: columns then only store what they read.
    virtual bool ColumnsLoading() const = 0;
    virtual bool ColumnAutoWidth() const = 0;
    virtual void UpdateColumnAutoWidth() = 0;
    // Re-queries the table when it is active.
    virtual void CheckConnect() = 0;
    virtual bool ColumnsActive() const = 0;
    virtual void SetColumnsActive(bool active) = 0;
    // Rebuilds the client-side view (grouping, sums, sorting).
    virtual void UpdateView() = 0;
    virtual void RepaintColumns() = 0;
    // The table's visual script, which the columns' captions name.
    virtual QStringList &ColumnsVisualScript() = 0;
    // The user resized the column (the designer's inspector shows its new width).
    virtual void ColumnResized(TIntTableColumn *column) = 0;
};

#define IIntTableColumnHost_iid "korvel.IIntTableColumnHost"
Q_DECLARE_INTERFACE(IIntTableColumnHost, IIntTableColumnHost_iid)

// The members of a grid column that the grid itself keeps: header text, width, visibility and
// whether its cells accept input.
class TGridColumn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Header READ Header WRITE SetHeader)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Default.Width", "100")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Default.Enabled", "True")

public:
    explicit TGridColumn(QObject *owner = nullptr);

    QString Header() const { return FHeader; }
    void SetHeader(const QString &header);
    double Width() const { return FWidth; }
    void SetWidth(double width);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // The width the designer gave the column; 0 or less when it has none.
    virtual float ColumnWidth() const { return -1; }
    // The grid (or the user) gave the column this width.
    virtual void Resized(double width) { Q_UNUSED(width) }

    // While set, a resize is no user's and the column's changes do not re-query.
    bool Update = false;

signals:
    // The header, width, visibility or input flag changed; the grid shows the column anew.
    void GridColumnChanged();

private:
    QString FHeader;
    double FWidth = 100;
    bool FVisible = true;
    bool FEnabled = true;
};

// One column of a record table: which server field the table asks for and how, how the view
// groups, sums and sorts it, how its cells are drawn and how edits are written back.
class TIntTableColumn : public TGridColumn, public IComponentLoading, public IViewColumn
{
    Q_OBJECT
    Q_INTERFACES(IViewColumn)
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(bool ColumnVisible READ ColumnVisible WRITE SetColumnVisible STORED false)
    Q_PROPERTY(float ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_PROPERTY(CommandEnums::TFieldKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "fkDimension")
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
    Q_PROPERTY(
        CellDrawingEnums::TTextAlign HeaderHorzAlign READ HeaderHorzAlign WRITE SetHeaderHorzAlign)
    Q_CLASSINFO("Default.HeaderHorzAlign", "Leading")
    Q_PROPERTY(ItemEditingEnums::TItemEditing ItemEditing READ ItemEditing WRITE SetItemEditing)
    Q_CLASSINFO("Default.ItemEditing", "ieRecord")
    Q_PROPERTY(bool IsGroup READ IsGroup WRITE SetIsGroup)
    Q_CLASSINFO("Default.IsGroup", "False")
    Q_PROPERTY(bool IsSum READ IsSum WRITE SetIsSum)
    Q_CLASSINFO("Default.IsSum", "False")
    Q_PROPERTY(bool Sorting READ Sorting WRITE SetSorting)
    Q_CLASSINFO("Default.Sorting", "True")
    Q_PROPERTY(CommandEnums::TSortOrder SortOrder READ SortOrder WRITE SetSortOrder)
    Q_CLASSINFO("Default.SortOrder", "soNone")
    Q_PROPERTY(CellDrawingEnums::TColumnLayout Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("Default.Layout", "clText")
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_CLASSINFO("Default.TextColor", "0xFF000000")
    Q_PROPERTY(CellDrawingEnums::TArrow GreaterArrow READ GreaterArrow WRITE SetGreaterArrow)
    Q_CLASSINFO("Default.GreaterArrow", "arUp")
    Q_PROPERTY(TAlphaColor GreaterColor READ GreaterColor WRITE SetGreaterColor)
    Q_CLASSINFO("Default.GreaterColor", "0xFF000000")
    Q_PROPERTY(double GreaterValue READ GreaterValue WRITE SetGreaterValue)
    Q_PROPERTY(CellDrawingEnums::TArrow LessArrow READ LessArrow WRITE SetLessArrow)
    Q_CLASSINFO("Default.LessArrow", "arDown")
    Q_PROPERTY(TAlphaColor LessColor READ LessColor WRITE SetLessColor)
    Q_CLASSINFO("Default.LessColor", "0xFF000000")
    Q_PROPERTY(double LessValue READ LessValue WRITE SetLessValue)
    Q_PROPERTY(QStringList SparkFields READ SparkFields WRITE SetSparkFields)
    Q_PROPERTY(QStringList SummaryCalc READ SummaryCalc WRITE SetSummaryCalc)
    Q_PROPERTY(QString DrilldownFilter READ DrilldownFilter WRITE SetDrilldownFilter)
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript STORED false)

public:
    static constexpr TAlphaColor NoColor = 0xFF000000;

    explicit TIntTableColumn(QObject *owner = nullptr);

    // The text form tells the column when it is being read.
    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

    // The record table that shows the column (not owned); none: the column only stores.
    void SetTable(QObject *table);
    QObject *Table() const { return FTable; }

    // A column that the designer adds: a new Uid, the kind, calculation and field, not
    // editable, 80 wide, the caption (or the field) and "#,##0" for a number column.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // From another table column: everything but its identity, caption, header, header
    // alignment, write-back rule and drill-down filter, without setter effects.
    void Assign(const QObject *givenSource);

    // Re-queries the active table, unless the worksheet is being read.
    void CheckConnect();
    // Repaints the table, unless the worksheet is being read.
    void CheckFormat();
    // Header := the caption combined with the selection of the filters its groups follow.
    void CheckHeader();
    // The user dragged the column to this width.
    void UserResize(double width);
    // After its worksheet was read: a column stored without them takes its shown width as
    // ColumnWidth, its header text as FieldCaption and a new identity as Uid.
    void NormaliseLoaded();

    // The column's line of the table's request, empty for a column that sends none (fkNone).
    QString RequestLine(const QObject *sender) const;
    // "SORT=[name].[Asc|Desc]" for a server-sorted column, otherwise empty.
    QString SortLine() const;

    bool IsDimension() const { return FKind == fkDimension; }
    bool IsDouble() const { return FKind == fkDouble || FKind == fkCalcDouble; }
    bool IsString() const { return FKind == fkString || FKind == fkCalcString; }
    bool IsCalc() const { return !FSummaryCalc.join(u'\n').trimmed().isEmpty(); }
    bool HasGroups() const;

    // What the client-side view reads of the column.
    TViewKind ViewKind() const override;
    int ViewFieldIndex() const override { return FieldIndex; }
    bool ViewIsGroup() const override { return FIsGroup; }
    bool ViewIsSum() const override { return FIsSum; }
    QStringList ViewSummaryCalc() const override { return FSummaryCalc; }
    TViewSort ViewSortOrder() const override;
    double ViewCalculation(const QString &kind, double a, double b) const override;

    // The result field the column reads, set at each request; -1 for none.
    int FieldIndex = -1;

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    bool ColumnVisible() const { return Visible(); }
    void SetColumnVisible(bool value);
    float ColumnWidth() const override { return FColumnWidth; }
    void SetColumnWidth(float value);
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
    TTextAlign HeaderHorzAlign() const { return FHeaderHorzAlign; }
    void SetHeaderHorzAlign(TTextAlign value);
    TItemEditing ItemEditing() const { return FItemEditing; }
    void SetItemEditing(TItemEditing value) { FItemEditing = value; }
    bool IsGroup() const { return FIsGroup; }
    void SetIsGroup(bool givenValue);
    bool IsSum() const { return FIsSum; }
    void SetIsSum(bool givenValue);
    bool Sorting() const { return FSorting; }
    void SetSorting(bool value) { FSorting = value; }
    TSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TSortOrder value);
    TColumnLayout Layout() const { return FLayout; }
    void SetLayout(TColumnLayout value);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor value);
    TArrow GreaterArrow() const { return FGreaterArrow; }
    void SetGreaterArrow(TArrow value);
    TAlphaColor GreaterColor() const { return FGreaterColor; }
    void SetGreaterColor(TAlphaColor value);
    double GreaterValue() const { return FGreaterValue; }
    void SetGreaterValue(double value);
    TArrow LessArrow() const { return FLessArrow; }
    void SetLessArrow(TArrow value);
    TAlphaColor LessColor() const { return FLessColor; }
    void SetLessColor(TAlphaColor value);
    double LessValue() const { return FLessValue; }
    void SetLessValue(double value);
    QStringList SparkFields() const { return FSparkFields; }
    void SetSparkFields(const QStringList &value);
    QStringList SummaryCalc() const { return FSummaryCalc; }
    void SetSummaryCalc(const QStringList &value);
    QString DrilldownFilter() const { return FDrilldownFilter; }
    void SetDrilldownFilter(const QString &value);
    // The table's visual script (none without a table).
    QStringList VisualScript() const;
    void SetVisualScript(const QStringList &value);

private:
    QPointer<QObject> FTable;
    QString FUid;
    float FColumnWidth = -1;
    TFieldKind FKind = fkDimension;
    QString FField;
    QString FFieldCaption;
    TFieldCalc FFieldCalc = fcSum;
    TSortOrder FFieldSort = soNone;
    TDateCalc FDateCalc = dcNone;
    int FDateOffset = 0;
    TIntGroupCollection *FGroups; // owned as Qt child
    TGroupCaption FGroupCaption = gcFilter;
    QString FFormat;
    TDivision FDivision = dvDefault;
    bool FDivisionFixed = true;
    TTextAlign FHeaderHorzAlign = TTextAlign::Leading;
    TItemEditing FItemEditing = ieRecord;
    bool FIsGroup = false;
    bool FIsSum = false;
    bool FSorting = true;
    TSortOrder FSortOrder = soNone;
    TColumnLayout FLayout = clText;
    TAlphaColor FTextColor = NoColor;
    TArrow FGreaterArrow = arUp;
    TAlphaColor FGreaterColor = NoColor;
    double FGreaterValue = 0;
    TArrow FLessArrow = arDown;
    TAlphaColor FLessColor = NoColor;
    double FLessValue = 0;
    QStringList FSparkFields;
    QStringList FSummaryCalc;
    QString FDrilldownFilter;

    bool FReading = false;

    IIntTableColumnHost *Host() const;
    // Whether the column or its table's worksheet is being read.
    bool Reading() const;
    void UpdateView();
    void Repaint();
};

// Appends the column lines of a table's request, in column order: each column's line and its
// sort line, refreshing its header. Each column that sends a line reads the next result field;
// a column that sends none reads no field (FieldIndex -1), so the columns after it stay bound
// to their own fields.
void AddColumnLines(const QList<TIntTableColumn *> &columns, const QObject *sender,
                    QStringList &lines);
