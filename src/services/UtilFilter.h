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
bool SupportsIntFilter(const QObject *iObject);

// For a filter object: its component name, its Reference and its dimension (empty for a filter
// on a field), and true. Any other object: false and three empty texts.
bool GetFilterInfo(const QObject *iObject, QString &iName, QString &iReference,
                   QString &iDimension);
bool GetFilterName(const QObject *iObject, QString &iName);
bool GetFilterReference(const QObject *iObject, QString &iReference);
bool GetFilterNameReference(const QObject *iObject, QString &iName, QString &iReference);

// Appends the request lines of a filter object and gives true; any other component adds
// nothing and gives false.
bool FilterQuery(const QObject *iComponent, QStringList &iLines);

// Clears iList and fills it with the print texts of the filters named in the collection that
// are components of the data object's worksheet and want to be printed, in collection order;
// more than 20 texts are cut to 20 and a line "...".
void LoadFilterPrintTexts(QObject *iDataObject, const TIntFilterCollection &iFilters,
                          QStringList &iList);

// The translated display word of a comparison operator key ("Equal", "GreaterEqual", ...),
// the key trimmed and compared without regard to case; "<" + Ln("None") + ">" for any other.
QString FilterOperatorText(const QString &iKey);

// The display of an item by the format (name and caption trimmed first; an empty caption shows
// the name; a caption that repeats the name shows the caption alone).
QString FilterItemText(TFilterFormat iFormat, const QString &iName, const QString &iCaption);

// The columns of the fields "Caption1" to "Caption10" of a filter reply, in that order; false
// (and no columns) when one of them is missing.
bool FindFilterCaptionFields(const TCommandTable &iTable, QList<int> &oFields);

// The caption that iIndex names among caption 1 .. caption 10 (iCaptions[0] .. [9]); an index
// outside 0 to 9 gives caption 1. Missing captions are empty.
QString SelectFilterCaption(int iIndex, const QStringList &iCaptions);

// The texts chosen by the bits of a 16-bit mask, joined by ", ": bit 0 the item, bits 1 to 10
// captions 1 to 10; each chosen text is trimmed and left out when empty.
QString JoinFilterCaptions(quint16 iMask, const QString &iItem, const QStringList &iCaptions);

// Asks the server for the current item of a dimension moved by iOffset ("SHOW ACTUAL ITEM")
// and gives it as the line item "=" caption, the caption chosen by iCaption (0 for "Caption1"
// to 9 for "Caption10"; another index leaves it empty). False when the request fails (the
// connection has shown why) or the reply lacks a record or one of the fields "Item" and
// "Caption1" to "Caption10"; the line is then empty.
bool GetActualItem(const QString &iDimension, int iOffset, int iCaption, QString &iLine);
