#include "UtilWorksheet.h"

#include "Messenger.h"

namespace {

const IMessengerFrame *AsFrame(const QObject *iObject)
{
    return dynamic_cast<const IMessengerFrame *>(iObject);
}

} // namespace

bool IsWorksheet(const QObject *iObject)
{
    return AsFrame(iObject) != nullptr;
}

QObject *WorksheetOf(QObject *iObject)
{
    return MessengerFrameOf(iObject);
}

QObject *PlacedOnWorksheet(const QObject *iObject)
{
    // Looking up the owner changes nothing; the frame lookup merely works on mutable objects.
    QObject *worksheet = WorksheetOf(const_cast<QObject *>(iObject));
    return worksheet == iObject ? nullptr : worksheet;
}

QObjectList WorksheetComponents(const QObject *iWorksheet)
{
    const IMessengerFrame *frame = AsFrame(iWorksheet);
    return frame ? frame->MessengerComponents() : QObjectList();
}

QObject *FindWorksheetComponent(const QObject *iWorksheet, const QString &iName)
{
    if (iName.isEmpty())
        return nullptr;
    const QObjectList components = WorksheetComponents(iWorksheet);
    for (QObject *component : components) {
        if (component && component->objectName().compare(iName, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}
