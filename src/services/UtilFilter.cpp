#include "UtilFilter.h"

#include "Command.h"
#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "Language.h"
#include "UtilWorksheet.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const IIntFilter *AsFilter(const QObject *iObject)
{
    return qobject_cast<const IIntFilter *>(iObject);
}

// The most print texts listed under an object; more are cut and marked with "...".
constexpr int MaxPrintTexts = 20;

struct TOperatorWord
{
    QLatin1StringView Key;
    QLatin1StringView Word;
};

constexpr std::array<TOperatorWord, 10> OperatorWords{{
    {"Contains"_L1, "Contains"_L1},
    {"Ends"_L1, "Ends with"_L1},
    {"Equal"_L1, "Equal"_L1},
    {"Greater"_L1, "Greater"_L1},
    {"GreaterEqual"_L1, "Greater or equal"_L1},
    {"Less"_L1, "Less"_L1},
    {"LessEqual"_L1, "Less or equal"_L1},
    {"NotContains"_L1, "Not contains"_L1},
    {"Starts"_L1, "Starts with"_L1},
    {"Unequal"_L1, "Unequal"_L1},
}};

} // namespace

bool SupportsIntFilter(const QObject *iObject)
{
    return AsFilter(iObject) != nullptr;
}

bool GetFilterInfo(const QObject *iObject, QString &iName, QString &iReference, QString &iDimension)
{
    iName.clear();
    iReference.clear();
    iDimension.clear();
    const IIntFilter *filter = AsFilter(iObject);
    if (!filter)
        return false;
    iName = iObject->objectName();
    iReference = filter->Reference();
    iDimension = filter->Dimension();
    return true;
}

bool GetFilterName(const QObject *iObject, QString &iName)
{
    QString reference, dimension;
    return GetFilterInfo(iObject, iName, reference, dimension);
}

bool GetFilterReference(const QObject *iObject, QString &iReference)
{
    QString name, dimension;
    return GetFilterInfo(iObject, name, iReference, dimension);
}

bool GetFilterNameReference(const QObject *iObject, QString &iName, QString &iReference)
{
    QString dimension;
    return GetFilterInfo(iObject, iName, iReference, dimension);
}

bool FilterQuery(const QObject *iComponent, QStringList &iLines)
{
    const IIntFilter *filter = AsFilter(iComponent);
    if (!filter)
        return false;
    filter->Query(iLines);
    return true;
}

void LoadFilterPrintTexts(QObject *iDataObject, const TIntFilterCollection &iFilters,
                          QStringList &iList)
{
    iList.clear();
    QObject *worksheet = WorksheetOf(iDataObject);
    if (!worksheet)
        return;
    for (int i = 0; i < iFilters.Count(); ++i) {
        const IIntFilter *filter =
            AsFilter(FindWorksheetComponent(worksheet, iFilters.Items(i)->Name()));
        if (!filter || !filter->Print())
            continue;
        QString text;
        if (filter->ItemsText(true, text))
            iList.append(text);
    }
    if (iList.size() > MaxPrintTexts) {
        iList.resize(MaxPrintTexts);
        iList.append(u"..."_s);
    }
}

QString FilterOperatorText(const QString &iKey)
{
    const QString key = iKey.trimmed();
    for (const TOperatorWord &row : OperatorWords) {
        if (key.compare(row.Key, Qt::CaseInsensitive) == 0)
            return Ln(QString(row.Word));
    }
    return u'<' + Ln(u"None"_s) + u'>';
}

QString FilterItemText(TFilterFormat iFormat, const QString &iName, const QString &iCaption)
{
    const QString name = iName.trimmed();
    const QString caption = iCaption.trimmed();
    TFilterFormat format = iFormat;
    if (caption.isEmpty())
        format = ffName;
    if (format == ffNameCaption || format == ffCaptionName) {
        const QString upperName = name.toUpper();
        const QString upperCaption = caption.toUpper();
        if (upperCaption.startsWith(upperName) || upperName.startsWith(upperCaption))
            format = ffCaption;
    }
    switch (format) {
    case ffCaption:
        return caption;
    case ffNameCaption:
        return name + " ("_L1 + caption + u')';
    case ffCaptionName:
        return caption + " ("_L1 + name + u')';
    case ffName:
        break;
    }
    return name;
}

QString SelectFilterCaption(int iIndex, const QStringList &iCaptions)
{
    const int index = (iIndex >= 0 && iIndex <= 9) ? iIndex : 0;
    return iCaptions.value(index);
}

QString JoinFilterCaptions(quint16 iMask, const QString &iItem, const QStringList &iCaptions)
{
    QStringList parts;
    const auto add = [&parts](const QString &text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    };
    if (iMask & 1u)
        add(iItem);
    for (int bit = 1; bit <= 10; ++bit) {
        if (iMask & (1u << bit))
            add(iCaptions.value(bit - 1));
    }
    return parts.join(", "_L1);
}

bool FindFilterCaptionFields(const TCommandTable &iTable, QList<int> &oFields)
{
    oFields.clear();
    for (int i = 1; i <= 10; ++i) {
        int field = -1;
        if (!iTable.FindFieldIndex("Caption"_L1 + QString::number(i), field)) {
            oFields.clear();
            return false;
        }
        oFields.append(field);
    }
    return true;
}

bool GetActualItem(const QString &iDimension, int iOffset, int iCaption, QString &iLine)
{
    iLine.clear();
    TCommand command(true);
    command.Input() = {u"SHOW ACTUAL ITEM"_s, "DIMENSION=["_L1 + iDimension + u']',
                       "OFFSET="_L1 + QString::number(iOffset)};
    if (!command.Run(true))
        return false;
    const TCommandTable &table = command.Table();
    if (table.RecordCount() < 1)
        return false;
    const int itemField = table.FindFieldIndex(u"Item"_s);
    if (itemField < 0)
        return false;
    QList<int> captionFields;
    if (!FindFilterCaptionFields(table, captionFields))
        return false;
    const QString caption = (iCaption >= 0 && iCaption <= 9)
                                ? table.GetValue(0, captionFields.at(iCaption)).ToText()
                                : QString();
    iLine = table.GetValue(0, itemField).ToText() + u'=' + caption;
    return true;
}
