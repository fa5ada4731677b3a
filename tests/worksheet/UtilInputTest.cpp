/*
 * Checks EscapeInputText with pairs of raw and escaped text: tabs, line breaks, square brackets
 * and equals signs turn into numeric character references, while a plain ampersand stays.
 */
#include "UtilInput.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct TEscapeCase
{
    QString Text;
    QString Escaped;
};

class EscapeInput : public testing::TestWithParam<TEscapeCase>
{
};

TEST_P(EscapeInput, ReplacesWhatWouldBreakARequestValue)
{
    EXPECT_EQ(EscapeInputText(GetParam().Text), GetParam().Escaped);
}

// CR LF counts as one break and gives a single &#10;. In a\r\r\nb the second CR belongs to that
// pair, so only the first one becomes &#13;.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeInput,
                         testing::Values(TEscapeCase{QString(), QString()},
                                         TEscapeCase{u"plain & simple"_s, u"plain & simple"_s},
                                         TEscapeCase{u"a\tb"_s, u"a&#9;b"_s},
                                         TEscapeCase{u"a\r\nb"_s, u"a&#10;b"_s},
                                         TEscapeCase{u"a\r\r\nb"_s, u"a&#13;&#10;b"_s},
                                         TEscapeCase{u"a\nb\rc"_s, u"a&#10;b&#13;c"_s},
                                         TEscapeCase{u"[x]=y"_s, u"&#91;x&#93;&#61;y"_s},
                                         // A reference already in the text stays as it is.
                                         TEscapeCase{u"&#61;"_s, u"&#61;"_s}));

} // namespace
