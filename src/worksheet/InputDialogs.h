#pragma once

#include <QObject>
#include <QString>

// The record input dialog and the text dialog of the grid objects (record tables, trees) live in
// the dialogs library; it registers them here at start-up. Without a registration the objects
// open nothing.
class IInputDialogs
{
public:
    virtual ~IInputDialogs() = default;
    // The record input dialog for the object's server table, its items preset from the record of
    // the object's result (-1: none). Desktop: modal; true when a value was written, and the
    // opener then queries the object again. Phone: the page is shown and does that itself when
    // it closes; false.
    virtual bool OpenInput(QObject *object, const QString &table, int record) = 0;
    // The text dialog of a cell (grid column, row) under the caption: a record table's view
    // row, a tree's record. Desktop: modal; true on OK with the text in result, which the opener
    // then writes. Phone: the page writes the cell itself; false.
    virtual bool OpenText(QObject *object, int column, int row, const QString &caption,
                          const QString &text, bool readOnly, QString &result) = 0;
};
// Registers the dialogs (null: none). Not owned.
void SetInputDialogs(IInputDialogs *dialogs);
IInputDialogs *InputDialogs();
