/*
 * Checks the script reader and writer against each other: lines are loaded into canvases, saved
 * again and compared as text. The golden tests demand identical text, while the lenience rows pin
 * down what the reader normalises, drops or replaces by a default. The link tests follow node ids
 * through loading and saving, because a link exists in the script only as an id in an input line.
 * The description tests need no canvas and call the escaping functions directly.
 */
#include "VisualEditorTesting.h"

#include "TestSupport.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualScript.h"

#include <QLocale>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Reads scripts into canvases as the editor window does, one canvas per accepted group.
class VisualScriptTest : public VisualEditorFixture
{
protected:
    // The callback makes a canvas for a group the reader passes on, names it and hands back a raw
    // pointer for the reader to fill. Ownership stays in canvases, which is not emptied between
    // calls, so pointers from a first Load remain valid after a second one. The returned list
    // holds just the groups of this call, in the order the reader asked for them.
    QList<TVisualGroup *> Load(const QStringList &script)
    {
        QList<TVisualGroup *> groups;
        LoadVisualScript(script, *editor, [this, &groups](const QString &field) {
            canvases.push_back(std::make_unique<TVisualGroup>(editor.get()));
            canvases.back()->SetField(field);
            groups.append(canvases.back().get());
            return canvases.back().get();
        });
        return groups;
    }

    // Saves only what Load returned, so a group the reader rejects shows up as lines absent from
    // the result.
    QStringList RoundTrip(const QStringList &script)
    {
        QStringList written;
        SaveVisualGroups(Load(script), written);
        return written;
    }

    // Text that ends in a newline splits into one empty last piece, which is no script line. Just
    // that one is removed: "a\n\n" still gives "a" and an empty line, and empty text gives an
    // empty list.
    static QStringList Lines(const QString &text)
    {
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Owns the canvases behind the raw pointers that Load returns. Growth of the vector moves the
    // unique_ptrs, not the canvases themselves.
    std::vector<std::unique_ptr<TVisualGroup>> canvases;
};

TEST_F(VisualScriptTest, GoldenScriptOfEveryKindWritesBackByteIdentical)
{
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(QStringLiteral("tests/visual/golden/every-kind.script")));
    ASSERT_FALSE(golden.isEmpty());
    const QList<TVisualGroup *> groups = Load(Lines(golden));
    // An assertion, not an expectation: at() below must not be reached with an index out of range.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0)->Items().size(), 3);
    EXPECT_EQ(groups.at(0)->Links().size(), 2u);
    // Infos holds unescaped text. The second line begins with a real tab, and its "&amp;" is five
    // literal characters, which the reader must not unescape a second time.
    EXPECT_EQ(groups.at(0)->Infos(),
              QStringList({QStringLiteral("Revenue minus cost"),
                           QStringLiteral("\tper city = [Margin] &amp; <Tab>")}));
    QStringList written;
    SaveVisualGroups(groups, written);
    // join puts newlines only between the lines, so the closing one is added by hand.
    EXPECT_EQ(written.join(u'\n') + u'\n', golden);
}

TEST_F(VisualScriptTest, LookupKeepsItsThirteenPositionsAndFiltersTenth)
{
    const QList<TVisualGroup *> groups = Load(Lines(TestSupport::readTextFile(
        TestSupport::sourcePath(QStringLiteral("tests/visual/golden/every-kind.script")))));
    ASSERT_EQ(groups.size(), 2);
    const TVisualItem *lookup = groups.at(1)->Items().at(5);
    ASSERT_EQ(lookup->Name(), QStringLiteral("Lookup"));
    EXPECT_EQ(lookup->Table(), QStringLiteral("Sales"));
    EXPECT_EQ(lookup->DateOffset(), -12);
    EXPECT_EQ(lookup->Filters(), QStringLiteral("[FilterRegion],[FilterAreas]"));
    EXPECT_EQ(lookup->DateCalc(), QStringLiteral("OffsetYear"));
    EXPECT_EQ(lookup->Strings(), QStringLiteral("[Comment]"));
    QStringList lines;
    lookup->SaveVisual(lines);
    const QStringList inputs = lines.filter(QStringLiteral("ITEMINPUT="));
    // Stops the test on a wrong count, as the index below relies on it.
    ASSERT_EQ(inputs.size(), 13);
    // Positions count from 0, so index 9 is the tenth input line. Both filter names share that one
    // line, joined by a comma, and so do not shift the positions after it.
    EXPECT_EQ(inputs.at(9), QStringLiteral("ITEMINPUT=[FilterRegion],[FilterAreas]"));
}

