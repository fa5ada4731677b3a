/*
 * Tests one value at a time against one view filter. Holds settles an unknown operator and the two
 * substring operators first, then compares as numbers for a number column and as texts otherwise.
 * For the ordering operators either comparison is reduced to a sign that OrderHolds reads. Testing
 * writes the object's text buffer and its map of orders, so one object must not serve two threads
 * at once.
 */
#pragma once

// The view filters as the records are tested against them.

#include "CommandViewText.h"

namespace CommandViewDetail {

enum class TOperator
{
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    NotContains,
    Unknown
};

// Reads only the sign of order: -1 holds for Less and LessOrEqual, 0 for the two "or equal"
// operators.
inline bool OrderHolds(TOperator givenOperator, int order)
{
    switch (givenOperator) {
    case TOperator::Less:
        return order < 0;
    case TOperator::LessOrEqual:
        return order <= 0;
    case TOperator::Greater:
        return order > 0;
    case TOperator::GreaterOrEqual:
        return order >= 0;
    default:
        return false;
    }
}

inline int CompareNumbers(double left, double right)
{
    return left < right ? -1 : (left > right ? 1 : 0);
}

// One view filter as the records are tested against it.
class TFilterTest
{
public:
    explicit TFilterTest(const TViewFilter &filter);

    int Field() const { return FField; }

    bool Holds(const TVariant &givenLeft)
    {
        switch (FOperator) {
        case TOperator::Unknown:
            return false;
        case TOperator::Contains:
        case TOperator::NotContains: {
            const bool contains = ColumnTextOf(givenLeft).contains(FText, Qt::CaseSensitive);
            // For NotContains the right side is false, so a text without FText gives false ==
            // false and passes.
            return contains == (FOperator == TOperator::Contains);
        }
        default:
            break;
        }
        if (FNumber) {
            const double left = NumberOf(givenLeft);
            if (FOperator == TOperator::Equal)
                return left == FNumberValue;
            if (FOperator == TOperator::NotEqual)
                return left != FNumberValue;
            return OrderHolds(FOperator, CompareNumbers(left, FNumberValue));
        }
        // Equality is exact, case included, while the ordering operators go through
        // CompareTextNoCase.
        const QStringView left = ColumnTextOf(givenLeft);
        if (FOperator == TOperator::Equal)
            return left == FText;
        if (FOperator == TOperator::NotEqual)
            return left != FText;
        return OrderHolds(FOperator, Order(left));
    }

private:
    // The result may point into FBuffer, so it is good only until the next call.
    QStringView ColumnTextOf(const TVariant &value)
    {
        return ColumnText(value, FDimension, FBuffer);
    }

    // The locale-aware comparison of a text with the filter text, worked out once per text.
    int Order(QStringView givenLeft);

    int FField;
    bool FNumber;
    bool FDimension;
    TOperator FOperator;
    double FNumberValue;
    QString FText;
    QString FBuffer;
    // Entries stay valid because FText is not changed after construction.
    TTextMap<int> FOrders;
};

} // namespace CommandViewDetail
