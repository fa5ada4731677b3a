/*
 * Turns the chosen lines of one dimension into request text and button text, and can replace them
 * with the dimension's actual item. That item arrives either through UpdateActual, which may ask
 * first, or through LoadSyncOwn while synchronising. Both store it and rebuild the button text
 * without telling the data objects, whereas a drill-down goes through SetItems, which notifies on
 * a change.
 */
#include "IntItemsFilter.h"

#include "FilterDialogs.h"
#include "Language.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

TIntItemsFilter::TIntItemsFilter(QWidget *parent)
    : TIntListFilter(parent)
{
}

TIntItemsFilter::~TIntItemsFilter()
{
    // Must run here: once this destructor has ended, virtual calls no longer reach this class's
    // overrides.
    BeforeDestroy();
}

bool TIntItemsFilter::DrilldownItem(const QString &dimension, const std::optional<QString> &item)
{
    if (Reference().trimmed().toUpper() != dimension.trimmed().toUpper())
        return false;
    // No value clears the selection, but an empty string becomes "=" and counts as an entry. True
    // means the dimension matched, even when the selection stays the same.
    if (!item) {
        SetItems(QString());
        return true;
    }
    SetItems(item->contains(u'=') ? *item : *item + u'=');
    return true;
}

void TIntItemsFilter::SetDay(bool value)
{
    if (value == FDay)
        return;
    FDay = value;
    if (!IsLoading())
        UpdateText();
}

QString TIntItemsFilter::FirstItem() const
{
    return Items().value(0);
}

bool TIntItemsFilter::DimensionReference(bool givenNew)
{
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    if (!editors || !editors->EditDimensionReference(this))
        return false;
    // The result is ignored: after a declined date question the method still returns true, since
    // the reference was confirmed.
    if (givenNew)
        UpdateActual(true);
    return true;
}

bool TIntItemsFilter::UpdateActual(bool ask)
{
    QString line;
    if (!ActualItem(line))
        return false;
    // Compared before asking, so an item that is already the whole selection raises no question.
    if (line == Items().join(u'\n').trimmed())
        return false;
    if (ask && ConfirmDialog(Ln(u"Set actual date?"_s), QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::Yes)
        return false;
    StoreItems({line});
    UpdateText();
    return true;
}

void TIntItemsFilter::Query(QStringList &list) const
{
    // Lines A=North and B=South under Region give FILTER=[Region].[A] and FILTER=[Region].[B]; an
    // empty selection appends nothing.
    for (const QString &line : Items())
        list.append("FILTER=["_L1 + Reference() + "].["_L1 + NameOfLine(line) + u']');
}

QString TIntItemsFilter::QueryLine() const
{
    QStringList parts;
    for (const QString &line : Items())
        parts.append(u'[' + Reference() + "].["_L1 + NameOfLine(line) + u']');
    return parts.join(u',');
}

void TIntItemsFilter::InputQuery(QStringList &list, bool spread) const
{
    const QString key = spread ? u"FILTER=["_s : u"ITEM=["_s;
    for (const QString &line : Items())
        list.append(key + Reference() + "].["_L1 + NameOfLine(line) + u']');
}

int TIntItemsFilter::FindItem(const QString &find) const
{
    return FindLineByName(find);
}

QString TIntItemsFilter::SettingsPrefix() const
{
    return u"ItemsFilter_"_s;
}

QStringList TIntItemsFilter::ShownEntries() const
{
    const QStringList items = Items();
    const auto display = [this](const QString &name, const QString &caption) {
        return FilterItemText(Format(), name, caption);
    };
    QString range;
    // One range replaces the entries only when Day is on and DateRangeText accepts the lines;
    // otherwise each line gets its own entry.
    if (FDay && DateRangeText(items, display, range))
        return {range};
    QStringList entries;
    entries.reserve(items.size());
    for (const QString &line : items) {
        QString name, caption;
        SplitKeyValue(line, name, caption);
        entries.append(display(name, caption));
    }
    return entries;
}

void TIntItemsFilter::ShowDialog()
{
    if (IFilterDialogs *dialogs = FilterDialogs())
        dialogs->OpenItemsFilter(this);
}

QWidget *TIntItemsFilter::SelectionControl()
{
    QWidget *table = TableFilter();
    return table ? table : this;
}

bool TIntItemsFilter::LoadSyncOwn()
{
    // False, also after a failed request, lets LoadSync go on to look for a same-named filter.
    if (!FLoadActual)
        return false;
    QString line;
    if (!ActualItem(line))
        return false;
    StoreItems({line});
    UpdateText();
    return true;
}

bool TIntItemsFilter::ActualItem(QString &line) const
{
    return GetActualItem(Reference(), FLoadActualOffset, static_cast<int>(FormatCaption()), line);
}
