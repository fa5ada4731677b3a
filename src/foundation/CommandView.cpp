#include "CommandView.h"

#include "Language.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <QCollatorSortKey>
#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>

namespace {

// Hash and equality of texts by their characters. A map keyed by QString can then be searched
// with a QStringView, so a text seen before costs no allocation.
struct TTextHash
{
    using is_transparent = void;
    size_t operator()(QStringView iText) const noexcept { return qHash(iText); }
};

struct TTextEqual
{
    using is_transparent = void;
    bool operator()(QStringView iLeft, QStringView iRight) const noexcept
    {
        return iLeft == iRight;
    }
};

template<class T>
using TTextMap = std::unordered_map<QString, T, TTextHash, TTextEqual>;

struct TSortKeyLess
{
    bool operator()(const QCollatorSortKey &iLeft, const QCollatorSortKey &iRight) const
    {
        return iLeft.compare(iRight) < 0;
    }
};

// The value's text without a copy when it is a string; otherwise its text is written into
// ioBuffer, which must outlive the view.
QStringView TextView(const TVariant &iValue, QString &ioBuffer)
{
    if (iValue.IsString())
        return iValue.StringView();
    ioBuffer = iValue.ToText();
    return ioBuffer;
}

// ValueOrText on a view: the part after the first "=", or the whole text without one.
QStringView ValueOrTextView(QStringView iText)
{
    const qsizetype pos = iText.indexOf(u'=');
    return pos < 0 ? iText : iText.mid(pos + 1);
}

// The text a column compares and groups by: a dimension's texts count by their caption part.
QStringView ColumnText(const TVariant &iValue, bool iDimension, QString &ioBuffer)
{
    const QStringView text = TextView(iValue, ioBuffer);
    return iDimension ? ValueOrTextView(text) : text;
}

// The value of a record or group row as a number: empty or not a number gives 0.
double NumberOf(const TVariant &iValue)
{
    if (iValue.Kind() == TVariant::TKind::Double)
        return iValue.AsDouble();
    return iValue.ToDouble();
}

IViewColumn *ViewColumnOf(QObject *iObject)
{
    return iObject ? qobject_cast<IViewColumn *>(iObject) : nullptr;
}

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

// The operator texts are matched exactly, case included.
TOperator OperatorOf(const QString &iText)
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
        if (iText == entry.Text)
            return entry.Operator;
    }
    return TOperator::Unknown;
}

bool OrderHolds(TOperator iOperator, int iOrder)
{
    switch (iOperator) {
    case TOperator::Less:
        return iOrder < 0;
    case TOperator::LessOrEqual:
        return iOrder <= 0;
    case TOperator::Greater:
        return iOrder > 0;
    case TOperator::GreaterOrEqual:
        return iOrder >= 0;
    default:
        return false;
    }
}

int CompareNumbers(double iLeft, double iRight)
{
    return iLeft < iRight ? -1 : (iLeft > iRight ? 1 : 0);
}

// One view filter as the records are tested against it.
class TFilterTest
{
public:
    explicit TFilterTest(const TViewFilter &iFilter)
        : FField(iFilter.FieldIndex)
        , FNumber(iFilter.Kind == IViewColumn::TViewKind::Number)
        , FDimension(iFilter.Kind == IViewColumn::TViewKind::Dimension)
        , FOperator(OperatorOf(iFilter.Operator))
        , FNumberValue(iFilter.Value.ToDouble())
        , FText(iFilter.Value.ToText())
    {
    }

    int Field() const { return FField; }

    bool Holds(const TVariant &iLeft)
    {
        switch (FOperator) {
        case TOperator::Unknown:
            return false;
        case TOperator::Contains:
        case TOperator::NotContains: {
            const bool contains = TextOf(iLeft).contains(FText, Qt::CaseSensitive);
            return contains == (FOperator == TOperator::Contains);
        }
        default:
            break;
        }
        if (FNumber) {
            const double left = NumberOf(iLeft);
            if (FOperator == TOperator::Equal)
                return left == FNumberValue;
            if (FOperator == TOperator::NotEqual)
                return left != FNumberValue;
            return OrderHolds(FOperator, CompareNumbers(left, FNumberValue));
        }
        const QStringView left = TextOf(iLeft);
        if (FOperator == TOperator::Equal)
            return left == FText;
        if (FOperator == TOperator::NotEqual)
            return left != FText;
        return OrderHolds(FOperator, Order(left));
    }

private:
    QStringView TextOf(const TVariant &iValue) { return ColumnText(iValue, FDimension, FBuffer); }

