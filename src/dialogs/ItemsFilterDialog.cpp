/*
 * Fills a check list with the items of a filter, keeps track of the checked ones and writes them
 * back on OK. LoadFilter copies the filter's items into a working selection; ReloadItems then
 * sends the request, reads the reply and rebuilds the rows, checking those found in the selection.
 * The handlers change rows and selection together, and the filter itself is untouched until
 * Confirm. The selection may hold items that the find text keeps out of the list, so it must not
 * be rebuilt from the rows alone.
 */
#include "ItemsFilterDialog.h"

#include "Command.h"
#include "FilterListView.h"
#include "IntItemsFilter.h"
#include "TableFilterContext.h"
#include "UtilFilter.h"
#include "UtilList.h"
#include "UtilParse.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString MaxRecordsLine = QStringLiteral("MAXRECORDS=1000");

QString CaptionField(int number)
{
    return u"Caption" + QString::number(number);
}

} // namespace

QStringList ItemsFilterRequest(TIntItemsFilter *filter, const QString &typed)
{
    const QString find = RequestLineText(typed);
    if (!filter)
        return {};
    const QString reference = filter->Reference();
    TTableFilterContext table;
    // Without a table context the filter stands alone, and the plain items request is enough.
    if (!ReadTableFilterContext(filter->TableFilter(), filter, table)) {
        return {QStringLiteral("SHOW ITEMS"), u"DIMENSION=[" + reference + u']', u"FIND=" + find,
                MaxRecordsLine};
    }
    QStringList lines{QStringLiteral("SHOW TABLE ITEMS"), u"TABLE=[" + table.Table + u']'};
    if (!table.Subtable.isEmpty())
        lines.append(u"SUBTABLE=[" + table.Subtable + u']');
    lines.append(u"DIMENSION=[" + reference + u"].[Item].[Name]");
    // The caption fields are named twice, as in DIMENSION=[Region].[Caption1].[Caption1], unlike
    // the item line above with its [Item].[Name].
    for (int i = 1; i <= 10; ++i) {
        const QString field = CaptionField(i);
        lines.append(u"DIMENSION=[" + reference + u"].[" + field + u"].[" + field + u']');
    }
    lines.append(table.MemberLines);
    lines.append(u"FIND=" + find);
    lines.append(MaxRecordsLine);
    return lines;
}

bool ReadItemsFilterReply(const TCommandTable &table, bool tableItems, QList<TFilterItemRow> &rows)
{
    rows.clear();
    int itemField = -1;
    if (!table.FindFieldIndex(QStringLiteral("Item"), itemField))
        return false;
    QList<int> captionFields;
    if (!FindFilterCaptionFields(table, captionFields))
        return false;
    rows.reserve(table.RecordCount());
    for (int record = 0; record < table.RecordCount(); ++record) {
        TFilterItemRow row;
        const QString item = table.Value(record, itemField).ToText();
        // In a table reply "N01=North" gives the name N01, and a caption value is cut to the text
        // after the "=". In a plain reply the values are taken whole.
        row.Name = tableItems ? KeyOf(item) : item;
        for (const int field : std::as_const(captionFields)) {
            const QString caption = table.Value(record, field).ToText();
            row.Captions.append(tableItems ? ValueOf(caption) : caption);
        }
        rows.append(row);
    }
    return true;
}

TItemsFilterDialog::TItemsFilterDialog(QWidget *form, TFilterListView *list, QLineEdit *find,
                                       bool desktop)
    : FForm(form)
    , FList(list)
    , FFind(find)
    , FDesktop(desktop)
{
}

bool TItemsFilterDialog::LoadFilter(TIntItemsFilter *filter)
{
    FFilter = filter;
    if (!FFilter)
        return false;
    // Works on a copy, so leaving without OK changes nothing in the filter.
    FItems.Assign(FFilter->Items());
    return ReloadItems(true);
}

bool TItemsFilterDialog::ReloadItems(bool load)
{
    if (!FFilter || !FList)
        return false;
    // Makes EditFindChange and ListItemsButtonChange ignore events that arrive during the reload.
    FUpdate = true;
    const bool tableItems = FFilter->IsTableFilter();
    TCommand command(true);
    command.Input() = ItemsFilterRequest(FFilter, FFind ? FFind->text() : QString());
    const bool success = command.Run();
    if (success) {
        QList<TFilterItemRow> rows;
        // A reply without the expected fields leaves the list as it was.
        if (ReadItemsFilterReply(command.Table(), tableItems, rows))
            FillList(rows, tableItems, load);
    }
    FUpdate = false;
    return success;
}

