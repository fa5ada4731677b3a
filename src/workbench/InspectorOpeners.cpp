/*
 * Keeps one table from form class name to the function that opens that dialog; registering a name
 * again replaces its function.
 */
#include "InspectorOpeners.h"

#include <QHash>

namespace {

QHash<QString, TInspectorOpener> &Openers()
{
    // Built on first use, so registration works even during static initialisation, whatever the
    // order.
    static QHash<QString, TInspectorOpener> openers;
    return openers;
}

} // namespace

void RegisterInspectorOpener(const QString &dialog, const TInspectorOpener &opener)
{
    if (opener)
        Openers().insert(dialog, opener);
}

void ClearInspectorOpeners()
{
    Openers().clear();
}

bool HasInspectorOpener(const QString &dialog)
{
    return Openers().contains(dialog);
}

bool OpenInspectorDialog(const QString &dialog, TInspectorEdit &edit)
{
    const auto found = Openers().constFind(dialog);
    if (found == Openers().constEnd())
        return false;
    // A copy: the dialog may register or remove openers while it is open.
    const TInspectorOpener opener = *found;
    return opener(edit);
}