TEST_F(VisualScriptTest, NumberIsWrittenInTheFixedFormatWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default, which is put back below. Only
    // non-fatal checks may stand in between: an ASSERT would leave the function early and the
    // German locale would leak into later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TVisualGroup canvas(editor.get());
    TVisualItem *number = canvas.NewItem(QStringLiteral("Number"), QStringLiteral("Number"), 0);
    canvas.AddItem(number);
    number->SetDouble(1234.5);
    number->setPos(10.5, 20.5);
    QStringList lines;
    number->SaveVisual(lines);
    // Has to run before the locale is restored, since the shown text follows it ("1.234,5") while
    // the script text does not ("1234.5").
    EXPECT_EQ(number->DisplayText(), QStringLiteral("Number:\n1.234,5"));
    QLocale::setDefault(previous);
    // Skips the ITEM and ITEMID lines, as the id is not set by this test. The position 10.5, 20.5
    // is written as 10 and 20, where qRound would give 11 and 21.
    EXPECT_EQ(lines.mid(2), QStringList({QStringLiteral("ITEMINPUT=1234.5"),
                                         QStringLiteral("ITEMX=10"), QStringLiteral("ITEMY=20")}));
}

// What the lenient reader makes of one node written in many ways: (input lines, expected lines
// written back).
struct TLenienceRow
{
    // Only labels the row in a failure message.
    const char *Name;
    QStringList Script;
    QStringList Expected;
};

class VisualScriptLenienceTest : public VisualScriptTest,
                                 public ::testing::WithParamInterface<TLenienceRow>
{
};

TEST_P(VisualScriptLenienceTest, ReadsWhatItCanAndSkipsTheRest)
{
    const TLenienceRow &row = GetParam();
    QStringList written = RoundTrip(row.Script);
    EXPECT_EQ(written, row.Expected) << row.Name;
}

// The opening lines of a group without a description. The writer puts out the GROUPINFOS line even
// when it is empty, so expected scripts have it where the input has none.
QStringList Head(const QString &group = QStringLiteral("Margin"))
{
    return {u"GROUP=" + group, QStringLiteral("GROUPINFOS=")};
}

const QString Id1 = QStringLiteral("{1}");

