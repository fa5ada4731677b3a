/*
 * Turns the server's flat list of database items into a nested tree and turns a chosen item of
 * that tree into drag data. UpdateDatabase runs the request and hands the reply to
 * FillDatabaseTree, which maps each record's kind to a tag and an image and picks its parent by
 * level. Dragging later works from the tag and name kept in the item's data roles, not from its
 * visible text, so header texts can be translated freely. The numeric tags are the link between
 * both halves and have to agree wherever they appear.
 */
#include "WorkDatabase.h"

#include "Command.h"
#include "Connection.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLogon.h"
#include "WorkFiles.h"

#include <QDrag>
#include <QHash>
#include <QMenuBar>

namespace {

constexpr int DimensionTag = 13;
constexpr int HeaderDimensionsTag = 21;
constexpr int HeaderTablesTag = 26;
constexpr int TablecalculationTag = 34;

// The map is built on the first call and shared from then on. "Dimension" is left out because its
// image depends on a second value; DatabaseKindOf handles it before looking here. A tag changed
// here must also change in DatabaseDragItem, which compares 31, 32 and 36 as plain numbers.
const QHash<QString, TDatabaseKind> &DatabaseKinds()
{
    static const QHash<QString, TDatabaseKind> kinds = {
        {QStringLiteral("Calculation"), {10, 10}},
        {QStringLiteral("Command"), {11, 102}},
        {QStringLiteral("CommandGroup"), {12, 103}},
        {QStringLiteral("Distribution"), {14, 56}},
        {QStringLiteral("Double"), {15, 51}},
        {QStringLiteral("Formula"), {16, 105}},
        {QStringLiteral("HeaderCalculations"), {18, FolderImageIndex}},
        {QStringLiteral("HeaderCommands"), {19, FolderImageIndex}},
        {QStringLiteral("HeaderCommandGroups"), {20, FolderImageIndex}},
        {QStringLiteral("HeaderDimensions"), {HeaderDimensionsTag, FolderImageIndex}},
        {QStringLiteral("HeaderDimensionsCustom"), {22, FolderImageIndex}},
        {QStringLiteral("HeaderDimensionsFixed"), {23, FolderImageIndex}},
        {QStringLiteral("HeaderLinks"), {24, FolderImageIndex}},
        {QStringLiteral("HeaderScripts"), {25, FolderImageIndex}},
        {QStringLiteral("HeaderTables"), {HeaderTablesTag, FolderImageIndex}},
        {QStringLiteral("HeaderTexts"), {-1, FolderImageIndex}},
        {QStringLiteral("HeaderVariables"), {27, FolderImageIndex}},
        {QStringLiteral("Link"), {28, 106}},
        {QStringLiteral("Script"), {29, 58}},
        {QStringLiteral("String"), {30, 53}},
        {QStringLiteral("Subtable"), {31, 57}},
        {QStringLiteral("Subtree"), {32, 59}},
        {QStringLiteral("Table"), {33, 14}},
        {QStringLiteral("Tablecalculation"), {TablecalculationTag, 101}},
        {QStringLiteral("Text"), {35, 88}},
        {QStringLiteral("Tree"), {36, 15}},
        {QStringLiteral("Variable"), {37, 104}},
    };
    return kinds;
}

// The field index must be valid, so callers test for a missing column first.
bool IsIntegerField(const TCommandTable &table, int field)
{
    const TFieldType type = table.Fields().at(field).FieldType;
    return type == ftInteger || type == ftInt64;
}

// No item reads as -1, the tag of an unknown kind, while an item without the role reads as 0.
int ItemTag(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemTagRole).toInt() : -1;
}

QString ItemName(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemTagStringRole).toString() : QString();
}

} // namespace

TDragItem DatabaseDragItem(const QTreeWidgetItem *item)
{
    TDragItem dragged;
    // A null item gets tag -1 and has to be turned away by the test below, because item->parent()
    // is called without a further check.
    const int tag = ItemTag(item);
    // Table calculations go onto record tables and sparkline grids, which take them with their
    // table.
    if (!ControlDatabaseKinds().contains(tag) && tag != TablecalculationTag)
        return dragged;
    dragged.Source = TDragItem::DatabaseItem;
    dragged.Kind = tag;
    dragged.Name = ItemName(item);
    const QTreeWidgetItem *parent = item->parent();
    // A subtable "Q1" under the table "Sales" carries Name "Q1" and ParentName "Sales". At the top
    // level the parent is null and ItemName gives an empty name.
    if (tag == 31 || tag == 32 || tag == TablecalculationTag || tag == 36)
        dragged.ParentName = ItemName(parent);
    if (tag == 32 && parent)
        dragged.GrandparentName = ItemName(parent->parent());
    return dragged;
}

