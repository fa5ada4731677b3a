/*
 * Turns a component tree into text blocks by reading each kept property and choosing the form of
 * its value by kind. Write fills a block with the component's own lines and then calls itself for
 * the child components. AppendProperties and AppendProperty call each other for sub-objects, with
 * the dotted path growing and the lines going into the same list, while collection items get lists
 * of their own. One property cache serves all calls on a writer, and the root only decides how
 * references are spelled.
 */
#include "ComponentWriter.h"

#include "UtilCollection.h"

#include <QMetaEnum>

#include <cstring>

namespace {

// Sub-objects that point back up would otherwise be followed for ever.
constexpr int MaxSubObjectDepth = 8;

bool IsPowerOfTwo(qint64 value)
{
    // Taking away the lowest set bit leaves zero only if there was just one: 8 & 7 is 0, but 6 & 5
    // is 4.
    return value > 0 && (value & (value - 1)) == 0;
}

// The members of a set, in the enumerator's order: the single-bit keys contained in the value.
QStringList SetMembers(const QMetaEnum &enumerator, qint64 value)
{
    QStringList names;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        // Through quint32 the top bit becomes 2147483648 instead of a negative number, which
        // IsPowerOfTwo would refuse.
        const qint64 bit = static_cast<quint32>(enumerator.value(i));
        // Keys for zero or for several bits are passed over: with a = 1, b = 2 and ab = 3, the
        // value 3 gives a and b.
        if (IsPowerOfTwo(bit) && (value & bit) == bit)
            names.append(QString::fromLatin1(enumerator.key(i)));
    }
    return names;
}

bool EqualsDefault(const TFormProperty &property, const QVariant &value)
{
    const TPublishedProperty &published = property.Published;
    if (!published.HasDefault)
        return false;
    // Compared as numbers, so the value and the default may be held as different types, such as
    // the enumeration itself and an int.
    if (property.Kind == TPropertyKind::Enumeration || property.Kind == TPropertyKind::Set)
        return EnumerationValue(value) == EnumerationValue(published.Default);
    return IsDefaultValue(published, value);
}

} // namespace

// Reads the variant's bytes by the size of its type, so no registered conversion to a number is
// needed. Each width is read as signed: a single byte 0xFF gives -1. An invalid variant gives 0.
qint64 EnumerationValue(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    switch (value.metaType().sizeOf()) {
    case 1:
        return *static_cast<const qint8 *>(value.constData());
    case 2:
        return *static_cast<const qint16 *>(value.constData());
    case 4:
        return *static_cast<const qint32 *>(value.constData());
    case 8:
        return *static_cast<const qint64 *>(value.constData());
    default:
        return value.toLongLong();
    }
}

QVariant EnumerationVariant(QMetaType type, qint64 number)
{
    // The variant is created with the enumeration's own type and its bytes are then overwritten,
    // so a property's write gets exactly the type it declares. Any size other than 1, 2, 4 or 8
    // gives an invalid variant.
    QVariant result(type);
    switch (type.sizeOf()) {
    case 1: {
        const auto v = static_cast<qint8>(number);
        std::memcpy(result.data(), &v, 1);
        break;
    }
    case 2: {
        const auto v = static_cast<qint16>(number);
        std::memcpy(result.data(), &v, 2);
        break;
    }
    case 4: {
        const auto v = static_cast<qint32>(number);
        std::memcpy(result.data(), &v, 4);
        break;
    }
    case 8:
        std::memcpy(result.data(), &number, 8);
        break;
    default:
        return QVariant();
    }
    return result;
}

TComponentWriter::TComponentWriter(const QObject *root)
    : FRoot(root)
{
}

// The component must not be null. ChildComponents gives only the nearest components below, and
// each of them writes its own, so no component lands in two blocks.
TTextObject TComponentWriter::Write(const QObject *component)
{
    TTextObject block;
    block.Name = component->objectName();
    block.ClassName = GlobalClassRegistry().StoredClassName(component);
    AppendProperties(component, QString(), 0, block.Properties);
    const QList<QObject *> children = ChildComponents(component);
    block.Children.reserve(children.size());
    for (const QObject *child : children)
        block.Children.push_back(Write(child));
    return block;
}

std::vector<TTextProperty> TComponentWriter::WriteProperties(const QObject *object)
{
    // An empty prefix and depth 0 make the paths of a collection item relative to the item and
    // start the depth count again.
    std::vector<TTextProperty> properties;
    AppendProperties(object, QString(), 0, properties);
    return properties;
}

