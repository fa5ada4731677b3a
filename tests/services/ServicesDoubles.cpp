/*
 * Test doubles that answer from plain public fields and note what is asked of them. TTestFilter
 * builds its texts from Items, but Query hands out the separate QueryLines. TTestDataObject logs
 * each DirectValue call and returns the preset Answer. TGermanTexts swaps the global language
 * pointer for as long as it lives.
 */
#include "ServicesDoubles.h"

#include "UtilGlobals.h"

using namespace Qt::StringLiterals;

TTestFilter::TTestFilter(QObject *owner, const QString &name, const QString &reference,
                         const QString &dimension)
    : QObject(owner)
    , FReference(reference)
    , FDimension(dimension)
{
    setObjectName(name);
}

bool TTestFilter::Clear()
{
    if (Items.isEmpty())
        return false;
    Items.clear();
    return true;
}

// Reference Region with items North and South gives "[Region].[North],[Region].[South]"; no items
// give an empty string.
QString TTestFilter::QueryLine() const
{
    QStringList parts;
    for (const QString &item : Items)
        parts.append(u'[' + FReference + "].["_L1 + item + u']');
    return parts.join(u',');
}

void TTestFilter::InputQuery(QStringList &list, bool spread) const
{
    for (const QString &item : Items)
        list.append((spread ? "FILTER=["_L1 : "ITEM=["_L1) + item + u']');
}

bool TTestFilter::ItemsText(bool info, QString &text) const
{
    // Cleared first, so a false result does not leave the caller's old text behind.
    text.clear();
    if (Items.isEmpty())
        return false;
    text = (info ? FDimension + ": "_L1 : QString()) + Items.join(", "_L1);
    return true;
}

int TTestFilter::FindItem(const QString &find) const
{
    for (int i = 0; i < Items.size(); ++i) {
        // Trims the text looked for but not the items, so an item stored with outer blanks cannot
        // be found.
        if (Items.at(i).compare(find.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TTestFilter::LoadSettings(TRegistryIni &) {}

void TTestFilter::SaveSettings(TRegistryIni &) const {}

void TTestFilter::Query(QStringList &list) const
{
    ++QueryCount;
    list.append(QueryLines);
}

TTestDataObject::TTestDataObject(QWidget *owner, const QString &name)
    : QWidget(owner)
    , FFilters(new TIntFilterCollection(this))
{
    setObjectName(name);
}

TVariant TTestDataObject::DirectValue(TDirectKind kind, const QString &field,
                                      const QStringList &filters, bool useName) const
{
    // Kind 0, field Sales, filters A and B, and useName set are logged as "0|Sales|A;B|True".
    DirectCalls.append(QString::number(int(kind)) + u'|' + field + u'|' + filters.join(u';') +
                       u'|' + (useName ? "True"_L1 : "False"_L1));
    return Answer;
}

TTestWorksheet::TTestWorksheet()
{
    setObjectName(u"Frame"_s);
}

QObjectList TTestWorksheet::MessengerComponents() const
{
    return children();
}

TGermanTexts::TGermanTexts()
    : FLanguage(std::make_unique<TLanguage>())
    , FPrevious(GlobalLanguage)
{
    FLanguage->SetId(u"DE"_s);
    GlobalLanguage = FLanguage.get();
}

TGermanTexts::~TGermanTexts()
{
    // Must run before FLanguage is freed, which happens after this body; otherwise the global
    // pointer would dangle. Nested instances have to end in reverse order.
    GlobalLanguage = FPrevious;
}