    // The locale-aware comparison of a text with the filter text, worked out once per text.
    int Order(QStringView iLeft)
    {
        const auto found = FOrders.find(iLeft);
        if (found != FOrders.end())
            return found->second;
        QString left = iLeft.toString();
        const int order = CompareTextNoCase(left, FText);
        FOrders.emplace(std::move(left), order);
        return order;
    }

    int FField;
    bool FNumber;
    bool FDimension;
    TOperator FOperator;
    double FNumberValue;
    QString FText;
    QString FBuffer;
    TTextMap<int> FOrders;
};

} // namespace

namespace CommandViewDetail {

// A group node of the grouping tree. Records are kept as record numbers in the deepest group
// node (or the root when there is no group column); their rows are made when the tree is
// flattened.
struct TNode
{
    QString Item;         // the group text this node stands for (of the record that made it)
    int Level = 0;        // 0 for the root, otherwise the position of its group column + 1
    int LastRecord = -1;  // the last record that came through this node
    TVariantArray Values; // one value per field
    std::vector<double> Sums;
    std::vector<std::unique_ptr<TNode>> List; // child group nodes, in order once built
    std::vector<int> Records;                 // record children

    // While the tree is built: the children by the exact texts met so far, and by collation
    // key in order. Texts that differ only in case meet the same child.
    TTextMap<TNode *> Exact;
    std::map<QCollatorSortKey, std::unique_ptr<TNode>, TSortKeyLess> Ordered;

    void Reset(const TVariantArray &iBlank, qsizetype iSumCount)
    {
        Item.clear();
        Level = 0;
        LastRecord = -1;
        Values = iBlank;
        Sums.assign(static_cast<size_t>(iSumCount), 0.0);
        List.clear();
        Records.clear();
        Exact.clear();
        Ordered.clear();
    }
};

} // namespace CommandViewDetail

using CommandViewDetail::TNode;

namespace {

// The three-line summary calculation of one calculated column, read once per Load.
struct TCalculation
{
    IViewColumn *Column = nullptr;
    int Field = -1;
    bool IsCalculation = false;
    QString Kind;
    int Left = -1; // operand fields; -1 makes the operand 0
    int Right = -1;
};

// A sorting column as the children are compared by it.
struct TSortColumn
{
    int Field = -1;
    bool Number = false;
    bool Dimension = false;
    bool Descending = false;
    TTextMap<double> Ranks; // texts by their place in the locale-aware order (equal texts share)
};

// Steps 3 to 7 of Load: the grouping tree, its calculations and order, and the rows.
class TViewBuilder
{
public:
    TViewBuilder(const TCommandTable &iTable, const TCommandView &iView, TNode &iRoot)
        : FTable(iTable)
        , FView(iView)
        , FRoot(iRoot)
        , FFieldCount(iTable.FieldCount())
    {
    }

    void Run(TViewRecordArray &oRows)
    {
        PrepareBlank();
        BuildTree();
        Finish(FRoot);
        Calculate();
        Sort();
        EmitRows(oRows);
        FRoot.Reset({}, 0);
    }

private:
    bool IsField(int iField) const { return iField >= 0 && iField < FFieldCount; }
    bool IsSumField(int iField) const { return FSumField[static_cast<size_t>(iField)]; }

    const TVariant &ValueAt(int iRecord, int iField) const { return FTable.Value(iRecord, iField); }

    void PrepareBlank()
    {
        const QString allText = u'(' + Ln(QStringLiteral("All")) + u')';
        const TVariant all(allText);
        FBlank = TVariantArray(FFieldCount);
        FSumField.assign(static_cast<size_t>(FFieldCount), false);
        for (const int field : FView.Dimensions())
            FBlank[field] = all;
        for (const int field : FView.Sums()) {
            FBlank[field] = TVariant(qint32(0));
            FSumField[static_cast<size_t>(field)] = true;
        }
        FRoot.Reset(FBlank, FView.SumCount());
        for (const TViewFilter &filter : FView.Filters())
            FFilters.emplace_back(filter);
    }

