/*
 * Passes the owner to QObject as parent, which then deletes the dialog.
 */
#include "PrintDialog.h"

TPrintDialog::TPrintDialog(QObject *owner)
    : QObject(owner)
{
}
