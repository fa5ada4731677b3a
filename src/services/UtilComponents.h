#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The worksheet text form of components: a whole worksheet, undo snapshots and the designer's
// copy and paste; unique names for new components; and the IntOptions test of what an object
// allows.

// The text form of the component with everything it parents. The text is emptied first; no
// component gives false. A failure shows the translated "Error saving components.".
bool ComponentToText(const QObject *component, QString &text);

// Reads a text of one block into the existing component (a worksheet frame), creating its
// children; what the component holds already stays. A worksheet frame keeps its name. A damaged
// text is read as far as it goes, shows "Error loading components." and gives false.
bool TextToComponent(QObject *component, const QString &text);

// The text form of the listed components (the designer selection), one block each, back to back,
// with references relative to the root worksheet; count is the number of blocks. The text is
// emptied and the count set to 0 first; no root or an empty list gives false without a message.
bool SaveComponentsText(const QList<QObject *> &list, const QObject *root, QString &text,
                        int &count);

// Reads every block of the text as a new component of the root worksheet under the parent (the
// worksheet, a side panel, a tab page, a cell layout). The list is emptied first and receives the
// created components that are visual controls, in text order. Components whose names are taken
// get unique ones; references within the text follow them. An empty text gives false; a damaged
// text gives false without a message, and what was read before the damage stays.
bool LoadComponentsText(const QString &text, QObject *root, QObject *parent,
                        QList<QObject *> &list);

// A name that no other component of the component's worksheet bears, starting from its name.
QString UniqueComponentName(const QObject *component);
// The same, starting from the given base.
QString UniqueComponentNameFrom(const QObject *component, const QString &base);
// The name the reader gives a component that the text calls name: the name itself, unless it
// differs from the component's current name and another component holds it already.
QString ReaderComponentName(const QObject *component, const QString &name);

// Whether the object's class publishes a property of that name.
bool HasPublishedProperty(const QObject *object, const QString &name);
// Whether the object exists and publishes a text property "IntOptions".
bool HasIntOptions(const QObject *object);
// Whether the object's IntOptions contain "io" + the option (a plain, case-sensitive substring).
bool HasIntOption(const QObject *object, const QString &option);
// Whether every object of the list has the option; true for an empty list.
bool ControlsHaveIntOption(const QList<QObject *> &list, const QString &option);
