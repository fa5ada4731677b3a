/*
 * Turns a tree filter's selection into a list of checked rows and back again. TreeFilterRequest
 * builds the request, ReadTreeFilterReply reads the nodes from the reply, and FillList makes one
 * row per node, checked when FItems contains its entry. FItems carries the choice across a reload,
 * so GatherSelection has to run before ReloadTree replaces the rows, as ChooseLevel does, or the
 * user's latest checks are lost. FUpdate and a signal blocker mark changes made by the code, so
 * that ListItemsButtonChange reacts only to the user. Confirm gathers a last time and writes the
 * result into the filter.
 */
#include "TreeFilterDialog.h"

#include "Command.h"
#include "FilterListView.h"
#include "IntTreeFilter.h"
#include "RegistryIni.h"
#include "TableFilterContext.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <QHash>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

const QString SumType = QStringLiteral("Sum");
const QString ItemType = QStringLiteral("Item");
const QString LevelKey = QStringLiteral("Level");

// Deeper levels are not indented further: a broken level number must not make a row of
// millions of blanks.
constexpr int MaxIndentLevel = 64;

bool IsSum(const QString &type)
{
    return SameTextNoCase(type, SumType);
}

} // namespace

QString TreeFilterEntryName(const QString &type, const QString &name)
{
    return type + u':' + name;
}

// Gives an empty list for a null filter. A free-standing filter on dimension Time and tree Years
// without a subtree gives, at level 2, "SHOW TREE ITEMS", "DIMENSION=[Time]", "TREE=[Years]",
// "LEVEL=2" and the two flag lines. A table filter's member names both parts in one line instead,
// "TREE=[Time].[Years]".
QStringList TreeFilterRequest(TIntTreeFilter *filter, int level)
{
    if (!filter)
        return {};
    QString dimension;
    QString tree;
    SplitKeyValue(filter->Reference(), dimension, tree);
    QStringList lines;
    TTableFilterContext table;
    if (ReadTableFilterContext(filter->TableFilter(), filter, table)) {
        lines.append(QStringLiteral("SHOW TABLE TREE"));
        lines.append(u"TABLE=[" + table.Table + u']');
        if (!table.Subtable.isEmpty())
            lines.append(u"SUBTABLE=[" + table.Subtable + u']');
        lines.append(u"TREE=[" + dimension + u"].[" + tree + u']');
        if (!filter->Subtree().isEmpty())
            lines.append(u"SUBTREE=[" + filter->Subtree() + u']');
        lines.append(table.MemberLines);
    } else {
        lines.append(QStringLiteral("SHOW TREE ITEMS"));
        lines.append(u"DIMENSION=[" + dimension + u']');
        lines.append(u"TREE=[" + tree + u']');
        if (!filter->Subtree().isEmpty())
            lines.append(u"SUBTREE=[" + filter->Subtree() + u']');
    }
    lines.append(u"LEVEL=" + QString::number(level));
    lines.append(u"SUMSONLY=" + BoolToText(filter->SumsOnly()));
    lines.append(u"INVISIBLES=" + BoolToText(filter->Invisibles()));
    return lines;
}

// Fields are found by name, so their order in the reply does not matter. The rows are cleared
// before the first check, which keeps nodes of an earlier reply from surviving a failure.
bool ReadTreeFilterReply(const TCommandTable &table, QList<TFilterTreeRow> &rows)
{
    rows.clear();
    int levelField = -1;
    int typeField = -1;
    int nameField = -1;
    if (!table.FindFieldIndex(QStringLiteral("Level"), levelField) ||
        !table.FindFieldIndex(QStringLiteral("Type"), typeField) ||
        !table.FindFieldIndex(QStringLiteral("Name"), nameField)) {
        return false;
    }
    QList<int> captionFields;
    if (!FindFilterCaptionFields(table, captionFields))
        return false;
    rows.reserve(table.RecordCount());
    for (int record = 0; record < table.RecordCount(); ++record) {
        TFilterTreeRow row;
        row.Level = SaneInt(table.Value(record, levelField).ToDouble());
        row.Type = table.Value(record, typeField).ToText();
        row.Name = table.Value(record, nameField).ToText();
        for (const int field : std::as_const(captionFields))
            row.Captions.append(table.Value(record, field).ToText());
        rows.append(row);
    }
    return true;
}

