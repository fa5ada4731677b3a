/*
 * Gives the request vocabulary its words and gathers the request lines of filters. Display texts
 * of known field kinds go through translation, while keywords and sort orders stay fixed. The
 * filter routine resolves each name to a live component on the owner's worksheet and asks that
 * filter for its lines, stopping at the first one that fails a check.
 */
#include "UtilCommand.h"

#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "Language.h"
#include "UtilMessage.h"
#include "UtilWorksheet.h"

using namespace Qt::StringLiterals;

bool InFieldKinds(TFieldKind kind, const TFieldKindArray &kinds)
{
    return kinds.isEmpty() || kinds.contains(kind);
}

QString FieldKindText(TFieldKind kind)
{
    switch (kind) {
    case fkDimension:
        return Ln(u"Dimension"_s);
    case fkDouble:
        return Ln(u"Number"_s);
    case fkString:
        return Ln(u"Text"_s);
    case fkCalcDouble:
        return Ln(u"Calculated Number"_s);
    case fkCalcString:
        return Ln(u"Calculated Text"_s);
    case fkNone:
        break;
    }
    return u"Unknown"_s;
}

QString FieldCalcKeyword(TFieldCalc calc)
{
    switch (calc) {
    case fcAverage:
        return u"AVERAGE"_s;
    case fcCount:
        return u"COUNT"_s;
    case fcCountItems:
        return u"COUNTITEMS"_s;
    case fcMax:
        return u"MAX"_s;
    case fcMin:
        return u"MIN"_s;
    // fcSum leaves the switch together with values outside the enumeration, so both end in SUM.
    case fcSum:
        break;
    }
    return u"SUM"_s;
}

QString FieldCalcGroupKeyword(TFieldCalc calc)
{
    return "GROUP"_L1 + FieldCalcKeyword(calc);
}

QString SortOrderText(TSortOrder order)
{
    switch (order) {
    case soAsc:
        return u"Asc"_s;
    case soDesc:
        return u"Desc"_s;
    case soNone:
        break;
    }
    // Like the two words above it stays untranslated, because ParseSortOrder compares with the
    // English words.
    return u"None"_s;
}

TSortOrder ParseSortOrder(const QString &givenText)
{
    const QString text = givenText.trimmed();
    if (text.compare("Asc"_L1, Qt::CaseInsensitive) == 0)
        return soAsc;
    if (text.compare("Desc"_L1, Qt::CaseInsensitive) == 0)
        return soDesc;
    return soNone;
}

bool AddFilterLines(const QObject *owner, const TIntFilterCollection &filters, QStringList &lines)
{
    // A component that was found is never null, so a null skip matches none of them.
    return AddFilterLinesFor(owner, filters, nullptr, lines);
}

bool AddFilterLinesFor(const QObject *owner, const TIntFilterCollection &filters,
                       const QObject *skip, QStringList &lines)
{
    // This refusal shows no message, unlike the three below.
    if (!IsWorksheet(owner))
        return false;
    for (int i = 0; i < filters.Count(); ++i) {
        const QString name = filters.Items(i)->Name();
        QObject *component = FindWorksheetComponent(owner, name);
        if (!component) {
            ShowError(LnFormat(u"Filter \"%s\" not found."_s, {name}));
            return false;
        }
        const IIntFilter *filter = qobject_cast<IIntFilter *>(component);
        if (!filter) {
            ShowError(LnFormat(u"\"%s\" is not a filter."_s, {name}));
            return false;
        }
        // An empty selection stops the collection only for a filter that demands one.
        if (filter->NotEmpty() && filter->SelectionEmpty()) {
            ShowError(LnFormat(u"Filter \"%s\" is empty."_s, {name}));
            return false;
        }
        // Tested after the checks, so an empty selection in a skipped filter that demands one
        // still ends the collection.
        if (component != skip)
            filter->Query(lines);
    }
    return true;
}
