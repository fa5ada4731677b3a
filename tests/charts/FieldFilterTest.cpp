/*
 * Checks a field filter on Price: the condition it stores, the request line it makes of it, the
 * text on its button, and which calls make a dependent table query again. The fixture puts the
 * filter and a sales table that names it on one frame, keeps the table's first request as the
 * baseline, then empties the server's log, so the tests count what their own calls send. A
 * condition is one string, operator=value. SetItemProperty stores it without a request, while
 * SetItem and SetFilterKind send one when they change something.
 */
#include "ChartClasses.h"
#include "FilterDialogs.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilFilter.h"
#include "WorksheetClasses.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet with a field filter on Price and a record table that obeys it.
class FieldFilter : public testing::Test
{
protected:
    // The filter gets its object name and reference before the table is made, because the table
    // refers to it by the name FieldFilter1.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.Started());
        Filter = new TIntFieldFilter(&Frame);
        Filter->setObjectName(u"FieldFilter1"_s);
        Filter->SetReference(u"Price"_s);
        NewSalesTable(&Frame, u"Table1"_s, {u"FieldFilter1"_s});
        // Exactly one request must have arrived here, otherwise Plain would not be the table's
        // unfiltered request and the comparisons built on it would mean nothing.
        ASSERT_EQ(Queries().size(), 1);
        Plain = Queries().first();
        Server.Server.clearRequests();
    }
    // The default locale belongs to the whole process, so a test that changes it must not leave it
    // to the tests that run after it.
    void TearDown() override { QLocale::setDefault(FormerLocale); }

    QStringList Queries() const { return Server.Bodies(u"CONSOLIDATE RECORDS"_s); }

    TestSupport::MessageRecorder Messages;
    TFilterServer Server;
    // A default-constructed QLocale copies the default locale of that moment, which is before the
    // test body can change it.
    QLocale FormerLocale;
    // Declared after Server and so destroyed before it: the frame goes while the test server still
    // exists.
    TIntFrame Frame;
    TIntFieldFilter *Filter = nullptr;
    // The table's request without a condition.
    QString Plain;
};

TEST_F(FieldFilter, NewObjectDefaults)
{
    TIntFieldFilter filter;
    EXPECT_EQ(filter.FilterKind(), fkNumber);
    EXPECT_TRUE(filter.Item().isEmpty());
    EXPECT_TRUE(filter.Print());
    EXPECT_TRUE(filter.LoadSaveSettings());
    EXPECT_FALSE(filter.Fixed());
    EXPECT_TRUE(filter.Dimension().isEmpty());
    // The last two checks run after Init; the defaults above come from construction alone.
    filter.Init();
    EXPECT_FALSE(filter.TextSettings()->WordWrap()); // unlike the other filters
    EXPECT_EQ(filter.FindItem(u"Greater"_s), -1);
}

struct TFieldLinesCase
{
    QString Item;
    // Empty when there is no condition: the filter then adds no line at all, rather than a line
    // with empty brackets.
    QStringList Query;
    // The same condition without the FILTERFIELD= prefix.
    QString QueryLine;
};

class FieldFilterLines : public FieldFilter, public testing::WithParamInterface<TFieldLinesCase>
{
};

TEST_P(FieldFilterLines, RequestLineOfTheCondition)
{
    // InputQuery gets a list of its own, which must stay empty whatever the condition is.
    Filter->SetItemProperty(GetParam().Item);
    QStringList query, input;
    Filter->Query(query);
    Filter->InputQuery(input, true);
    EXPECT_EQ(query, GetParam().Query);
    EXPECT_EQ(Filter->QueryLine(), GetParam().QueryLine);
    EXPECT_TRUE(input.isEmpty());
}

// The stored text is split at its first "=". Equal=a]b=c[d gives the operator Equal and the value
// a]b=c[d; the second "=" belongs to the value and is written as a numeric character reference
// (61), as are the brackets and the line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFilterLines,
    testing::Values(
        TFieldLinesCase{QString(), {}, QString()},
        TFieldLinesCase{u"Greater=1000.5"_s,
                        {u"FILTERFIELD=[Price].[Greater].[1000.5]"_s},
                        u"[Price].[Greater].[1000.5]"_s},
        // A value that is no number is sent as it is stored.
        TFieldLinesCase{
            u"Equal=abc"_s, {u"FILTERFIELD=[Price].[Equal].[abc]"_s}, u"[Price].[Equal].[abc]"_s},
        // Without "=" the whole text is the operator, the value empty.
        TFieldLinesCase{u"Less"_s, {u"FILTERFIELD=[Price].[Less].[]"_s}, u"[Price].[Less].[]"_s},
        // A pasted value cannot break the request value apart.
        TFieldLinesCase{u"Equal=a]b=c[d\nx"_s,
                        {u"FILTERFIELD=[Price].[Equal].[a&#93;b&#61;c&#91;d&#10;x]"_s},
                        u"[Price].[Equal].[a&#93;b&#61;c&#91;d&#10;x]"_s}));

