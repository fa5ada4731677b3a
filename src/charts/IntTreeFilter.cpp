/*
 * Turns the selected lines of a tree filter into the texts of a data request. A line carries a
 * prefix, "SUM:" for a node of the tree or "ITEM:" for a single item, then a name and perhaps "="
 * and a caption. ParseTreeFilterLine takes such a line apart for the queries, the search and the
 * shown entries. The dimension and tree written into the texts come from Reference, read anew on
 * each call.
 */
#include "IntTreeFilter.h"

#include "FilterDialogs.h"
#include "UtilParse.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString SumType = u"Sum"_s;
const QString ItemType = u"Item"_s;

} // namespace

// Splits at the "=" first and strips the prefix from the name afterwards, so "sum:EU=Europe" gives
// type "Sum", name "EU" and caption "Europe". The prefix counts in upper or lower case, and a line
// without one leaves type empty.
void ParseTreeFilterLine(const QString &line, QString &type, QString &name, QString &caption)
{
    SplitKeyValue(line, name, caption);
    type.clear();
    if (name.startsWith("SUM:"_L1, Qt::CaseInsensitive)) {
        type = SumType;
        name = name.mid(4);
    } else if (name.startsWith("ITEM:"_L1, Qt::CaseInsensitive)) {
        type = ItemType;
        name = name.mid(5);
    }
}

TIntTreeFilter::TIntTreeFilter(QWidget *parent)
    : TIntListFilter(parent)
{
}

TIntTreeFilter::~TIntTreeFilter()
{
    // Called here because in the base destructor virtual calls would no longer reach this class's
    // overrides.
    BeforeDestroy();
}

bool TIntTreeFilter::DrilldownItem(const QString &dimension, const std::optional<QString> &item)
{
    if (FSumsOnly || Dimension().trimmed().toUpper() != dimension.trimmed().toUpper())
        return false;
    if (!item) {
        SetItems(QString());
        return true;
    }
    const QString text = u"Item:" + *item;
    SetItems(text.contains(u'=') ? text : text + u'=');
    return true;
}

void TIntTreeFilter::SetLevel(int value)
{
    FLevel = std::clamp(value, 0, MaxLevel);
}

void TIntTreeFilter::SetUseFactor(bool value)
{
    if (value == FUseFactor)
        return;
    FUseFactor = value;
    if (!IsLoading())
        UpdateFilter();
}

QString TIntTreeFilter::Dimension() const
{
    return KeyOf(Reference());
}

QString TIntTreeFilter::Tree() const
{
    return ValueOf(Reference());
}

bool TIntTreeFilter::ParseItem(int index, QString &type, QString &name, QString &caption) const
{
    // One copy of the list serves both the range check and the access; a bad index empties all
    // three results, so no old values remain in them.
    const QStringList items = Items();
    if (index < 0 || index >= items.size()) {
        type.clear();
        name.clear();
        caption.clear();
        return false;
    }
    ParseTreeFilterLine(items.at(index), type, name, caption);
    return true;
}

QString TIntTreeFilter::FirstItem() const
{
    for (const QString &line : Items()) {
        // What follows the prefix is returned whole, caption included: "Item:4711=Bolt" gives
        // "4711=Bolt".
        if (line.startsWith("ITEM:"_L1, Qt::CaseInsensitive))
            return line.mid(5);
    }
    return QString();
}

bool TIntTreeFilter::TreeFilterReference()
{
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    return editors && editors->EditTreeFilterReference(this);
}

void TIntTreeFilter::Query(QStringList &list) const
{
    const QString dimension = Dimension();
    const QString tree = Tree();
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        // Past this test type is Sum or Item, so the last branch below can only be an item.
        // UseFactor is tested first because it overrides both forms.
        if (type.isEmpty())
            continue;
        if (FUseFactor)
            list.append("FILTERTREEFACTOR=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name +
                        u']');
        else if (type == SumType)
            list.append("FILTERTREE=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name + u']');
        else
            list.append("FILTER=["_L1 + dimension + "].["_L1 + name + u']');
    }
}

// Writes brackets without a keyword, such as "[D].[T].[S],[D].[I]" for one sum and one item.
// UseFactor has no effect here, and without typed lines the result is empty.
QString TIntTreeFilter::QueryLine() const
{
    const QString dimension = Dimension();
    const QString tree = Tree();
    QStringList parts;
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        if (type == SumType)
            parts.append(u'[' + dimension + "].["_L1 + tree + "].["_L1 + name + u']');
        else if (type == ItemType)
            parts.append(u'[' + dimension + "].["_L1 + name + u']');
    }
    return parts.join(u',');
}

void TIntTreeFilter::InputQuery(QStringList &list, bool spread) const
{
    const QString dimension = Dimension();
    const QString tree = Tree();
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        // Items are written either way, as FILTER with spread and as ITEM without it; sums appear
        // only with spread.
        if (type == ItemType)
            list.append((spread ? "FILTER=["_L1 : "ITEM=["_L1) + dimension + "].["_L1 + name +
                        u']');
        else if (spread)
            list.append("FILTERTREE=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name + u']');
    }
}

int TIntTreeFilter::FindItem(const QString &givenFind) const
{
    const QString find = givenFind.trimmed().toUpper();
    const QStringList items = Items();
    for (int i = 0; i < items.size(); ++i) {
        QString type, name, caption;
        ParseTreeFilterLine(items.at(i), type, name, caption);
        // A sum of the same name is passed over; the first other match wins.
        if (type != SumType && name.trimmed().toUpper() == find)
            return i;
    }
    return -1;
}

QString TIntTreeFilter::SettingsPrefix() const
{
    return u"TreeFilter_"_s;
}

QStringList TIntTreeFilter::ShownEntries() const
{
    QStringList entries;
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        entries.append(FilterItemText(Format(), name, caption));
    }
    return entries;
}

void TIntTreeFilter::ShowDialog()
{
    if (IFilterDialogs *dialogs = FilterDialogs())
        dialogs->OpenTreeFilter(this);
}
