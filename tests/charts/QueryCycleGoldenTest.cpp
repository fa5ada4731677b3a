#include "ChartClasses.h"
#include "ComponentProperties.h"
#include "Connection.h"
#include "GoldenSupport.h"
#include "IntDataObject.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "StoredWorksheetTest.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The stored worksheet: a business chart, a map chart and a key-figure value that follow one
// items filter and set what enters their requests away from the defaults, so that what they
// store, send and answer is held against golden files.
const QString StoredText = u"tests/charts/golden/query-cycle.txt"_s;
const QStringList DataObjects{u"Chart1"_s, u"MapChart1"_s, u"Value1"_s};

class QueryCycleGoldenTest : public StoredWorksheetTest
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_NO_FATAL_FAILURE(ConnectServer(RegionReplies));
        ASSERT_NO_FATAL_FAILURE(OpenStored(u"Cycle"_s, StoredText));
    }

    QObject *Find(const QString &name) const { return FindOwnedComponent(&Frame, name); }

    // Sets a property of each data object as the inspector does and lets them ask again.
    void ChangeEach(const char *property, const QVariant &value)
    {
        for (const QString &name : DataObjects) {
            QObject *object = Find(name);
            ASSERT_NE(object, nullptr) << name.toStdString();
            ASSERT_TRUE(object->setProperty(property, value)) << name.toStdString() << property;
            QCoreApplication::processEvents();
        }
    }

    // What each data object answers for direct values over its last reply.
    QString DirectValues() const
    {
        QString text;
        for (const QString &name : DataObjects) {
            const auto *object = qobject_cast<IIntDataObject *>(Find(name));
            if (!object)
                return name + u" is no data object\n"_s;
            for (const TDirectKind kind : {dkValue, dkSum, dkCount})
                for (const QString &field : {u"Revenue"_s, u"Cost"_s, u"Missing"_s})
                    text += name + u' ' + field + u' ' + QString::number(int(kind)) + u' ' +
                            object->DirectValue(kind, field, {u"Region=North"_s}, false).ToText() +
                            u'\n';
        }
        return text;
    }
};

// Unchanged, the worksheet is written back as it was stored.
TEST_F(QueryCycleGoldenTest, UnchangedWorksheetIsWrittenBackAsStored)
{
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_TRUE(TestSupport::MatchesGoldenFile(text, StoredText));
}

// What the three objects ask on loading, after the changes a user makes in the inspector and
// after a division handed to them, what they answer for direct values, and the worksheet they
// write back, are the golden files to the byte.
TEST_F(QueryCycleGoldenTest, RequestsDirectValuesAndSavedTextStayByteForByte)
{
    QString answers = DirectValues();
    ChangeEach("Subtable", u"Returns"_s);
    ChangeEach("NullFactor", true);
    ChangeEach("GroupsToFilters", false);
    ChangeEach("VisualScript", QStringList{u"GROUP=Cost"_s});
    ChangeEach("Tablecalculation", QString());
    for (const QString &name : DataObjects) {
        auto *object = qobject_cast<IIntDataObject *>(Find(name));
        ASSERT_NE(object, nullptr);
        object->ChangeDivision(dvHundredThousand);
        QCoreApplication::processEvents();
    }
    answers += DirectValues();
    ChangeEach("Active", false);
    answers += DirectValues();

    EXPECT_TRUE(TestSupport::MatchesGoldenFile(
        TestSupport::RequestTranscript(Server, {u"CONSOLIDATE RECORDS"_s}),
        u"tests/charts/golden/query-cycle.requests"_s));
    EXPECT_TRUE(
        TestSupport::MatchesGoldenFile(answers, u"tests/charts/golden/query-cycle.direct"_s));
    ASSERT_TRUE(Frame.Save());
    EXPECT_TRUE(
        TestSupport::MatchesGoldenFile(TestSupport::RequestTranscript(Server, {u"SET FILE"_s}),
                                       u"tests/charts/golden/query-cycle.saved"_s));
}

} // namespace
