/*
 * Keeps the chosen entries of a filter dialog as "name=caption" lines beside a set of their
 * case-folded names, and writes them to the filter on request. FLines holds the text and the
 * order, while FNames tells without a scan whether a name is there. The methods that change one
 * change the other as well, so both have one element per entry.
 */
#include "FilterSelection.h"

#include "IntFilterControl.h"
#include "Language.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <algorithm>

TFilterSelection::TFilterSelection(bool sorted)
    : FSorted(sorted)
{
}

void TFilterSelection::Clear()
{
    FLines.clear();
    FNames.clear();
}

void TFilterSelection::Assign(const QStringList &lines)
{
    Clear();
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        // The set grows only for a new name: of "A=1" and "a=2" the first is kept and the second
        // dropped.
        const qsizetype count = FNames.size();
        FNames.insert(Key(NameOf(line)));
        if (FNames.size() > count)
            kept.append(line);
    }
    // Sorted once, not entry by entry: the filter's selection may be very long.
    FLines = FSorted ? SortedTextNoCase(kept, false) : kept;
}

bool TFilterSelection::Add(const QString &name, const QString &caption)
{
    if (FNames.contains(Key(name)))
        return false;
    Insert(name + u'=' + caption);
    return true;
}

bool TFilterSelection::Remove(const QString &name)
{
    const QString key = Key(name);
    // A name that is not in the set ends here, before the list is searched.
    if (!FNames.remove(key))
        return false;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (Key(NameOf(FLines.at(i))) == key) {
            FLines.removeAt(i);
            break;
        }
    }
    return true;
}

bool TFilterSelection::Contains(const QString &name) const
{
    return FNames.contains(Key(name));
}

QString TFilterSelection::Line(const QString &name) const
{
    const QString key = Key(name);
    if (!FNames.contains(key))
        return {};
    for (const QString &line : FLines) {
        if (Key(NameOf(line)) == key)
            return line;
    }
    return {};
}

bool TFilterSelection::ApplyTo(TIntListFilter &filter) const
{
    // Refused before SetItems, so the filter keeps the items it had.
    if (filter.NotEmpty() && IsEmpty()) {
        ShowError(Ln(QStringLiteral("Filter is empty.")));
        return false;
    }
    filter.SetItems(FLines);
    return true;
}

QString TFilterSelection::NameOf(const QString &line)
{
    return KeyOf(line);
}

QString TFilterSelection::Key(const QString &name)
{
    return name.toCaseFolded();
}

// Does not look for duplicates; Add has done so. The binary search relies on FLines being in
// CompareTextNoCase order.
void TFilterSelection::Insert(const QString &line)
{
    FNames.insert(Key(NameOf(line)));
    if (!FSorted) {
        FLines.append(line);
        return;
    }
    // After every entry that does not sort behind it: equal entries keep the order of adding.
    const auto place = std::upper_bound(
        FLines.begin(), FLines.end(), line,
        [](const QString &a, const QString &b) { return CompareTextNoCase(a, b) < 0; });
    FLines.insert(place, line);
}
