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
    // Rows are the tree's to map: every call names a record of the tree's reply, which with
    // SumsBottom is not the grid row it is shown in.
    // Writes the text back to the server as the new value of the tree's cell (grid column
    // number, record); false when it was not written.
    virtual bool WriteTreeCell(TIntTree *tree, int column, int record, const QString &text) = 0;
    // The data-entry dialog for the tree's table, its items preset from the record (-1: none).
    // Desktop: modal, true when the user confirmed. Phone: the page opens and false is answered
    // at once.
    virtual bool OpenTreeInput(TIntTree *tree, const QString &table, int record) = 0;
    // The text dialog for a cell (grid column number, record). Desktop: modal, true with the
    // new text in result when the user confirmed. Phone: the page opens, writes back itself,
    // and false is answered at once.
    virtual bool OpenTreeText(TIntTree *tree, int column, int record, const QString &caption,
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

// What a tree reads of and sets in the worksheet filters it drills into and starts from: the
// items filter and the tree filter. The tree tells them apart by class ("TIntItemsFilter",
// "TIntTreeFilter") and leaves every other filter alone.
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
