/*
 * Checks how the Qt meta-object of a class is turned into a list of published properties with
 * defaults, and how a registry ties stored names to classes and their factories. The small classes
 * at the top are the input: their Q_PROPERTY lines give the properties and their "Default." class
 * infos the defaults. The first tests read the static meta-objects directly; the later ones fill a
 * registry local to the test, so no registration carries over to another. The moc include at the
 * end is needed because the Q_OBJECT classes are defined in this source file.
 */
#include <gtest/gtest.h>

#include "ClassRegistry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

// Small classes shaped like worksheet objects: stored and unstored properties, declared
// defaults that differ from the constructor's values, enumerations and sets.
class TRegTestBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_CLASSINFO("Default.Count", "10000")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount STORED false)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(TRegAlign Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Default.Align", "alClient")
    Q_PROPERTY(TRegStyles Styles READ Styles WRITE SetStyles)
    Q_CLASSINFO("Default.Styles", "[fsBold, fsItalic]")
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(QObject *Link READ Link WRITE SetLink)

public:
    // Q_ENUM puts the key names into the meta-object, which is what lets the text alClient in
    // Default.Align stand for the value 2.
    enum TRegAlign
    {
        alNone,
        alTop,
        alClient
    };
    Q_ENUM(TRegAlign)
    enum TRegStyle
    {
        // Each style has a bit of its own, so a set is the OR of its members: the default [fsBold,
        // fsItalic] is 1 | 2 = 3.
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4
    };
    Q_DECLARE_FLAGS(TRegStyles, TRegStyle)
    Q_FLAG(TRegStyles)

    explicit TRegTestBase(QObject *owner = nullptr)
        : QObject(owner)
    {
    }

    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    // The property has no WRITE function, which makes it the read-only case: published and
    // readable, but not stored.
    QString IntOptions() const { return QStringLiteral("ioEditCut"); }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    bool Printable() const { return FPrintable; }
    void SetPrintable(bool value) { FPrintable = value; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value) { FRowCount = value; }
    double Width() const { return FWidth; }
    void SetWidth(double value) { FWidth = value; }
    TRegAlign Align() const { return FAlign; }
    void SetAlign(TRegAlign value) { FAlign = value; }
    TRegStyles Styles() const { return FStyles; }
    void SetStyles(TRegStyles value) { FStyles = value; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList &value) { FLines = value; }
    quint32 Color() const { return FColor; }
    void SetColor(quint32 value) { FColor = value; }
    QObject *Link() const { return FLink; }
    void SetLink(QObject *value) { FLink = value; }

private:
    int FCount = 20000; // the constructor's value differs from the declared default
    QString FCaption;
    // No Default.Active is declared, and a bool gets no implicit default, so even this initial
    // false does not count as one.
    bool FActive = false;
    bool FPrintable = true;
    int FRowCount = 0;
    // Width declares no default either, but a double falls back to 0, so a new object with 250
    // counts as changed.
    double FWidth = 250;
    TRegAlign FAlign = alClient;
    TRegStyles FStyles = TRegStyles(fsBold | fsItalic);
    QStringList FLines;
    quint32 FColor = 0xFF000000u;
    // The link does not own its target and turns null by itself when the target is destroyed.
    QPointer<QObject> FLink;
};

// Adds one property and declares Default.Count a second time, so a lookup has to prefer 5 here to
// the inherited 10000. The constructor's value of Count stays 20000.
class TRegTestDerived : public TRegTestBase
{
    Q_OBJECT
    Q_PROPERTY(int Extra READ Extra WRITE SetExtra)
    Q_CLASSINFO("Default.Extra", "-3")
    Q_CLASSINFO("Default.Count", "5")

public:
    explicit TRegTestDerived(QObject *owner = nullptr)
        : TRegTestBase(owner)
    {
    }
    int Extra() const { return FExtra; }
    void SetExtra(int value) { FExtra = value; }

private:
    int FExtra = -3;
};

// QWidget brings many properties of its own, from which Level has to be told apart. The
// constructor takes a QWidget as owner, so a factory cannot pass it just any QObject.
class TRegTestWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Level READ Level WRITE SetLevel)
    Q_CLASSINFO("Default.Level", "7")

public:
    explicit TRegTestWidget(QWidget *owner = nullptr)
        : QWidget(owner)
    {
    }
    int Level() const { return FLevel; }
    void SetLevel(int value) { FLevel = value; }

