#pragma once

#include "ClassRegistry.h"

#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QString>

#include <functional>
#include <initializer_list>
#include <unordered_map>

class QObject;
class QMetaObject;

// How the worksheet text form treats one published property, decided by its type.
enum class TPropertyKind
{
    Unsupported, // a type the text form has no form for: never written, skipped when read
    Boolean,     // True / False
    Integer,     // whole numbers of every signed width
    Color,       // TAlphaColor (unsigned 32 bits): a "cla" name or x + 8 hex digits
    Float,       // double and float
    String,      // QString
    Enumeration, // a Q_ENUM: its identifier
    Set,         // a Q_FLAG: [a, b]
    Strings,     // QStringList: Path.Strings = ( … )
    Binary,      // QByteArray: { hex }
    Collection,  // pointer to a TCollection: < item … end >
    SubObject,   // pointer to an owned object whose properties are written with dotted paths
    Reference,   // pointer to another component of the worksheet: its name
};

TPropertyKind PropertyKindOf(const QMetaProperty &property);

// The object's property of that name (exact); an invalid property when it has none.
QMetaProperty FindMetaProperty(const QObject *object, const QString &name);
// Whether the object is of one of the classes or derives from one, by class name.
bool InheritsAny(const QObject *object, std::initializer_list<const char *> classNames);

// The object a property value of a pointer-to-QObject type holds; null for any other value.
QObject *ObjectValue(const QVariant &value);

// One property as the text form uses it.
struct TFormProperty
{
    TPublishedProperty Published;
    QMetaProperty Meta;
    TPropertyKind Kind = TPropertyKind::Unsupported;
};

// Whether the text form keeps the property. Values are kept when they have a reader, a writer and
// are not declared STORED false; sub-objects and collections, which are changed in place, only
// need a reader.
bool IsTextFormProperty(const TFormProperty &property);

// The published properties of each class that the text form writes and reads, in declaration
// order, looked up once per class for the length of one read or write.
class TPropertyCache
{
public:
    const QList<TFormProperty> &Of(const QMetaObject *metaObject);
    // The property of that name (exact case first, then without regard to case); null when none.
    const TFormProperty *Find(const QMetaObject *metaObject, const QString &name);

private:
    struct TClassProperties
    {
        QList<TFormProperty> Properties;
        // The index of each exact property name (the first one of a name), as a read looks up
        // every property it meets.
        QHash<QString, qsizetype> Indexes;
    };

    const TClassProperties &ClassOf(const QMetaObject *metaObject);

    // Node-based, so references handed out stay valid while more classes are added.
    std::unordered_map<const QMetaObject *, TClassProperties> FClasses;
};

// Whether the object is a component: an object of a registered class (or a subclass of one)
// that is written as a block of its own.
bool IsComponent(const QObject *object);

// The component that owns the given one: the topmost registered component above it. Components
// are placed as Qt children of the object they are shown in, so ownership in the sense of name
// scope is the worksheet at the top. Null when there is none.
QObject *ComponentOwner(const QObject *component);

// The component below the owner (not the owner itself) with that name, compared without regard
// to case; the one to ignore is skipped. Null when there is none.
QObject *FindOwnedComponent(const QObject *owner, const QString &name,
                            const QObject *ignore = nullptr);

// The components parented (directly, or through objects that are not components) by the object,
// in child order: the blocks nested in the object's block.
QList<QObject *> ChildComponents(const QObject *object);

// Calls the function for every component below the owner, depth first in child order.
void ForEachOwnedComponent(const QObject *owner, const std::function<void(QObject *)> &visit);

// A component's part in a read: told when the reader begins to fill it and when the whole text
// has been read, so that setters can skip their side effects while the object is being read.
class IComponentLoading
{
public:
    virtual ~IComponentLoading() = default;
    virtual void Loading() = 0; // before the first property is read
    virtual void Loaded() = 0;  // after every object of the text is read and references are set
};

// The unique-name rule: the base with its trailing digits removed (the class name less "TInt",
// or less its first letter, when nothing is left), then the first of base, base1, base2, … that
// is not taken.
QString UniqueNameFromBase(const QObject *component, const QString &base,
                           const std::function<bool(const QString &)> &taken);
