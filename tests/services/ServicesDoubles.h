#pragma once

#include "IntDataObject.h"
#include "IntFilter.h"
#include "IntFilterCollection.h"

#include "Language.h"
#include "Messenger.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <memory>

// Small stand-ins for the filter objects and data objects of the higher libraries. They
// implement the same interfaces the real objects implement, and record what is asked of them.

// A filter object: its selection is a list of lines; its request lines are given.
class TTestFilter : public QObject, public IIntFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter)

public:
    TTestFilter(QObject *owner, const QString &name, const QString &reference,
                const QString &dimension = QString());

    QStringList Items;      // the selection
    QStringList QueryLines; // what Query appends
    bool FNotEmpty = false; // refuses an empty selection
    bool FPrint = true;     // prints its text
    QString FReference;
    QString FDimension;
    mutable int QueryCount = 0; // calls of Query

    bool Clear() override;
    QString QueryLine() const override;
    void InputQuery(QStringList &list, bool spread) const override;
    bool ItemsText(bool info, QString &text) const override;
    int FindItem(const QString &find) const override;
    void LoadSettings(TRegistryIni &registry) override;
    void SaveSettings(TRegistryIni &registry) const override;
    void Query(QStringList &list) const override;
    QString Reference() const override { return FReference; }
    QString Dimension() const override { return FDimension; }
    bool Print() const override { return FPrint; }
    bool NotEmpty() const override { return FNotEmpty; }
    bool SelectionEmpty() const override { return Items.isEmpty(); }
};

// A data object: records reconnects and divisions, and publishes its filter names.
class TTestDataObject : public QWidget, public IIntDataObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject)
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)

public:
    TTestDataObject(QWidget *owner, const QString &name);

    TIntFilterCollection *Filters() const { return FFilters; }

    int CheckConnectCount = 0;
    QList<TDivision> Divisions;
    TVariant Answer = TVariant::Null(); // what DirectValue gives
    mutable QStringList DirectCalls;    // kind|field|filters|use-name of every DirectValue

    void CheckConnect() override { ++CheckConnectCount; }
    void ChangeDivision(TDivision division) override { Divisions.append(division); }
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;

private:
    TIntFilterCollection *FFilters; // owned as Qt child
};

// A worksheet frame: owns the objects created with it as parent, in creation order.
class TTestWorksheet : public QWidget, public IMessengerFrame
{
    Q_OBJECT

public:
    TTestWorksheet();

    QObjectList MessengerComponents() const override;
};

// Shows the program's texts in German while it lives.
class TGermanTexts
{
public:
    TGermanTexts();
    ~TGermanTexts();
    TGermanTexts(const TGermanTexts &) = delete;
    TGermanTexts &operator=(const TGermanTexts &) = delete;

private:
    std::unique_ptr<TLanguage> FLanguage;
    TLanguage *FPrevious = nullptr;
};
