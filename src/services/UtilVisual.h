#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The visual script of a data object: the graphs of its calculated fields as name=value lines.
// A "GROUP" line starts the block of one calculated field (its value is the field's caption);
// "ITEM" starts a node (its value is the node's command), followed by "ITEMID", one "ITEMINPUT"
// per input, "ITEMCOLOR", "ITEMX" and "ITEMY"; "GROUPINFOS" is free text. Names are compared
// without regard to case throughout, as the script's reader does.

// Appends the request lines of the script to lines: every line becomes "VISUAL" + name + "=" +
// value, except the layout lines (GROUPINFOS, ITEMCOLOR, ITEMX, ITEMY), which are left out, and
// lines without a name. Two inputs take the worksheet's filters at request time: the fourth
// input of a "Filter" node names an items or tree filter whose selected item names are sent; the
// tenth input of a "Lookup" node lists filters whose query lines are sent, joined by ",". For an
// object that sits on no worksheet those inputs are sent empty, so that later inputs keep their
// positions.
void AddVisualParameters(const QObject *object, const QStringList &script, QStringList &lines);

// Renames the group: every line GROUP=old (any case) becomes GROUP=new. Nothing for an empty
// caption.
void ReplaceVisualGroup(QStringList &script, const QString &old, const QString &givenNew);
// Appends a copy of the first block of the old group under the new caption. Nothing for an
// empty caption or an unknown group.
void CopyVisualGroup(QStringList &script, const QString &old, const QString &givenNew);
// Deletes every block of the group. Nothing for an empty caption.
void RemoveVisualGroup(QStringList &script, const QString &caption);