private:
    int FLevel = 7;
};

// The declared default is a word that cannot be read as an int. The getter and setter hold no
// value, since the test looks at the property's description and never at an object.
class TRegTestBadDefault : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Default.Size", "large")

public:
    explicit TRegTestBadDefault(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    int Size() const { return 0; }
    void SetSize(int) {}
};

namespace {

// Keeps the order and any duplicates, so comparing the result with a list also checks the
// sequence.
QStringList NamesOf(const QList<TPublishedProperty> &properties)
{
    QStringList names;
    for (const TPublishedProperty &p : properties)
        names.append(p.Name);
    return names;
}

// An unknown name fails the running test but does not end it: the caller gets an empty property
// and goes on, instead of reading from an optional without a value.
TPublishedProperty PropertyOf(const QMetaObject *metaObject, const char *name)
{
    const std::optional<TPublishedProperty> p =
        FindPublishedProperty(metaObject, QString::fromLatin1(name));
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(TPublishedProperty());
}

} // namespace

TEST(ClassRegistry, PublishesOwnPropertiesInDeclarationOrder)
{
    // Published is wider than stored: the read-only IntOptions and the unstored RowCount are in
    // this list too.
    const QStringList expected{
        QStringLiteral("Count"),  QStringLiteral("Caption"),   QStringLiteral("IntOptions"),
        QStringLiteral("Active"), QStringLiteral("Printable"), QStringLiteral("RowCount"),
        QStringLiteral("Width"),  QStringLiteral("Align"),     QStringLiteral("Styles"),
        QStringLiteral("Lines"),  QStringLiteral("Color"),     QStringLiteral("Link")};
    EXPECT_EQ(NamesOf(PublishedProperties(&TRegTestBase::staticMetaObject)), expected);
    // QObject's objectName is the framework's, not a published property of ours.
    EXPECT_FALSE(
        FindPublishedProperty(&TRegTestBase::staticMetaObject, QStringLiteral("objectName")));
    // A name that no class declares, an empty name and a null meta-object all give an empty
    // result.
    EXPECT_FALSE(
        FindPublishedProperty(&TRegTestBase::staticMetaObject, QStringLiteral("Messenger")));
    EXPECT_FALSE(FindPublishedProperty(&TRegTestBase::staticMetaObject, QString()));
    EXPECT_TRUE(PublishedProperties(nullptr).isEmpty());
}

TEST(ClassRegistry, InheritedPropertiesComeFirst)
{
    const QStringList names = NamesOf(PublishedProperties(&TRegTestDerived::staticMetaObject));
    // The 12 properties of the base plus Extra. The second Default.Count changes a default and
    // adds no second Count.
    ASSERT_EQ(names.size(), 13);
    EXPECT_EQ(names.first(), QStringLiteral("Count"));
    EXPECT_EQ(names.last(), QStringLiteral("Extra"));
}

TEST(ClassRegistry, WidgetPropertiesOfTheFrameworkAreLeftOut)
{
    EXPECT_EQ(NamesOf(PublishedProperties(&TRegTestWidget::staticMetaObject)),
              QStringList{QStringLiteral("Level")});
}

TEST(ClassRegistry, StoredLeavesOutReadOnlyAndUnstored)
{
    const QStringList names = NamesOf(StoredProperties(&TRegTestBase::staticMetaObject));
    EXPECT_FALSE(names.contains(QStringLiteral("IntOptions")));
    EXPECT_FALSE(names.contains(QStringLiteral("RowCount")));
    // 12 published properties less IntOptions and RowCount.
    EXPECT_EQ(names.size(), 10);
    EXPECT_FALSE(PropertyOf(&TRegTestBase::staticMetaObject, "IntOptions").Stored);
    EXPECT_TRUE(PropertyOf(&TRegTestBase::staticMetaObject, "IntOptions").Readable);
    EXPECT_FALSE(PropertyOf(&TRegTestBase::staticMetaObject, "IntOptions").Writable);
}

// One expected result. Default is read only where HasDefault is true, so the row for Active can
// leave it invalid.
struct DefaultRow
{
    const char *Property;
    bool HasDefault;
    QVariant Default;
};