    bool Passes(int iRecord)
    {
        for (TFilterTest &filter : FFilters) {
            if (!filter.Holds(ValueAt(iRecord, filter.Field())))
                return false;
        }
        return true;
    }

    void BuildTree()
    {
        const TIntegerArray &groups = FView.Groups();
        const TIntegerArray &sums = FView.Sums();
        const qsizetype groupCount = groups.size();
        const qsizetype sumCount = sums.size();
        std::vector<TNode *> path(static_cast<size_t>(groupCount) + 1, &FRoot);
        std::vector<QString> buffers(static_cast<size_t>(groupCount));
        FTexts.assign(static_cast<size_t>(groupCount), QStringView());
        const int recordCount = FTable.RecordCount();
        if (groupCount == 0)
            FRoot.Records.reserve(static_cast<size_t>(recordCount));
        for (int record = 0; record < recordCount; ++record) {
            if (!Passes(record))
                continue;
            ++FPassed;
            TNode *node = &FRoot;
            for (qsizetype level = 0; level < groupCount; ++level) {
                const QStringView text =
                    ValueOrTextView(TextView(ValueAt(record, groups[level]), buffers[level]));
                FTexts[static_cast<size_t>(level)] = text;
                const auto found = node->Exact.find(text);
                node = found != node->Exact.end() ? found->second : ChildFor(*node, text);
                node->LastRecord = record;
                path[static_cast<size_t>(level) + 1] = node;
            }
            node->Records.push_back(record);
            for (qsizetype sum = 0; sum < sumCount; ++sum) {
                const double value = NumberOf(ValueAt(record, sums[sum]));
                for (TNode *step : path)
                    step->Sums[static_cast<size_t>(sum)] += value;
            }
        }
    }

    // The child of iParent for a text not met under it before: the child whose text is the same
    // without regard to case, or a new one at its ordered place.
    TNode *ChildFor(TNode &iParent, QStringView iText)
    {
        const QCollatorSortKey &key = SortKeyOf(iText);
        auto found = iParent.Ordered.find(key);
        if (found == iParent.Ordered.end()) {
            auto child = std::make_unique<TNode>();
            child->Item = iText.toString();
            child->Level = iParent.Level + 1;
            child->Values = FBlank;
            child->Sums.assign(FView.Sums().size(), 0.0);
            CopyGroupValues(iParent, *child);
            found = iParent.Ordered.emplace(key, std::move(child)).first;
        }
        TNode *child = found->second.get();
        iParent.Exact.emplace(iText.toString(), child);
        return child;
    }

    // A new child takes its parent's values of the group fields as they are now; the parent's
    // own group field holds the text of the record now being placed.
    void CopyGroupValues(const TNode &iParent, TNode &ioChild) const
    {
        const TIntegerArray &groups = FView.Groups();
        for (qsizetype level = 0; level < groups.size(); ++level) {
            const int field = groups[level];
            if (IsSumField(field))
                continue;
            if (level == iParent.Level - 1)
                ioChild.Values[field] = TVariant(FTexts[static_cast<size_t>(level)]);
            else
                ioChild.Values[field] = iParent.Values[field];
        }
    }

    const QCollatorSortKey &SortKeyOf(QStringView iText)
    {
        auto found = FSortKeys.find(iText);
        if (found == FSortKeys.end()) {
            QString text = iText.toString();
            QCollatorSortKey key = SortKeyNoCase(text);
            found = FSortKeys.emplace(std::move(text), std::move(key)).first;
        }
        return found->second;
    }

    // Puts the children in their order, and the group text of the last record that came through
    // and the sums into the values.
    void Finish(TNode &ioNode)
    {
        if (ioNode.Level > 0) {
            const int field = FView.Groups()[ioNode.Level - 1];
            if (!IsSumField(field)) {
                const TVariant &value = ValueAt(ioNode.LastRecord, field);
                if (value.IsString() && !value.StringView().contains(u'='))
                    ioNode.Values[field] = value;
                else
                    ioNode.Values[field] = TVariant(ValueOrTextView(TextView(value, FBuffer)));
            }
        }
        if (ioNode.Level > 0 || FPassed > 0) {
            const TIntegerArray &sums = FView.Sums();
            for (qsizetype sum = 0; sum < sums.size(); ++sum)
                ioNode.Values[sums[sum]] = TVariant(ioNode.Sums[static_cast<size_t>(sum)]);
        }
        ioNode.Exact.clear();
        ioNode.List.reserve(ioNode.Ordered.size());
        for (auto &entry : ioNode.Ordered)
            ioNode.List.push_back(std::move(entry.second));
        ioNode.Ordered.clear();
        for (const auto &child : ioNode.List)
            Finish(*child);
    }

