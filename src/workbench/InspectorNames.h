#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The catalogue of the properties a designer sees in the inspector, per class. An object uses
// every entry of its own class and of its ancestors; an object without an entry shows all.

// The names the inspector shows for the object: the union of its entries' names, sorted, each
// once. Empty (everything shown) when there is no object, when all is true, or when no entry
// matches. In debug mode it first reports catalogue names the class does not publish.
QStringList InspectorNames(const QObject *object, bool all);

// The debug check: in debug mode, the names of the list that the object does not publish are
// shown, sorted, in one message under "Inspector not found.". Nothing otherwise.
void CheckInspectorNames(const QObject *object, const QStringList &names);

// The class names of the catalogue's entries, in catalogue order.
QStringList InspectorCatalogueClasses();

// The catalogue entries the object uses, in catalogue order: those of its own class and of its
// ancestors; the worksheet's area, bar and horizontal bar series use those of the charting
// library's series they are drawn as.
QStringList InspectorEntries(const QObject *object);

// The names of one catalogue entry; empty for a class without an entry.
QStringList InspectorCatalogueNames(const QString &className);

// The class text the inspector's rows record: the nearest class of the object (itself or an
// ancestor) among the recorded classes, else the object's own class name.
QString InspectorClassText(const QObject *object);

// Whether the object publishes the property as the inspector lists it: a published property,
// or "Name" of a component.
bool InspectorPublishes(const QObject *object, const QString &name);