TEST(ClassRegistry, DeclaredAndImplicitDefaults)
{
    // Count, Printable and Color declare their defaults. Caption, Width and Lines declare none and
    // get the empty value of their type: an empty string, 0.0 and an empty list.
    const QList<DefaultRow> rows{
        {"Count", true, 10000},         {"Caption", true, QString()},
        {"Active", false, QVariant()}, // no declared default: always written
        {"Printable", true, true},      {"Width", true, 0.0},
        {"Lines", true, QStringList()}, {"Color", true, 0xFF000000u},
    };
    for (const DefaultRow &row : rows) {
        const TPublishedProperty p = PropertyOf(&TRegTestBase::staticMetaObject, row.Property);
        EXPECT_EQ(p.HasDefault, row.HasDefault) << row.Property;
        if (row.HasDefault)
            EXPECT_TRUE(IsDefaultValue(p, row.Default)) << row.Property;
    }
}

TEST(ClassRegistry, DeclaredDefaultMayDifferFromConstructorValue)
{
    // The comparison is with the declared default and not with what the constructor sets: the
    // initial 20000 counts as changed, while 10000 counts as default although no new object starts
    // with it.
    TRegTestBase object;
    const TPublishedProperty count = PropertyOf(&TRegTestBase::staticMetaObject, "Count");
    EXPECT_EQ(count.DeclaredDefault, QStringLiteral("10000"));
    EXPECT_EQ(count.Default.toInt(), 10000);
    EXPECT_FALSE(IsDefaultValue(count, object.property("Count")));
    object.SetCount(10000);
    EXPECT_TRUE(IsDefaultValue(count, object.property("Count")));
}

TEST(ClassRegistry, ValuesOfObjectsCompareWithDefaults)
{
    TRegTestBase object;
    const QMetaObject *mo = &TRegTestBase::staticMetaObject;
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Align"), object.property("Align")));
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Styles"), object.property("Styles")));
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Printable"), object.property("Printable")));
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Color"), object.property("Color")));
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Lines"), object.property("Lines")));
    // A null pointer counts as the default of an object property without any declaration.
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Link"), object.property("Link")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Width"), object.property("Width")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Active"), object.property("Active")));

    object.SetAlign(TRegTestBase::alTop);
    object.SetStyles(TRegTestBase::fsUnderline);
    object.SetPrintable(false);
    object.SetColor(0xFFFFFFFFu);
    object.SetLines({QStringLiteral("a")});
    // Linking the object to itself gives a non-null pointer without a second object to keep alive.
    object.SetLink(&object);
    // Width goes the opposite way to the others: from 250, which is not the default, to 0, which
    // is.
    object.SetWidth(0);
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Align"), object.property("Align")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Styles"), object.property("Styles")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Printable"), object.property("Printable")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Color"), object.property("Color")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Lines"), object.property("Lines")));
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Link"), object.property("Link")));
    EXPECT_TRUE(IsDefaultValue(PropertyOf(mo, "Width"), object.property("Width")));
    // An invalid variant is not taken for zero, though zero is the default here.
    EXPECT_FALSE(IsDefaultValue(PropertyOf(mo, "Width"), QVariant()));
}

TEST(ClassRegistry, SubclassDeclaresItsOwnDefaultAndInheritsTheRest)
{
    const QMetaObject *mo = &TRegTestDerived::staticMetaObject;
    // The declaration nearest to the class asked about wins, and Printable, which the subclass
    // does not mention, is found in the base.
    EXPECT_EQ(PropertyOf(mo, "Count").Default.toInt(), 5);
    EXPECT_EQ(PropertyOf(mo, "Extra").Default.toInt(), -3);
    EXPECT_TRUE(PropertyOf(mo, "Printable").Default.toBool());
    // Asking the base after the subclass shows that the subclass's 5 has not replaced the base's
    // own default.
    EXPECT_EQ(PropertyOf(&TRegTestBase::staticMetaObject, "Count").Default.toInt(), 10000);
}

TEST(ClassRegistry, DefaultThatDoesNotFitItsTypeCountsAsNone)
{
    const TPublishedProperty p = PropertyOf(&TRegTestBadDefault::staticMetaObject, "Size");
    // Text that cannot be converted leaves the property without a default, so no value matches,
    // not even the 0 its getter returns. The property itself stays stored.
    EXPECT_FALSE(p.HasDefault);
    EXPECT_TRUE(p.Stored);
    EXPECT_FALSE(IsDefaultValue(p, 0));
}

