/*
 * Sorts the Qt properties of worksheet objects into the kinds the text form knows, and finds
 * components in the QObject tree. TPropertyCache builds one property list per class:
 * PropertyKindOf picks a kind, IsTextFormProperty decides whether the property stays, and the
 * result is kept under the class's meta-object. Searches downwards share one depth-first walk,
 * VisitBelow, whose visitor decides for each object whether its children are visited. The global
 * class registry decides which objects count as components.
 */
#include "ComponentProperties.h"

#include "UtilCollection.h"

#include <QMetaProperty>
#include <QWidget>

namespace {

bool InheritsRegistered(const QMetaObject *metaObject)
{
    return GlobalClassRegistry().InheritsRegistered(metaObject);
}

} // namespace

// The order of the tests matters: a pointer is judged by the class it points to, and flags are
// asked for before enumerations because Qt reports a flag type as an enumeration type too. Only
// what is left is matched by its type id.
TPropertyKind PropertyKindOf(const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QMetaObject *target = type.metaObject();
        if (!target)
            return TPropertyKind::Unsupported;
        if (target->inherits(&TCollection::staticMetaObject))
            return TPropertyKind::Collection;
        // A plain QObject pointer, a widget or a registered class is another object, kept by name.
        // Any other QObject class that is not a collection is taken as a part of the object with
        // the property and is written in place.
        if (target == &QObject::staticMetaObject || target->inherits(&QWidget::staticMetaObject) ||
            InheritsRegistered(target))
            return TPropertyKind::Reference;
        return TPropertyKind::SubObject;
    }
    if (property.isFlagType())
        return TPropertyKind::Set;
    if (property.isEnumType())
        return TPropertyKind::Enumeration;
    switch (type.id()) {
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
        return TPropertyKind::Integer;
    // An unsigned int counts as a colour whatever the property means, so a count published with
    // this type would be written as one.
    case QMetaType::UInt:
        return TPropertyKind::Color;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropertyKind::Float;
    case QMetaType::QString:
        return TPropertyKind::String;
    case QMetaType::QStringList:
        return TPropertyKind::Strings;
    case QMetaType::QByteArray:
        return TPropertyKind::Binary;
    default:
        return TPropertyKind::Unsupported;
    }
}

QMetaProperty FindMetaProperty(const QObject *object, const QString &name)
{
    if (!object)
        return {};
    const int index = object->metaObject()->indexOfProperty(name.toLatin1().constData());
    return index < 0 ? QMetaProperty() : object->metaObject()->property(index);
}

bool InheritsAny(const QObject *object, std::initializer_list<const char *> classNames)
{
    if (!object)
        return false;
    for (const char *name : classNames) {
        if (object->inherits(name))
            return true;
    }
    return false;
}

