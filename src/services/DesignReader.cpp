/*
 * Rebuilds a worksheet from its text form, or adds single components to one. Load parses the text,
 * fills the root from the first block and creates the nested blocks below it; ReadComponent does
 * the latter for one block that is already parsed. ApplyProperty resolves the path of each line
 * and ApplyValue checks and converts its value; what does not fit is skipped and reading goes on.
 * References are only recorded then, as their targets may come later, so the order is
 * BeginReferences, reading, FixupReferences, EndReferences.
 */
#include "DesignReader.h"

#include "ComponentWriter.h"
#include "Language.h"
#include "UtilCollection.h"
#include "UtilMessage.h"

#include <QMetaEnum>
#include <QMetaObject>

#include <limits>

namespace {

// Deeper nesting than this is not followed (the parser refuses it already).
constexpr int MaxDepth = 256;

// Stores the pointer under the property's own pointer type, so that write needs no conversion. The
// object's class is not checked here; FixupReferences does that first.
QVariant ObjectVariant(QMetaType type, QObject *object)
{
    QVariant result(type);
    *static_cast<QObject **>(result.data()) = object;
    return result;
}

// The enumerator value of the identifier, compared without regard to case.
std::optional<qint64> EnumerationKey(const QMetaEnum &enumerator, const QString &identifier)
{
    const QByteArray key = identifier.toLatin1();
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        if (qstricmp(enumerator.key(i), key.constData()) == 0)
            return enumerator.value(i);
    }
    return std::nullopt;
}

