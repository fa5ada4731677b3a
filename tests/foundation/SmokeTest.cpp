/*
 * Checks that a TStringArray built from two strings reports two elements.
 */
#include <gtest/gtest.h>

#include "UtilTypes.h"

TEST(Smoke, ArrayTypesHoldValues)
{
    TStringArray items{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(items.size(), 2);
}
