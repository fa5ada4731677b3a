#pragma once

#include "CommandTable.h"
#include "UtilCollection.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TIntDirectValueCollection;

// A value read from another data object of the same worksheet (first value, sum or record
// count of its last reply), optionally restricted by field filters and negated. It holds no
// value of its own: every reading asks the named object again.
class TIntDirectValue : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(DirectEnums::TDirectKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "dkValue")
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QStringList Filters READ Filters WRITE SetFilters)
    Q_PROPERTY(bool UseName READ UseName WRITE SetUseName)
    Q_CLASSINFO("Default.UseName", "False")
    Q_PROPERTY(bool Invert READ Invert WRITE SetInvert)
    Q_CLASSINFO("Default.Invert", "False")

public:
    explicit TIntDirectValue(TIntDirectValueCollection *collection = nullptr);

    // The value as a number from the worksheet's object; 0 for anything that is no number
    // (no such object, an inactive one, a missing field), negated with Invert otherwise.
    double DoubleValue(const QObject *worksheet) const;
    // Copies every property from another direct value; any other source: nothing.
    void Assign(const QObject *source);

    QString Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    TDirectKind Kind() const { return FKind; }
    void SetKind(TDirectKind value) { FKind = value; }
    QString Field() const { return FField; }
    void SetField(const QString &value) { FField = value; }
    QStringList Filters() const { return FFilters; }
    void SetFilters(const QStringList &value) { FFilters = value; }
    bool UseName() const { return FUseName; }
    void SetUseName(bool value) { FUseName = value; }
    bool Invert() const { return FInvert; }
    void SetInvert(bool value) { FInvert = value; }

private:
    QString FName;
    TDirectKind FKind = dkValue;
    QString FField;
    QStringList FFilters;
    bool FUseName = false;
    bool FInvert = false;
};
