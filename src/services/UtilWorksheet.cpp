/*
 * Tells which worksheet frame an object belongs to and what that frame holds, by asking the
 * messenger frame interface instead of a concrete worksheet class.
 */
#include "UtilWorksheet.h"

#include "Messenger.h"

namespace {

const IMessengerFrame *AsFrame(const QObject *object)
{
    // A null object casts to null, so IsWorksheet and WorksheetComponents need no test of their
    // own.
    return dynamic_cast<const IMessengerFrame *>(object);
}

} // namespace

bool IsWorksheet(const QObject *object)
{
    return AsFrame(object) != nullptr;
}

QObject *WorksheetOf(QObject *object)
{
    return MessengerFrameOf(object);
}

QObject *PlacedOnWorksheet(const QObject *object)
{
    // Looking up the owner changes nothing; the frame lookup merely works on mutable objects.
    QObject *worksheet = WorksheetOf(const_cast<QObject *>(object));
    return worksheet == object ? nullptr : worksheet;
}

QObjectList WorksheetComponents(const QObject *worksheet)
{
    const IMessengerFrame *frame = AsFrame(worksheet);
    return frame ? frame->MessengerComponents() : QObjectList();
}

QObject *FindWorksheetComponent(const QObject *worksheet, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    const QObjectList components = WorksheetComponents(worksheet);
    for (QObject *component : components) {
        // Where names differ only in case, the first in the frame's order wins.
        if (component && component->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}