// Expected lines show the writer's form, not the input's. Field read with one input line comes
// back with two, the second empty. Var21 is one past the double's last field, so its group goes,
// along with the node lines up to the next GROUP. "1,5" is no number and "1.5" no whole position,
// so both become 0, as does "ten". Filter given two input lines keeps neither and writes four
// empty ones, while Today writes none at all. An ITEM line before the first GROUP is lost, and the
// ITEMID after that GROUP does not revive it.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualScriptLenienceTest,
    ::testing::Values(
        TLenienceRow{"keys in any case with blanks, kind in lower case",
                     {QStringLiteral(" group =Margin"), QStringLiteral(" item= field"),
                      QStringLiteral("itemId={1}"), QStringLiteral("ItemInput=Cost"),
                      QStringLiteral("ITEMx=5"), QStringLiteral("itemy =-7")},
                     Head() +
                         QStringList{QStringLiteral("ITEM=Field"), QStringLiteral("ITEMID={1}"),
                                     QStringLiteral("ITEMINPUT=Cost"), QStringLiteral("ITEMINPUT="),
                                     QStringLiteral("ITEMX=5"), QStringLiteral("ITEMY=-7")}},
        TLenienceRow{"unknown group dropped with its nodes",
                     {QStringLiteral("GROUP=Var21"), QStringLiteral("ITEM=Number"),
                      QStringLiteral("ITEMID={1}"), QStringLiteral("GROUP=Cost"),
                      QStringLiteral("GROUPINFOS=x")},
                     {QStringLiteral("GROUP=Cost"), QStringLiteral("GROUPINFOS=x")}},
        TLenienceRow{"unknown kind and its lines skipped, lines without = ignored",
                     {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Warp"),
                      QStringLiteral("ITEMID={9}"), QStringLiteral("ITEMINPUT=x"),
                      QStringLiteral("no equal sign"), QStringLiteral("OTHER=1")},
                     Head()},
        TLenienceRow{"surplus inputs and bad numbers",
                     {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Number"),
                      QStringLiteral("ITEMID={1}"), QStringLiteral("ITEMINPUT=1,5"),
                      QStringLiteral("ITEMINPUT=surplus"), QStringLiteral("ITEMCOLOR=blue"),
                      QStringLiteral("ITEMX=1.5"), QStringLiteral("ITEMY=ten")},
                     Head() + QStringList{QStringLiteral("ITEM=Number"),
                                          QStringLiteral("ITEMID={1}"),
                                          QStringLiteral("ITEMINPUT=0"), QStringLiteral("ITEMX=0"),
                                          QStringLiteral("ITEMY=0")}},
        TLenienceRow{"Filter with two input lines has no filter; Today ignores inputs",
                     {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Filter"),
                      QStringLiteral("ITEMID={1}"), QStringLiteral("ITEMINPUT=a"),
                      QStringLiteral("ITEMINPUT=b"), QStringLiteral("ITEM=Today"),
                      QStringLiteral("ITEMID={2}"), QStringLiteral("ITEMINPUT={1}")},
                     Head() +
                         QStringList{QStringLiteral("ITEM=Filter"), QStringLiteral("ITEMID={1}"),
                                     QStringLiteral("ITEMINPUT="), QStringLiteral("ITEMINPUT="),
                                     QStringLiteral("ITEMINPUT="), QStringLiteral("ITEMINPUT="),
                                     QStringLiteral("ITEMX=0"), QStringLiteral("ITEMY=0"),
                                     QStringLiteral("ITEM=Today"), QStringLiteral("ITEMID={2}"),
                                     QStringLiteral("ITEMX=0"), QStringLiteral("ITEMY=0")}},
        TLenienceRow{"node lines before any group or node are ignored",
                     {QStringLiteral("ITEM=Number"), QStringLiteral("GROUP=Margin"),
                      QStringLiteral("ITEMID={1}"), QStringLiteral("ITEMX=3")},
                     Head()},
        TLenienceRow{"an operator writes one line per input, Case its two inputs and list",
                     {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Round"),
                      QStringLiteral("ITEMID={1}"), QStringLiteral("ITEM=Case"),
                      QStringLiteral("ITEMID={2}"), QStringLiteral("ITEMINPUT={1}"),
                      QStringLiteral("ITEMINPUT={1}"), QStringLiteral("ITEMINPUT=A")},
                     Head() +
                         QStringList{QStringLiteral("ITEM=Round"), QStringLiteral("ITEMID={1}"),
                                     QStringLiteral("ITEMINPUT="), QStringLiteral("ITEMX=0"),
                                     QStringLiteral("ITEMY=0"), QStringLiteral("ITEM=Case"),
                                     QStringLiteral("ITEMID={2}"), QStringLiteral("ITEMINPUT={1}"),
                                     QStringLiteral("ITEMINPUT={1}"), QStringLiteral("ITEMINPUT=A"),
                                     QStringLiteral("ITEMX=0"), QStringLiteral("ITEMY=0")}}));

// An input names its source by id, so a link from a node with a blank id would be written like an
// unlinked input and be gone after the next load.
TEST_F(VisualScriptTest, BlankIdGetsAFreshOneSoItsLinksSurviveSaving)
{
    const QList<TVisualGroup *> groups = Load(
        {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Today"), QStringLiteral("ITEMID=  "),
         QStringLiteral("ITEM=Round"), QStringLiteral("ITEMID={2}")});
    ASSERT_EQ(groups.size(), 1);
    TVisualGroup *canvas = groups.first();
    TVisualItem *today = canvas->Items().at(0);
    // The length of a braced UUID: 32 digits, 4 hyphens and 2 braces.
    EXPECT_EQ(today->Id().size(), 38);
    canvas->DragLink(today, 3, canvas->Items().at(1), 1);
    QStringList lines;
    canvas->SaveVisual(lines);
    EXPECT_TRUE(lines.contains(u"ITEMINPUT=" + today->Id()));
    // Loading the saved lines again proves that the new id stands both at the node and in the
    // input that refers to it.
    const QList<TVisualGroup *> again = Load(lines);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first()->Links().size(), 1u);
}

