// What the designer drops on a placed tree: database items and worksheet filters.

#include "IntTree.h"

#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"

namespace {

// The database panel's item kinds a tree takes.
enum TTreeDropKind
{
    DimensionItem = 13,
    DoubleItem = 15,
    StringItem = 30,
    SubtableItem = 31,
    SubtreeItem = 32,
    TableItem = 33,
    TreeItem = 36
};

// A tree's reference: the dimension and the tree's name joined by "=".
QString JoinedTree(const QString &dimension, const QString &tree)
{
    return dimension + u'=' + tree;
}

} // namespace

QList<int> TIntTree::DropDatabaseKinds() const
{
    return {DimensionItem, DoubleItem, StringItem, SubtableItem, SubtreeItem, TableItem, TreeItem};
}

void TIntTree::DropItem(const TDragItem &item)
{
    if (item.Source == TDragItem::Control) {
        QString name;
        if (GetFilterName(item.Dragged.data(), name))
            AddFilter(name);
        return;
    }
    switch (item.Kind) {
    case DimensionItem:
        // A dimension on a tree is counted per node.
        AddColumn(fkDouble, fcCountItems, item.Name);
        break;
    case DoubleItem:
        AddColumn(fkDouble, fcSum, item.Name);
        break;
    case StringItem:
        AddColumn(fkString, fcSum, item.Name);
        break;
    case SubtableItem:
        SetTableSubtable(item.ParentName, item.Name);
        break;
    case TableItem:
        SetTableSubtable(item.Name, QString());
        break;
    case SubtreeItem:
        SetTreeSubtree(JoinedTree(item.GrandparentName, item.ParentName), item.Name);
        break;
    case TreeItem: {
        const QString tree = JoinedTree(item.ParentName, item.Name);
        if (tree.trimmed().compare(FTree, Qt::CaseInsensitive) == 0)
            break;
        SetTree(tree);
        DesignAddModified();
        break;
    }
    default:
        break;
    }
}
