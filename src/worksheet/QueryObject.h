#pragma once

#include "Command.h"
#include "ComponentProperties.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntValueItem.h"
#include "Messenger.h"
#include "RequestHeader.h"
#include "UtilDataObject.h"

#include <QStringList>

// What the worksheet's data objects that are no grid (business chart, map chart, key-figure
// value) share: one cycle of a "CONSOLIDATE RECORDS" request over a table and the filters they
// obey, the request header (TRequestHeader), the messages of filters and worksheets, direct
// values from the last reply, and the designer's edits of table and filters. Each object builds
// its own request lines, shows its reply its own way and publishes the properties itself, so
// their stored order stays its own.
class TQueryObject : public TControl,
                     public TRequestHeader,
                     public IMessengerReceiver,
                     public IComponentLoading,
                     public IIntDataObject,
                     public IDataObject,
                     public IDataObjectQuery,
                     public ITemplateObject,
                     public ILoadedObject
{
public:
    explicit TQueryObject(QWidget *parent = nullptr);

    // Runs the query whether or not the object is active: no table gives a message; an object
    // without value fields sends nothing and stays inactive.
    void Connect() override;
    // An active object drops its reply and tells the direct links to it (tiles, waterfalls);
    // otherwise nothing.
    void Disconnect() override;
    // Connect when active, else nothing; nothing while the worksheet is read.
    void CheckConnect() override;
    // Hands the division to the value fields that follow it; a change re-queries and flags the
    // worksheet as modified.
    void ChangeDivision(TDivision division) override;
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;

    // None when the object obeys the filter already (any case); otherwise it does from now on.
    TIntFilterItem *AddFilter(const QString &name);
    void DeleteFilter(int index);

    TCommand &Command() { return FCommand; }
    const TCommand &Command() const { return FCommand; }

    // Shared properties (each object publishes those it has).
    bool Active() const override { return FActive; }
    // Connects or disconnects; nothing while the worksheet is read.
    void SetActive(bool value) override;
    TIntFilterCollection *Filters() const { return FFilters; }
    TIntFilterCollection *FilterNames() const override { return FFilters; }
    QStringList VisualScript() const override { return FVisualScript; }
    void SetVisualScript(const QStringList &value);
    int MaxRecords() const { return FMaxRecords; }
    // Below 0 counts as 0.
    void SetMaxRecords(int value);
    QStringList CommandText() const { return FCommand.Input(); }
    QStringList CommandStatistic() const { return FCommand.Statistic(); }

    // A template message takes the worksheet template; the others are the filter and worksheet
    // messages every data object obeys.
    void SetMessenger(const TMessenger &messenger) override;
    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

protected:
    // Whether the object has value fields to ask for.
    virtual bool HasRequestFields() const = 0;
    // The request lines but the filters'.
    virtual void BuildRequest(QStringList &lines) = 0;
    // Empties what the object shows of the last reply, before a request and on disconnecting.
    virtual void ClearReply() {}
    // Shows the reply (or the inactive state) after each request, sent or not, and on
    // disconnecting.
    virtual void ShowReply() = 0;
    // Whether anything followed the division (the object flags no change otherwise).
    virtual bool ApplyDivision(TDivision division) = 0;
    // The filter and worksheet messages; by default an unnamed sender's filter change is
    // ignored, as no filter the object obeys can bear an empty name.
    virtual void QueryMessage(const TMessenger &messenger);

    // "CONSOLIDATE RECORDS", the table lines and the flags of a request for many records.
    void AddConsolidateLines(QStringList &lines) const;
    void SendDirectRefresh();
    // Direct links to the object follow its new name.
    void NameChanged();

    TCommand FCommand;
    TIntFilterCollection *FFilters; // owned as Qt child
    bool FActive = false;
    QStringList FVisualScript;
    int FMaxRecords = 5000;
    bool FReading = false;
    bool FDestroying = false;
};

// A data object whose value fields are value items (map chart, key-figure value): the items'
// host, their designer edits, their division and the group filters they follow.
class TValueItemsObject : public TQueryObject, public IIntValueHost
{
public:
    explicit TValueItemsObject(QWidget *parent = nullptr);

    TIntValueCollection *Values() const { return FValues; }

    // Designer edits; each flags the worksheet modified.
    TIntValueItem *AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                            const QString &caption);
    TIntValueItem *CopyValue(const TIntValueItem *old, const QString &caption);
    void DeleteValue(int index);

    // Values stored without a Uid get one.
    void NormaliseLoaded() override { FValues->NormaliseLoaded(); }
    bool ValuesLoading() const override { return FReading; }
    // The items' re-query is the object's.
    void CheckConnect() override { TQueryObject::CheckConnect(); }
    QStringList &ValuesVisualScript() override { return FVisualScript; }
    QList<TIntGroupCollection *> FilterGroups() const override
    {
        return FValues->GroupCollections();
    }

protected:
    bool HasRequestFields() const override { return FValues->Count() > 0; }
    bool ApplyDivision(TDivision division) override { return FValues->ChangeDivision(division); }

    TIntValueCollection *FValues; // owned as Qt child
};
