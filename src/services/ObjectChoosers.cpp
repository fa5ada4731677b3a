/*
 * Keeps one chooser set per layout and picks between them by DesktopMode at each call, so a layout
 * switch needs no new registration.
 */
#include "ObjectChoosers.h"

#include "ClassRegistry.h"
#include "UtilGlobals.h"

#include <QVariant>

namespace {

IObjectChoosers *DesktopChoosers = nullptr;
IObjectChoosers *PhoneChoosers = nullptr;

} // namespace

void SetObjectChoosers(bool desktop, IObjectChoosers *choosers)
{
    (desktop ? DesktopChoosers : PhoneChoosers) = choosers;
}

IObjectChoosers *ObjectChoosers()
{
    return DesktopMode ? DesktopChoosers : PhoneChoosers;
}

void ReplaceSenderText(QObject *sender, const QString &text)
{
    if (!sender || GlobalClassRegistry().StoredClassName(sender) != QLatin1String("TIntButton"))
        return;
    // A missing property reads as an invalid QVariant, hence as false.
    if (sender->property("ReplaceText").toBool())
        sender->setProperty("Text", text);
}
