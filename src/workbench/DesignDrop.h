#pragma once

#include "UtilDesign.h"

// The designer's drops onto a worksheet: a database item becomes a filter or a table bound to it,
// a worksheet file dropped on a cell layout a button that opens it, an object kind a new object
// whose set-up dialogs open at once; a placed object moves into another container or cell.
class TDesignDrop : public IDesignDrop
{
public:
    void DropDatabaseItem(QWidget *target, int kind, const QString &name, const QString &parentName,
                          const QString &grandparentName, const QPointF &point) override;
    // A button with the action "open", the file's text as caption and its path as first
    // parameter, placed into one cell at the point (or the first free cell). A layout without a
    // free cell gets nothing and the worksheet stays unmodified.
    void DropFileItem(TIntGrid *grid, const QString &text, const QString &path,
                      const QPointF &point) override;
    void DropObjectKind(QWidget *target, const QString &kindName, const QPointF &point) override;
    void DropMoveControl(QWidget *control, QWidget *target, const QPointF &point) override;
};

// Makes the worksheets hand their drops to the designer; called once at start-up (and by tests).
void RegisterDesignDrop();