    void Calculate()
    {
        if (FView.CalcCount() == 0 || (FView.GroupCount() == 0 && FView.SumCount() == 0))
            return;
        std::vector<TCalculation> calculations;
        for (const QPointer<QObject> &object : FView.Calcs()) {
            IViewColumn *column = ViewColumnOf(object);
            if (!column)
                continue;
            const QStringList lines = column->ViewSummaryCalc();
            if (lines.size() <= 2 || !IsField(column->ViewFieldIndex()))
                continue;
            TCalculation calculation;
            calculation.Column = column;
            calculation.Field = column->ViewFieldIndex();
            QString key;
            QString value;
            SplitKeyValue(lines.at(1), key, value);
            calculation.IsCalculation =
                SameTextNoCase(TrimText(key), QStringLiteral("Calculation"));
            calculation.Kind = TrimText(value);
            calculation.Left = OperandField(lines.at(0));
            calculation.Right = OperandField(lines.at(2));
            calculations.push_back(std::move(calculation));
        }
        if (!calculations.empty())
            Calculate(FRoot, calculations);
    }

    // The field an operand line "Column=name" names; -1 when it names none.
    int OperandField(const QString &iLine) const
    {
        QString key;
        QString value;
        SplitKeyValue(iLine, key, value);
        if (!SameTextNoCase(TrimText(key), QStringLiteral("Column")))
            return -1;
        const int field = FTable.FindFieldIndex(TrimText(value));
        return IsField(field) ? field : -1;
    }

    void Calculate(TNode &ioNode, const std::vector<TCalculation> &iCalculations)
    {
        for (const TCalculation &calculation : iCalculations) {
            double result = 0.0;
            if (calculation.IsCalculation) {
                const double left =
                    calculation.Left >= 0 ? NumberOf(ioNode.Values[calculation.Left]) : 0.0;
                const double right =
                    calculation.Right >= 0 ? NumberOf(ioNode.Values[calculation.Right]) : 0.0;
                result = calculation.Column->ViewCalculation(calculation.Kind, left, right);
            }
            ioNode.Values[calculation.Field] = TVariant(result);
        }
        for (const auto &child : ioNode.List)
            Calculate(*child, iCalculations);
    }

    void Sort()
    {
        for (const QPointer<QObject> &object : FView.Sorts()) {
            IViewColumn *column = ViewColumnOf(object);
            if (!column || !IsField(column->ViewFieldIndex()))
                continue;
            TSortColumn sort;
            sort.Field = column->ViewFieldIndex();
            sort.Number = column->ViewKind() == IViewColumn::TViewKind::Number;
            sort.Dimension = column->ViewKind() == IViewColumn::TViewKind::Dimension;
            sort.Descending = column->ViewSortOrder() == IViewColumn::TViewSort::Desc;
            FSorts.push_back(std::move(sort));
        }
        // Without a sorting column the children keep the order they were built in.
        if (FSorts.empty())
            return;
        for (TSortColumn &sort : FSorts) {
            if (!sort.Number)
                RankTexts(sort);
        }
        Sort(FRoot);
    }