// Uses the filter without a check, so callers must have tested it. The caption comes from the
// row's stored captions, not from its visible text.
QString TItemsFilterDialog::RowCaption(const QListWidgetItem *row) const
{
    return SelectFilterCaption(int(FFilter->FormatCaption()), TFilterListView::RowCaptions(row));
}

void TItemsFilterDialog::FillList(const QList<TFilterItemRow> &rows, bool tableItems, bool load)
{
    // Adding checked rows and setting the current one would otherwise emit the list's signals as
    // if the user had acted.
    const QSignalBlocker blocker(FList);
    FList->setUpdatesEnabled(false);
    ClearListView(FList);
    QListWidgetItem *firstChecked = nullptr;
    QListWidgetItem *lastChecked = nullptr;
    for (const TFilterItemRow &item : rows) {
        const bool checked = FItems.Contains(item.Name);
        QListWidgetItem *row =
            FList->AddRow(FilterRowText(*FFilter, item.Name, item.Captions), checked);
        row->setData(TFilterListView::NameRole, item.Name);
        row->setData(TFilterListView::CaptionsRole, item.Captions);
        if (checked) {
            if (!firstChecked)
                firstChecked = row;
            lastChecked = row;
        }
    }
    SortListText(FList);
    FList->setUpdatesEnabled(true);
    // First and last follow the order of the reply, not the sorted list. For a reply C, A, B with
    // C and A checked, the desktop selects C for a table filter; in the other cases A is selected.
    QListWidgetItem *selected = FDesktop && tableItems ? firstChecked : lastChecked;
    if (selected) {
        FList->setCurrentItem(selected);
        FList->scrollToItem(selected);
    }

    // Only the first load may prune the selection: on later ones the find text can leave chosen
    // items out of the reply, and they must stay chosen.
    if (load && tableItems) {
        // On opening, a table filter's member drops the chosen items that the table no longer
        // offers under the other members' selections.
        QStringList kept;
        for (const TFilterItemRow &item : rows) {
            // The line is empty for an item that is not chosen. With A, B and C chosen and a reply
            // of A, C and D, the lines of A and C are kept.
            const QString line = FItems.Line(item.Name);
            if (!line.isEmpty())
                kept.append(line);
        }
        FItems.Assign(kept);
    }
}

void TItemsFilterDialog::ListItemsButtonChange(QListWidgetItem *row)
{
    if (FUpdate || !FFilter || !FList || !row)
        return;
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    // With single selection the new row replaces the old choice, including one that the find text
    // hides. Unchecking the only checked row leaves the selection empty.
    if (!FFilter->MultiSelect()) {
        FItems.Clear();
        UncheckOtherItems(FList, row);
    }
    const QString name = TFilterListView::RowName(row);
    if (TFilterListView::RowChecked(row))
        FItems.Add(name, RowCaption(row));
    else
        FItems.Remove(name);
    FUpdate = false;
}

void TItemsFilterDialog::ItemsAll()
{
    if (!FFilter || !FList)
        return;
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    for (int i = 0; i < FList->count(); ++i) {
        QListWidgetItem *row = FList->item(i);
        // Rows already checked are in the selection and are skipped. Chosen items without a row
        // stay chosen, so the result can be more than the rows shown.
        if (!TFilterListView::RowChecked(row)) {
            row->setCheckState(Qt::Checked);
            FItems.Add(TFilterListView::RowName(row), RowCaption(row));
        }
    }
    FUpdate = false;
}

void TItemsFilterDialog::ItemsNone()
{
    if (!FList)
        return;
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    // Clears the whole selection, also the items that have no row at the moment.
    FItems.Clear();
    UncheckOtherItems(FList, nullptr); // no row is kept
    FUpdate = false;
}

void TItemsFilterDialog::ItemsInvert()
{
    if (!FFilter || !FList)
        return;
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    // The selection is rebuilt from the rows: with A checked and B and C unchecked, B and C are
    // chosen afterwards. Chosen items without a row are dropped, unlike in ItemsAll.
    FItems.Clear();
    for (int i = 0; i < FList->count(); ++i) {
        QListWidgetItem *row = FList->item(i);
        if (TFilterListView::RowChecked(row)) {
            row->setCheckState(Qt::Unchecked);
        } else {
            row->setCheckState(Qt::Checked);
            FItems.Add(TFilterListView::RowName(row), RowCaption(row));
        }
    }
    FUpdate = false;
}

void TItemsFilterDialog::EditFindChange()
{
    // A text set before the form is visible starts no request. Passing false keeps the selection
    // whole, and the new rows are checked from it.
    if (FForm && FForm->isVisible() && !FUpdate)
        ReloadItems(false);
}

bool TItemsFilterDialog::Confirm()
{
    // When the filter no longer exists there is nothing to write, and true lets the dialog end.
    if (!FFilter)
        return true;
    return FItems.ApplyTo(*FFilter);
}
