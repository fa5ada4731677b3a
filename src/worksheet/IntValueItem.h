#pragma once

#include "ComponentProperties.h"
#include "IntGroupCollection.h"
#include "UtilCollection.h"
#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilValue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TIntValueCollection;

// What a value item needs of the object that holds its collection (a key-figure value or a map
// chart): whether it is being read, its re-query and the visual script its captions name.
class IIntValueHost
{
public:
    virtual ~IIntValueHost() = default;
    virtual bool ValuesLoading() const = 0;
    // Re-queries the holder when it is active.
    virtual void CheckConnect() = 0;
    virtual QStringList &ValuesVisualScript() = 0;
};

#define IIntValueHost_iid "korvel.IIntValueHost"
Q_DECLARE_INTERFACE(IIntValueHost, IIntValueHost_iid)

// One number that a key-figure value or a map chart asks the server for: field, aggregation,
// date calculation, groups, format and division. Only number kinds are accepted.
class TIntValueItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(CommandEnums::TFieldKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "fkDouble")
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(CommandEnums::TFieldCalc FieldCalc READ FieldCalc WRITE SetFieldCalc)
    Q_CLASSINFO("Default.FieldCalc", "fcSum")
    Q_PROPERTY(QString FieldCaption READ FieldCaption WRITE SetFieldCaption)
    Q_PROPERTY(ValueEnums::TDateCalc DateCalc READ DateCalc WRITE SetDateCalc)
    Q_CLASSINFO("Default.DateCalc", "dcNone")
    Q_PROPERTY(int DateOffset READ DateOffset WRITE SetDateOffset)
    Q_CLASSINFO("Default.DateOffset", "0")
    Q_PROPERTY(TIntGroupCollection *Groups READ Groups)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(DivisionEnums::TDivision Division READ Division WRITE SetDivision)
    Q_CLASSINFO("Default.Division", "dvDefault")
    Q_PROPERTY(bool DivisionFixed READ DivisionFixed WRITE SetDivisionFixed)
    Q_CLASSINFO("Default.DivisionFixed", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript STORED false)

public:
    explicit TIntValueItem(TIntValueCollection *collection = nullptr);

    // An item the designer adds: a new Uid, the kind, calculation and field stored directly,
    // format "#,##0" and the caption (the field when none is given); no re-query.
    void Init(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // The binding of another value item; Uid and caption stay. Other sources: nothing.
    void Assign(const QObject *source);
    // The holder's re-query.
    void CheckConnect();
    // The request line of the item (the value line, or its grouped form).
    QString RequestLine(const QObject *sender) const;

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    TFieldKind Kind() const { return FKind; }
    void SetKind(TFieldKind value);
    QString Field() const { return FField; }
    void SetField(const QString &givenValue);
    TFieldCalc FieldCalc() const { return FFieldCalc; }
    void SetFieldCalc(TFieldCalc value);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value);
    TDateCalc DateCalc() const { return FDateCalc; }
    void SetDateCalc(TDateCalc value);
    int DateOffset() const { return FDateOffset; }
    void SetDateOffset(int value);
    TIntGroupCollection *Groups() const { return FGroups; }
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value);
    TDivision Division() const { return FDivision; }
    void SetDivision(TDivision value);
    bool DivisionFixed() const { return FDivisionFixed; }
    void SetDivisionFixed(bool value);
    QStringList VisualScript() const;

    bool HasGroups() const;
    bool IsDouble() const { return FKind == fkDouble || FKind == fkCalcDouble; }

    // Set by the holder while it hands down a division: no re-query.
    bool Update = false;
    // The reply field of the item, set when the holder builds its request.
    int FieldIndex = -1;

private:
    QString FUid;
    TFieldKind FKind = fkDouble;
    QString FField;
    TFieldCalc FFieldCalc = fcSum;
    QString FFieldCaption;
    TDateCalc FDateCalc = dcNone;
    int FDateOffset = 0;
    TIntGroupCollection *FGroups; // owned as Qt child
    QString FFormat;
    TDivision FDivision = dvDefault;
    bool FDivisionFixed = true;

    IIntValueHost *Host() const;
    bool Aggregated() const { return FKind == fkDouble || FKind == fkString; }
};

// The value items of a key-figure value or a map chart, which owns the collection.
class TIntValueCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntValueCollection(QObject *owner);

    QObject *Owner() const { return parent(); }
    TIntValueItem *Items(int index) const;
    TIntValueItem *Add();
    // Index of the first item whose Field / FieldCaption equals the text without regard to
    // case (not trimmed); -1 when none.
    int FindField(const QString &field) const;
    int FindCaption(const QString &caption) const;
    // After the worksheet was read: every item stored without a Uid gets a new one; a stored
    // Uid stays as it is, whatever its form.
    void NormaliseLoaded();

    // The designer's edits of the values; the owner re-queries and flags the change itself.
    TIntValueItem *AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                            const QString &caption);
    // A copy of old under a new uid and caption, with a copy of its visual script group; reading
    // (the owner's) is raised while the caption is set, as the new caption has no group to rename.
    TIntValueItem *CopyValue(const TIntValueItem *old, const QString &caption, bool &reading);
    // Deletes the item at the index and its visual script group; false when there is none.
    bool DeleteValue(int index);
    // Number items whose division is not fixed take the new one; true when any changed.
    bool ChangeDivision(TDivision division);
    // The item groups, whose groups may follow worksheet filters.
    QList<TIntGroupCollection *> GroupCollections() const;

protected:
    TCollectionItem *CreateItem() override;
};
