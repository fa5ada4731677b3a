#pragma once

#include "CommandTable.h"
#include "UtilCollection.h"
#include "UtilCommand.h"

#include <QObject>
#include <QString>

class TIntLabelCollection;

// One dimension of a business chart: the field whose values make the category labels, and the
// filter of the worksheet that a click on a point sets (drill-down).
class TIntLabelItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QString FieldCaption READ FieldCaption WRITE SetFieldCaption)
    Q_PROPERTY(CommandEnums::TSortOrder FieldSort READ FieldSort WRITE SetFieldSort)
    Q_CLASSINFO("Default.FieldSort", "soNone")
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(QString DrilldownFilter READ DrilldownFilter WRITE SetDrilldownFilter)

public:
    explicit TIntLabelItem(TIntLabelCollection *collection = nullptr);

    // A label that the designer adds: a new Uid, the field and the caption, stored directly.
    void Init(const QString &field, const QString &caption);

    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    QString Field() const { return FField; }
    // Trims; a change re-queries the active chart.
    void SetField(const QString &value);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value) { FFieldCaption = value; }
    TSortOrder FieldSort() const { return FFieldSort; }
    void SetFieldSort(TSortOrder value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value);
    QString DrilldownFilter() const { return FDrilldownFilter; }
    void SetDrilldownFilter(const QString &value) { FDrilldownFilter = value.trimmed(); }

    // The result column, set by the chart every time it builds a request.
    int FieldIndex = -1;

    // The selection text a click on result record `record` (-1: none) gives the drill-down
    // filter; empty when the label has no such filter in the chart's worksheet.
    QString DrilldownText(const TCommandTable &table, int record) const;
    // Sets the drill-down filter to the text when it is an items filter on the label's field,
    // or a tree filter (not sums only) whose reference key is the field.
    void Drilldown(const QString &text) const;
    // Both: the selection of record `record` straight away.
    void Drilldown(const TCommandTable &table, int record) const;

private:
    QString FUid;
    QString FField;
    QString FFieldCaption;
    TSortOrder FFieldSort = soNone;
    QString FFormat;
    QString FDrilldownFilter;

    QObject *DrilldownComponent() const;
    void CheckConnect() const;
};

// The labels of a chart in category and request order; the chart is the owner.
class TIntLabelCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntLabelCollection(QObject *owner);

    QObject *Owner() const { return parent(); }
    TIntLabelItem *Items(int index) const;
    TIntLabelItem *Add();
    // The first label whose Field equals the text ignoring case (no trimming); -1 when none.
    int FindField(const QString &field) const;

protected:
    TCollectionItem *CreateItem() override;
};
