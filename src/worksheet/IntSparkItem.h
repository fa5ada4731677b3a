#pragma once

#include "IntGroupCollection.h"
#include "UtilCollection.h"
#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilTypes.h"
#include "UtilValue.h"

#include <QString>
#include <QStringList>

class TIntSpark;

// One value series of a sparkline grid: a number field, how it is aggregated and the colours
// its bars, lines or areas take. Every visible series is drawn in each row's small chart; an
// invisible one is still asked for.
class TIntSparkItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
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
    Q_PROPERTY(DivisionEnums::TDivision Division READ Division WRITE SetDivision)
    Q_CLASSINFO("Default.Division", "dvDefault")
    Q_PROPERTY(bool DivisionFixed READ DivisionFixed WRITE SetDivisionFixed)
    Q_CLASSINFO("Default.DivisionFixed", "True")
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(TAlphaColor MinColor READ MinColor WRITE SetMinColor)
    Q_CLASSINFO("Default.MinColor", "0xFF000000")
    Q_PROPERTY(TAlphaColor MaxColor READ MaxColor WRITE SetMaxColor)
    Q_CLASSINFO("Default.MaxColor", "0xFF000000")
    Q_PROPERTY(TAlphaColor NegativeColor READ NegativeColor WRITE SetNegativeColor)
    Q_CLASSINFO("Default.NegativeColor", "0xFF000000")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript STORED false)

public:
    static constexpr TAlphaColor NoColor = 0xFF000000;

    explicit TIntSparkItem(TCollection *collection = nullptr);

    // The grid whose Values hold the series; null outside one.
    TIntSpark *Grid() const;

    // A series that the designer adds: the scheme's colour for its place in every colour, a new
    // Uid, kind, calculation, field and caption (or the field), stored without a query.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // From another series: everything but its identity, caption and highlight colours, without
    // setter effects; any other source: nothing.
    void Assign(const QObject *source);
    // Every colour becomes the scheme's colour for the series' place.
    void UpdateColorSchema();
    void CheckConnect();

    // "SUM=[field].[caption].[division]" and the other forms; empty for a kind that sends none.
    QString RequestLine() const;

    bool HasGroups() const;
    bool IsDouble() const { return FKind == fkDouble || FKind == fkCalcDouble; }

    // While set, a division change does not re-query.
    bool Update = false;
    // The result field the series reads, set at each request; -1 for none.
    int FieldIndex = -1;

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    TFieldKind Kind() const { return FKind; }
    void SetKind(TFieldKind value);
    QString Field() const { return FField; }
    void SetField(const QString &givenValue);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value);
    TFieldCalc FieldCalc() const { return FFieldCalc; }
    void SetFieldCalc(TFieldCalc value);
    TDateCalc DateCalc() const { return FDateCalc; }
    void SetDateCalc(TDateCalc value);
    int DateOffset() const { return FDateOffset; }
    void SetDateOffset(int value);
    TIntGroupCollection *Groups() const { return FGroups; }
    TDivision Division() const { return FDivision; }
    void SetDivision(TDivision value);
    bool DivisionFixed() const { return FDivisionFixed; }
    void SetDivisionFixed(bool value);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TAlphaColor MinColor() const { return FMinColor; }
    void SetMinColor(TAlphaColor value);
    TAlphaColor MaxColor() const { return FMaxColor; }
    void SetMaxColor(TAlphaColor value);
    TAlphaColor NegativeColor() const { return FNegativeColor; }
    void SetNegativeColor(TAlphaColor value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // The grid's visual script (none outside a grid).
    QStringList VisualScript() const;

private:
    QString FUid;
    TFieldKind FKind = fkDouble;
    QString FField;
    QString FFieldCaption;
    TFieldCalc FFieldCalc = fcSum;
    TDateCalc FDateCalc = dcNone;
    int FDateOffset = 0;
    TIntGroupCollection *FGroups; // owned as Qt child
    TDivision FDivision = dvDefault;
    bool FDivisionFixed = true;
    TAlphaColor FColor = NoColor;
    TAlphaColor FMinColor = NoColor;
    TAlphaColor FMaxColor = NoColor;
    TAlphaColor FNegativeColor = NoColor;
    bool FVisible = true;

    bool Reading() const;
    // Stores a changed colour or flag and re-queries.
    template<typename T>
    void Change(T &field, const T &value);
};