TEST(ClassRegistry, RegistersOnceAndCreatesByName)
{
    TClassRegistry registry;
    EXPECT_TRUE(registry.Register<TRegTestBase>());
    // A second registration is refused and leaves the first one in place, so the list below has
    // the name once.
    EXPECT_FALSE(registry.Register<TRegTestBase>());
    EXPECT_TRUE(registry.Register<TRegTestDerived>());
    EXPECT_EQ(registry.ClassNames(),
              (QStringList{QStringLiteral("TRegTestBase"), QStringLiteral("TRegTestDerived")}));

    // The owner is on the stack and deletes the created object as its child, so the test must not
    // delete it.
    QObject owner;
    QObject *created = registry.CreateObject(QStringLiteral("TRegTestDerived"), &owner);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parent(), &owner);
    EXPECT_STREQ(created->metaObject()->className(), "TRegTestDerived");
    EXPECT_EQ(registry.StoredClassName(created), QStringLiteral("TRegTestDerived"));

    const TRegisteredClass *derived = registry.FindClass(QStringLiteral("TRegTestDerived"));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->ParentClassName, QStringLiteral("TRegTestBase"));
    EXPECT_EQ(derived->Properties().size(), 13);
    // The 10 stored properties of the base plus Extra, against 13 published ones.
    EXPECT_EQ(derived->Stored().size(), 11);
    // QObject is not registered, so the base has no parent to name and the field stays empty.
    EXPECT_EQ(registry.FindClass(QStringLiteral("TRegTestBase"))->ParentClassName, QString());
}

TEST(ClassRegistry, UnknownNamesAreRejectedCleanly)
{
    TClassRegistry registry;
    registry.Register<TRegTestBase>();
    QObject owner;
    // A made-up name, an empty one, a wrong case, a subclass of the registered class and the
    // framework's base. Names must match exactly, and an unregistered subclass does not fall back
    // to its registered parent.
    const QStringList unknown{QStringLiteral("TIntNothing"), QString(),
                              QStringLiteral("tregtestbase"), QStringLiteral("TRegTestDerived"),
                              QStringLiteral("QObject")};
    for (const QString &name : unknown) {
        EXPECT_FALSE(registry.IsRegistered(name)) << name.toStdString();
        EXPECT_EQ(registry.FindClass(name), nullptr);
        EXPECT_EQ(registry.CreateObject(name, &owner), nullptr) << name.toStdString();
    }
    // A refused creation must not leave a half-made child with the owner.
    EXPECT_TRUE(owner.children().isEmpty());
    EXPECT_EQ(registry.FindClass(&TRegTestDerived::staticMetaObject), nullptr);
    // The cast spells out that the overload taking a meta-object is meant, not the one taking a
    // name.
    EXPECT_EQ(registry.FindClass(static_cast<const QMetaObject *>(nullptr)), nullptr);
    // A registration needs both a meta-object and a factory that can be called; with either one
    // empty it returns false.
    EXPECT_FALSE(registry.Register(nullptr, TClassRegistry::FactoryOf<TRegTestBase>()));
    EXPECT_FALSE(registry.Register(&TRegTestDerived::staticMetaObject, TComponentFactory()));
}

TEST(ClassRegistry, StoredNameMayDifferFromClassName)
{
    TClassRegistry registry;
    EXPECT_TRUE(registry.Register<TRegTestBase>(QStringLiteral("TIntTable")));
    // The stored name replaces the class name as the key, so the C++ name no longer finds the
    // class.
    EXPECT_FALSE(registry.IsRegistered(QStringLiteral("TRegTestBase")));
    // Without an owner nothing else deletes the object, so the unique_ptr takes it.
    std::unique_ptr<QObject> table(registry.CreateObject(QStringLiteral("TIntTable"), nullptr));
    ASSERT_TRUE(table);
    EXPECT_EQ(registry.StoredClassName(table.get()), QStringLiteral("TIntTable"));
    TRegTestDerived derived;
    // An object of an unregistered class goes by its own class name and not by the stored name of
    // its registered parent. A null object gives an empty string.
    EXPECT_EQ(registry.StoredClassName(&derived), QStringLiteral("TRegTestDerived"));
    EXPECT_EQ(registry.StoredClassName(nullptr), QString());
    EXPECT_TRUE(registry.Register<TRegTestDerived>());
    // The parent is named as it is stored, TIntTable, and not by its C++ name TRegTestBase.
    EXPECT_EQ(registry.FindClass(QStringLiteral("TRegTestDerived"))->ParentClassName,
              QStringLiteral("TIntTable"));
}

