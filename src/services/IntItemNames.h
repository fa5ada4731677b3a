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
};

#define IIntItemNames_iid "korvel.IIntItemNames"
Q_DECLARE_INTERFACE(IIntItemNames, IIntItemNames_iid)