    // Gives every text of the column that a row may show its place in the locale-aware order,
    // so that sorting compares numbers instead of texts.
    void RankTexts(TSortColumn &ioSort)
    {
        CollectTexts(FRoot, ioSort, true);
        std::vector<std::pair<QCollatorSortKey, double *>> keys;
        keys.reserve(ioSort.Ranks.size());
        for (auto &entry : ioSort.Ranks)
            keys.emplace_back(SortKeyNoCase(entry.first), &entry.second);
        std::sort(keys.begin(), keys.end(), [](const auto &iLeft, const auto &iRight) {
            return iLeft.first.compare(iRight.first) < 0;
        });
        double rank = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0 && keys[i - 1].first.compare(keys[i].first) != 0)
                ++rank;
            *keys[i].second = rank;
        }
    }

    void CollectTexts(const TNode &iNode, TSortColumn &ioSort, bool iRoot)
    {
        if (!iRoot)
            AddText(iNode.Values[ioSort.Field], ioSort);
        for (const int record : iNode.Records)
            AddText(ValueAt(record, ioSort.Field), ioSort);
        for (const auto &child : iNode.List)
            CollectTexts(*child, ioSort, false);
    }

    void AddText(const TVariant &iValue, TSortColumn &ioSort)
    {
        const QStringView text = ColumnText(iValue, ioSort.Dimension, FBuffer);
        if (ioSort.Ranks.find(text) == ioSort.Ranks.end())
            ioSort.Ranks.emplace(text.toString(), 0.0);
    }

    // The value of a row by one sorting column as a number that orders ascending.
    double SortKey(const TVariant &iValue, const TSortColumn &iSort)
    {
        double key = 0.0;
        if (iSort.Number) {
            key = NumberOf(iValue);
            if (std::isnan(key))
                key = 0.0;
        } else {
            const auto found = iSort.Ranks.find(ColumnText(iValue, iSort.Dimension, FBuffer));
            key = found != iSort.Ranks.end() ? found->second : 0.0;
        }
        return iSort.Descending ? -key : key;
    }

    void Sort(TNode &ioNode)
    {
        const size_t width = FSorts.size();
        if (ioNode.List.size() > 1) {
            std::vector<double> keys;
            keys.reserve(ioNode.List.size() * width);
            for (const auto &child : ioNode.List) {
                for (const TSortColumn &sort : FSorts)
                    keys.push_back(SortKey(child->Values[sort.Field], sort));
            }
            SortByKeys(ioNode.List, keys, width);
        }
        if (ioNode.Records.size() > 1) {
            std::vector<double> keys;
            keys.reserve(ioNode.Records.size() * width);
            for (const int record : ioNode.Records) {
                for (const TSortColumn &sort : FSorts)
                    keys.push_back(SortKey(ValueAt(record, sort.Field), sort));
            }
            SortByKeys(ioNode.Records, keys, width);
        }
        for (const auto &child : ioNode.List)
            Sort(*child);
    }

    // Orders the items by their keys (iWidth keys per item, compared in turn); items with equal
    // keys keep their order.
    template<class T>
    static void SortByKeys(std::vector<T> &ioItems, const std::vector<double> &iKeys, size_t iWidth)
    {
        std::vector<qsizetype> order(ioItems.size());
        std::iota(order.begin(), order.end(), 0);
        if (iWidth == 1) {
            std::stable_sort(order.begin(), order.end(),
                             [&iKeys](qsizetype iLeft, qsizetype iRight) {
                                 return iKeys[iLeft] < iKeys[iRight];
                             });
        } else {
            std::stable_sort(order.begin(), order.end(), [&](qsizetype iLeft, qsizetype iRight) {
                const double *left = &iKeys[iLeft * iWidth];
                const double *right = &iKeys[iRight * iWidth];
                for (size_t i = 0; i < iWidth; ++i) {
                    if (left[i] != right[i])
                        return left[i] < right[i];
                }
                return false;
            });
        }
        std::vector<T> sorted;
        sorted.reserve(ioItems.size());
        for (const qsizetype position : order)
            sorted.push_back(std::move(ioItems[static_cast<size_t>(position)]));
        ioItems.swap(sorted);
    }

    qsizetype CountRows(const TNode &iNode) const
    {
        qsizetype count = static_cast<qsizetype>(iNode.Records.size() + iNode.List.size());
        for (const auto &child : iNode.List)
            count += CountRows(*child);
        return count;
    }

    void EmitRows(TViewRecordArray &oRows)
    {
        const bool totalRow =
            FView.SumCount() > 0 && (!FRoot.List.empty() || !FRoot.Records.empty());
        oRows.reserve(CountRows(FRoot) + (totalRow ? 1 : 0));
        if (totalRow)
            oRows.append(TViewRecord{true, -1, std::move(FRoot.Values)});
        EmitChildren(FRoot, oRows);
    }

    void EmitChildren(TNode &ioNode, TViewRecordArray &oRows)
    {
        for (const auto &child : ioNode.List) {
            oRows.append(TViewRecord{true, -1, std::move(child->Values)});
            EmitChildren(*child, oRows);
        }
        for (const int record : ioNode.Records) {
            const TVariant *first = &ValueAt(record, 0);
            oRows.append(TViewRecord{false, record, TVariantArray(first, first + FFieldCount)});
        }
    }

    const TCommandTable &FTable;
    const TCommandView &FView;
    TNode &FRoot;
    const int FFieldCount;
    TVariantArray FBlank;        // a new group node's values
    std::vector<bool> FSumField; // by field: a sum field
    std::vector<TFilterTest> FFilters;
    std::vector<QStringView> FTexts; // the group texts of the record being placed, by level
    TTextMap<QCollatorSortKey> FSortKeys;
    std::vector<TSortColumn> FSorts;
    QString FBuffer;
    int FPassed = 0; // records that passed the view filters
};

} // namespace