// Addition names {1} twice, which counts as one link. Round names itself and then {404}, an id no
// node here has, and neither adds a link. Four input lines therefore leave a single link.
TEST_F(VisualScriptTest, TwoInputsFromOneSourceMakeOneLink)
{
    const QList<TVisualGroup *> groups = Load(
        {QStringLiteral("GROUP=Margin"), QStringLiteral("ITEM=Today"), QStringLiteral("ITEMID={1}"),
         QStringLiteral("ITEM=Addition"), QStringLiteral("ITEMID={2}"),
         QStringLiteral("ITEMINPUT={1}"), QStringLiteral("ITEMINPUT={1}"),
         QStringLiteral("ITEM=Round"), QStringLiteral("ITEMID={3}"),
         QStringLiteral("ITEMINPUT={3}"), QStringLiteral("ITEMINPUT={404}")});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first()->Links().size(), 1u);
}

// Description texts: (lines, written value, lines read back).
struct TInfosRow
{
    QStringList Lines;
    QString Written;
    // Differs from Lines where escaping loses something: outer whitespace and blank outer lines
    // go, and an empty list returns as one empty line.
    QStringList ReadBack;
};

class VisualInfosTest : public ::testing::TestWithParam<TInfosRow>
{
};

TEST_P(VisualInfosTest, EscapesToOneLineAndReadsBack)
{
    const TInfosRow &row = GetParam();
    EXPECT_EQ(EscapeVisualInfos(row.Lines), row.Written);
    // Reads the expected text rather than the actual output, so a failure in escaping does not
    // also upset the check of the reader.
    EXPECT_EQ(UnescapeVisualInfos(row.Written), row.ReadBack);
}

// In the first row the empty outer lines and the outer blanks vanish, while the inner tab, "=",
// brackets and line break become numeric references. In the second row the ampersand of "&amp;" is
// escaped itself, so the text survives reading unchanged. "<" is escaped too, or "<Tab>" would
// come back as a tab character; ">" can stay as it is.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualInfosTest,
    ::testing::Values(TInfosRow{{QString(), QStringLiteral("  a\tb = [c]"),
                                 QStringLiteral("second "), QString()},
                                QStringLiteral("a&#9;b &#61; &#91;c&#93;&#10;second"),
                                {QStringLiteral("a\tb = [c]"), QStringLiteral("second")}},
                      TInfosRow{{QStringLiteral("&amp; & <Tab> <b>")},
                                QStringLiteral("&#38;amp; &#38; &#60;Tab> &#60;b>"),
                                {QStringLiteral("&amp; & <Tab> <b>")}},
                      TInfosRow{{}, QString(), {QString()}}));

TEST(VisualInfosReader, HandTypedWordsAndNamedReferences)
{
    // The words for tab and line break count in any case, and the two line break words split the
    // text into three lines.
    EXPECT_EQ(
        UnescapeVisualInfos(QStringLiteral("a<tab>b<NEWLINE>c<LineBreak>d &lt;x&gt; &quot;")),
        QStringList({QStringLiteral("a\tb"), QStringLiteral("c"), QStringLiteral("d <x> \"")}));
    // 13 is a carriage return and splits the line; hexadecimal 41 is "A". A number beyond the last
    // Unicode code point, an unknown name and a lone ampersand stay as typed.
    EXPECT_EQ(UnescapeVisualInfos(QStringLiteral("a&#13;b&#x41;&#99999999;&bogus;&")),
              QStringList({QStringLiteral("a"), QStringLiteral("bA&#99999999;&bogus;&")}));
}

} // namespace
