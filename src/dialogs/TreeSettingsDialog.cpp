/*
 * Passes the choices of a settings view straight on to a tree that is held weakly. LoadTree comes
 * first; without a living tree the queries give -1, null or an empty list, and the changes do
 * nothing. Move remembers the moved column itself rather than its position, so FocusIndex still
 * finds it once the order has changed.
 */
#include "TreeSettingsDialog.h"

#include "Language.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList TTreeSettingsDialog::LevelTexts()
{
    QStringList texts{Ln(u"All Levels"_s)};
    for (int level = 1; level < LevelCount; ++level)
        texts.append(Ln(u"Level %1"_s.arg(level)));
    return texts;
}

void TTreeSettingsDialog::LoadTree(TIntTree *tree)
{
    FTree = tree;
    FFocus = nullptr;
}

int TTreeSettingsDialog::LevelIndex() const
{
    if (!FTree || FTree->Level() < 0 || FTree->Level() >= LevelCount)
        return -1;
    return FTree->Level();
}

bool TTreeSettingsDialog::ApplyLevel(int index)
{
    if (!FTree || index < 0 || index >= LevelCount || index == FTree->Level())
        return false;
    FTree->SetLevel(index);
    return true;
}

QList<TIntTreeColumn *> TTreeSettingsDialog::Columns() const
{
    return FTree ? FTree->Columns() : QList<TIntTreeColumn *>();
}

TIntTreeColumn *TTreeSettingsDialog::Column(int index) const
{
    return FTree ? FTree->Column(index) : nullptr;
}

int TTreeSettingsDialog::FocusIndex() const
{
    return FFocus && FTree ? FTree->ColumnIndex(FFocus) : -1;
}

// With three columns, moving index 2 by 1 gives target 3, which is refused, and the remembered
// column stays the same.
bool TTreeSettingsDialog::Move(int index, int delta)
{
    TIntTreeColumn *column = Column(index);
    const int target = index + delta;
    if (!column || target < 0 || target >= ColumnCount())
        return false;
    FFocus = column;
    FTree->SetColumnIndex(column, target);
    return true;
}

bool TTreeSettingsDialog::MoveUp(int index)
{
    return Move(index, -1);
}

bool TTreeSettingsDialog::MoveDown(int index)
{
    return Move(index, 1);
}

void TTreeSettingsDialog::SetVisible(int index, bool value)
{
    if (TIntTreeColumn *column = Column(index))
        column->SetColumnVisible(value);
}

// Values outside the limits are pulled in: 5 becomes 10 and 4000 becomes 1000.
void TTreeSettingsDialog::SetWidth(int index, int value)
{
    if (TIntTreeColumn *column = Column(index))
        column->SetColumnWidth(static_cast<float>(std::clamp(value, MinimumWidth, MaximumWidth)));
}
