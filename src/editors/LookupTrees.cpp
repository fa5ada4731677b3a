/*
 * Fills a tree widget from the result table of a command, either as a flat list of dimension items
 * or as nested nodes rebuilt from level numbers. If the command fails or a needed column is
 * missing, both functions return false before touching the widget, so its old contents stay. The
 * caller's make function creates the nodes.
 */
#include "LookupTrees.h"

#include "Command.h"
#include "UtilList.h"
#include "UtilParse.h"

#include <QList>
#include <QTreeWidget>

namespace {

constexpr int ItemImage = 50;

} // namespace

bool FillDimensionItems(QTreeWidget *tree, const QString &dimension, const QString &find,
                        int maximum, const TLookupNodeMaker &make)
{
    TCommand command;
    if (!command.Run({QStringLiteral("SHOW ITEMS"), u"DIMENSION=[" + dimension + u']',
                      u"FIND=" + RequestLineText(find).trimmed(),
                      u"MAXRECORDS=" + QString::number(maximum)},
                     true))
        return false;
    const TCommandTable &table = command.Table();
    const int item = table.FindFieldIndex(QStringLiteral("Item"));
    const int caption = table.FindFieldIndex(QStringLiteral("Caption1"));
    if (item < 0 || caption < 0)
        return false;
    // Avoids repainting during the fill. A return added before updates are switched on again would
    // leave the widget frozen.
    tree->setUpdatesEnabled(false);
    tree->clear();
    for (int record = 0; record < table.RecordCount(); ++record) {
        const QString name = table.Value(record, item).ToText();
        const QString text = table.Value(record, caption).ToText();
        // Item "A1" with caption "North" shows as "A1 (North)", without a caption as "A1".
        tree->addTopLevelItem(make(text.isEmpty() ? name : name + u" (" + text + u')', name, -1));
    }
    tree->setUpdatesEnabled(true);
    return true;
}

bool FillTreeNodes(QTreeWidget *tree, const QString &dimension, const QString &treeName,
                   const TLookupNodeMaker &make)
{
    TCommand command;
    if (!command.Run({QStringLiteral("SHOW TREE ITEMS"), u"DIMENSION=[" + dimension + u']',
                      u"TREE=[" + treeName + u']'},
                     true))
        return false;
    const TCommandTable &table = command.Table();
    const int level = table.FindFieldIndex(QStringLiteral("Level"));
    const int type = table.FindFieldIndex(QStringLiteral("Type"));
    const int name = table.FindFieldIndex(QStringLiteral("Name"));
    if (level < 0 || type < 0 || name < 0)
        return false;
    tree->clear();
    // The node last added at each level; a level below 1, or one that skips a level, goes to the
    // top.
    QList<QTreeWidgetItem *> last;
    for (int record = 0; record < table.RecordCount(); ++record) {
        bool ok = false;
        int depth = table.Value(record, level).ToText().trimmed().toInt(&ok);
        // With levels 1, 2, 4 the third record finds two entries in last; 4 exceeds 3, so it
        // becomes a top node. This check also keeps the index depth - 2 valid.
        if (!ok || depth < 1 || depth > last.size() + 1)
            depth = 1;
        const QString kind = table.Value(record, type).ToText();
        QTreeWidgetItem *node = make(table.Value(record, name).ToText(), kind,
                                     kind == u"Sum" ? FolderImageIndex : ItemImage);
        if (depth == 1)
            tree->addTopLevelItem(node);
        else
            last.at(depth - 2)->addChild(node);
        // Drops entries at this depth or deeper, so a following child attaches to this node and
        // not to an earlier sibling.
        last.resize(depth - 1);
        last.append(node);
    }
    tree->expandAll();
    return true;
}
