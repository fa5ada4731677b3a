#pragma once

// The building of the view's rows: the grouping tree with its sums, the calculated columns, the
// order within every group and the rows themselves.

#include "CommandView.h"

#include <vector>

namespace CommandViewDetail {

// A group node of the grouping tree. The nodes live in one array (TTree) and name each other
// by position; the root is node 0.
struct TNode
{
    int Level = 0; // 0 for the root, otherwise the position of its group column + 1
    int Parent = -1;
    int TextClass = -1;        // the class of its text at its level (texts equal without case)
    TVariantArray Values;      // one value per field
    std::vector<int> Children; // child group nodes, in order once the tree is built
    // The records of a deepest node: positions First .. First + Count - 1 of the placed
    // records.
    qsizetype First = 0;
    qsizetype Count = 0;
    // While the tree is built: the children by the number of their exact text and by the class
    // of their text at the child level (see TLevel).
    std::vector<int> ByText;
    std::vector<int> ByClass;
};

// The grouping tree of one Load, and the working arrays of Load, which keep their room from one
// Load to the next (a large view is loaded again after every change of grouping, sorting or
// filter).
struct TTree
{
    std::vector<TNode> Nodes;
    std::vector<double> Sums;               // the sums of node n at n * the number of sums ...
    std::vector<int> Placed;                // the records that passed the view filters
    std::vector<int> LeafOf;                // by placed record: its deepest node
    std::vector<TVariantArray> Spare;       // by record: its row values of the last Load
    std::vector<TVariantArray> SpareGroups; // value arrays of the last Load's group rows
    std::vector<int> OrderOfPlaced;         // placed records gathered by node (TNode::First)
    std::vector<int> RowOf;                 // by placed record: its row

    void Clear()
    {
        Nodes.clear();
        Sums.clear();
        Placed.clear();
        LeafOf.clear();
        Spare.clear();
        SpareGroups.clear();
        OrderOfPlaced.clear();
        RowOf.clear();
    }
};

// Moves the value arrays of the rows into the room the tree keeps for the next Load: a record
// row's by its record number, a group row's among the group arrays. Arrays shared with a copy
// of the rows stay with the copy.
void KeepRowRoom(TViewRecordArray &rows, TTree &tree);

// Builds the rows of the view from the table by the view's columns and filters, in the room
// that the tree and the rows keep from the last build.
void BuildRows(const TCommandTable &table, const TCommandView &view, TTree &tree,
               TViewRecordArray &rows);

} // namespace CommandViewDetail
