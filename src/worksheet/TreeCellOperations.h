#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QObject;
class TIntTree;

// What a tree needs of the write-back of edited cells and of the data-entry and text dialogs.
// They live in higher libraries and register themselves at start-up; without them a tree's
// input and text operations do nothing.
class ITreeCellOperations
{
public:
    virtual ~ITreeCellOperations() = default;
    // Writes the text back to the server as the new value of the tree's cell (column number
    // and row of the grid); false when it was not written.
    virtual bool WriteTreeCell(TIntTree *tree, int column, int row, const QString &text) = 0;
    // The data-entry dialog for the tree's table and row (-1: none). Desktop: modal, true when
    // the user confirmed. Phone: the page opens and false is answered at once.
    virtual bool OpenTreeInput(TIntTree *tree, const QString &table, int row) = 0;
    // The text dialog for a cell. Desktop: modal, true with the new text in result when the
    // user confirmed. Phone: the page opens, writes back itself, and false is answered at once.
    virtual bool OpenTreeText(TIntTree *tree, int column, int row, const QString &caption,
                              const QString &text, bool readOnly, QString &result) = 0;
};
void SetTreeCellOperations(ITreeCellOperations *operations);
ITreeCellOperations *TreeCellOperations();

// The tree settings dialog ("Customize": levels and columns) lives in the dialogs library.
class ITreeSettingsDialog
{
public:
    virtual ~ITreeSettingsDialog() = default;
    virtual void OpenTreeSettings(TIntTree *tree) = 0;
};
void SetTreeSettingsDialog(ITreeSettingsDialog *dialog);
ITreeSettingsDialog *TreeSettingsDialog();

// The designer's content editor of a tree's columns and filters lives in the editors library and
// registers itself at start-up; without it a tree opens no editor.
class ITreeEditors
{
public:
    virtual ~ITreeEditors() = default;
    // Not modal, one per tree: an editor that already edits the tree comes to the front.
    virtual void OpenTreeEditor(TIntTree *tree) = 0;
};
void SetTreeEditors(ITreeEditors *editors);
ITreeEditors *TreeEditors();

// A worksheet filter that a drill-down fills: the items filter and the tree filter. The tree
// tells them apart by class name ("TIntItemsFilter", "TIntTreeFilter").
class IDrilldownFilter
{
public:
    virtual ~IDrilldownFilter() = default;
    // What is filtered: a dimension, or dimension "=" tree.
    virtual QString DrilldownReference() const = 0;
    // The selection, one line per entry.
    virtual QStringList DrilldownItems() const = 0;
    // A tree filter that takes sums only.
    virtual bool DrilldownSumsOnly() const = 0;
    // Selects the single entry (empty: nothing) and tells the worksheet as a user's choice does.
    virtual void DrilldownSelect(const QString &item) = 0;
};

#define IDrilldownFilter_iid "korvel.IDrilldownFilter"
Q_DECLARE_INTERFACE(IDrilldownFilter, IDrilldownFilter_iid)