void TComponentWriter::AppendProperties(const QObject *object, const QString &prefix, int depth,
                                        std::vector<TTextProperty> &out)
{
    const QList<TFormProperty> &properties = FCache.Of(object->metaObject());
    for (const TFormProperty &property : properties)
        AppendProperty(object, property, prefix, depth, out);
}

bool TComponentWriter::AppendProperty(const QObject *object, const TFormProperty &property,
                                      const QString &prefix, int depth,
                                      std::vector<TTextProperty> &out)
{
    const QVariant value = property.Meta.read(object);
    if (!value.isValid())
        return false;
    const QString path = prefix + property.Published.Name;
    TTextValue text;
    switch (property.Kind) {
    case TPropertyKind::Unsupported:
        return false;
    case TPropertyKind::SubObject: {
        const QObject *sub = ObjectValue(value);
        // The depth counts the sub-objects already entered, so a path has at most eight of them
        // before its last name.
        if (!sub || depth >= MaxSubObjectDepth)
            return false;
        // A sub-object has no line of its own: Text below Title becomes "Title.Text". The result
        // is true even when everything in it is at its default and no line was added.
        AppendProperties(sub, path + u'.', depth + 1, out);
        return true;
    }
    case TPropertyKind::Collection: {
        const auto *collection = qobject_cast<const TCollection *>(ObjectValue(value));
        if (!collection)
            return false;
        // Written even without items and never compared with a default, because reading it clears
        // the items that are already there.
        text = TTextValue::EmptyCollection();
        for (int i = 0; i < collection->Count(); ++i)
            text.CollectionItems.push_back(WriteProperties(collection->Item(i)));
        break;
    }
    case TPropertyKind::Reference: {
        const QString name = ReferenceText(ObjectValue(value));
        // A null target or one without a name has no text, so the property gets no line.
        if (name.isEmpty())
            return false;
        text = TTextValue::FromIdentifier(name);
        break;
    }
    default:
        if (EqualsDefault(property, value))
            return false;
        switch (property.Kind) {
        case TPropertyKind::Boolean:
            text = TTextValue::FromIdentifier(value.toBool() ? QStringLiteral("True")
                                                             : QStringLiteral("False"));
            break;
        case TPropertyKind::Integer:
            text = TTextValue::FromInteger(value.toLongLong());
            break;
        case TPropertyKind::Color:
            text = TTextValue::FromIdentifier(ColorToTextForm(value.toUInt()));
            break;
        case TPropertyKind::Float:
            text = TTextValue::FromFloat(value.toDouble());
            break;
        case TPropertyKind::String:
            text = TTextValue::FromString(value.toString());
            break;
        case TPropertyKind::Enumeration: {
            const char *key =
                property.Meta.enumerator().valueToKey(static_cast<int>(EnumerationValue(value)));
            // A number that matches no key has no identifier to be written as, so the line is left
            // out.
            if (!key)
                return false;
            text = TTextValue::FromIdentifier(QString::fromLatin1(key));
            break;
        }
        case TPropertyKind::Set:
            text = TTextValue::FromSet(
                SetMembers(property.Meta.enumerator(), EnumerationValue(value)));
            break;
        case TPropertyKind::Strings: {
            const QStringList lines = value.toStringList();
            if (lines.isEmpty())
                return false;
            // Added here and not at the end because the path needs its suffix, which ApplyProperty
            // expects when reading.
            out.push_back({path + QLatin1String(".Strings"), TTextValue::FromStrings(lines)});
            return true;
        }
        case TPropertyKind::Binary: {
            const QByteArray bytes = value.toByteArray();
            if (bytes.isEmpty())
                return false;
            text = TTextValue::FromBytes(bytes);
            break;
        }
        default:
            return false;
        }
    }
    out.push_back({path, std::move(text)});
    return true;
}

QString TComponentWriter::ReferenceText(const QObject *target) const
{
    if (!target || target->objectName().isEmpty())
        return QString();
    // The root needs a test of its own, since the loop below starts at the target's parent.
    if (target == FRoot)
        return target->objectName();
    for (const QObject *above = target->parent(); above; above = above->parent()) {
        if (above == FRoot)
            return target->objectName();
    }
    // A component of another worksheet: by its worksheet's name and its own.
    const QObject *owner = ComponentOwner(target);
    if (owner && !owner->objectName().isEmpty())
        return owner->objectName() + u'.' + target->objectName();
    return target->objectName();
}
