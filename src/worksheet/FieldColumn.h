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
    // Sorts the view anew: the same rows in another order.
    virtual void SortView() { UpdateView(); }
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

// What a record table's and a tree's columns share: the server field a column asks for and how
// (kind, calculation, date calculation, item groups, division), its identity, caption, designed
// width and format, how its cells are drawn (layout, colours, threshold arrows, spark fields),
// and the table or tree that shows it. Each column class publishes the properties itself, so
// their stored order stays its own; it adds what only it has and decides what sends its format.
class TFieldColumn : public TGridColumn, public IComponentLoading
{
public:
    static constexpr TAlphaColor NoColor = 0xFF000000;

    // The text form tells the column when it is being read.
    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

    // A column that the designer adds: a new Uid, the kind, calculation and field, not
    // editable, 80 wide, the caption (or the field) and "#,##0" for a number column.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);

    // Re-queries the active table or tree, unless the worksheet is being read.
    void CheckConnect();
    // Repaints the table or tree, unless the worksheet is being read.
    void CheckFormat();
    // Header := the caption combined with the selection of the filters its groups follow.
    void CheckHeader();
    // After its worksheet was read: a column stored without them takes its shown width as
    // ColumnWidth, its header text as FieldCaption and a new identity as Uid.
    void NormaliseLoaded();

    bool IsDimension() const { return FKind == fkDimension; }
    bool IsDouble() const { return FKind == fkDouble || FKind == fkCalcDouble; }
    bool HasGroups() const;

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
    // Only a number or text column calculates.
    void SetFieldCalc(TFieldCalc value);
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
    // The visual script of the table or tree (none without one).
    QStringList VisualScript() const;
    void SetVisualScript(const QStringList &value);

protected:
    TFieldColumn(QObject *owner, TFieldKind kind);

    // The table or tree that shows the column (not owned); none: the column only stores.
    QObject *HostObject() const { return FHost; }
    void SetHostObject(QObject *host) { FHost = host; }
    IIntTableColumnHost *Host() const;
    // Whether the column or its table's worksheet is being read.
    bool Reading() const;
    void Repaint();
    // Whether the column's format enters its request line (a change then re-queries).
    virtual bool FormatInRequest() const = 0;
    // From another column, without setter effects: what both column classes have, but the
    // identity, caption, header alignment and write-back rule.
    void AssignField(const TFieldColumn *source);
    // The value line of the column's field, as tables and trees send it.
    QString ValueRequestLine(const QObject *sender) const;

    QString FUid;
    float FColumnWidth = -1;
    TFieldKind FKind;
    QString FField;
    QString FFieldCaption;
    TFieldCalc FFieldCalc = fcSum;
    TDateCalc FDateCalc = dcNone;
    int FDateOffset = 0;
    TIntGroupCollection *FGroups; // owned as Qt child
    TGroupCaption FGroupCaption = gcFilter;
    QString FFormat;
    TDivision FDivision = dvDefault;
    bool FDivisionFixed = true;
    TTextAlign FHeaderHorzAlign = TTextAlign::Leading;
    TItemEditing FItemEditing = ieRecord;
    TColumnLayout FLayout = clText;
    TAlphaColor FTextColor = NoColor;
    TArrow FGreaterArrow = arUp;
    TAlphaColor FGreaterColor = NoColor;
    double FGreaterValue = 0;
    TArrow FLessArrow = arDown;
    TAlphaColor FLessColor = NoColor;
    double FLessValue = 0;
    QStringList FSparkFields;

private:
    QPointer<QObject> FHost;
    bool FReading = false;
};
