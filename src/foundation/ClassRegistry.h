#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <type_traits>

class QMetaObject;

// Creates a new object of one class, owned by the given owner (its Qt parent). Returns null
// when the object cannot be made for that owner (a widget class needs a widget owner or none).
using TComponentFactory = std::function<QObject *(QObject *owner)>;

// One published property of a class, as the worksheet text form and the inspector see it.
//
// Published properties are the Q_PROPERTY declarations of our own classes (framework classes,
// whose names start with "Q", contribute none), in declaration order, base class first.
//
// A property's declared default is written beside its declaration as class info:
//     Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
//     Q_CLASSINFO("Default.MaxRecords", "10000")
// A subclass may declare another default for an inherited property the same way; the most
// derived declaration wins. The text is read in the property's type: whole and floating-point
// numbers in the fixed "." format (hexadecimal with "0x" for whole numbers), "True"/"False",
// enumeration identifiers, sets as "[a, b]", strings as they stand. Without a declaration a
// string defaults to empty, a floating-point number to 0 and a string list to no lines; every
// other stored property has no default and is always written.
struct TPublishedProperty
{
    QString Name;
    int Index = -1;        // index in the class's QMetaObject
    QMetaType Type;        // the property's value type
    bool Readable = false; // has a reader
    bool Writable = false; // has a writer
    bool Stored = false;   // reader, writer and not declared STORED false: kept in the text form
    bool HasDefault = false;
    QVariant Default;        // meaningful when HasDefault
    QString DeclaredDefault; // the declared default's text; empty when none was declared
};

// Every published property of the class, in declaration order (base class first).
QList<TPublishedProperty> PublishedProperties(const QMetaObject *metaObject);
// Only the stored ones: what the text form writes and reads.
QList<TPublishedProperty> StoredProperties(const QMetaObject *metaObject);
// The published property of that exact name (case-sensitive), if the class has one.
std::optional<TPublishedProperty> FindPublishedProperty(const QMetaObject *metaObject,
                                                        const QString &name);
// Whether the value equals the property's default, so that the text form leaves it out.
// A property without a default never matches.
bool IsDefaultValue(const TPublishedProperty &property, const QVariant &value);

// What the registry knows of one class that a worksheet text may name.
struct TRegisteredClass
{
    QString ClassName;       // the stored class name ("TIntTable")
    QString ParentClassName; // the class it derives from ("" for a framework base)
    const QMetaObject *MetaObject = nullptr;
    TComponentFactory Factory;

    QList<TPublishedProperty> Properties() const { return PublishedProperties(MetaObject); }
    QList<TPublishedProperty> Stored() const { return StoredProperties(MetaObject); }
};

// The registry of the classes that can be created by their stored class name.
class TClassRegistry
{
public:
    TClassRegistry() = default;
    TClassRegistry(const TClassRegistry &) = delete;
    TClassRegistry &operator=(const TClassRegistry &) = delete;

    // Adds a class under its meta-object class name (or the given stored name). A name that is
    // already registered is left as it is and gives false, so running a registration twice
    // changes nothing. A missing meta object or factory gives false.
    bool Register(const QMetaObject *metaObject, TComponentFactory factory,
                  const QString &storedName = QString());

    // Registers T with a factory that calls T's constructor with the owner.
    template<class T>
    bool Register(const QString &storedName = QString())
    {
        return Register(&T::staticMetaObject, FactoryOf<T>(), storedName);
    }

    // The factory that creates a T owned by the owner; a widget class refuses an owner that is
    // not a widget.
    template<class T>
    static TComponentFactory FactoryOf()
    {
        return [](QObject *owner) -> QObject * {
            if constexpr (std::is_base_of_v<QWidget, T>) {
                if (owner && !owner->isWidgetType())
                    return nullptr;
                return new T(static_cast<QWidget *>(owner));
            } else {
                return new T(owner);
            }
        };
    }

    bool IsRegistered(const QString &className) const;
    // The registered class of that stored name (exact, case-sensitive); null when unknown.
    const TRegisteredClass *FindClass(const QString &className) const;
    // The registered class of exactly that meta object (not a subclass); null when unknown.
    const TRegisteredClass *FindClass(const QMetaObject *metaObject) const;
    // Whether the meta object or one of its base classes is registered. Asked for every object
    // of every worksheet walk, so the answer is kept per meta object until the next Register.
    bool InheritsRegistered(const QMetaObject *metaObject) const;

    // A new object of the named class owned by the owner; null for an unknown name.
    QObject *CreateObject(const QString &className, QObject *owner) const;

    // The object's stored class name: its registered name, else its own class name; empty for none.
    QString StoredClassName(const QObject *object) const;

    // The registered names in registration order.
    QStringList ClassNames() const;

private:
    QList<TRegisteredClass> FClasses;
    QHash<const QMetaObject *, qsizetype> FByMetaObject; // the first registration of each
    QHash<QString, qsizetype> FByName;
    mutable QHash<const QMetaObject *, bool> FInherits; // answers of InheritsRegistered
    // The last answers, by a few bits of the meta object's address: a worksheet walk asks about
    // the same few classes hundreds of times, and a hash lookup costs several times this.
    struct TRecentAnswer
    {
        const QMetaObject *MetaObject = nullptr;
        bool Inherits = false;
    };
    mutable std::array<TRecentAnswer, 32> FRecentInherits{};
};

// The program's one registry of classes a worksheet text may name.
TClassRegistry &GlobalClassRegistry();

// The classes that the program registers for worksheet texts, in their registration order.
const QStringList &StreamClassNames();

// One class waiting to be registered: its meta object, factory and stored name.
struct TClassRegistration
{
    const QMetaObject *MetaObject = nullptr;
    TComponentFactory Factory;
    QString StoredName; // empty: the meta object's class name

    QString ClassName() const;
};

template<class T>
TClassRegistration ClassRegistration(const QString &storedName = QString())
{
    return {&T::staticMetaObject, TClassRegistry::FactoryOf<T>(), storedName};
}

// Registers the classes with the registry: those named in StreamClassNames() in that order,
// then any others in the order given. Classes already registered are skipped, so a second run
// does nothing. Returns how many classes were added.
int RegisterClasses(TClassRegistry &registry, const QList<TClassRegistration> &classes);
// The same with the program's registry.
int RegisterClasses(const QList<TClassRegistration> &classes);

// The names of StreamClassNames() that the registry does not know yet.
QStringList MissingStreamClasses(const TClassRegistry &registry);
