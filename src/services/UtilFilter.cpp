/*
 * Tells filter objects from other objects by their IIntFilter interface and builds the texts shown
 * for them and their items. The getters for name, reference and dimension share one routine, and
 * the print texts are collected by looking up each name of a filter collection in the worksheet.
 * The display helpers work on their arguments alone, apart from the translation through Ln.
 * GetActualItem is the one routine here that sends a request itself, and it relies on
 * FindFilterCaptionFields to turn caption numbers into reply columns.
 */
#include "UtilFilter.h"

#include "Command.h"
#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "Language.h"
#include "UtilWorksheet.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// qobject_cast gives null both for a null object and for one without the interface, so callers
// need a single test for the two cases.
const IIntFilter *AsFilter(const QObject *object)
{
    return qobject_cast<const IIntFilter *>(object);
}

// The most print texts listed under an object; more are cut and marked with "...".
constexpr int MaxPrintTexts = 20;

// Word is kept untranslated and goes through Ln at each lookup, so the table can stay constexpr.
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

bool SupportsIntFilter(const QObject *object)
{
    return AsFilter(object) != nullptr;
}

// The outputs are emptied before the test, so a caller that ignores the result doesn't see texts
// of an earlier object. The three getters below discard what they don't hand out.
bool GetFilterInfo(const QObject *object, QString &name, QString &reference, QString &dimension)
{
    name.clear();
    reference.clear();
    dimension.clear();
    const IIntFilter *filter = AsFilter(object);
    if (!filter)
        return false;
    name = object->objectName();
    reference = filter->Reference();
    dimension = filter->Dimension();
    return true;
}

bool GetFilterName(const QObject *object, QString &name)
{
    QString reference, dimension;
    return GetFilterInfo(object, name, reference, dimension);
}

bool GetFilterReference(const QObject *object, QString &reference)
{
    QString name, dimension;
    return GetFilterInfo(object, name, reference, dimension);
}

bool GetFilterNameReference(const QObject *object, QString &name, QString &reference)
{
    QString dimension;
    return GetFilterInfo(object, name, reference, dimension);
}

bool FilterQuery(const QObject *component, QStringList &lines)
{
    const IIntFilter *filter = AsFilter(component);
    if (!filter)
        return false;
    filter->Query(lines);
    return true;
}

void LoadFilterPrintTexts(QObject *dataObject, const TIntFilterCollection &filters,
                          QStringList &list)
{
    list.clear();
    QObject *worksheet = WorksheetOf(dataObject);
    if (!worksheet)
        return;
    for (int i = 0; i < filters.Count(); ++i) {
        // A name that leads to no filter is passed over without a trace, and so is a filter that
        // doesn't want printing or whose ItemsText returns false.
        const IIntFilter *filter =
            AsFilter(FindWorksheetComponent(worksheet, filters.Items(i)->Name()));
        if (!filter || !filter->Print())
            continue;
        QString text;
        if (filter->ItemsText(true, text))
            list.append(text);
    }
    // Exactly 20 texts stay unmarked; 21 become the first 20 and "...", so the list never exceeds
    // 21 lines.
    if (list.size() > MaxPrintTexts) {
        list.resize(MaxPrintTexts);
        list.append(u"..."_s);
    }
}

QString FilterOperatorText(const QString &givenKey)
{
    const QString key = givenKey.trimmed();
    for (const TOperatorWord &row : OperatorWords) {
        // The whole key is compared, so "Greater" can't catch "GreaterEqual" and the order of the
        // rows doesn't matter.
        if (key.compare(row.Key, Qt::CaseInsensitive) == 0)
            return Ln(QString(row.Word));
    }
    return u'<' + Ln(u"None"_s) + u'>';
}

QString FilterItemText(TFilterFormat givenFormat, const QString &givenName,
                       const QString &givenCaption)
{
    const QString name = givenName.trimmed();
    const QString caption = givenCaption.trimmed();
    TFilterFormat format = givenFormat;
    // This must come before the comparison below: every text starts with an empty one, so an empty
    // caption would pass as a repeat of the name and nothing would be shown.
    if (caption.isEmpty())
        format = ffName;
    if (format == ffNameCaption || format == ffCaptionName) {
        const QString upperName = name.toUpper();
        const QString upperCaption = caption.toUpper();
        // Either text may be the start of the other, regardless of case: name "North" with caption
        // "North region" shows "North region", and name "North region" with caption "NORTH" shows
        // just "NORTH". An empty name also ends here.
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

QString SelectFilterCaption(int givenIndex, const QStringList &captions)
{
    const int index = (givenIndex >= 0 && givenIndex <= 9) ? givenIndex : 0;
    return captions.value(index);
}

QString JoinFilterCaptions(quint16 mask, const QString &item, const QStringList &captions)
{
    QStringList parts;
    const auto add = [&parts](const QString &text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    };
    if (mask & 1u)
        add(item);
    // Bit n stands for captions[n - 1], because bit 0 is taken by the item. Mask 5 (bits 0 and 2)
    // gives the item and caption 2; bits 11 to 15 are ignored.
    for (int bit = 1; bit <= 10; ++bit) {
        if (mask & (1u << bit))
            add(captions.value(bit - 1));
    }
    return parts.join(", "_L1);
}

bool FindFilterCaptionFields(const TCommandTable &table, QList<int> &fields)
{
    fields.clear();
    for (int i = 1; i <= 10; ++i) {
        int field = -1;
        if (!table.FindFieldIndex("Caption"_L1 + QString::number(i), field)) {
            // Drops the columns found so far, so the list holds either ten entries or none;
            // GetActualItem indexes it on that promise.
            fields.clear();
            return false;
        }
        fields.append(field);
    }
    return true;
}

bool GetActualItem(const QString &dimension, int offset, int givenCaption, QString &line)
{
    line.clear();
    TCommand command(true);
    command.Input() = {u"SHOW ACTUAL ITEM"_s, "DIMENSION=["_L1 + dimension + u']',
                       "OFFSET="_L1 + QString::number(offset)};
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
    // Unlike SelectFilterCaption, an index outside 0 to 9 doesn't fall back to caption 1: item
    // "100" then gives "100=".
    const QString caption = (givenCaption >= 0 && givenCaption <= 9)
                                ? table.GetValue(0, captionFields.at(givenCaption)).ToText()
                                : QString();
    line = table.GetValue(0, itemField).ToText() + u'=' + caption;
    return true;
}
