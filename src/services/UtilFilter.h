#pragma once

#include "CommandTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TIntFilterCollection;

// Routines shared by the filter objects and by the objects that obey filters: recognising a
// filter, its name, reference and dimension, its request lines, the texts printed under an
// object, the display words of the comparison operators and the display of an item.
namespace FilterEnums {
Q_NAMESPACE

// How an item is shown: its name, its caption, or both.
enum TFilterFormat : int
{
    ffName,
    ffCaption,
    ffNameCaption,
    ffCaptionName
};
Q_ENUM_NS(TFilterFormat)

// Which of an item's ten captions is used.
enum TFilterCaption : int
{
    fcCaption1,
    fcCaption2,
    fcCaption3,
    fcCaption4,
    fcCaption5,
    fcCaption6,
    fcCaption7,
    fcCaption8,
    fcCaption9,
    fcCaption10
};
Q_ENUM_NS(TFilterCaption)

} // namespace FilterEnums

using FilterEnums::TFilterCaption;
using FilterEnums::TFilterFormat;
using enum FilterEnums::TFilterFormat;
using enum FilterEnums::TFilterCaption;

// The object exists and is a filter object (implements IIntFilter).
bool SupportsIntFilter(const QObject *object);

// For a filter object: its component name, its Reference and its dimension (empty for a filter
// on a field), and true. Any other object: false and three empty texts.
bool GetFilterInfo(const QObject *object, QString &name, QString &reference, QString &dimension);
bool GetFilterName(const QObject *object, QString &name);
bool GetFilterReference(const QObject *object, QString &reference);
bool GetFilterNameReference(const QObject *object, QString &name, QString &reference);

// Appends the request lines of a filter object and gives true; any other component adds
// nothing and gives false.
bool FilterQuery(const QObject *component, QStringList &lines);

// Clears list and fills it with the print texts of the filters named in the collection that
// are components of the data object's worksheet and want to be printed, in collection order;
// more than 20 texts are cut to 20 and a line "...".
void LoadFilterPrintTexts(QObject *dataObject, const TIntFilterCollection &filters,
                          QStringList &list);

// The translated display word of a comparison operator key ("Equal", "GreaterEqual", ...),
// the key trimmed and compared without regard to case; "<" + Ln("None") + ">" for any other.
QString FilterOperatorText(const QString &givenKey);

// The display of an item by the format (name and caption trimmed first; an empty caption shows
// the name; a caption that repeats the name shows the caption alone).
QString FilterItemText(TFilterFormat givenFormat, const QString &givenName,
                       const QString &givenCaption);

// The columns of the fields "Caption1" to "Caption10" of a filter reply, in that order; false
// (and no columns) when one of them is missing.
bool FindFilterCaptionFields(const TCommandTable &table, QList<int> &fields);

// The caption that givenIndex names among caption 1 .. caption 10 (captions[0] .. [9]); an index
// outside 0 to 9 gives caption 1. Missing captions are empty.
QString SelectFilterCaption(int givenIndex, const QStringList &captions);

// The texts chosen by the bits of a 16-bit mask, joined by ", ": bit 0 the item, bits 1 to 10
// captions 1 to 10; each chosen text is trimmed and left out when empty.
QString JoinFilterCaptions(quint16 mask, const QString &item, const QStringList &captions);

// Asks the server for the current item of a dimension moved by offset ("SHOW ACTUAL ITEM")
// and gives it as the line item "=" caption, the caption chosen by givenCaption (0 for "Caption1"
// to 9 for "Caption10"; another index leaves it empty). False when the request fails (the
// connection has shown why) or the reply lacks a record or one of the fields "Item" and
// "Caption1" to "Caption10"; the line is then empty.
bool GetActualItem(const QString &dimension, int offset, int givenCaption, QString &line);
