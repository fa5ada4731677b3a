#include "RequestLine.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every character that ends a line at the server (NUL for a server that reads C strings), and
// some that do not.
TEST(RequestLineGuard, KnowsTheEightLineEnds)
{
    const char16_t separators[] = {u'\r', u'\n', u'\v', u'\f', 0x0085, 0x2028, 0x2029, 0};
    for (const char16_t c : separators) {
        EXPECT_TRUE(IsLineSeparator(QChar(c))) << int(c);
        EXPECT_TRUE(HasLineBreak(u"Revenue"_s + QChar(c) + u"SUBTABLE=[Budget]"_s)) << int(c);
    }
    const char16_t others[] = {u'\t', u' ', u'=', 0x00a0, 0x2027, 0x202a, 1};
    for (const char16_t c : others)
        EXPECT_FALSE(IsLineSeparator(QChar(c))) << int(c);
    EXPECT_FALSE(HasLineBreak(u"a\tb [x]=y"_s));
    EXPECT_FALSE(HasLineBreak(QString()));
}

TEST(RequestLineGuard, FindsTheFirstBrokenLine)
{
    EXPECT_EQ(FindBrokenLine({}), -1);
    EXPECT_EQ(FindBrokenLine({u"SHOW"_s, u"A=\t1"_s}), -1);
    EXPECT_EQ(FindBrokenLine({u"SHOW"_s, u"A=1"_s, u"B=\u20282"_s, u"C=\n"_s}), 2);
    EXPECT_EQ(FindBrokenLine({u"SHOW"_s, u"TABLE=Sales"_s + QChar(0) + u"x"_s}), 1);
}

TEST(RequestLineGuard, NamesALineByItsKeyword)
{
    EXPECT_EQ(RequestLineName(u"FILTER=[a\r\nb]"_s), u"FILTER"_s);
    EXPECT_EQ(RequestLineName(u"SHOW\nX=1"_s), u"SHOW"_s);
    EXPECT_EQ(RequestLineName(QString(60, u'K') + u"\n=1"_s), QString(40, u'K') + u"..."_s);
    EXPECT_EQ(BrokenLineMessage(u"VISUALITEMINPUT=#,##0\u2028X=1"_s),
              u"The request was not sent: its line VISUALITEMINPUT holds a line break."_s);
}

// Whatever a user pastes into a search box stays on its one request line.
TEST(RequestLineText, TurnsEveryLineBreakIntoOneSpace)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {u"Teal\r\nblue"_s, u"Teal blue"_s},
        {u"Teal\nblue"_s, u"Teal blue"_s},
        {u"Teal\rblue"_s, u"Teal blue"_s},
        {u"a\tb"_s, u"a b"_s},
        {u"a\r\n\r\n\tb"_s, u"a b"_s},
        {u"a\u2028b\u2029c\u0085d\ve\ff"_s, u"a b c d e f"_s},
        {u"\nlead"_s, u" lead"_s},
        {u"a"_s + QChar(0) + u"b"_s, u"a b"_s},
        {u"plain [x] = y"_s, u"plain [x] = y"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RequestLineText(c.text), c.expected) << c.text.toStdString();
        EXPECT_FALSE(HasLineBreak(RequestLineText(c.text)));
    }
}

struct TEscapeCase
{
    QString Text;
    QString Escaped;
};

class EscapeInput : public testing::TestWithParam<TEscapeCase>
{
};

// A typed cell value keeps its line breaks as references the server reads back, and never
// breaks its request line.
TEST_P(EscapeInput, ReplacesWhatWouldBreakARequestValue)
{
    EXPECT_EQ(EscapeInputText(GetParam().Text), GetParam().Escaped);
    EXPECT_FALSE(HasLineBreak(EscapeInputText(GetParam().Text)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeInput,
    testing::Values(TEscapeCase{QString(), QString()},
                    TEscapeCase{u"plain & simple"_s, u"plain & simple"_s},
                    TEscapeCase{u"a\tb"_s, u"a&#9;b"_s}, TEscapeCase{u"a\r\nb"_s, u"a&#10;b"_s},
                    TEscapeCase{u"a\r\r\nb"_s, u"a&#13;&#10;b"_s},
                    TEscapeCase{u"a\nb\rc"_s, u"a&#10;b&#13;c"_s},
                    TEscapeCase{u"[x]=y"_s, u"&#91;x&#93;&#61;y"_s},
                    // The other separators are line breaks too.
                    TEscapeCase{u"a\vb\fc"_s, u"a&#10;b&#10;c"_s},
                    TEscapeCase{u"a\u0085b\u2028c\u2029d"_s, u"a&#10;b&#10;c&#10;d"_s},
                    // A NUL is left out: it would end the line at a server reading C strings.
                    TEscapeCase{u"a"_s + QChar(0) + u"b"_s, u"ab"_s},
                    // A reference already in the text stays as it is.
                    TEscapeCase{u"&#61;"_s, u"&#61;"_s}));

} // namespace