TEST_F(FieldFilter, ButtonShowsTheConditionInTheUsersNumberFormat)
{
    // The condition is stored with a decimal point whatever the locale. German shows 1000.5 as
    // 1000,5, without a group separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Filter->Text(), u"Price:\n("_s + Ln(u"All"_s) + u')');
    Filter->SetItem(u"Greater=1000.5"_s);
    EXPECT_EQ(Filter->Text(), u"Price:\n"_s + FilterOperatorText(u"Greater"_s) + u" 1000,5"_s);
    QString info;
    // ItemsText gives the same condition on one line, with a space where the button has a line
    // break.
    EXPECT_TRUE(Filter->ItemsText(true, info));
    EXPECT_EQ(info, u"Price: "_s + FilterOperatorText(u"Greater"_s) + u" 1000,5"_s);
    // A value that is no number shows as it is stored, as it is sent.
    Filter->SetItem(u"Equal=abc"_s);
    EXPECT_EQ(Filter->Text(), u"Price:\n"_s + FilterOperatorText(u"Equal"_s) + u" abc"_s);
    // An operator outside the list shows "<None>".
    Filter->SetItem(u"Around=5"_s);
    EXPECT_EQ(Filter->Text(), u"Price:\n<"_s + Ln(u"None"_s) + u"> 5"_s);
    // As text the value is not converted: 1000.50 keeps its point and its last zero even under the
    // German locale.
    Filter->SetFilterKind(fkText);
    Filter->SetItem(u"Starts=1000.50"_s);
    EXPECT_EQ(Filter->Text(), u"Price:\n"_s + FilterOperatorText(u"Starts"_s) + u" 1000.50"_s);
}

// SetItem trims its text, compares it with the stored condition and returns whether it changed. Of
// the calls below just two change something: the first Greater=10, and the blanks that clear it.
TEST_F(FieldFilter, SetItemNotifiesOnlyOnAChange)
{
    EXPECT_FALSE(Filter->SetItem(u"   "_s));
    EXPECT_TRUE(Filter->SetItem(u"  Greater=10  "_s));
    EXPECT_EQ(Filter->Item(), u"Greater=10"_s);
    EXPECT_FALSE(Filter->SetItem(u"Greater=10"_s));
    EXPECT_TRUE(Filter->SetItem(u"  "_s)); // blanks clear the condition
    EXPECT_TRUE(Filter->Item().isEmpty());
    EXPECT_FALSE(Filter->Clear());
    // Two changes, two requests: first with the filter line, then the plain one again after the
    // clearing. The calls that returned false sent nothing.
    EXPECT_EQ(
        Queries(),
        QStringList({WithFilterLines(Plain, {u"FILTERFIELD=[Price].[Greater].[10]"_s}), Plain}));
}

TEST_F(FieldFilter, KindChangeRequeriesAndKeepsTheCondition)
{
    Filter->SetItemProperty(u"Equal=5"_s);
    Filter->SetFilterKind(fkText);
    EXPECT_EQ(Filter->Item(), u"Equal=5"_s);
    // SetItemProperty sent nothing, so this one request comes from the change of kind. Setting the
    // same kind again leaves the count at 1.
    EXPECT_EQ(Queries().size(), 1);
    Filter->SetFilterKind(fkText);
    EXPECT_EQ(Queries().size(), 1);
}

TEST_F(FieldFilter, ViewSettingsKeepTheCondition)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"view.ini"_s);
    Filter->SetItemProperty(u"Less=3.25"_s);
    {
        // The block ends the ini object before the file is read, so the check sees what is on disk
        // once the object is gone.
        TRegistryIni ini(file);
        Filter->SaveSettings(ini);
    }
    // The section name includes the object name and the reference, so renaming either one leads to
    // another section. The value itself contains "=", so the line must be split at the first one
    // when it is read.
    EXPECT_EQ(TestSupport::readTextFile(file),
              u"[FieldFilter_FieldFilter1_Price]\nItem=Less=3.25\n\n"_s);
    // Emptied first, so that the condition found below can only come from the file.
    Filter->SetItemProperty(QString());
    {
        TRegistryIni ini(file);
        Filter->LoadSettings(ini);
    }
    EXPECT_EQ(Filter->Item(), u"Less=3.25"_s);
    EXPECT_EQ(Queries().size(), 0); // loading sends nothing
}

// The new reference is trimmed and becomes the caption too. Equal=5 was a condition on Price, so
// it is dropped instead of being applied to Amount, and the whole change costs one request.
TEST_F(FieldFilter, ReferenceChangeStartsAfresh)
{
    Filter->SetItemProperty(u"Equal=5"_s);
    Filter->SetReference(u" Amount "_s);
    EXPECT_EQ(Filter->Reference(), u"Amount"_s);
    EXPECT_EQ(Filter->Caption(), u"Amount"_s);
    EXPECT_TRUE(Filter->Item().isEmpty());
    EXPECT_EQ(Queries().size(), 1);
}

// Without the editors library's pickers the designer's choice counts as cancelled; the pickers
// themselves write the choice (FilterReferenceEditorsTest in the editors' tests).
TEST_F(FieldFilter, WithoutRegisteredPickersTheChoiceIsCancelled)
{
    TIntAttributesFilter attributes(&Frame);
    SetFilterReferenceEditors(nullptr);
    EXPECT_FALSE(Filter->FieldReference());
    EXPECT_FALSE(attributes.DimensionReference());
    // A cancelled choice writes nothing: Price stays, and the filter that had no reference still
    // has none.
    EXPECT_EQ(Filter->Reference(), u"Price"_s);
    EXPECT_TRUE(attributes.Reference().isEmpty());
}

} // namespace
