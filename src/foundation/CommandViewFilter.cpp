/*
 * Prepares a filter once, resolving its operator text and both the number and text forms of its
 * value, so that testing a record only compares, and remembers how each distinct text orders
 * against the filter text.
 */
#include "CommandViewFilter.h"

#include "UtilText.h"

namespace CommandViewDetail {

namespace {

// The operator texts are matched exactly, case included.
TOperator OperatorOf(const QString &text)
{
    static const struct
    {
        QStringView Text;
        TOperator Operator;
    } operators[] = {
        {u"Equal", TOperator::Equal},       {u"Not equal", TOperator::NotEqual},
        {u"Less", TOperator::Less},         {u"Less or equal", TOperator::LessOrEqual},
        {u"Greater", TOperator::Greater},   {u"Greater or equal", TOperator::GreaterOrEqual},
        {u"Contains", TOperator::Contains}, {u"Not contains", TOperator::NotContains},
    };
    for (const auto &entry : operators) {
        if (text == entry.Text)
            return entry.Operator;
    }
    // A text such as "equal" in lower case ends here too, and Holds then passes no record.
    return TOperator::Unknown;
}

} // namespace

TFilterTest::TFilterTest(const TViewFilter &filter)
    : FField(filter.FieldIndex)
    , FNumber(filter.Kind == IViewColumn::TViewKind::Number)
    , FDimension(filter.Kind == IViewColumn::TViewKind::Dimension)
    , FOperator(OperatorOf(filter.Operator))
    , FNumberValue(filter.Value.ToDouble())
    , FText(filter.Value.ToText())
{
}

int TFilterTest::Order(QStringView givenLeft)
{
    const auto found = FOrders.find(givenLeft);
    if (found != FOrders.end())
        return found->second;
    // The view may point into FBuffer, which the next tested value can overwrite, so the map needs
    // a key of its own.
    QString left = givenLeft.toString();
    const int order = CompareTextNoCase(left, FText);
    // The move empties left, so the comparison has to come first.
    FOrders.emplace(std::move(left), order);
    return order;
}

} // namespace CommandViewDetail