// Only identifiers count: a quoted 'True' or the number 1 gives no value.
std::optional<bool> BooleanOf(const TTextValue &value)
{
    if (value.Kind != TTextValue::TKind::Identifier)
        return std::nullopt;
    if (value.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A whole number that fits the property's type, as a variant of that type.
QVariant WholeNumberVariant(QMetaType type, qint64 number)
{
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    switch (type.sizeOf()) {
    case 1:
        low = std::numeric_limits<qint8>::min();
        high = std::numeric_limits<qint8>::max();
        break;
    case 2:
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
        break;
    case 4:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        break;
    default:
        break;
    }
    // Refused instead of cut: 70000 for a two-byte property is above 32767 and gives an invalid
    // variant, which ApplyValue skips.
    if (number < low || number > high)
        return QVariant();
    QVariant result = QVariant::fromValue(number);
    if (!result.convert(type))
        return QVariant();
    return result;
}

std::optional<double> FloatOf(const TTextValue &value)
{
    if (value.Kind == TTextValue::TKind::Float)
        return value.Float;
    if (value.Kind == TTextValue::TKind::Integer)
        return static_cast<double>(value.Integer);
    if (value.Kind == TTextValue::TKind::Identifier) { // written for values out of range
        if (value.Text.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0)
            return std::numeric_limits<double>::quiet_NaN();
        if (value.Text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0)
            return std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

// Whole numbers from -2147483648 to 4294967295 are accepted: -1 becomes 4294967295, while
// 4294967296 gives no colour.
std::optional<quint32> ColorOf(const TTextValue &value)
{
    if (value.Kind == TTextValue::TKind::Identifier)
        return TextFormToColor(value.Text);
    // Whole numbers as they come, negative ones as the same 32 bits.
    if (value.Kind == TTextValue::TKind::Integer &&
        value.Integer >= std::numeric_limits<qint32>::min() &&
        value.Integer <= std::numeric_limits<quint32>::max())
        return static_cast<quint32>(value.Integer);
    return std::nullopt;
}

// The paths that an older name of a property now stands for, from the class's
// Q_CLASSINFO("Older.<name>", "<path>,<path>…"): empty when the class declares none.
QStringList OlderPaths(const QMetaObject *metaObject, const QString &name)
{
    const QString key = QLatin1String("Older.") + name;
    // Searched from the end because Qt lists the entries of a base class before those of the
    // derived one, so a derived class can redefine an older name.
    for (int i = metaObject->classInfoCount() - 1; i >= 0; --i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (key.compare(QLatin1String(info.name()), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(info.value()).split(u',', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

TDesignReader::TDesignReader(QObject *root)
    : FRoot(root)
{
}

// True only for a complete parse with at least one object. The blocks of an incomplete one are
// still applied and their references set before the error is shown, so the root may have changed
// even when the result is false.
bool TDesignReader::Load(const QString &text)
{
    if (!FRoot)
        return false;
    const TTextParse parse = ParseTextForm(text);
    bool ok = parse.Complete && !parse.Objects.empty();
    BeginReferences();
    if (!parse.Objects.empty()) {
        const TTextObject &block = parse.Objects.front();
        StartLoading(FRoot);
        // Set directly and not through SetName, because the taken names cover only the components
        // below the root.
        if (!block.Name.isEmpty())
            FRoot->setObjectName(block.Name);
        ReadProperties(FRoot, block.Properties);
        ReadChildren(block, FRoot, 1);
    }
    // Needs all blocks to exist, and has to run before EndReferences, which drops the recorded
    // references and calls Loaded with the others already set.
    FixupReferences();
    EndReferences();
    if (!ok)
        ShowError(Ln(QStringLiteral("Error loading components.")));
    return ok;
}

// Unlike Load, this neither sets references nor calls Loaded. Both wait for FixupReferences and
// EndReferences, so several components can be read in a row and refer to one another.
QObject *TDesignReader::ReadComponent(const TTextObject &block, QObject *parent)
{
    return ReadBlock(block, parent, 1);
}

QObject *TDesignReader::ReadBlock(const TTextObject &block, QObject *parent, int depth)
{
    if (!FRoot || !parent || depth > MaxDepth)
        return nullptr;
    QObject *component = GlobalClassRegistry().CreateObject(block.ClassName, parent);
    if (!component)
        return nullptr; // unknown class or not possible here: skipped with its children
    // Comes before the name and the properties, so that the setters called next can tell that a
    // read is going on.
    StartLoading(component);
    SetName(component, block.Name);
    ReadProperties(component, block.Properties);
    ReadChildren(block, component, depth + 1);
    return component;
}

void TDesignReader::ReadChildren(const TTextObject &block, QObject *parent, int depth)
{
    for (const TTextObject &child : block.Children)
        ReadBlock(child, parent, depth);
}

void TDesignReader::StartLoading(QObject *object)
{
    // Objects without IComponentLoading are recorded too; EndReferences passes over them.
    FLoading.append(object);
    if (auto *loading = dynamic_cast<IComponentLoading *>(object))
        loading->Loading();
}

void TDesignReader::ReadProperties(QObject *object, const std::vector<TTextProperty> &properties)
{
    for (const TTextProperty &property : properties)
        ApplyProperty(object, property.Path, property.Value, 0);
}

// Takes the path one name at a time: "Title.Font" finds Title, reads its object and calls itself
// there with "Font". The depth also counts redirections from older names, so names that lead to
// each other end at MaxDepth.
bool TDesignReader::ApplyProperty(QObject *object, const QString &path, const TTextValue &value,
                                  int depth)
{
    if (!object || depth > MaxDepth)
        return false;
    const qsizetype dot = path.indexOf(u'.');
    const QString name = dot < 0 ? path : path.left(dot);
    const TFormProperty *property = FCache.Find(object->metaObject(), name);
    if (!property || (dot < 0 && property->Kind == TPropertyKind::SubObject)) {
        // A name that older texts wrote is read into what holds its value now; it is not
        // written again. So is a value given to a name that now stands for a sub-object
        // ("Title = 'Sales'" read into Title.Text). Any other name is not published (any
        // more): skipped.
        const QString rest = dot < 0 ? QString() : path.mid(dot);
        bool applied = false;
        // The rest still begins with its dot: if "Heading" now stands for "Title", then
        // "Heading.Font" becomes "Title.Font".
        for (const QString &newer : OlderPaths(object->metaObject(), name)) {
            // A path equal to the name would lead straight back here. The call stands before the
            // ||, so each further path gets the value even after one has taken it.
            if (newer.compare(name, Qt::CaseInsensitive) != 0)
                applied = ApplyProperty(object, newer + rest, value, depth + 1) || applied;
        }
        return applied;
    }
    if (dot < 0)
        return ApplyValue(object, *property, value, depth);
    const QString rest = path.mid(dot + 1);
    // The writer's form is "Lines.Strings" for a property Lines; the bare name was already handled
    // above.
    if (property->Kind == TPropertyKind::Strings) {
        if (rest.compare(QLatin1String("Strings"), Qt::CaseInsensitive) != 0)
            return false;
        return ApplyValue(object, *property, value, depth);
    }
    if (property->Kind != TPropertyKind::SubObject)
        return false;
    // Only the properties of the sub-object are set, never the pointer to it. A null one is caught
    // by the first test of the call.
    return ApplyProperty(ObjectValue(property->Meta.read(object)), rest, value, depth + 1);
}

// A value of the wrong kind or out of range leaves the result invalid, and the end of the method
// then skips the write, so the property keeps what it had. Collections and references return from
// their own cases.
bool TDesignReader::ApplyValue(QObject *object, const TFormProperty &property,
                               const TTextValue &value, int depth)
{
    const QMetaType type = property.Meta.metaType();
    QVariant result;
    switch (property.Kind) {
    case TPropertyKind::Unsupported:
    case TPropertyKind::SubObject:
        return false;
    case TPropertyKind::Boolean:
        if (const auto flag = BooleanOf(value))
            result = *flag;
        break;
    case TPropertyKind::Integer:
        if (value.Kind == TTextValue::TKind::Integer)
            result = WholeNumberVariant(type, value.Integer);
        break;
    case TPropertyKind::Color:
        if (const auto color = ColorOf(value))
            result = QVariant::fromValue(static_cast<uint>(*color));
        break;
    case TPropertyKind::Float:
        if (const auto number = FloatOf(value)) {
            result = *number;
            if (!result.convert(type))
                result = QVariant();
        }
        break;
    case TPropertyKind::String:
        if (value.Kind == TTextValue::TKind::String)
            result = value.Text;
        break;
    case TPropertyKind::Enumeration:
        if (value.Kind == TTextValue::TKind::Identifier) {
            if (const auto number = EnumerationKey(property.Meta.enumerator(), value.Text))
                result = EnumerationVariant(type, *number);
        }
        break;
    case TPropertyKind::Set:
        if (value.Kind == TTextValue::TKind::Set) {
            // The members are joined bit by bit: with a = 1 and b = 4, [a, b] gives 5. An empty
            // set gives 0, which is written like any other value.
            qint64 bits = 0;
            for (const QString &member : value.Names) {
                const auto number = EnumerationKey(property.Meta.enumerator(), member);
                if (!number)
                    return false; // a member this version does not know: the value is skipped
                bits |= *number;
            }
            result = EnumerationVariant(type, bits);
        }
        break;
    case TPropertyKind::Strings:
        // A list comes either as plain lines, taken as they are, or as items with kinds of their
        // own. One item that is not a string drops the whole list.
        if (value.Kind == TTextValue::TKind::List && value.Items.empty()) {
            result = value.Lines;
        } else if (value.Kind == TTextValue::TKind::List) {
            QStringList lines;
            lines.reserve(static_cast<qsizetype>(value.Items.size()));
            for (const TTextValue &item : value.Items) {
                if (item.Kind != TTextValue::TKind::String)
                    return false;
                lines.append(item.Text);
            }
            result = lines;
        }
        break;
    case TPropertyKind::Binary:
        if (value.Kind == TTextValue::TKind::Binary)
            result = value.Bytes;
        break;
    case TPropertyKind::Collection: {
        auto *collection = qobject_cast<TCollection *>(ObjectValue(property.Meta.read(object)));
        if (!collection || value.Kind != TTextValue::TKind::Collection)
            return false;
        // The items of the text replace the present ones, hence the Clear. BeginUpdate and
        // EndUpdate must stay paired, so a failed Add leaves the loop by break and not by return.
        collection->BeginUpdate();
        collection->Clear();
        for (const std::vector<TTextProperty> &itemLines : value.CollectionItems) {
            TCollectionItem *item = collection->Add();
            if (!item)
                break;
            for (const TTextProperty &line : itemLines)
                ApplyProperty(item, line.Path, line.Value, depth + 1);
        }
        collection->EndUpdate();
        return true;
    }
    case TPropertyKind::Reference:
        if (value.Kind != TTextValue::TKind::Identifier)
            return false;
        // True means recorded here, not set: FixupReferences may still find no target for the
        // name.
        FFixups.append({object, property.Meta, value.Text});
        return true;
    }
    if (!result.isValid())
        return false; // does not fit the property: skipped
    return property.Meta.write(object, result);
}

void TDesignReader::BeginReferences()
{
    // Drops references recorded by an earlier read that was not finished.
    FFixups.clear();
}

void TDesignReader::FixupReferences()
{
    if (FFixups.isEmpty() || !FRoot)
        return;
    // One pass over the worksheet gives every name; the first component of a name wins.
    QHash<QString, QObject *> byName;
    // The keys are in lower case to make the lookup independent of case. The walk leaves out the
    // root itself, which is tested separately below.
    ForEachOwnedComponent(FRoot, [&byName](QObject *component) {
        const QString key = component->objectName().toLower();
        if (!key.isEmpty() && !byName.contains(key))
            byName.insert(key, component);
    });
    const QString rootName = FRoot->objectName();
    for (const TFixup &fixup : std::as_const(FFixups)) {
        if (!fixup.Object)
            continue;
        // Renames are complete now, also those of components read after the reference.
        QString name = ReferenceName(fixup.Name);
        // An explicit nil clears the property, whereas a name that is not found leaves it as it
        // is.
        if (name.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
            fixup.Property.write(fixup.Object, ObjectVariant(fixup.Property.metaType(), nullptr));
            continue;
        }
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0) { // qualified by a worksheet's name: only this worksheet can be reached
            // With a root named Sheet1, "Sheet1.Chart" is looked up as "Chart" and "Sheet2.Chart"
            // is passed over.
            if (name.left(dot).compare(rootName, Qt::CaseInsensitive) != 0)
                continue;
            name = name.mid(dot + 1);
        }
        QObject *target = nullptr;
        // The root is tried first, so it wins over a component below it with the same name.
        if (!rootName.isEmpty() && name.compare(rootName, Qt::CaseInsensitive) == 0)
            target = FRoot;
        else
            target = byName.value(name.toLower());
        const QMetaObject *wanted = fixup.Property.metaType().metaObject();
        // ObjectVariant takes any pointer, so the class has to be tested here; otherwise a setter
        // would get an object of an unrelated class.
        if (!target || !wanted || !target->metaObject()->inherits(wanted))
            continue; // left unset
        fixup.Property.write(fixup.Object, ObjectVariant(fixup.Property.metaType(), target));
    }
    FFixups.clear();
}

void TDesignReader::EndReferences()
{
    FFixups.clear();
    // The list is copied and the member cleared first, so a Loaded that reads with this reader
    // again does not change the list being walked. An object deleted meanwhile has a null
    // QPointer, and the cast of null gives null.
    const QList<QPointer<QObject>> loading = FLoading;
    FLoading.clear();
    for (const QPointer<QObject> &object : loading) {
        if (auto *component = dynamic_cast<IComponentLoading *>(object.data()))
            component->Loaded();
    }
}

// Gives the component the name from the text, or a free one when that is taken: for "Chart1", with
// Chart and Chart1 in use, it gets "Chart2". An empty name stays empty.
QString TDesignReader::SetName(QObject *component, const QString &name)
{
    if (!component)
        return QString();
    IndexNames();
    QString candidate = name;
    // The component is already in the tree, so its present name may be in the index and must not
    // pass for a clash with itself.
    if (!name.isEmpty() && name != component->objectName() && NameTaken(name)) {
        candidate =
            UniqueNameFromBase(component, name, [this](const QString &n) { return NameTaken(n); });
    }
    if (!name.isEmpty() && !candidate.isEmpty() && name != candidate) {
        // Only the first rename of an old name is kept, and ReferenceName relies on it to redirect
        // references.
        const bool known = std::any_of(FNames.cbegin(), FNames.cend(),
                                       [&name](const TName &entry) { return entry.Old == name; });
        if (!known)
            FNames.append({name, candidate});
    }
    // Has to come before setObjectName, as it needs the old name to lower its count.
    TakeName(component->objectName(), candidate);
    component->setObjectName(candidate);
    return candidate;
}

QString TDesignReader::ReferenceName(const QString &name) const
{
    for (const TName &entry : FNames) {
        if (entry.Old == name)
            return entry.New;
    }
    return name;
}

// Walks the worksheet once per reader; from then on TakeName keeps the counts, so names changed in
// other ways are not noticed.
void TDesignReader::IndexNames()
{
    if (FNamesIndexed || !FRoot)
        return;
    FNamesIndexed = true;
    ForEachOwnedComponent(FRoot, [this](QObject *component) {
        const QString key = component->objectName().toLower();
        // Counted and not just marked, because the worksheet may already hold several components
        // of one name.
        if (!key.isEmpty())
            ++FTakenNames[key];
    });
}

bool TDesignReader::NameTaken(const QString &name) const
{
    return FTakenNames.value(name.toLower()) > 0;
}

void TDesignReader::TakeName(const QString &oldName, const QString &newName)
{
    const QString oldKey = oldName.toLower();
    if (!oldKey.isEmpty()) {
        auto found = FTakenNames.find(oldKey);
        // The name becomes free only when its last holder gives it up: with two components named
        // Chart, renaming one leaves a count of 1 and the name stays taken.
        if (found != FTakenNames.end() && --found.value() <= 0)
            FTakenNames.erase(found);
    }
    if (!newName.isEmpty())
        ++FTakenNames[newName.toLower()];
}
