#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "MessageRecorder.h"
#include "UtilComponents.h"
#include "WorksheetClasses.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What the program's entry registers: classes of the list a worksheet text may name, the print
// dialog among them; any other class cannot be created by name.
TEST(RegisteredClasses, TheProgramRegistersOnlyClassesOfTheStreamingList)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    QStringList registered;
    for (const TClassRegistration &registration :
         WorksheetClassRegistrations() + ChartClassRegistrations())
        registered.append(registration.ClassName());
    EXPECT_TRUE(registered.contains(u"TPrintDialog"_s));
    for (const QString &name : registered) {
        EXPECT_TRUE(StreamClassNames().contains(name)) << name.toStdString();
        EXPECT_TRUE(GlobalClassRegistry().IsRegistered(name)) << name.toStdString();
    }
    EXPECT_EQ(GlobalClassRegistry().CreateObject(u"TIntGroupItem"_s, nullptr), nullptr);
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
