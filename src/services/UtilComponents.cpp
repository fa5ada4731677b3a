/*
 * Turns live components into text-form blocks and back, singly or as a list, and answers questions
 * about names and options. Writing goes from a component through TComponentWriter to a plain block
 * and then to text; reading several parses the text into blocks first and builds the components
 * with one TDesignReader. The name helpers compare with the other components of the same owner.
 */
#include "UtilComponents.h"

#include "ClassRegistry.h"
#include "ComponentProperties.h"
#include "ComponentWriter.h"
#include "DesignReader.h"
#include "TextForm.h"

namespace {

const QString IntOptionsName = QStringLiteral("IntOptions");

bool IsFrame(const QObject *component)
{
    return GlobalClassRegistry().StoredClassName(component) == QLatin1String("TIntFrame");
}

// Whether another component of the worksheet bears the name (compared without regard to case).
bool NameTakenBesides(const QObject *component, const QString &name)
{
    // A component without an owner has no rivals, so its name counts as free.
    const QObject *owner = ComponentOwner(component);
    return owner && FindOwnedComponent(owner, name, component);
}

} // namespace

bool ComponentToText(const QObject *component, QString &text)
{
    text.clear();
    if (!component)
        return false;
    TComponentWriter writer(component);
    const TTextObject block = writer.Write(component);
    WriteTextObject(text, block, 0);
    return true;
}

bool TextToComponent(QObject *component, const QString &text)
{
    if (!component)
        return false;
    const bool frame = IsFrame(component);
    // Held before loading because the text may carry another name; a frame gets its old name back
    // even when loading fails.
    const QString name = component->objectName();
    TDesignReader reader(component);
    const bool ok = reader.Load(text);
    if (frame)
        component->setObjectName(name);
    return ok;
}

bool SaveComponentsText(const QList<QObject *> &list, const QObject *root, QString &text,
                        int &count)
{
    text.clear();
    count = 0;
    if (!root || list.isEmpty())
        return false;
    TComponentWriter writer(root);
    for (const QObject *component : list) {
        // Null entries are skipped and not counted: two components and one null give count 2. A
        // list of nulls alone still returns true, with count 0.
        if (!component)
            continue;
        WriteTextObject(text, writer.Write(component), 0);
        ++count;
    }
    return true;
}

bool LoadComponentsText(const QString &text, QObject *root, QObject *parent, QList<QObject *> &list)
{
    // Empty text returns before the list is cleared, so the caller's list keeps its entries; the
    // refusal below empties it.
    if (text.isEmpty())
        return false;
    list.clear();
    if (!root || !parent)
        return false;
    const TTextParse parse = ParseTextForm(text);
    // One reader for the whole text, so that a reference in one pasted block follows a rename
    // made in another; references are set once every pasted component exists.
    TDesignReader reader(root);
    reader.BeginReferences();
    for (const TTextObject &block : parse.Objects) {
        QObject *component = reader.ReadComponent(block, parent);
        // Components that are not widgets are read too but not reported in the list.
        if (component && component->isWidgetType())
            list.append(component);
    }
    reader.FixupReferences();
    reader.EndReferences();
    // Blocks read before a fault are still handed to the reader, so false does not mean that
    // nothing was added.
    return parse.Complete;
}

QString UniqueComponentName(const QObject *component)
{
    return component ? UniqueComponentNameFrom(component, component->objectName()) : QString();
}

QString UniqueComponentNameFrom(const QObject *component, const QString &base)
{
    if (!component)
        return QString();
    return UniqueNameFromBase(component, base, [component](const QString &name) {
        return NameTakenBesides(component, name);
    });
}

QString ReaderComponentName(const QObject *component, const QString &name)
{
    if (!component)
        return name;
    // The component itself is left out of the search, so a change of case alone, "Edit1" to
    // "edit1", passes unless another component bears that name.
    if (name != component->objectName() && NameTakenBesides(component, name))
        return UniqueComponentNameFrom(component, name);
    return name;
}

bool HasPublishedProperty(const QObject *object, const QString &name)
{
    return object && FindPublishedProperty(object->metaObject(), name).has_value();
}

bool HasIntOptions(const QObject *object)
{
    if (!object)
        return false;
    const std::optional<TPublishedProperty> property =
        FindPublishedProperty(object->metaObject(), IntOptionsName);
    return property && property->Readable && property->Type.id() == QMetaType::QString;
}

bool HasIntOption(const QObject *object, const QString &option)
{
    if (!HasIntOptions(object))
        return false;
    const QString options = object->property("IntOptions").toString();
    return options.contains(QLatin1String("io") + option, Qt::CaseSensitive);
}

bool ControlsHaveIntOption(const QList<QObject *> &list, const QString &option)
{
    // True for an empty list, as all_of finds no counterexample.
    return std::all_of(list.cbegin(), list.cend(),
                       [&option](const QObject *object) { return HasIntOption(object, option); });
}
