#pragma once

#include "FilterSelection.h"
#include "IntItemsFilter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidgetItem;
class QWidget;
class TCommandTable;
class TFilterListView;

// One item of a reply to the items requests: its name and its ten captions.
struct TFilterItemRow
{
    QString Name;
    QStringList Captions; // captions 1 to 10
};

// The request for the items the dialog offers: "SHOW ITEMS" for a free-standing filter,
// "SHOW TABLE ITEMS" for a member of a table filter (narrowed by the other members'
// selections), with the find text as typed and at most 1000 rows.
QStringList ItemsFilterRequest(TIntItemsFilter *filter, const QString &typed);

// Reads the reply's rows. The fields "Item" and "Caption1" to "Caption10" must all be there;
// false (and no rows) otherwise. A reply to the table request gives each value as name "="
// text: the name is taken before the "=", each caption after it.
bool ReadItemsFilterReply(const TCommandTable &table, bool tableItems, QList<TFilterItemRow> &rows);

// The logic that the desktop items filter dialog and the phone items filter page share: it
// fills their list from the server, keeps the working selection and writes it back into the
// filter on OK. The views own the controls and call the handlers below.
class TItemsFilterDialog
{
public:
    // desktop: the desktop dialog (it selects the first checked row after a table request, the
    // phone page the last).
    TItemsFilterDialog(QWidget *form, TFilterListView *list, QLineEdit *find, bool desktop);

    // Takes the filter, its caption and selection, and fills the list. False when the request
    // failed (the user has been told): the dialog must not be shown.
    bool LoadFilter(TIntItemsFilter *filter);
    // Asks the server for the rows again. load: the first load, which drops chosen items that
    // a table filter no longer offers.
    bool ReloadItems(bool load);

    // The user changed a row's check box.
    void ListItemsButtonChange(QListWidgetItem *row);
    void ItemsAll();
    void ItemsNone();
    void ItemsInvert();
    // The find text was confirmed: the list is asked for again; the selection stays.
    void EditFindChange();
    // OK: refuses an empty selection of a filter that needs one ("Filter is empty.", false);
    // otherwise writes the selection into the filter (which notifies only when it changed) and
    // gives true: the dialog ends.
    bool Confirm();

    TIntItemsFilter *Filter() const { return FFilter; }
    const TFilterSelection &Selection() const { return FItems; }
    bool Updating() const { return FUpdate; }

private:
    QString RowCaption(const QListWidgetItem *row) const;
    void FillList(const QList<TFilterItemRow> &rows, bool tableItems, bool load);

    QPointer<QWidget> FForm;
    QPointer<TFilterListView> FList;
    QPointer<QLineEdit> FFind;
    bool FDesktop;
    QPointer<TIntItemsFilter> FFilter;
    TFilterSelection FItems{true};
    bool FUpdate = false;
};
