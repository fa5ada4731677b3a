#pragma once

#include "PanelTree.h"
#include "UtilDesign.h"

class TCommandTable;

// The tag and image of a kind of database item the server describes ("Dimension", "Table",
// "HeaderTables" …); kinds compare exactly. Any other kind: tag -1, image -1.
struct TDatabaseKind
{
    int Tag = -1;
    int Image = -1;
};
TDatabaseKind DatabaseKindOf(const QString &kind, bool fixed);

// The input of the database tree request.
QStringList ShowDatabaseTreeInput();

// Fills the tree (emptied first) from a "SHOW DATABASE TREE" reply: one item a record, nested by
// "Level" (a record whose level above has not been seen yet hangs at the top). A reply without
// the columns "Level", "Kind", "Name" and "Fixed" fills nothing. Top-level headers of the
// dimensions and tables are expanded.
void FillDatabaseTree(QTreeWidget *tree, const TCommandTable &table);

// What dragging the item carries: for a dimension, field, table, subtable, table calculation,
// tree or subtree its tag and name, with the names of its table, tree or dimension where the drop
// needs them (parent of a subtable, table calculation, tree or subtree; grandparent of a
// subtree). Nothing for other items.
TDragItem DatabaseDragItem(const QTreeWidgetItem *item);

// The desktop's database panel: the structure of the connected database, whose dimensions,
// fields, tables and trees the designer drags onto worksheets. Fills itself on logon and empties
// itself on logoff, only for users with the designer right.
class TWorkDatabase : public TPanelTree
{
    Q_OBJECT

public:
    explicit TWorkDatabase(QWidget *parent = nullptr);

public slots:
    // Reads the database tree again: nothing is asked when the logon is lost, a failed request
    // has shown the server's message; either leaves the tree empty.
    void UpdateDatabase();

protected:
    void FillPanel() override { UpdateDatabase(); }
    void startDrag(Qt::DropActions supportedActions) override;
};
