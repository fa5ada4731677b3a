#include "Wiring.h"
#include "ClassRegistry.h"
#include "ComponentProperties.h"
#include "DropClasses.h"
#include "EditorDirectLink.h"
#include "EditorFieldReference.h"
#include "InspectorNames.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntObjectOperations.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "Start.h"
#include "TreeCellOperations.h"
#include "UtilCollection.h"
#include "UtilGlobals.h"
#include "UtilVisual.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The program wired as main() wires it: the registrations before the application object, then
// the main window made, wired and built (its logon timer stopped: no dialog comes up).
class ProgramWiring : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        RegisterLibraries();
        Form = new TStartForm;
        RegisterWindowLibraries(*Form);
        Form->Build();
        Form->TimerLogon()->stop();
    }
    static void TearDownTestSuite()
    {
        delete Form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    // A new object of the registered class, owned by the host.
    QObject *Create(const QString &className)
    {
        return GlobalClassRegistry().CreateObject(className, &Host);
    }

    static inline QPointer<TStartForm> Form;
    QWidget Host;
};

// What a data object needs from the wiring, each where its class is meant to have it.
enum class TNeed
{
    FieldAdder,   // the field chooser adds the ticked fields to it
    EditorOpener, // its OpenEditor reaches its content editor
    DropSetUp,    // the objects panel's drop runs its set-up step
    Print,        // the worksheet's print and the print command reach it
    Share,        // the share command and the share button action reach it
    Scroll,       // the scroll button actions reach it
    Dimension,    // the dimension button action reaches it
    VisualFields, // the calculation editor lists its fields
    DirectFields, // the direct link wizard offers its fields
};

const char *NeedName(TNeed need)
{
    switch (need) {
    case TNeed::FieldAdder:
        return "FieldAdder";
    case TNeed::EditorOpener:
        return "EditorOpener";
    case TNeed::DropSetUp:
        return "DropSetUp";
    case TNeed::Print:
        return "Print";
    case TNeed::Share:
        return "Share";
    case TNeed::Scroll:
        return "Scroll";
    case TNeed::Dimension:
        return "Dimension";
    case TNeed::VisualFields:
        return "VisualFields";
    case TNeed::DirectFields:
        return "DirectFields";
    }
    return "";
}

struct TWiringCase
{
    const char *className;
    TNeed need;
};

// The content editor a class's OpenEditor goes through; true when the program registered it.
bool HasEditorOpener(const QString &className)
{
    const QMap<QString, std::function<bool()>> openers = {
        {u"TIntTable"_s, [] { return TableEditors() != nullptr; }},
        {u"TIntTree"_s, [] { return TreeEditors() != nullptr; }},
        {u"TIntSpark"_s, [] { return SparkEditors() != nullptr; }},
        {u"TIntChart"_s, [] { return ChartEditors() != nullptr; }},
        {u"TIntValue"_s, [] { return ValueEditors() != nullptr; }},
        {u"TIntMapChart"_s, [] { return MapChartEditors() != nullptr; }},
        {u"TIntWaterfall"_s, [] { return WaterfallEditors() != nullptr; }},
    };
    const auto opener = openers.constFind(className);
    return opener != openers.constEnd() && (*opener)();
}

class WiringTest : public ProgramWiring, public ::testing::WithParamInterface<TWiringCase>
{
protected:
    bool Present(const TWiringCase &c)
    {
        const QString className = QString::fromLatin1(c.className);
        switch (c.need) {
        case TNeed::FieldAdder:
            return HasFieldAdder(className);
        case TNeed::EditorOpener:
            return HasEditorOpener(className);
        case TNeed::DropSetUp: {
            const TDropClass drop = DropClassOf(className);
            return drop.Init && drop.SetUp;
        }
        case TNeed::Print:
            return Implements<IPrintableObject>(className);
        case TNeed::Share:
            return Implements<IShareObject>(className);
        case TNeed::Scroll:
            return Implements<IScrollObject>(className);
        case TNeed::Dimension:
            return Implements<IDimensionObject>(className);
        case TNeed::VisualFields:
            return HasVisualFieldSource(className);
        case TNeed::DirectFields:
            return HasDirectFields(className);
        }
        return false;
    }

    template<class TInterface>
    bool Implements(const QString &className)
    {
        std::unique_ptr<QObject> object(Create(className));
        return dynamic_cast<TInterface *>(object.get()) != nullptr;
    }
};

TEST_P(WiringTest, TheProgramWiresWhatThePartsGiveTheClass)
{
    const TWiringCase &c = GetParam();
    ASSERT_TRUE(GlobalClassRegistry().IsRegistered(QString::fromLatin1(c.className)));
    const bool present = Present(c);
    EXPECT_TRUE(present) << c.className << " lacks its " << NeedName(c.need);
}

