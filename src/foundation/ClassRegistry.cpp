/*
 * Describes the published properties of classes from their Qt meta objects and keeps a registry
 * that creates objects by stored class name. Describe combines a property's reflection data with
 * its default, taken from class info or implied by the type, and IsDefaultValue compares values
 * with that result. The registry holds its entries in one list, with two hashes of positions into
 * it, by name and by meta object, and two caches of inheritance answers that each successful
 * Register empties. RegisterClasses feeds it in the order of StreamClassNames, and
 * MissingStreamClasses checks it against the same list.
 */
#include "ClassRegistry.h"

#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>

#include <algorithm>

namespace {

const QString DefaultInfoPrefix = QStringLiteral("Default.");

// Framework classes (QObject, QWidget, QFrame …) publish nothing of the worksheet's state.
bool IsFrameworkClass(const QMetaObject *metaObject)
{
    const char *name = metaObject->className();
    // Only the first letter decides, so a class of our own named with a leading "Q" would publish
    // nothing either.
    return name[0] == 'Q';
}

// The meta object that declares the property of that index.
const QMetaObject *DeclaringClass(const QMetaObject *metaObject, int index)
{
    const QMetaObject *level = metaObject;
    // Property indexes count through the whole hierarchy, and propertyOffset is the number of
    // inherited ones. QObject itself has one property, so a direct subclass has offset 1: index 0
    // climbs to QObject, index 1 stays in the subclass.
    while (level && index < level->propertyOffset())
        level = level->superClass();
    return level;
}

// The declared default's text of the property, most derived declaration first.
std::optional<QString> DeclaredDefaultText(const QMetaObject *metaObject, const QString &name)
{
    const QByteArray key = (DefaultInfoPrefix + name).toUtf8();
    // indexOfClassInfo searches from this class up through its bases, which is what lets a
    // subclass override the default of an inherited property.
    const int index = metaObject->indexOfClassInfo(key.constData());
    if (index < 0)
        return std::nullopt;
    return QString::fromUtf8(metaObject->classInfo(index).value());
}

std::optional<qlonglong> ParseWholeNumber(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    qlonglong value = trimmed.toLongLong(&ok, 10);
    // Hexadecimal is tried only after decimal failed: "0x1F" fails first, then "1F" is read as 31.
    // It is read unsigned and cast, so sixteen F digits give -1. Decimal text has to fit a signed
    // 64-bit number.
    if (!ok && trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = static_cast<qlonglong>(trimmed.mid(2).toULongLong(&ok, 16));
    if (!ok)
        return std::nullopt;
    return value;
}

// Gives the number behind enumeration text, or nothing when a key is unknown. A flag type may name
// several keys, with or without the brackets; a plain enumeration takes exactly one key.
std::optional<qlonglong> ParseEnumeration(const QMetaEnum &metaEnum, const QString &text)
{
    QString keys = text.trimmed();
    if (metaEnum.isFlag()) {
        if (keys.startsWith(u'[') && keys.endsWith(u']'))
            keys = keys.mid(1, keys.size() - 2).trimmed();
        // The empty set "[]" names no key to look up, so it is answered here as 0.
        if (keys.isEmpty())
            return 0;
        // The pair of comma and blank goes first, so that no blank is left in front of a key: "a,
        // b" becomes "a|b", the form keysToValue reads. The second replacement catches commas
        // without a blank.
        keys.replace(QLatin1String(", "), QLatin1String("|"));
        keys.replace(u',', u'|');
        bool ok = false;
        const int value = metaEnum.keysToValue(keys.toUtf8().constData(), &ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    bool ok = false;
    const int value = metaEnum.keyToValue(keys.toUtf8().constData(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A QVariant of exactly the property's type holding the whole number.
QVariant IntegralVariant(QMetaType type, qlonglong number)
{
    // The variant is built with the target type and the conversion writes straight into its
    // storage. Storing the number directly would leave a qlonglong variant, whose type differs
    // from that of an int or enumeration property.
    QVariant result(type);
    const QVariant source = QVariant::fromValue(number);
    if (!QMetaType::convert(source.metaType(), source.constData(), type, result.data()))
        return QVariant();
    return result;
}

// Reads the declared default's text in the property's type; an invalid variant when the text
// does not fit the type.
QVariant ParseDefault(const QMetaProperty &property, const QString &text)
{
    const QMetaType type = property.metaType();
    // Enumerations are handled before the switch because their type ids are their own and match
    // none of its cases.
    if (property.isEnumType()) {
        const std::optional<qlonglong> value = ParseEnumeration(property.enumerator(), text);
        return value ? IntegralVariant(type, *value) : QVariant();
    }
    switch (type.id()) {
    case QMetaType::QString:
        // Text is kept untrimmed, since blanks may belong to a string default; the other types
        // read here ignore blanks at the ends.
        return text;
    case QMetaType::Bool: {
        const QString word = text.trimmed();
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return QVariant();
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok); // QString::toDouble uses the C locale
        if (!ok)
            return QVariant();
        return type.id() == QMetaType::Float ? QVariant(static_cast<float>(value))
                                             : QVariant(value);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const std::optional<qlonglong> value = ParseWholeNumber(text);
        return value ? IntegralVariant(type, *value) : QVariant();
    }
    case QMetaType::QStringList:
        // Only the empty list can be declared. Other text gives an invalid variant, which Describe
        // reports as not fitting.
        return text.trimmed().isEmpty() ? QVariant(QStringList()) : QVariant();
    default:
        break;
    }
    // Remaining types depend on QVariant's own conversion from a string; where there is none, the
    // result is invalid.
    QVariant value(text);
    if (!value.convert(type))
        return QVariant();
    return value;
}

bool IsObjectReference(QMetaType type)
{
    return type.flags().testFlag(QMetaType::PointerToQObject);
}

// The default a property has without a declaration: empty text, zero, no lines, no object.
QVariant ImplicitDefault(QMetaType type)
{
    if (IsObjectReference(type)) {
        // A null pointer of the property's own pointer type, not an invalid variant: the variant
        // stays valid, so Describe sets HasDefault and a null reference counts as the default.
        QVariant none(type);
        *static_cast<QObject **>(none.data()) = nullptr;
        return none;
    }
    switch (type.id()) {
    case QMetaType::QString:
        return QString();
    case QMetaType::Double:
        return 0.0;
    case QMetaType::Float:
        return 0.0f;
    case QMetaType::QStringList:
        return QStringList();
    default:
        // Whole numbers, booleans and enumerations end here. The invalid variant makes Describe
        // leave HasDefault false, so without a declaration even 0 or False is not taken for a
        // default.
        return QVariant();
    }
}

// Builds the description for the class asked about, not for the class that declares the property.
// The same inherited property can therefore carry different defaults in two subclasses.
TPublishedProperty Describe(const QMetaObject *metaObject, const QMetaProperty &property)
{
    TPublishedProperty result;
    result.Name = QString::fromLatin1(property.name());
    result.Index = property.propertyIndex();
    result.Type = property.metaType();
    result.Readable = property.isReadable();
    result.Writable = property.isWritable();
    result.Stored = result.Readable && result.Writable && property.isStored();

    const std::optional<QString> declared = DeclaredDefaultText(metaObject, result.Name);
    if (declared) {
        const QVariant value = ParseDefault(property, *declared);
        if (value.isValid()) {
            result.HasDefault = true;
            result.Default = value;
            result.DeclaredDefault = *declared;
        } else {
            // A declaration that cannot be read does not fall back to the implicit default.
            // HasDefault stays false, so IsDefaultValue gives false for every value of this
            // property.
            qWarning("Declared default of %s.%s does not fit its type", metaObject->className(),
                     property.name());
        }
    } else {
        result.Default = ImplicitDefault(result.Type);
        result.HasDefault = result.Default.isValid();
    }
    return result;
}

// Marks the types that IsDefaultValue compares as double.
bool IsFloating(QMetaType type)
{
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

} // namespace

QList<TPublishedProperty> PublishedProperties(const QMetaObject *metaObject)
{
    QList<TPublishedProperty> result;
    if (!metaObject)
        return result;
    // The count includes inherited properties and the indexes start at the topmost base, which
    // gives the base-first order. Each index is judged by its declaring class, so framework
    // properties drop out even though the class itself is ours.
    for (int i = 0; i < metaObject->propertyCount(); ++i) {
        const QMetaObject *declaring = DeclaringClass(metaObject, i);
        if (!declaring || IsFrameworkClass(declaring))
            continue;
        result.append(Describe(metaObject, metaObject->property(i)));
    }
    return result;
}

QList<TPublishedProperty> StoredProperties(const QMetaObject *metaObject)
{
    QList<TPublishedProperty> result = PublishedProperties(metaObject);
    // removeIf keeps the order of the remaining entries, so the declaration order survives.
    result.removeIf([](const TPublishedProperty &p) { return !p.Stored; });
    return result;
}

std::optional<TPublishedProperty> FindPublishedProperty(const QMetaObject *metaObject,
                                                        const QString &name)
{
    if (!metaObject || name.isEmpty())
        return std::nullopt;
    // The search starts at the most derived class, so a redeclared property is found in its latest
    // form. A name that only a framework class declares, such as "objectName", is found here but
    // refused below.
    const int index = metaObject->indexOfProperty(name.toUtf8().constData());
    if (index < 0)
        return std::nullopt;
    const QMetaObject *declaring = DeclaringClass(metaObject, index);
    if (!declaring || IsFrameworkClass(declaring))
        return std::nullopt;
    return Describe(metaObject, metaObject->property(index));
}

bool IsDefaultValue(const TPublishedProperty &property, const QVariant &value)
{
    if (!property.HasDefault || !value.isValid())
        return false;
    if (IsFloating(property.Type)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Compared exactly, without tolerance. A float property declared as "0.1" holds the float
        // nearest to 0.1, so a float value of 0.1 matches it, while a double 0.1 does not.
        return ok && number == property.Default.toDouble();
    }
    if (IsObjectReference(property.Type)) {
        if (!IsObjectReference(value.metaType()))
            return false;
        // Compares addresses. Text does not convert to an object pointer, so the default here is
        // the null of ImplicitDefault and only a null reference matches.
        return *static_cast<QObject *const *>(value.constData()) ==
               *static_cast<QObject *const *>(property.Default.constData());
    }
    QVariant converted = value;
    // A value of another type is compared after conversion to the property's type; one that cannot
    // be converted counts as different.
    if (converted.metaType() != property.Type && !converted.convert(property.Type))
        return false;
    // Enumeration values are compared by their numbers, which asks nothing of the enumeration type
    // itself.
    if (property.Type.flags().testFlag(QMetaType::IsEnumeration))
        return converted.toLongLong() == property.Default.toLongLong();
    return converted == property.Default;
}

// ---- TClassRegistry

bool TClassRegistry::Register(const QMetaObject *metaObject, TComponentFactory factory,
                              const QString &storedName)
{
    if (!metaObject || !factory)
        return false;
    const QString name =
        storedName.isEmpty() ? QString::fromLatin1(metaObject->className()) : storedName;
    // Checked before anything changes, so a refused registration leaves the lists and the caches
    // as they were.
    if (IsRegistered(name))
        return false;
    TRegisteredClass entry;
    entry.ClassName = name;
    const QMetaObject *parent = metaObject->superClass();
    if (parent && !IsFrameworkClass(parent)) {
        // The parent's stored name is looked up now and not updated later. A base registered under
        // a stored name of its own has to come before its subclasses; otherwise they record its
        // meta-object class name.
        const TRegisteredClass *registeredParent = FindClass(parent);
        entry.ParentClassName = registeredParent ? registeredParent->ClassName
                                                 : QString::fromLatin1(parent->className());
    }
    entry.MetaObject = metaObject;
    entry.Factory = std::move(factory);
    FClasses.append(std::move(entry));
    // The hashes hold positions, not pointers, because appending may move the entries in memory.
    // For the same reason a pointer from FindClass should not be kept across a later Register.
    FByName.insert(name, FClasses.size() - 1);
    // One class may be registered under several names. The first keeps the reverse lookup, so
    // StoredClassName gives that name, while all the names can create objects.
    if (!FByMetaObject.contains(metaObject))
        FByMetaObject.insert(metaObject, FClasses.size() - 1);
    // A cached "no" may have become wrong: a subclass asked about earlier now inherits from a
    // registered class. Both caches must go together, since the small one is consulted first.
    FInherits.clear();
    FRecentInherits.fill({});
    return true;
}

bool TClassRegistry::IsRegistered(const QString &className) const
{
    return FindClass(className) != nullptr;
}

const TRegisteredClass *TClassRegistry::FindClass(const QString &className) const
{
    // Asked for every object a worksheet text creates: a lookup by hash.
    const auto it = FByName.constFind(className);
    return it == FByName.cend() ? nullptr : &FClasses.at(it.value());
}

const TRegisteredClass *TClassRegistry::FindClass(const QMetaObject *metaObject) const
{
    // Asked for every object of a worksheet walk (and for each of its base classes): a lookup
    // by hash, not by scanning the registrations.
    const auto it = FByMetaObject.constFind(metaObject);
    return it == FByMetaObject.cend() ? nullptr : &FClasses.at(it.value());
}

// Answers from the small slot array, then from the hash, and only then by walking the base
// classes. Although const, it writes both caches, so calls from several threads at once need a
// lock.
bool TClassRegistry::InheritsRegistered(const QMetaObject *metaObject) const
{
    if (!metaObject)
        return false;
    // Fibonacci hashing spreads meta objects laid out at regular distances over the slots.
    const auto slot = static_cast<std::size_t>(
        (static_cast<quint64>(reinterpret_cast<quintptr>(metaObject)) * 0x9E3779B97F4A7C15ULL) >>
        59);
    static_assert(std::tuple_size_v<decltype(FRecentInherits)> == 32, "five bits of the hash");
    TRecentAnswer &recent = FRecentInherits[slot];
    // An empty slot holds null, which cannot match because null was answered above. Two classes
    // that share a slot merely replace each other; the full pointer is compared, so neither gets
    // the other's answer.
    if (recent.MetaObject == metaObject)
        return recent.Inherits;
    bool inherits = false;
    if (const auto known = FInherits.constFind(metaObject); known != FInherits.cend()) {
        inherits = known.value();
    } else {
        for (const QMetaObject *level = metaObject; level && !inherits; level = level->superClass())
            inherits = FByMetaObject.contains(level);
        // Negative answers are kept too, which spares unregistered classes the repeated walk up to
        // the root.
        FInherits.insert(metaObject, inherits);
    }
    recent = {metaObject, inherits};
    return inherits;
}

QObject *TClassRegistry::CreateObject(const QString &className, QObject *owner) const
{
    const TRegisteredClass *entry = FindClass(className);
    if (!entry)
        return nullptr;
    // The factory may refuse the owner, so null means either an unknown name or an unsuitable
    // owner.
    return entry->Factory(owner);
}

QString TClassRegistry::StoredClassName(const QObject *object) const
{
    if (!object)
        return QString();
    // Matches the exact class only: an unregistered subclass of a registered class gives its own
    // class name, not that of its base.
    const TRegisteredClass *entry = FindClass(object->metaObject());
    return entry ? entry->ClassName : QString::fromLatin1(object->metaObject()->className());
}

QStringList TClassRegistry::ClassNames() const
{
    QStringList result;
    result.reserve(FClasses.size());
    for (const TRegisteredClass &c : FClasses)
        result.append(c.ClassName);
    return result;
}

TClassRegistry &GlobalClassRegistry()
{
    // Built on the first call, so code that runs during static initialization can already use it.
    static TClassRegistry registry;
    return registry;
}

// The position in this list is the sort key of RegisterClasses, so moving a name changes the
// registration order. Adding a name registers nothing; until a class comes under it,
// MissingStreamClasses reports it.
const QStringList &StreamClassNames()
{
    static const QStringList names{
        QStringLiteral("TPrintDialog"),
        QStringLiteral("TIntAreaSeries"),
        QStringLiteral("TIntAttributesFilter"),
        QStringLiteral("TIntBarSeries"),
        QStringLiteral("TIntButton"),
        QStringLiteral("TIntChart"),
        QStringLiteral("TIntFieldFilter"),
        QStringLiteral("TIntFrame"),
        QStringLiteral("TIntGrid"),
        QStringLiteral("TIntHorizBarSeries"),
        QStringLiteral("TIntImage"),
        QStringLiteral("TIntItemsFilter"),
        QStringLiteral("TIntLabel"),
        QStringLiteral("TIntLine"),
        QStringLiteral("TIntLineSeries"),
        QStringLiteral("TIntMapChart"),
        QStringLiteral("TIntPanel"),
        QStringLiteral("TIntPanelSplitter"),
        QStringLiteral("TIntPieSeries"),
        QStringLiteral("TIntSpark"),
        QStringLiteral("TIntSparkColumn"),
        QStringLiteral("TIntTab"),
        QStringLiteral("TIntTabControl"),
        QStringLiteral("TIntTable"),
        QStringLiteral("TIntTableFilter"),
        QStringLiteral("TIntTableColumn"),
        QStringLiteral("TIntTile"),
        QStringLiteral("TIntTree"),
        QStringLiteral("TIntTreeColumn"),
        QStringLiteral("TIntTreeFilter"),
        QStringLiteral("TIntValue"),
        QStringLiteral("TIntVertScrollBox"),
        QStringLiteral("TIntWaterfall"),
    };
    return names;
}

// Follows the same rule as Register, so that sorting uses the name under which the class will be
// stored.
QString TClassRegistration::ClassName() const
{
    if (!StoredName.isEmpty())
        return StoredName;
    return MetaObject ? QString::fromLatin1(MetaObject->className()) : QString();
}

int RegisterClasses(TClassRegistry &registry, const QList<TClassRegistration> &classes)
{
    // The known classes go in their fixed order so that the registry lists them the same way
    // whichever library contributed them; the rest follow as given.
    const QStringList &order = StreamClassNames();
    QList<TClassRegistration> sorted = classes;
    // The sort must be stable, because all classes outside the list share one key. With 33 known
    // names, the input X, TIntGrid, Y, TIntChart gets the keys 33, 8, 33, 5 and comes out as
    // TIntChart, TIntGrid, X, Y.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const TClassRegistration &a, const TClassRegistration &b) {
                         qsizetype ia = order.indexOf(a.ClassName());
                         qsizetype ib = order.indexOf(b.ClassName());
                         // indexOf gives -1 for an unlisted name, which would sort it to the
                         // front; the list's size puts it behind the known ones.
                         if (ia < 0)
                             ia = order.size();
                         if (ib < 0)
                             ib = order.size();
                         return ia < ib;
                     });
    int added = 0;
    for (const TClassRegistration &c : sorted) {
        // Entries that Register refuses, as duplicates or for lack of a meta object or factory,
        // are passed over without stopping the rest.
        if (registry.Register(c.MetaObject, c.Factory, c.StoredName))
            ++added;
    }
    return added;
}

int RegisterClasses(const QList<TClassRegistration> &classes)
{
    return RegisterClasses(GlobalClassRegistry(), classes);
}

QStringList MissingStreamClasses(const TClassRegistry &registry)
{
    QStringList result;
    for (const QString &name : StreamClassNames()) {
        // Goes by stored name: a listed class registered only under a different name is still
        // reported.
        if (!registry.IsRegistered(name))
            result.append(name);
    }
    return result;
}