// The desktop starts at -1, which no clamped level equals, so its first ChooseLevel takes effect
// even for level 0 and calls levelShown. The phone page starts at 0, where ChooseLevel(0) does
// nothing.
TTreeFilterDialog::TTreeFilterDialog(QWidget *form, TFilterListView *list, bool desktop,
                                     std::function<void(int)> levelShown)
    : FForm(form)
    , FList(list)
    , FLevelShown(std::move(levelShown))
    , FItems(!desktop)
    , FLevel(desktop ? -1 : 0)
{
}

int TTreeFilterDialog::ReadStoredLevel(const QString &section)
{
    const int level = TRegistryIni(SettingsFileName).ReadInteger(section, LevelKey, 0);
    return level >= 0 && level <= TreeFilterMaxLevel ? level : 0;
}

void TTreeFilterDialog::WriteStoredLevel(const QString &section, int level)
{
    TRegistryIni(SettingsFileName).WriteInteger(section, LevelKey, level);
}

bool TTreeFilterDialog::LoadFilter(TIntTreeFilter *filter)
{
    FFilter = filter;
    if (!FFilter)
        return false;
    SplitKeyValue(FFilter->Reference(), FDimension, FTree);
    // Has to come before ReloadTree, because FillList decides from FItems which rows are checked.
    FItems.Assign(FFilter->Items());
    // A filter level of 0 means the filter has no level of its own, and the level in force stays.
    // As long as the form is not visible, ChooseLevel only records the level, and the tree is
    // requested once, below.
    if (FFilter->Level() != 0)
        ChooseLevel(FFilter->Level());
    return ReloadTree();
}

// False stands for a missing filter or list or a failed command. A reply that arrives but lacks
// fields still counts as true.
bool TTreeFilterDialog::ReloadTree()
{
    if (!FFilter || !FList)
        return false;
    TCommand command(true);
    // A level of -1, none applied yet, is requested as 0, all levels.
    command.Input() = TreeFilterRequest(FFilter, std::max(FLevel, 0));
    if (!command.Run())
        return false;
    QList<TFilterTreeRow> rows;
    // A reply without the expected fields leaves the list as it was.
    if (ReadTreeFilterReply(command.Table(), rows))
        FillList(rows);
    return true;
}

// Out of range levels are moved to the nearest end: 14 becomes 10 and -3 becomes 0. Choosing the
// level already in force returns early, without a new request.
void TTreeFilterDialog::ChooseLevel(int givenLevel)
{
    const int level = std::clamp(givenLevel, 0, TreeFilterMaxLevel);
    if (level == FLevel)
        return;
    FLevel = level;
    if (FLevelShown)
        FLevelShown(FLevel);
    if (FForm && FForm->isVisible()) {
        // Every checked row counts, also one the search text hides at this moment.
        if (FList)
            FList->ClearSearch();
        // Rows below a checked sum are gathered too, so that they come back checked after the
        // reload; only Confirm leaves them out.
        GatherSelection(false);
        ReloadTree();
    }
}

// Climbs by the row numbers in ParentRole, where -1 marks a row without a parent. With a sum in
// row 0, a sum in row 1 below it and an item in row 2 below that, the walk from row 2 looks at row
// 1 and then row 0. The row's own check mark is not looked at.
bool TTreeFilterDialog::HasCheckedAncestor(int row) const
{
    int parent = FList->item(row)->data(TFilterListView::ParentRole).toInt();
    // Parents come before their children, so the walk always ends.
    while (parent >= 0 && parent < row) {
        const QListWidgetItem *parentRow = FList->item(parent);
        if (TFilterListView::RowChecked(parentRow))
            return true;
        row = parent;
        parent = parentRow->data(TFilterListView::ParentRole).toInt();
    }
    return false;
}

void TTreeFilterDialog::GatherSelection(bool topOnly)
{
    if (!FFilter || !FList)
        return;
    // A node already chosen keeps the spelling of its entry, so that an unchanged choice reads
    // back as the same text.
    const TFilterSelection previous = FItems;
    // The old entries have to be copied before this, as their spelling is looked up in the loop.
    // From here on only rows count: an entry without a row in the list drops out.
    FItems.Clear();
    const int caption = int(FFilter->FormatCaption());
    for (int i = 0; i < FList->count(); ++i) {
        const QListWidgetItem *row = FList->item(i);
        if (!TFilterListView::RowChecked(row) || (topOnly && HasCheckedAncestor(i)))
            continue;
        QString name = TreeFilterEntryName(row->data(TFilterListView::TypeRole).toString(),
                                           TFilterListView::RowName(row));
        const QString stored = previous.Line(name);
        if (!stored.isEmpty())
            name = TFilterSelection::NameOf(stored);
        FItems.Add(name, SelectFilterCaption(caption, TFilterListView::RowCaptions(row)));
    }
}

