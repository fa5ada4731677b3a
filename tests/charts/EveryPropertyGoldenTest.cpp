#include "ChartClasses.h"
#include "ComponentProperties.h"
#include "Connection.h"
#include "GoldenSupport.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "StoredWorksheetTest.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A stored worksheet that sets, away from its default, every property the inspector's catalogue
// lists for its objects' look: the text settings and read-only flags of the grids, the filters'
// text settings. It is fetched through the worksheet file routine and saved back.
const QString StoredText = u"tests/charts/golden/every-property.txt"_s;

const QString Replies = uR"(
rule SET FILE
  output OK

rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record North | 100
  record South | 80

rule CONSOLIDATE TREE
  output ERROR
  field Error String
  record "Not served here."
)"_s;

// The value of a property path ("TextSettings.Font.Size") of the object as text: an
// enumeration or set by its names, a colour as its number, anything else as Qt converts it.
QString PathValue(const QObject *object, const QString &path)
{
    const QStringList names = path.split(u'.');
    for (qsizetype i = 0; object && i < names.size(); ++i) {
        const QMetaProperty property = FindMetaProperty(object, names.at(i));
        if (!property.isValid())
            return u"(not published)"_s;
        const QVariant value = property.read(object);
        if (i + 1 < names.size()) {
            object = ObjectValue(value);
            continue;
        }
        if (property.isEnumType()) {
            const QMetaEnum enumerator = property.enumerator();
            const int number = value.toInt();
            return enumerator.isFlag() ? QString::fromLatin1(enumerator.valueToKeys(number))
                                       : QString::fromLatin1(enumerator.valueToKey(number));
        }
        return value.toString();
    }
    return u"(no object)"_s;
}

class EveryPropertyGoldenTest : public StoredWorksheetTest
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_NO_FATAL_FAILURE(ConnectServer(Replies));
        ASSERT_NO_FATAL_FAILURE(OpenStored(u"Every"_s, StoredText));
    }

    TestSupport::MessageRecorder Messages;
};

// Saved unchanged, the worksheet is the stored text to the byte: no property line is lost.
TEST_F(EveryPropertyGoldenTest, SavedBackWithEveryPropertyLine)
{
    ASSERT_TRUE(Frame.Save());
    const QString saved = TestSupport::RequestTranscript(Server, {u"SET FILE"_s});
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_TRUE(TestSupport::MatchesGoldenFile(text, StoredText));
    EXPECT_TRUE(saved.contains(u"TextSettings.Font.Family"_s));
}

// The objects hold what the stored text gives them.
TEST_F(EveryPropertyGoldenTest, ObjectsHoldTheStoredValues)
{
    const struct
    {
        const char *Object;
        const char *Path;
        const char *Value;
    } cases[] = {
        {"TableAll", "ReadOnly", "true"},
        {"TableAll", "TextSettings.Font.Family", "DejaVu Serif"},
        {"TableAll", "TextSettings.Font.Size", "18"},
        {"TableAll", "TextSettings.Font.Style", "fsBold|fsItalic"},
        {"TableAll", "TextSettings.FontColor", "4280970938"}, // xFF2A6EBA
        {"TableAll", "TextSettings.HorzAlign", "Trailing"},
        {"TableAll", "TextSettings.VertAlign", "Leading"},
        {"TableAll", "TextSettings.WordWrap", "true"},
        {"TreeAll", "ReadOnly", "true"},
        {"TreeAll", "TextSettings.Font.Size", "15"},
        {"TreeAll", "TextSettings.VertAlign", "Trailing"},
        {"SparkAll", "TextSettings.Font.Style", "fsUnderline"},
        {"SparkAll", "TextSettings.FontColor", "4294901760"}, // xFFFF0000
        {"FilterItems", "TextSettings.Font.Size", "16"},
        {"FilterItems", "TextSettings.HorzAlign", "Center"},
        {"FilterItems", "TextSettings.VertAlign", "Center"},
        {"FilterItems", "TextSettings.WordWrap", "true"},
        {"FilterField", "TextSettings.FontColor", "4278255360"}, // xFF00FF00
        {"FilterField", "TextSettings.WordWrap", "true"},
        {"FilterTree", "TextSettings.Font.Style", "fsStrikeOut"},
        {"FilterAttributes", "TextSettings.HorzAlign", "Trailing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Object) + "." + c.Path);
        const QObject *object = FindOwnedComponent(&Frame, QString::fromLatin1(c.Object));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(PathValue(object, QString::fromLatin1(c.Path)).toStdString(), c.Value);
    }
}

} // namespace