QObject *ObjectValue(const QVariant &value)
{
    if (!value.isValid() || !value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    // Reads the stored pointer as a QObject pointer whatever class the type names, which works
    // because moc wants QObject first among a class's bases. The flag test has to come before it,
    // as the data of another type is no such pointer.
    return *static_cast<QObject *const *>(value.constData());
}

bool IsTextFormProperty(const TFormProperty &property)
{
    switch (property.Kind) {
    case TPropertyKind::Unsupported:
        return false;
    case TPropertyKind::SubObject:
    case TPropertyKind::Collection:
        return property.Published.Readable && property.Meta.isStored();
    default:
        return property.Published.Stored;
    }
}

const QList<TFormProperty> &TPropertyCache::Of(const QMetaObject *metaObject)
{
    return ClassOf(metaObject).Properties;
}

// Builds the entry on the first request for a class and hands out the same one afterwards. The key
// is the address of the meta-object, which must therefore outlive the cache.
const TPropertyCache::TClassProperties &TPropertyCache::ClassOf(const QMetaObject *metaObject)
{
    const auto found = FClasses.find(metaObject);
    if (found != FClasses.end())
        return found->second;
    TClassProperties entry;
    QList<TFormProperty> &properties = entry.Properties;
    const QList<TPublishedProperty> all = PublishedProperties(metaObject);
    for (const TPublishedProperty &published : all) {
        TFormProperty property;
        property.Published = published;
        property.Meta = metaObject->property(published.Index);
        property.Kind = PropertyKindOf(property.Meta);
        if (IsTextFormProperty(property))
            properties.append(property);
    }
    // Done after the filtering, as the numbers are positions in the kept list: when the second of
    // three properties is dropped, the third gets index 1.
    for (qsizetype index = 0; index < properties.size(); ++index) {
        const QString &name = properties.at(index).Published.Name;
        if (!entry.Indexes.contains(name))
            entry.Indexes.insert(name, index);
    }
    return FClasses.emplace(metaObject, std::move(entry)).first->second;
}

const TFormProperty *TPropertyCache::Find(const QMetaObject *metaObject, const QString &name)
{
    const TClassProperties &entry = ClassOf(metaObject);
    const QList<TFormProperty> &properties = entry.Properties;
    const QHash<QString, qsizetype> &indexes = entry.Indexes;
    if (const auto exact = indexes.constFind(name); exact != indexes.cend())
        return &properties.at(exact.value());
    for (const TFormProperty &property : properties) {
        if (property.Published.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

bool IsComponent(const QObject *object)
{
    return object && InheritsRegistered(object->metaObject());
}

QObject *ComponentOwner(const QObject *component)
{
    if (!component)
        return nullptr;
    QObject *owner = nullptr;
    // Goes on to the top instead of stopping at the first hit: with a sheet holding a panel
    // holding a chart, all registered, the chart's owner is the sheet.
    for (QObject *above = component->parent(); above; above = above->parent()) {
        if (IsComponent(above))
            owner = above;
    }
    return owner;
}

namespace {

// A template, not a std::function: every send of a message walks a whole worksheet this way.
template<typename TVisit>
void VisitBelow(const QObject *object, const TVisit &visit)
{
    // The list is walked by reference, so a visitor must not add, remove or reparent children on
    // the way. Returning false leaves out the object's children but not its siblings.
    const QObjectList &children = object->children();
    for (QObject *child : children) {
        // While an object frees its children, the entries already freed are null; a child being
        // freed may still look up its worksheet from its destructor.
        if (!child || !visit(child))
            continue;
        VisitBelow(child, visit);
    }
}

} // namespace

void ForEachOwnedComponent(const QObject *owner, const std::function<void(QObject *)> &visit)
{
    if (!owner)
        return;
    VisitBelow(owner, [&visit](QObject *object) {
        if (IsComponent(object))
            visit(object);
        return true;
    });
}

QObject *FindOwnedComponent(const QObject *owner, const QString &name, const QObject *ignore)
{
    if (!owner || name.isEmpty())
        return nullptr;
    QObject *found = nullptr;
    VisitBelow(owner, [&](QObject *object) {
        // False stops the descent but not the walk, so after a hit the objects still met are
        // turned away here.
        if (found)
            return false;
        if (object != ignore && object->objectName().compare(name, Qt::CaseInsensitive) == 0 &&
            IsComponent(object)) {
            found = object;
            return false;
        }
        return true;
    });
    return found;
}

QList<QObject *> ChildComponents(const QObject *object)
{
    QList<QObject *> result;
    if (!object)
        return result;
    VisitBelow(object, [&result](QObject *child) {
        if (IsComponent(child)) {
            result.append(child);
            return false; // its own children belong to its own block
        }
        return true;
    });
    return result;
}

QString UniqueNameFromBase(const QObject *component, const QString &base,
                           const std::function<bool(const QString &)> &taken)
{
    QString stem = base;
    while (!stem.isEmpty() && stem.back() >= u'0' && stem.back() <= u'9')
        stem.chop(1);
    if (stem.isEmpty() && component) {
        const QString className = GlobalClassRegistry().StoredClassName(component);
        stem = className.startsWith(QLatin1String("TInt")) ? className.mid(4) : className.mid(1);
    }
    if (!taken(stem))
        return stem;
    // With base "Chart12" the stem is "Chart"; if Chart and Chart1 are taken, the result is
    // Chart2. The loop ends only when taken returns false for some candidate.
    for (qint64 number = 1;; ++number) {
        const QString candidate = stem + QString::number(number);
        if (!taken(candidate))
            return candidate;
    }
}