// Relies on the reply order, in which a sum comes before its children. With sums of level 2 in
// rows 1 and 3, each followed by an item of level 3, the item in row 2 gets parent 1 and the item
// in row 4 gets parent 3, because the second sum replaced the first in parents.
void TTreeFilterDialog::FillList(const QList<TFilterTreeRow> &rows)
{
    const bool sumsOnly = FFilter->SumsOnly();
    FUpdate = true;
    // Blocks the list's signals to the end of the method, since adding and changing rows would
    // otherwise look like clicks of the user.
    const QSignalBlocker blocker(FList);
    FList->setUpdatesEnabled(false);
    ClearListView(FList);
    QHash<int, int> parents; // level -> row of the last sum of that level
    int firstChecked = -1;
    for (const TFilterTreeRow &node : rows) {
        // Three blanks for each level below the first: level 1 has none, level 3 has six, and the
        // cap stops at 192. Levels below 1 count as no indent.
        const QString indent =
            QStringLiteral("   ").repeated(std::clamp(node.Level - 1, 0, MaxIndentLevel));
        const bool checked = FItems.Contains(TreeFilterEntryName(node.Type, node.Name));
        const int index = FList->count();
        QListWidgetItem *row =
            FList->AddRow(FilterRowText(*FFilter, node.Name, node.Captions, indent), checked);
        row->setData(TFilterListView::NameRole, node.Name);
        row->setData(TFilterListView::CaptionsRole, node.Captions);
        row->setData(TFilterListView::LevelRole, node.Level);
        row->setData(TFilterListView::TypeRole, node.Type);
        // Level 1 nodes, and nodes for which no sum of the level above has been seen, get -1 and
        // so count as top rows.
        row->setData(TFilterListView::ParentRole,
                     node.Level >= 2 ? parents.value(node.Level - 1, -1) : -1);
        if (IsSum(node.Type)) {
            if (node.Level >= 1)
                parents.insert(node.Level, index);
            // Bold sets sums apart from items, a distinction that a list of sums only does not
            // need.
            if (!sumsOnly) {
                QFont font = row->font();
                font.setBold(true);
                row->setFont(font);
            }
        }
        if (checked && firstChecked < 0)
            firstChecked = index;
    }
    FList->setUpdatesEnabled(true);
    if (firstChecked >= 0) {
        FList->setCurrentRow(firstChecked);
        FList->scrollToItem(FList->item(firstChecked));
    }
    FUpdate = false;
}

// Keeps a single-choice filter at one checked row by unchecking the others; with MultiSelect the
// rows are independent. Without the guard, each row unchecked here would call this method again.
void TTreeFilterDialog::ListItemsButtonChange(QListWidgetItem *row)
{
    if (FUpdate || !FFilter || !FList || !row || FFilter->MultiSelect())
        return;
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    UncheckOtherItems(FList, row);
    FUpdate = false;
}

void TTreeFilterDialog::ItemsAll()
{
    if (!FList)
        return;
    FList->ClearSearch();
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    for (int i = 0; i < FList->count(); ++i) {
        QListWidgetItem *row = FList->item(i);
        // Without a fixed level (0 or -1) the leaves are checked and the sums unchecked: a sum A
        // over items B and C leaves B and C checked. At a fixed level the leaves may lie deeper
        // than the rows shown, so the level 1 rows are checked in their place, here A.
        const bool check =
            FLevel <= 0 ? SameTextNoCase(row->data(TFilterListView::TypeRole).toString(), ItemType)
                        : row->data(TFilterListView::LevelRole).toInt() == 1;
        const Qt::CheckState state = check ? Qt::Checked : Qt::Unchecked;
        if (row->checkState() != state)
            row->setCheckState(state);
    }
    FUpdate = false;
}

void TTreeFilterDialog::ItemsNone()
{
    if (!FList)
        return;
    FList->ClearSearch();
    FUpdate = true;
    const QSignalBlocker blocker(FList);
    UncheckOtherItems(FList, nullptr); // no row is kept
    FUpdate = false;
}

// If the filter no longer exists, there is nothing to write, and true lets the dialog close. With
// a sum and an item below it both checked, only the sum's entry is written. After a refusal the
// rows still have their check marks, so the next OK gathers from them afresh.
bool TTreeFilterDialog::Confirm()
{
    if (!FFilter)
        return true;
    if (FList)
        FList->ClearSearch();
    GatherSelection(true);
    return FItems.ApplyTo(*FFilter);
}
