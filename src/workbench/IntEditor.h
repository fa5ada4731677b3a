#pragma once

class QObject;

// A content editor that stays open beside the worksheet (the editor of a table's, chart's,
// tree's ... content). It registers itself with the inspector when it is created and leaves the
// inspector's list when the user closes it; the inspector closes it before the objects it holds
// are rebuilt or freed, and tells it when the inspected object changed.
class IIntEditor
{
public:
    virtual ~IIntEditor() = default;
    // Closes the editor at the inspector's request: it frees itself without leaving the
    // inspector's list and without clearing the selection.
    virtual void CloseEditor() = 0;
    // Reloads the editor's content from the object it edits (the argument is the inspected one).
    virtual void ChangeEditor(QObject *object) = 0;
};