TDatabaseKind DatabaseKindOf(const QString &kind, bool fixed)
{
    // Only dimensions look at the fixed flag: image 49 when it is set, 36 otherwise, with the same
    // tag for both.
    if (kind == QLatin1String("Dimension"))
        return {DimensionTag, fixed ? 49 : 36};
    return DatabaseKinds().value(kind);
}

QStringList ShowDatabaseTreeInput()
{
    return {QStringLiteral("SHOW DATABASE TREE")};
}

void FillDatabaseTree(QTreeWidget *tree, const TCommandTable &table)
{
    tree->clear();
    const int levelField = table.FindFieldIndex(QStringLiteral("Level"));
    const int kindField = table.FindFieldIndex(QStringLiteral("Kind"));
    const int nameField = table.FindFieldIndex(QStringLiteral("Name"));
    const int fixedField = table.FindFieldIndex(QStringLiteral("Fixed"));
    // The index tests come first so that the type tests never use -1 as a field position. The tree
    // is already cleared, so an unusable reply leaves it empty.
    if (levelField < 0 || kindField < 0 || nameField < 0 || fixedField < 0 ||
        !IsIntegerField(table, levelField) || table.Fields().at(fixedField).FieldType != ftBoolean)
        return;
    // The last item created at each level: the records arrive depth-first.
    QList<QTreeWidgetItem *> lastOfLevel;
    for (int record = 0; record < table.RecordCount(); ++record) {
        // Integer and Int64 fields both count; ToDouble reads either exactly at tree depths.
        const auto level = static_cast<qint64>(table.Value(record, levelField).ToDouble());
        const QString kind = table.Value(record, kindField).ToText();
        const QString name = table.Value(record, nameField).ToText();
        const TDatabaseKind found =
            DatabaseKindOf(kind, table.Value(record, fixedField).AsBoolean());
        // Level n hangs below the last item of level n - 1, stored at index n - 2. For levels 1,
        // 2, 3, 2 the fourth record takes index 0, the first item, as its parent, then replaces
        // the second record at index 1.
        QTreeWidgetItem *parent =
            level > 1 && level - 2 < lastOfLevel.size() ? lastOfLevel.at(level - 2) : nullptr;
        const QString text = kind.startsWith(QLatin1String("Header")) ? Ln(name) : name;
        QTreeWidgetItem *item = NewPanelItem(tree, parent, text, found.Tag, name, found.Image);
        // A depth-first list cannot be deeper than its number of records. Without this limit a
        // level of 1000000 in a five-record reply would make the list grow to that size. The item
        // itself stays in the tree but cannot become a parent.
        if (level < 1 || level > table.RecordCount())
            continue;
        // Skipped levels are filled with null. If the first record has level 3, indexes 0 and 1
        // stay null, and a following level 2 record goes to the top.
        if (lastOfLevel.size() < level)
            lastOfLevel.resize(level);
        lastOfLevel[level - 1] = item;
    }
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        const int tag = ItemTag(item);
        if (tag == HeaderDimensionsTag || tag == HeaderTablesTag)
            item->setExpanded(true);
    }
}

TWorkDatabase::TWorkDatabase(QWidget *parent)
    : TPanelTree(parent)
{
    setObjectName(QStringLiteral("WorkDatabase"));
}

void TWorkDatabase::UpdateDatabase()
{
    // The earlier state is restored rather than set to true, so a caller that has switched
    // repainting off keeps it off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    clear();
    if (CheckAlive()) {
        TCommand command;
        if (command.Run(ShowDatabaseTreeInput(), true))
            FillDatabaseTree(this, command.Table());
    }
    setUpdatesEnabled(updates);
}

void TWorkDatabase::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    const QList<QTreeWidgetItem *> selected = selectedItems();
    const QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    const TDragItem dragged = DatabaseDragItem(item);
    if (dragged.Source == TDragItem::Nothing)
        return;
    // The drag object must live on the heap: Qt disposes of it after the drag, and it takes over
    // the mime data. Offering only the copy action keeps the item in the panel after a drop.
    auto *drag = new QDrag(this);
    drag->setMimeData(NewDragData(dragged));
    drag->setPixmap(item->icon(0).pixmap(16, 16));
    drag->exec(Qt::CopyAction);
}
