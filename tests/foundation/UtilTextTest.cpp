/*
 * Checks that the three caseless functions agree: CompareTextNoCase gives the order,
 * SameTextNoCase must be true exactly where that order is 0, and plain comparison of two
 * SortKeyNoCase results must give the same sign.
 */
#include <gtest/gtest.h>

#include "UtilText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Turns the table's literals into QString at run time, as a constexpr table cannot hold QString
// objects.
QString S(const char16_t *text)
{
    return QString::fromUtf16(text);
}

struct TCompareSample
{
    const char16_t *A;
    const char16_t *B;
    // Only the sign is fixed; the tests reduce a comparison result to -1, 0 or 1 first.
    int Sign;
};

constexpr TCompareSample CompareSamples[] = {
    {u"Asc", u"ASC", 0},     {u"über", u"ÜBER", 0},        {u"a", u"B", -1},
    {u"B", u"a", 1},         {u"Save", u"Save All", -1},   {u"", u"", 0},
    {u"Text1", u"text1", 0}, {u"Paßwort", u"PASSWORD", 1},
};

TEST(TextNoCase, ComparesWithoutRegardToCase)
{
    for (const TCompareSample &sample : CompareSamples) {
        const QString a = S(sample.A);
        const QString b = S(sample.B);
        SCOPED_TRACE(QString(a + QStringLiteral(" / ") + b).toStdString());
        const int order = CompareTextNoCase(a, b);
        EXPECT_EQ((order > 0) - (order < 0), sample.Sign);
        EXPECT_EQ(SameTextNoCase(a, b), sample.Sign == 0);
        const int keyOrder = SortKeyNoCase(a).compare(SortKeyNoCase(b));
        EXPECT_EQ((keyOrder > 0) - (keyOrder < 0), sample.Sign);
    }
}

TEST(TextNoCase, SortKeysSortAsTheComparison)
{
    const QStringList texts{QStringLiteral("beta"),    QStringLiteral("Alpha"),
                            QStringLiteral("ALPHA"),   QStringLiteral("Äpfel"),
                            QStringLiteral("zebra"),   QStringLiteral("Beta"),
                            QStringLiteral("alpha 2"), QString()};
    // Stable sorting keeps equal texts such as "Alpha" and "ALPHA" in input order, so both sorted
    // lists can be compared item by item.
    QStringList byCompare = texts;
    std::stable_sort(byCompare.begin(), byCompare.end(), [](const QString &a, const QString &b) {
        return CompareTextNoCase(a, b) < 0;
    });
    QStringList byKey = texts;
    std::stable_sort(byKey.begin(), byKey.end(), [](const QString &a, const QString &b) {
        return SortKeyNoCase(a).compare(SortKeyNoCase(b)) < 0;
    });
    EXPECT_EQ(byKey, byCompare);
    // The empty string sorts first, which puts "Alpha" and "ALPHA" at 1 and 2.
    EXPECT_TRUE(SameTextNoCase(byCompare.at(1), byCompare.at(2)));
}

} // namespace
