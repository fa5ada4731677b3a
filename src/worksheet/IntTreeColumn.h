#pragma once

#include "IntTableColumn.h"
#include "UtilInput.h"

// One column of a tree: the fixed caption column, which shows the nodes and sends the caption
// format, or a value column, which sends one value line of the tree's request and shows one
// field of the reply. The tree applies its display rules (colours, arrows, layouts, sparks).
class TIntTreeColumn : public TFieldColumn
{
    Q_OBJECT
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(bool ColumnVisible READ ColumnVisible WRITE SetColumnVisible STORED false)
    Q_PROPERTY(float ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_PROPERTY(bool Fixed READ Fixed WRITE SetFixed)
    Q_PROPERTY(CommandEnums::TFieldKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "fkDouble")
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QString FieldCaption READ FieldCaption WRITE SetFieldCaption)
    Q_PROPERTY(CommandEnums::TFieldCalc FieldCalc READ FieldCalc WRITE SetFieldCalc)
    Q_CLASSINFO("Default.FieldCalc", "fcSum")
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
    Q_PROPERTY(SumEditingEnums::TSumEditing SumEditing READ SumEditing WRITE SetSumEditing)
    Q_CLASSINFO("Default.SumEditing", "seNone")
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
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript STORED false)

public:
    explicit TIntTreeColumn(QObject *owner = nullptr);

    // The tree that shows the column (not owned); none: the column only stores.
    void SetTree(QObject *tree) { SetHostObject(tree); }
    QObject *Tree() const { return HostObject(); }

    // From another tree column, without setter effects: everything but its identity, caption,
    // header alignment and write-back rules.
    void Assign(const QObject *givenSource);

    // The user dragged the column to this width.
    void UserResize(double width);

    // The value line the column adds to the tree's request; empty for the fixed column and for
    // kinds that send none. The reply field it shows (FieldIndex) is 2 for the fixed column, 3
    // and up for the value columns.
    QString RequestLine(const QObject *sender) const;

    bool Fixed() const { return FFixed; }
    void SetFixed(bool value) { FFixed = value; }
    TSumEditing SumEditing() const { return FSumEditing; }
    void SetSumEditing(TSumEditing value) { FSumEditing = value; }

protected:
    // The fixed column's format is part of the request.
    bool FormatInRequest() const override { return FFixed; }

private:
    bool FFixed = false;
    TSumEditing FSumEditing = seNone;
};
