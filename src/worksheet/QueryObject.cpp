/*
 * Runs the data request of a worksheet control and keeps command and reply together in FCommand,
 * with FActive telling whether the last run succeeded. Edits to filters, values, division or
 * settings go through CheckConnect, which repeats the request of an active object. Connecting and
 * disconnecting both end by showing the reply and sending a direct refresh. While FReading is set,
 * CheckConnect and SetActive do nothing, so properties can be set without starting requests.
 */
#include "QueryObject.h"

#include "Language.h"
#include "UtilDataRequest.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilWorksheet.h"

TQueryObject::TQueryObject(QWidget *parent)
    : TControl(parent)
    , FFilters(new TIntFilterCollection(this))
{
    connect(this, &QObject::objectNameChanged, this, &TQueryObject::NameChanged);
}

// ---------------------------------------------------------------------------------------------
// Query

void TQueryObject::Connect()
{
    // Paired with HideWait at the end, so no branch between them may return early.
    ShowWait();
    // The old state goes first: whichever step below fails, the object is left inactive and
    // without the former reply.
    FActive = false;
    FCommand.Clear();
    ClearReply();
    if (FTable.trimmed().isEmpty()) {
        ShowError(Ln(QStringLiteral("No table.")));
    } else if (HasRequestFields()) {
        QStringList &input = FCommand.Input();
        BuildRequest(input);
        // The order matters: the filter lines complete the input before it is sent, and when they
        // fail the request is not run.
        FActive =
            AddFilterLines(WorksheetOf(this), *FFilters, input) && RunDataRequest(this, FCommand);
    }
    // Reached after failure too, so that the display and those that follow this object drop the
    // old data.
    ShowReply();
    SendDirectRefresh();
    HideWait();
}

void TQueryObject::AddConsolidateLines(QStringList &lines) const
{
    // The values are matched by position, so their order has to follow the fields of the header
    // structure.
    AddConsolidateHeader({FTable, FSubtable, FTablecalculation, FMaxRecords, FNullFactor, FNulls,
                          FGroupsToFilters, FParallel},
                         lines);
}

void TQueryObject::Disconnect()
{
    if (!FActive)
        return;
    FActive = false;
    FCommand.Clear();
    ClearReply();
    ShowReply();
    SendDirectRefresh();
}

void TQueryObject::CheckConnect()
{
    // A failed Connect clears FActive, so later edits do not retry it; SetActive(true) does.
    if (FActive && !FReading)
        Connect();
}

void TQueryObject::SetActive(bool value)
{
    if (FReading || value == FActive)
        return;
    if (value)
        Connect();
    else
        Disconnect();
}

// The leading :: picks the free function; without it the name would resolve to this member, which
// takes no arguments.
void TQueryObject::SendDirectRefresh()
{
    ::SendDirectRefresh(this, objectName());
}

void TQueryObject::NameChanged()
{
    // The refresh carries the object's name, so a rename sends one under the new name, except
    // during reading or destruction.
    if (!FReading && !FDestroying)
        SendDirectRefresh();
}

void TQueryObject::ChangeDivision(TDivision division)
{
    if (!ApplyDivision(division))
        return;
    CheckConnect();
    DesignAddModified();
}

TVariant TQueryObject::DirectValue(TDirectKind kind, const QString &field,
                                   const QStringList &filters, bool useName) const
{
    return ReplyDirectValue(FCommand.Table(), FActive, kind, field, filters, useName);
}

// ---------------------------------------------------------------------------------------------
// Designer edits

TIntFilterItem *TQueryObject::AddFilter(const QString &name)
{
    TIntFilterItem *item = AddFilterName(*FFilters, name);
    if (!item)
        return nullptr;
    CheckConnect();
    DesignAddModified();
    return item;
}

void TQueryObject::DeleteFilter(int index)
{
    if (!DeleteFilterAt(*FFilters, index))
        return;
    CheckConnect();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Messages

void TQueryObject::SetMessenger(const TMessenger &messenger)
{
    // Destruction has begun, so neither the template nor the filters are touched any more.
    if (FDestroying)
        return;
    // A template message ends here and is not passed on to QueryMessage.
    if (messenger.Kind() == mkTemplate) {
        LoadTemplate();
        return;
    }
    QueryMessage(messenger);
}

void TQueryObject::QueryMessage(const TMessenger &messenger)
{
    // A removed filter is dropped in any state: an inactive object that kept the name would
    // later miss the filter or obey another one of that name.
    NamedDataObjectMessage(this, *this, messenger);
}

// ---------------------------------------------------------------------------------------------
// Setters

void TQueryObject::SetMaxRecords(int value)
{
    // Limited before the comparison: -5 on an object that holds 0 counts as no change and starts
    // no request.
    value = std::max(value, 0);
    if (value == FMaxRecords)
        return;
    FMaxRecords = value;
    CheckConnect();
}

void TQueryObject::SetVisualScript(const QStringList &value)
{
    if (value == FVisualScript)
        return;
    FVisualScript = value;
    CheckConnect();
}

// ---------------------------------------------------------------------------------------------
// Value items

TValueItemsObject::TValueItemsObject(QWidget *parent)
    : TQueryObject(parent)
    , FValues(new TIntValueCollection(this))
{
}

TIntValueItem *TValueItemsObject::AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                           const QString &caption)
{
    TIntValueItem *item = FValues->AddValue(kind, calc, field, caption);
    CheckConnect();
    DesignAddModified();
    return item;
}

TIntValueItem *TValueItemsObject::CopyValue(const TIntValueItem *old, const QString &caption)
{
    // Remembered now because Disconnect clears FActive. The copy is then made with no active
    // reply, and only an object that was active connects again.
    const bool active = FActive;
    Disconnect();
    TIntValueItem *item = FValues->CopyValue(old, caption, FReading);
    if (active)
        Connect();
    DesignAddModified();
    return item;
}

void TValueItemsObject::DeleteValue(int index)
{
    // When no value was deleted, neither a new request nor a design change follows.
    if (!FValues->DeleteValue(index))
        return;
    CheckConnect();
    DesignAddModified();
}
