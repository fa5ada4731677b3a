#pragma once

#include "IntAttributesFilter.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TCommandTable;

// The request for a dimension's description, whose "StandardAttributes" lists the attributes
// an attributes filter offers.
QStringList AttributesFilterRequest(const TIntAttributesFilter &filter);

// The attribute names of the reply: the first row's "StandardAttributes" split as a list;
// none when the field or the rows are missing.
QStringList ReadAttributesReply(const TCommandTable &table);

// The logic that the desktop attributes filter dialog and the phone attributes filter page
// share: one row per standard attribute of the filter's dimension, each with an edit holding the
// wanted value; OK writes the attributes that have a value into the filter. The edits are the
// working state.
class TAttributesFilterDialog
{
public:
    // nameWidth: the room left of the edits for the attribute names; phone: each edit's Return
    // takes the focus away, as the phone keyboard's "Done".
    TAttributesFilterDialog(QTreeWidget *tree, int nameWidth, bool phone);

    // Takes the filter and lists its dimension's attributes. False when the request failed (the
    // user has been told): the dialog must not be shown.
    bool LoadFilter(TIntAttributesFilter *filter);
    // OK: the attributes with a value (trimmed) as name "=" value, written into the filter
    // (which notifies only when they changed).
    void Confirm();
    // Empties every edit; nothing is written until OK.
    void ClearValues();

    // The edit of a row (its tag object).
    QLineEdit *RowEdit(const QTreeWidgetItem *row) const;
    TIntAttributesFilter *Filter() const { return FFilter; }

private:
    void AddRow(const QString &attribute, const QString &value);

    QPointer<QTreeWidget> FTree;
    int FNameWidth;
    bool FPhone;
    QPointer<TIntAttributesFilter> FFilter;
};
