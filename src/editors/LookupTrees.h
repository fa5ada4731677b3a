#pragma once

#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The item and tree-node lists of the dialogs that pick dimension items or tree nodes. Each asks
// the server with messages and, on a reply with the expected fields, rebuilds the tree widget
// from it; a failed request or another reply leaves the widget as it was and gives false.

// Makes a node: its text, its tag (item name, or node type) and its image (-1: none).
using TLookupNodeMaker =
    std::function<QTreeWidgetItem *(const QString &text, const QString &tag, int image)>;

// "SHOW ITEMS" for the dimension, the trimmed search text and at most maximum items: one node per
// item, "Item (Caption1)" or the item alone, tagged with the item.
bool FillDimensionItems(QTreeWidget *tree, const QString &dimension, const QString &find,
                        int maximum, const TLookupNodeMaker &make);
// "SHOW TREE ITEMS" for the dimension's tree: the nodes under their parents by level, tagged
// with their type, image 41 for a "Sum" node and 50 for the others; all expanded.
bool FillTreeNodes(QTreeWidget *tree, const QString &dimension, const QString &treeName,
                   const TLookupNodeMaker &make);
