#include "ServicesDoubles.h"

#include "UtilGlobals.h"

using namespace Qt::StringLiterals;

TTestFilter::TTestFilter(QObject *iOwner, const QString &iName, const QString &iReference,
                         const QString &iDimension)
    : QObject(iOwner)
    , FReference(iReference)
    , FDimension(iDimension)
{
    setObjectName(iName);
}

bool TTestFilter::Clear()
{
    if (Items.isEmpty())
        return false;
    Items.clear();
    return true;
}

QString TTestFilter::QueryLine() const
{
    QStringList parts;
    for (const QString &item : Items)
        parts.append(u'[' + FReference + "].["_L1 + item + u']');
    return parts.join(u',');
}

void TTestFilter::InputQuery(QStringList &iList, bool iSpread) const
{
    for (const QString &item : Items)
        iList.append((iSpread ? "FILTER=["_L1 : "ITEM=["_L1) + item + u']');
}

bool TTestFilter::ItemsText(bool iInfo, QString &iText) const
{
    iText.clear();
    if (Items.isEmpty())
        return false;
    iText = (iInfo ? FDimension + ": "_L1 : QString()) + Items.join(", "_L1);
    return true;
}

int TTestFilter::FindItem(const QString &iFind) const
{
    for (int i = 0; i < Items.size(); ++i) {
        if (Items.at(i).compare(iFind.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TTestFilter::LoadSettings(TRegistryIni &) {}

void TTestFilter::SaveSettings(TRegistryIni &) const {}

void TTestFilter::Query(QStringList &iList) const
{
    ++QueryCount;
    iList.append(QueryLines);
}

TTestDataObject::TTestDataObject(QWidget *iOwner, const QString &iName)
    : QWidget(iOwner)
    , FFilters(new TIntFilterCollection(this))
{
    setObjectName(iName);
}

TVariant TTestDataObject::DirectValue(TDirectKind iKind, const QString &iField,
                                      const QStringList &iFilters, bool iUseName) const
{
    DirectCalls.append(QString::number(int(iKind)) + u'|' + iField + u'|' + iFilters.join(u';') +
                       u'|' + (iUseName ? "True"_L1 : "False"_L1));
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
    GlobalLanguage = FPrevious;
}
