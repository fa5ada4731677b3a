#pragma once

#include <QObject>
#include <QString>

// What the two filters on items (the items filter and the tree filter) offer besides the common
// filter operations: their selection as plain item names. The visual-script request lines and
// the group captions treat these two filter classes differently from the others, and find them
// by qobject_cast<IIntItemNames *>.
class IIntItemNames
{
public:
    virtual ~IIntItemNames() = default;
    // The names of the selected items (the part before "=" of each entry), joined by ",".
    virtual QString ItemsString() const = 0;
    // What write-back and drill-down ask besides; the defaults answer for a filter that has no
    // selection of its own to give or take.
    // The first entry of the selection (name "=" caption); empty when nothing is selected.
    virtual QString FirstItem() const { return QString(); }
    // Selects the one item given as its text (an empty text: no selection) and notifies the
    // objects that obey the filter; true when the selection changed.
    virtual bool SetItems(const QString &) { return false; }
    // Whether the entries are tree nodes, whose item names carry the "Item:" prefix.
    virtual bool TreeItems() const { return false; }
    // Whether only sums may be chosen (no single items).
    virtual bool SumsOnly() const { return false; }
};

#define IIntItemNames_iid "korvel.IIntItemNames"
Q_DECLARE_INTERFACE(IIntItemNames, IIntItemNames_iid)
