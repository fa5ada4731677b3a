#include "IntTreeFilter.h"

#include "FilterDialogs.h"
#include "UtilParse.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString SumType = u"Sum"_s;
const QString ItemType = u"Item"_s;

} // namespace

void ParseTreeFilterLine(const QString &iLine, QString &iType, QString &iName, QString &iCaption)
{
    SplitKeyValue(iLine, iName, iCaption);
    iType.clear();
    if (iName.startsWith("SUM:"_L1, Qt::CaseInsensitive)) {
        iType = SumType;
        iName = iName.mid(4);
    } else if (iName.startsWith("ITEM:"_L1, Qt::CaseInsensitive)) {
        iType = ItemType;
        iName = iName.mid(5);
    }
}

TIntTreeFilter::TIntTreeFilter(QWidget *parent)
    : TIntListFilter(parent)
{
}

TIntTreeFilter::~TIntTreeFilter()
{
    BeforeDestroy();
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

bool TIntTreeFilter::ParseItem(int iIndex, QString &iType, QString &iName, QString &iCaption) const
{
    const QStringList items = Items();
    if (iIndex < 0 || iIndex >= items.size()) {
        iType.clear();
        iName.clear();
        iCaption.clear();
        return false;
    }
    ParseTreeFilterLine(items.at(iIndex), iType, iName, iCaption);
    return true;
}

QString TIntTreeFilter::FirstItem() const
{
    for (const QString &line : Items()) {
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

void TIntTreeFilter::Query(QStringList &iList) const
{
    const QString dimension = Dimension();
    const QString tree = Tree();
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        if (type.isEmpty())
            continue;
        if (FUseFactor)
            iList.append("FILTERTREEFACTOR=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name +
                         u']');
        else if (type == SumType)
            iList.append("FILTERTREE=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name + u']');
        else
            iList.append("FILTER=["_L1 + dimension + "].["_L1 + name + u']');
    }
}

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

void TIntTreeFilter::InputQuery(QStringList &iList, bool iSpread) const
{
    const QString dimension = Dimension();
    const QString tree = Tree();
    for (const QString &line : Items()) {
        QString type, name, caption;
        ParseTreeFilterLine(line, type, name, caption);
        if (type == ItemType)
            iList.append((iSpread ? "FILTER=["_L1 : "ITEM=["_L1) + dimension + "].["_L1 + name +
                         u']');
        else if (iSpread)
            iList.append("FILTERTREE=["_L1 + dimension + "].["_L1 + tree + "].["_L1 + name + u']');
    }
}

int TIntTreeFilter::FindItem(const QString &iFind) const
{
    const QString find = iFind.trimmed().toUpper();
    const QStringList items = Items();
    for (int i = 0; i < items.size(); ++i) {
        QString type, name, caption;
        ParseTreeFilterLine(items.at(i), type, name, caption);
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