// The answer is kept per class for the walks over a worksheet; a later registration must still
// count, for the class itself and for its subclasses.
TEST(ClassRegistry, InheritsRegisteredFollowsLaterRegistrations)
{
    TClassRegistry registry;
    const QMetaObject *base = &TRegTestBase::staticMetaObject;
    const QMetaObject *derived = &TRegTestDerived::staticMetaObject;
    // These early questions are more than a check: without them there would be no earlier "no" for
    // the registration below to overturn.
    EXPECT_FALSE(registry.InheritsRegistered(base));
    EXPECT_FALSE(registry.InheritsRegistered(derived));
    EXPECT_FALSE(registry.InheritsRegistered(nullptr));
    EXPECT_TRUE(registry.Register<TRegTestBase>());
    EXPECT_TRUE(registry.InheritsRegistered(base));
    EXPECT_TRUE(registry.InheritsRegistered(derived));
    // The relation runs only from a class up to its ancestors: QObject is the base of a registered
    // class but does not inherit from one.
    EXPECT_FALSE(registry.InheritsRegistered(&QObject::staticMetaObject));
}

TEST(ClassRegistry, WidgetClassNeedsAWidgetOwner)
{
    TClassRegistry registry;
    registry.Register<TRegTestWidget>();
    QObject plainOwner;
    // A plain QObject cannot be the parent of a widget, so creation gives null rather than a
    // widget without the owner asked for.
    EXPECT_EQ(registry.CreateObject(QStringLiteral("TRegTestWidget"), &plainOwner), nullptr);
    QWidget widgetOwner;
    QObject *created = registry.CreateObject(QStringLiteral("TRegTestWidget"), &widgetOwner);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parent(), &widgetOwner);
    // No owner at all is allowed, unlike an owner of the wrong kind; the widget then has no parent
    // and the unique_ptr deletes it.
    std::unique_ptr<QObject> orphan(
        registry.CreateObject(QStringLiteral("TRegTestWidget"), nullptr));
    EXPECT_TRUE(orphan);
}

TEST(ClassRegistry, StreamClassListHasThirtyThreeNamesInOrder)
{
    const QStringList &names = StreamClassNames();
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names.first(), QStringLiteral("TPrintDialog"));
    EXPECT_EQ(names.at(7), QStringLiteral("TIntFrame"));
    EXPECT_EQ(names.at(23), QStringLiteral("TIntTable"));
    EXPECT_EQ(names.last(), QStringLiteral("TIntWaterfall"));
    // A set drops duplicates, so a size of 33 again proves that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), 33);
}

TEST(ClassRegistry, RegisterClassesKeepsTheFixedOrderAndRunsOnce)
{
    TClassRegistry registry;
    // The classes are listed in another order than the one expected back, and the subclass stands
    // before its base, which must not keep either from being registered.
    const QList<TClassRegistration> classes{
        ClassRegistration<TRegTestWidget>(),
        ClassRegistration<TRegTestDerived>(QStringLiteral("TIntTable")),
        ClassRegistration<TRegTestBase>(QStringLiteral("TIntButton")),
    };
    EXPECT_EQ(RegisterClasses(registry, classes), 3);
    EXPECT_EQ(registry.ClassNames(),
              (QStringList{QStringLiteral("TIntButton"), QStringLiteral("TIntTable"),
                           QStringLiteral("TRegTestWidget")}));
    // The result counts new registrations only, so a second run with the same list gives 0 and
    // leaves the three names as they were.
    EXPECT_EQ(RegisterClasses(registry, classes), 0);
    EXPECT_EQ(registry.ClassNames().size(), 3);

    const QStringList missing = MissingStreamClasses(registry);
    // 33 stream names less TIntButton and TIntTable. TRegTestWidget is registered too but is not a
    // stream name, so it does not lower the count.
    EXPECT_EQ(missing.size(), 31);
    EXPECT_FALSE(missing.contains(QStringLiteral("TIntTable")));
    EXPECT_TRUE(missing.contains(QStringLiteral("TIntTile")));
}

TEST(ClassRegistry, ProgramHasOneRegistry)
{
    // Comparing addresses shows that both calls return the same object and not two equal ones.
    EXPECT_EQ(&GlobalClassRegistry(), &GlobalClassRegistry());
}

#include "ClassRegistryTest.moc"
