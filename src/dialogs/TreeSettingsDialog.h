#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "IntTree.h"

// What both views of the tree settings dialog ("Customize") do to a tree: the level it opens to
// and the order, visibility and width of its columns. Column changes apply at once; the level
// is applied by the view (the desktop on every choice, the phone on OK). Columns are addressed
// by their position in the grid.
class TTreeSettingsDialog
{
public:
    // The level list's entries: "All Levels" (0), then "Level 1" to "Level 10".
    static constexpr int LevelCount = 11;
    static QStringList LevelTexts();

    void LoadTree(TIntTree *tree);
    TIntTree *Tree() const { return FTree; }

    // The entry of the tree's level; -1 for a level outside 0 to 10.
    int LevelIndex() const;
    // Sets the tree's level to the entry's value when it differs (the tree then re-queries);
    // false when nothing changed.
    bool ApplyLevel(int index);

    QList<TIntTreeColumn *> Columns() const;
    TIntTreeColumn *Column(int index) const;
    int ColumnCount() const { return static_cast<int>(Columns().size()); }
    // The column whose entry is selected after the list is rebuilt; -1 when none.
    int FocusIndex() const;
    // One place up or down; false (nothing changed) at the edge or for no column.
    bool MoveUp(int index);
    bool MoveDown(int index);
    void SetVisible(int index, bool value);
    void SetWidth(int index, int value);

    static constexpr int MinimumWidth = 10;
    static constexpr int MaximumWidth = 1000;

private:
    bool Move(int index, int delta);

    QPointer<TIntTree> FTree;
    QPointer<TIntTreeColumn> FFocus;
};
