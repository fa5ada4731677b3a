#pragma once

#include "IntTableColumn.h"
#include "UtilInput.h"

// One column of a tree: the fixed caption column, which shows the nodes and sends the caption
// format, or a value column, which sends one value line of the tree's request and shows one
// field of the reply. The tree applies its display rules (colours, arrows, layouts, sparks).
class TIntTreeColumn : public TGridColumn, public IComponentLoading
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
    static constexpr TAlphaColor NoColor = 0xFF000000;

    explicit TIntTreeColumn(QObject *owner = nullptr);

    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

    // The tree that shows the column (not owned); none: the column only stores.
    void SetTree(QObject *tree);
    QObject *Tree() const { return FTree; }

    // A column that the designer adds: a new Uid, the kind, calculation and field, not
    // editable, 80 wide, the caption (or the field) and "#,##0" for a number column.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // From another tree column, without setter effects: everything but its identity, caption,
    // header alignment and write-back rules.
    void Assign(const QObject *givenSource);

    void CheckConnect();
    void CheckFormat();
    // Header := the caption combined with the selection of the filters its groups follow.
    void CheckHeader();
    // The user dragged the column to this width.
    void UserResize(double width);
    // After its worksheet was read: a column stored without them takes its shown width as
    // ColumnWidth, its header text as FieldCaption and a new identity as Uid.
    void NormaliseLoaded();

    // The value line the column adds to the tree's request; empty for the fixed column and for
    // kinds that send none.
    QString RequestLine(const QObject *sender) const;

    bool IsDouble() const { return FKind == fkDouble || FKind == fkCalcDouble; }
    bool IsDimension() const { return FKind == fkDimension; }
    bool HasGroups() const;

    // The reply field the column shows, set at each request: 2 for the fixed column, 3 and up
    // for the value columns; -1 for a column that asks for none.
    int FieldIndex = -1;

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    bool ColumnVisible() const { return Visible(); }
    void SetColumnVisible(bool value);
    float ColumnWidth() const override { return FColumnWidth; }
    void SetColumnWidth(float value);
    bool Fixed() const { return FFixed; }
    void SetFixed(bool value) { FFixed = value; }
    TFieldKind Kind() const { return FKind; }
    void SetKind(TFieldKind value);
    QString Field() const { return FField; }
    void SetField(const QString &value);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value);
    TFieldCalc FieldCalc() const { return FFieldCalc; }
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
    TSumEditing SumEditing() const { return FSumEditing; }
    void SetSumEditing(TSumEditing value) { FSumEditing = value; }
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
    // The tree's visual script (none without a tree).
    QStringList VisualScript() const;
    void SetVisualScript(const QStringList &value);

private:
    QPointer<QObject> FTree;
    QString FUid;
    float FColumnWidth = -1;
    bool FFixed = false;
    TFieldKind FKind = fkDouble;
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
    TSumEditing FSumEditing = seNone;
    TColumnLayout FLayout = clText;
    TAlphaColor FTextColor = NoColor;
    TArrow FGreaterArrow = arUp;
    TAlphaColor FGreaterColor = NoColor;
    double FGreaterValue = 0;
    TArrow FLessArrow = arDown;
    TAlphaColor FLessColor = NoColor;
    double FLessValue = 0;
    QStringList FSparkFields;

    bool FReading = false;

    IIntTableColumnHost *Host() const;
    bool Reading() const;
    void Repaint();
};
