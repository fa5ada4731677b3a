#pragma once

#include "FieldColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

// One column of a record table: which server field the table asks for and how, how the view
// groups, sums and sorts it, how its cells are drawn and how edits are written back.
class TIntTableColumn : public TFieldColumn, public IViewColumn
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
    explicit TIntTableColumn(QObject *owner = nullptr);

    // The record table that shows the column (not owned); none: the column only stores.
    void SetTable(QObject *table) { SetHostObject(table); }
    QObject *Table() const { return HostObject(); }

    // From another table column: everything but its identity, caption, header, header
    // alignment, write-back rule and drill-down filter, without setter effects.
    void Assign(const QObject *givenSource);

    // The user dragged the column to this width.
    void UserResize(double width);

    // The column's line of the table's request, empty for a column that sends none (fkNone).
    QString RequestLine(const QObject *sender) const;
    // "SORT=[name].[Asc|Desc]" for a server-sorted column, otherwise empty.
    QString SortLine() const;

    bool IsString() const { return FKind == fkString || FKind == fkCalcString; }
    bool IsCalc() const { return !FSummaryCalc.join(u'\n').trimmed().isEmpty(); }

    // What the client-side view reads of the column.
    TViewKind ViewKind() const override;
    int ViewFieldIndex() const override { return FieldIndex; }
    bool ViewIsGroup() const override { return FIsGroup; }
    bool ViewIsSum() const override { return FIsSum; }
    QStringList ViewSummaryCalc() const override { return FSummaryCalc; }
    TViewSort ViewSortOrder() const override;
    double ViewCalculation(const QString &kind, double a, double b) const override;

    // A dimension column that counts its items becomes a number column.
    void SetFieldCalc(TFieldCalc value);
    TSortOrder FieldSort() const { return FFieldSort; }
    void SetFieldSort(TSortOrder value);
    bool IsGroup() const { return FIsGroup; }
    void SetIsGroup(bool givenValue);
    bool IsSum() const { return FIsSum; }
    void SetIsSum(bool givenValue);
    bool Sorting() const { return FSorting; }
    void SetSorting(bool value) { FSorting = value; }
    TSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TSortOrder value);
    QStringList SummaryCalc() const { return FSummaryCalc; }
    void SetSummaryCalc(const QStringList &value);
    QString DrilldownFilter() const { return FDrilldownFilter; }
    void SetDrilldownFilter(const QString &value);

protected:
    // A dimension column sends its format.
    bool FormatInRequest() const override { return IsDimension(); }

private:
    TSortOrder FFieldSort = soNone;
    bool FIsGroup = false;
    bool FIsSum = false;
    bool FSorting = true;
    TSortOrder FSortOrder = soNone;
    QStringList FSummaryCalc;
    QString FDrilldownFilter;

    void UpdateView();
};

// Appends the column lines of a table's request, in column order: each column's line and its
// sort line, refreshing its header. Each column that sends a line reads the next result field;
// a column that sends none reads no field (FieldIndex -1), so the columns after it stay bound
// to their own fields.
void AddColumnLines(const QList<TIntTableColumn *> &columns, const QObject *sender,
                    QStringList &lines);
