/*
 * Puts one object of each registered class under a fresh frame, writes the frame as text, reads
 * that text into a second frame and writes it again. The two texts must match, once for the object
 * as created and once after ChangeEveryProperty has gone through its properties. Comparing texts
 * lets the test handle classes it knows only by their registered name.
 */
#include <gtest/gtest.h>

#include "ComponentProperties.h"
#include "TextFormTestClasses.h"
#include "UtilComponents.h"

#include <QMetaEnum>

#include <memory>

// Every class in the registry: a new object, and one whose every stored property holds a value
// other than its default, write a text that reads back into the same text.

namespace {

// Gives a property a value other than its default, where the kind allows one.
void ChangeProperty(QObject *object, const TFormProperty &property)
{
    const QMetaProperty &meta = property.Meta;
    QVariant value;
    switch (property.Kind) {
    case TPropertyKind::Boolean:
        value = !meta.read(object).toBool();
        break;
    case TPropertyKind::Integer:
        // Uses 8 when the property already holds 7, so the value changes either way.
        value = meta.read(object).toLongLong() == 7 ? 8 : 7;
        break;
    case TPropertyKind::Color:
        value = QVariant::fromValue(0xFF102030u);
        break;
    case TPropertyKind::Float:
        value = 2.5;
        break;
    case TPropertyKind::String:
        // A quote, a tab and a non-ASCII letter cannot all be written plainly between quotes, so
        // this exercises the escaping.
        value = QStringLiteral("x'y\t\u00FC");
        break;
    case TPropertyKind::Enumeration: {
        const QMetaEnum enumerator = meta.enumerator();
        value = enumerator.value(enumerator.keyCount() - 1);
        break;
    }
    case TPropertyKind::Set:
        value = meta.enumerator().value(0);
        break;
    case TPropertyKind::Strings:
        value = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        break;
    case TPropertyKind::Binary:
        // Includes a zero byte, which would cut the data short if it were handled as a C string.
        value = QByteArray::fromHex("00FF7F");
        break;
    default:
        return;
    }
    QVariant typed = value;
    // Converts to the property's exact type first, such as int to qint64. A failed convert clears
    // the variant, which is why the fallback writes the untouched value.
    if (typed.convert(meta.metaType()))
        meta.write(object, typed);
    else
        meta.write(object, value);
}

void ChangeEveryProperty(QObject *object, TPropertyCache &cache, int depth = 0)
{
    for (const TFormProperty &property : cache.Of(object->metaObject())) {
        // The depth limit ends the recursion if sub-objects refer to each other.
        // TextSettings.Font.Size needs only two levels below the object.
        if (property.Kind == TPropertyKind::SubObject && depth < 3) {
            if (QObject *sub = property.Meta.read(object).value<QObject *>())
                ChangeEveryProperty(sub, cache, depth + 1);
        } else {
            ChangeProperty(object, property);
        }
    }
}

QObject *NewRoot()
{
    return GlobalClassRegistry().CreateObject(QStringLiteral("TIntFrame"), nullptr);
}

} // namespace

TEST(TextFormRegistered, EveryRegisteredClassRoundTrips)
{
    RegisterTextFormTestClasses();
    TMessageCapture messages;
    const QStringList names = GlobalClassRegistry().ClassNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        // This class is already the root of every round.
        if (name == QLatin1String("TIntFrame"))
            continue;
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (changed ? " changed" : " new"));
            std::unique_ptr<QObject> root(NewRoot());
            ASSERT_NE(root, nullptr);
            root->setObjectName(QStringLiteral("IntFrame"));
            QObject *object = GlobalClassRegistry().CreateObject(name, root.get());
            if (!object)
                continue; // cannot stand directly on a worksheet
            object->setObjectName(QStringLiteral("Object"));
            if (changed) {
                TPropertyCache cache;
                ChangeEveryProperty(object, cache);
            }
            QString text;
            ASSERT_TRUE(ComponentToText(root.get(), text));
            // Without this check, an object missing from both texts would still let them compare
            // equal.
            ASSERT_TRUE(text.contains(QStringLiteral("object Object: ") + name));

            std::unique_ptr<QObject> copy(NewRoot());
            copy->setObjectName(QStringLiteral("IntFrame"));
            ASSERT_TRUE(TextToComponent(copy.get(), text));
            QString again;
            ASSERT_TRUE(ComponentToText(copy.get(), again));
            EXPECT_EQ(again, text);
            EXPECT_TRUE(messages.Messages.isEmpty());
        }
    }
}
