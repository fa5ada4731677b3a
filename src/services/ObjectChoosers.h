#pragma once

#include <QObject>
#include <QString>

// The choosers with which a worksheet user switches what a data object shows: its value
// division, its subtable, a tree's subtree, and a tree's dimension and tree. Worksheet buttons
// and trees open them; they live in higher libraries (the desktop's property editors, the
// phone's pages), and each layout's set registers itself at start-up. Without a registration for
// the layout in force nothing opens.
//
// Every chooser keeps its sender (the worksheet button that opened it) and, after applying a
// choice, writes the choice into the sender's text when the sender asks for it (see
// ReplaceSenderText).
class IObjectChoosers
{
public:
    virtual ~IObjectChoosers() = default;
    // The division of the object called `name` in the sender's worksheet, or of every data object
    // of that worksheet when the name is blank.
    virtual void OpenDivision(QObject *sender, const QString &name) = 0;
    // The subtable of a data object (its published "Table" and "Subtable").
    virtual void OpenSubtable(QObject *object, QObject *sender) = 0;
    // The subtree of a tree (its published "Tree", dimension "=" tree, and "Subtree").
    virtual void OpenSubtree(QObject *tree, QObject *sender) = 0;
    // The dimension and tree of a tree (its published "Table" and "Tree").
    virtual void OpenTree(QObject *tree, QObject *sender) = 0;
};

// Registers the choosers of the desktop or of the phone layout (none: that layout opens
// nothing). Not owned.
void SetObjectChoosers(bool desktop, IObjectChoosers *choosers);
// The choosers of the layout in force (DesktopMode); null when none are registered.
IObjectChoosers *ObjectChoosers();

// When the sender is a worksheet button (TIntButton) whose published "ReplaceText" is true, its
// published "Text" becomes the text; any other sender is left alone.
void ReplaceSenderText(QObject *sender, const QString &text);
