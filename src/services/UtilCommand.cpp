#include "UtilCommand.h"

#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "Language.h"
#include "UtilMessage.h"
#include "UtilWorksheet.h"

using namespace Qt::StringLiterals;

bool InFieldKinds(TFieldKind iKind, const TFieldKindArray &iKinds)
{
    return iKinds.isEmpty() || iKinds.contains(iKind);
}

QString FieldKindText(TFieldKind iKind)
{
    switch (iKind) {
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

QString FieldCalcKeyword(TFieldCalc iCalc)
{
    switch (iCalc) {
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
    case fcSum:
        break;
    }
    return u"SUM"_s;
}

QString FieldCalcGroupKeyword(TFieldCalc iCalc)
{
    return "GROUP"_L1 + FieldCalcKeyword(iCalc);
}

QString SortOrderText(TSortOrder iOrder)
{
    switch (iOrder) {
    case soAsc:
        return u"Asc"_s;
    case soDesc:
        return u"Desc"_s;
    case soNone:
        break;
    }
    return u"None"_s;
}

TSortOrder ParseSortOrder(const QString &iText)
{
    const QString text = iText.trimmed();
    if (text.compare("Asc"_L1, Qt::CaseInsensitive) == 0)
        return soAsc;
    if (text.compare("Desc"_L1, Qt::CaseInsensitive) == 0)
        return soDesc;
    return soNone;
}

bool AddFilterLines(const QObject *iOwner, const TIntFilterCollection &iFilters,
                    QStringList &iLines)
{
    return AddFilterLinesFor(iOwner, iFilters, nullptr, iLines);
}

bool AddFilterLinesFor(const QObject *iOwner, const TIntFilterCollection &iFilters,
                       const QObject *iSkip, QStringList &iLines)
{
    if (!IsWorksheet(iOwner))
        return false;
    for (int i = 0; i < iFilters.Count(); ++i) {
        const QString name = iFilters.Items(i)->Name();
        QObject *component = FindWorksheetComponent(iOwner, name);
        if (!component) {
            ShowError(LnFormat(u"Filter \"%s\" not found."_s, {name}));
            return false;
        }
        const IIntFilter *filter = qobject_cast<IIntFilter *>(component);
        if (!filter) {
            ShowError(LnFormat(u"\"%s\" is not a filter."_s, {name}));
            return false;
        }
        if (filter->NotEmpty() && filter->SelectionEmpty()) {
            ShowError(LnFormat(u"Filter \"%s\" is empty."_s, {name}));
            return false;
        }
        if (component != iSkip)
            filter->Query(iLines);
    }
    return true;
}
