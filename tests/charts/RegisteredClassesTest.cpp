#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "MessageRecorder.h"
#include "UtilComponents.h"
#include "WorksheetClasses.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What the program's entry registers: every class it has of those a worksheet text may name,
// and nothing else, in the order of that list.
TEST(RegisteredClasses, TheProgramRegistersItsClassesInTheStreamingOrder)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    QStringList registered;
    for (const TClassRegistration &registration :
         WorksheetClassRegistrations() + ChartClassRegistrations())
        registered.append(registration.ClassName());
    EXPECT_TRUE(registered.contains(u"TPrintDialog"_s));

    const QStringList &order = StreamClassNames();
    qsizetype last = -1;
    for (const QString &name : GlobalClassRegistry().ClassNames()) {
        if (!registered.contains(name))
            continue; // a test's own class
        const qsizetype index = order.indexOf(name);
        EXPECT_GT(index, last) << name.toStdString() << " is not in its place";
        last = index;
    }
    for (const QString &name : registered)
        EXPECT_TRUE(GlobalClassRegistry().IsRegistered(name)) << name.toStdString();
}

// Every class the program registers stands on a worksheet, is written and reads back into the
// same text, without a message.
TEST(RegisteredClasses, EveryRegisteredClassOfTheProgramRoundTrips)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TestSupport::MessageRecorder messages;
    for (const TClassRegistration &registration :
         WorksheetClassRegistrations() + ChartClassRegistrations()) {
        const QString name = registration.ClassName();
        if (name == u"TIntFrame"_s)
            continue;
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QObject> root(
            GlobalClassRegistry().CreateObject(u"TIntFrame"_s, nullptr));
        root->setObjectName(u"IntFrame"_s);
        QObject *object = GlobalClassRegistry().CreateObject(name, root.get());
        ASSERT_NE(object, nullptr);
        object->setObjectName(u"Object"_s);
        QString text;
        ASSERT_TRUE(ComponentToText(root.get(), text));
        ASSERT_TRUE(text.contains(u"object Object: "_s + name)) << text.toStdString();

        const std::unique_ptr<QObject> copy(
            GlobalClassRegistry().CreateObject(u"TIntFrame"_s, nullptr));
        copy->setObjectName(u"IntFrame"_s);
        ASSERT_TRUE(TextToComponent(copy.get(), text));
        QString again;
        ASSERT_TRUE(ComponentToText(copy.get(), again));
        EXPECT_EQ(again.toStdString(), text.toStdString());
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(u'\n').toStdString();
}

} // namespace