constexpr TWiringCase WiringCases[] = {
    {"TIntTable", TNeed::FieldAdder},
    {"TIntTable", TNeed::EditorOpener},
    {"TIntTable", TNeed::DropSetUp},
    {"TIntTable", TNeed::Print},
    {"TIntTable", TNeed::Share},
    {"TIntTable", TNeed::Scroll},
    {"TIntTable", TNeed::Dimension},
    {"TIntTree", TNeed::FieldAdder},
    {"TIntTree", TNeed::EditorOpener},
    {"TIntTree", TNeed::DropSetUp},
    {"TIntTree", TNeed::Print},
    {"TIntTree", TNeed::Share},
    {"TIntTree", TNeed::Scroll},
    {"TIntSpark", TNeed::FieldAdder},
    {"TIntSpark", TNeed::EditorOpener},
    {"TIntSpark", TNeed::DropSetUp},
    {"TIntSpark", TNeed::Print},
    {"TIntSpark", TNeed::Share},
    {"TIntSpark", TNeed::Scroll},
    {"TIntSpark", TNeed::Dimension},
    {"TIntChart", TNeed::FieldAdder},
    {"TIntChart", TNeed::EditorOpener},
    {"TIntChart", TNeed::DropSetUp},
    {"TIntChart", TNeed::Print},
    {"TIntChart", TNeed::Share},
    {"TIntChart", TNeed::Dimension},
    {"TIntValue", TNeed::FieldAdder},
    {"TIntValue", TNeed::EditorOpener},
    {"TIntValue", TNeed::DropSetUp},
    {"TIntMapChart", TNeed::FieldAdder},
    {"TIntMapChart", TNeed::EditorOpener},
    {"TIntMapChart", TNeed::DropSetUp},
    {"TIntMapChart", TNeed::Print},
    {"TIntMapChart", TNeed::Share},
    {"TIntWaterfall", TNeed::EditorOpener},
    {"TIntWaterfall", TNeed::DropSetUp},
    {"TIntWaterfall", TNeed::Print},
    {"TIntWaterfall", TNeed::Share},
    {"TIntTile", TNeed::DropSetUp},
    {"TIntTable", TNeed::VisualFields},
    {"TIntTree", TNeed::VisualFields},
    {"TIntSpark", TNeed::VisualFields},
    {"TIntChart", TNeed::VisualFields},
    {"TIntValue", TNeed::VisualFields},
    {"TIntMapChart", TNeed::VisualFields},
    {"TIntTable", TNeed::DirectFields},
    {"TIntTree", TNeed::DirectFields},
    {"TIntChart", TNeed::DirectFields},
    {"TIntValue", TNeed::DirectFields},
    {"TIntMapChart", TNeed::DirectFields},
};

INSTANTIATE_TEST_SUITE_P(DataObjects, WiringTest, ::testing::ValuesIn(WiringCases),
                         [](const ::testing::TestParamInfo<TWiringCase> &info) {
                             return std::string(info.param.className) + "_" +
                                    NeedName(info.param.need);
                         });

// The catalogue of the inspector against the classes the program registers: every name the
// catalogue gives an object (a registered class or one of its sub-objects, at any depth) is
// published by it, except the names listed here.
class CatalogueWalkTest : public ProgramWiring
{
protected:
    // Collects, per class, the catalogue names the object does not publish, then walks into its
    // sub-objects (a class once).
    void Walk(QObject *object)
    {
        if (!object)
            return;
        const QString className = QLatin1StringView(object->metaObject()->className());
        if (Walked.contains(className))
            return;
        Walked.insert(className);
        const QStringList names = InspectorNames(object, false);
        for (const QString &name : names) {
            if (!InspectorPublishes(object, name))
                Missing[className].append(name);
        }
        for (const QString &entry : InspectorEntries(object))
            Matched.insert(entry);
        for (const TPublishedProperty &property : PublishedProperties(object->metaObject())) {
            const QMetaProperty meta = object->metaObject()->property(property.Index);
            const TPropertyKind kind = PropertyKindOf(meta);
            QObject *child = ObjectValue(meta.read(object));
            // A collection is met through an item of its own (the object is a throwaway).
            if (auto *collection = qobject_cast<TCollection *>(child);
                collection && kind == TPropertyKind::Collection)
                Walk(collection->Add());
            else if (kind == TPropertyKind::SubObject)
                Walk(child);
        }
    }

    QSet<QString> Walked;
    QSet<QString> Matched;
    QMap<QString, QStringList> Missing;
};

TEST_F(CatalogueWalkTest, EveryCatalogueNameIsPublishedSaveTheListedExceptions)
{
    TestSupport::MessageRecorder messages;
    const QStringList classes = GlobalClassRegistry().ClassNames();
    ASSERT_FALSE(classes.isEmpty());
    for (const QString &className : classes) {
        std::unique_ptr<QObject> object(Create(className));
        ASSERT_NE(object, nullptr) << className.toStdString();
        Walk(object.get());
    }
    // Names that mean nothing for the class here, or whose meaning lives elsewhere in the program.
    const QMap<QString, QStringList> exceptions = {
        {u"TIntMapChart"_s, {u"WrapMode"_s}},
        {u"TIntTableFilter"_s, {u"Help"_s}},
    };
    for (auto missing = Missing.cbegin(); missing != Missing.cend(); ++missing) {
        SCOPED_TRACE(missing.key().toStdString());
        QStringList names = missing.value();
        names.sort();
        EXPECT_EQ(names.join(u',').toStdString(),
                  exceptions.value(missing.key()).join(u',').toStdString());
    }
    for (auto exception = exceptions.cbegin(); exception != exceptions.cend(); ++exception)
        EXPECT_TRUE(Missing.contains(exception.key()))
            << "now published: " << exception.key().toStdString();
    // Entries of the charting library's sub-objects that the program keeps as plain values of
    // its own objects (a chart's title text, its legend's visibility).
    QStringList unmatched;
    for (const QString &entry : InspectorCatalogueClasses()) {
        if (!Matched.contains(entry))
            unmatched.append(entry);
    }
    EXPECT_EQ(unmatched.join(u',').toStdString(), "");
    EXPECT_TRUE(messages.messages().isEmpty());
}

} // namespace
