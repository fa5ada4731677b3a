#pragma once

#include "CommandTable.h"
#include "UtilVariant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// A reference to a value of another data object of the worksheet, kept with its last value and
// formatted text (a tile's texts). Update reads it again.
class TIntDirectLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DirectEnums::TDirectKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "dkNone")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QStringList Filters READ Filters WRITE SetFilters)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_CLASSINFO("Default.Format", "")
    Q_PROPERTY(bool UseName READ UseName WRITE SetUseName)
    Q_CLASSINFO("Default.UseName", "False")

public:
    explicit TIntDirectLink(QObject *parent = nullptr);

    // Reads the value again when the name is empty or names the linked object (trimmed, any
    // case); nothing for a link that points nowhere.
    void Update(const QString &name);
    // Name "=" Field, or empty for a link that points nowhere.
    QString Caption() const;

    // The worksheet the link reads from (set by the holder; not owned).
    QObject *Owner() const { return FOwner; }
    void SetOwner(QObject *owner) { FOwner = owner; }
    // The last value read (null until the first Update) and its text.
    TVariant Value() const { return FValue; }
    QString Text() const { return FText; }

    TDirectKind Kind() const { return FKind; }
    void SetKind(TDirectKind value) { FKind = value; }
    QString Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    QString Field() const { return FField; }
    void SetField(const QString &value) { FField = value; }
    QStringList Filters() const { return FFilters; }
    void SetFilters(const QStringList &value) { FFilters = value; }
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value) { FFormat = value; }
    bool UseName() const { return FUseName; }
    void SetUseName(bool value) { FUseName = value; }

private:
    QPointer<QObject> FOwner;
    TVariant FValue = TVariant::Null();
    QString FText;
    TDirectKind FKind = dkNone;
    QString FName;
    QString FField;
    QStringList FFilters;
    QString FFormat = QStringLiteral("#,##0");
    bool FUseName = false;
};