TCommandView::TCommandView()
    : FList(std::make_unique<TNode>())
{
}

TCommandView::~TCommandView()
{
    Clear();
}

void TCommandView::Clear()
{
    FValues.clear();
}

int TCommandView::Load(const TCommandTable *iTable, const QStringList &iFilters)
{
    Clear();
    FTable = iTable;
    LoadColumns();
    LoadFilters(iFilters);
    if (FTable && FTable->FieldCount() > 0) {
        TViewBuilder builder(*FTable, *this, *FList);
        builder.Run(FValues);
    }
    return RecordCount();
}

void TCommandView::LoadColumns()
{
    FDimensions.clear();
    FDoubles.clear();
    FStrings.clear();
    FGroups.clear();
    FSums.clear();
    FCalcs.clear();
    FSorts.clear();
    if (!FTable)
        return;
    const int fieldCount = FTable->FieldCount();
    for (const TField &field : FTable->Fields()) {
        IViewColumn *column = ViewColumnOf(field.Link);
        if (!column)
            continue;
        // A column bound to no field of this table takes part in nothing.
        const int index = column->ViewFieldIndex();
        if (index < 0 || index >= fieldCount)
            continue;
        switch (column->ViewKind()) {
        case IViewColumn::TViewKind::Dimension:
            FDimensions.append(index);
            break;
        case IViewColumn::TViewKind::Number:
            FDoubles.append(index);
            break;
        case IViewColumn::TViewKind::Text:
            FStrings.append(index);
            break;
        case IViewColumn::TViewKind::None:
            break;
        }
        if (column->ViewIsGroup())
            FGroups.append(index);
        if (column->ViewIsSum())
            FSums.append(index);
        if (!TrimText(column->ViewSummaryCalc().join(u'\n')).isEmpty())
            FCalcs.append(field.Link);
        if (column->ViewSortOrder() != IViewColumn::TViewSort::None)
            FSorts.append(field.Link);
    }
}

void TCommandView::LoadFilters(const QStringList &iFilters)
{
    FFilters.clear();
    if (!FTable)
        return;
    const int fieldCount = FTable->FieldCount();
    for (const QString &line : iFilters) {
        QString name;
        QString operatorText;
        QString valueText;
        if (!SplitThree(line, name, operatorText, valueText))
            continue;
        int fieldIndex = -1;
        if (!FTable->FindFieldIndex(name, fieldIndex) || fieldIndex < 0 || fieldIndex >= fieldCount)
            continue;
        // A field without a view column takes part in nothing, view filters included.
        QObject *link = FTable->Fields().at(fieldIndex).Link;
        IViewColumn *column = ViewColumnOf(link);
        if (!column || column->ViewFieldIndex() < 0 || column->ViewFieldIndex() >= fieldCount)
            continue;
        TViewFilter filter;
        filter.Column = link;
        filter.FieldIndex = column->ViewFieldIndex();
        filter.Kind = column->ViewKind();
        filter.Operator = operatorText;
        if (filter.Kind == IViewColumn::TViewKind::Number)
            filter.Value = TVariant(TextToFloat(QString(valueText).replace(u',', u'.'), 0.0));
        else
            filter.Value = TVariant(valueText);
        FFilters.append(filter);
    }
}
