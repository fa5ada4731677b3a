#pragma once

#include "FilterSelection.h"
#include "IntTreeFilter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QListWidgetItem;
class QWidget;
class TCommandTable;
class TFilterListView;

// The deepest level the tree dialogs offer; 0 shows every level.
inline constexpr int TreeFilterMaxLevel = 10;

// One node of a reply to the tree requests, in reply order: each node of level L + 1 follows
// the sum of level L that contains it.
struct TFilterTreeRow
{
    int Level = 0;
    QString Type; // "Sum" or "Item"
    QString Name;
    QStringList Captions; // captions 1 to 10
};

// The request for the filter's tree down to level (0: all levels): "SHOW TREE ITEMS" for a
// free-standing filter, "SHOW TABLE TREE" for a member of a table filter (narrowed by the other
// members' selections).
QStringList TreeFilterRequest(TIntTreeFilter *filter, int level);

// Reads the reply's nodes. The fields "Level", "Type", "Name" and "Caption1" to "Caption10" must
// all be there; false (and no rows) otherwise.
bool ReadTreeFilterReply(const TCommandTable &table, QList<TFilterTreeRow> &rows);

// The selection entry name of a node: its type, ":" and its name.
QString TreeFilterEntryName(const QString &type, const QString &name);

// The logic that the desktop tree filter dialog and the phone tree filter page share: the
// filter's tree as an indented list of checked nodes down to a chosen level; OK writes the
// checked nodes that have no checked ancestor back into the filter.
class TTreeFilterDialog
{
public:
    // desktop: the desktop dialog keeps the selection in the order of the rows, the phone page
    // sorted. levelShown: called when the level changes, so that the view marks it.
    TTreeFilterDialog(QWidget *form, TFilterListView *list, bool desktop,
                      std::function<void(int)> levelShown);

    // Takes the filter, its selection and its own level (when it has one), and fills the list.
    // False when the request failed (the user has been told): the dialog must not be shown.
    bool LoadFilter(TIntTreeFilter *filter);
    // Asks the server for the tree again at the level in force.
    bool ReloadTree();
    // Shows the tree down to givenLevel (0 to 10, 0 all levels). While the form is shown the
    // checked rows are gathered and the tree is asked for again.
    void ChooseLevel(int givenLevel);
    // Rebuilds the selection from the checked rows in row order; topOnly leaves out the rows
    // below a checked sum.
    void GatherSelection(bool topOnly);

    // The user changed a row's check box.
    void ListItemsButtonChange(QListWidgetItem *row);
    // All: at "All Levels" every item (leaf) row, at a fixed level every level-1 row.
    void ItemsAll();
    void ItemsNone();
    // OK: gathers the top checked rows; refuses an empty selection of a filter that needs one
    // ("Filter is empty.", false); otherwise writes it into the filter and gives true.
    bool Confirm();

    // The level in force: -1 before the desktop dialog applied one.
    int Level() const { return FLevel; }
    TIntTreeFilter *Filter() const { return FFilter; }
    const TFilterSelection &Selection() const { return FItems; }
    QString Dimension() const { return FDimension; }
    QString Tree() const { return FTree; }

    // The level stored for the form's settings section, 0 to 10 (0 when missing or out of
    // range), and storing one.
    static int ReadStoredLevel(const QString &section);
    static void WriteStoredLevel(const QString &section, int level);

private:
    void FillList(const QList<TFilterTreeRow> &rows);
    bool HasCheckedAncestor(int row) const;

    QPointer<QWidget> FForm;
    QPointer<TFilterListView> FList;
    std::function<void(int)> FLevelShown;
    QPointer<TIntTreeFilter> FFilter;
    QString FDimension;
    QString FTree;
    TFilterSelection FItems;
    int FLevel;
    bool FUpdate = false;
};
