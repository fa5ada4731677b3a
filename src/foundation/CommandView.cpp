#include "CommandView.h"

#include "Language.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <QCollatorSortKey>
#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A group node of the grouping tree. The nodes live in one array (TTree) and name each other
// by position; the root is node 0.
struct TNode
{
    int Level = 0; // 0 for the root, otherwise the position of its group column + 1
    int Parent = -1;
    int TextClass = -1;        // the class of its text at its level (texts equal without case)
    int LastRecord = -1;       // the last record that came through this node
    TVariantArray Values;      // one value per field
    std::vector<int> Children; // child group nodes, in order once the tree is built
    // The records of a deepest node: positions First .. First + Count - 1 of the placed
    // records.
    qsizetype First = 0;
    qsizetype Count = 0;
    // While the tree is built: the children by the number of their exact text and by the class
    // of their text at the child level (see TLevel).
    std::vector<int> ByText;
    std::vector<int> ByClass;
};

// The grouping tree of one Load, and the working arrays of Load, which keep their room from one
// Load to the next (a large view is loaded again after every change of grouping, sorting or
// filter).
struct TTree
{
    std::vector<TNode> Nodes;
    std::vector<double> Sums;               // the sums of node n at n * the number of sums ...
    std::vector<int> Placed;                // the records that passed the view filters
    std::vector<int> LeafOf;                // by placed record: its deepest node
    std::vector<TVariantArray> RowValues;   // by placed record: its row values
    std::vector<TVariantArray> Spare;       // by record: its row values of the last Load
    std::vector<TVariantArray> SpareGroups; // value arrays of the last Load's group rows
    std::vector<int> OrderOfPlaced;         // placed records gathered by node (TNode::First)

    void Clear()
    {
        Nodes.clear();
        Sums.clear();
        Placed.clear();
        LeafOf.clear();
        RowValues.clear();
        Spare.clear();
        SpareGroups.clear();
        OrderOfPlaced.clear();
    }
};

} // namespace CommandViewDetail

using CommandViewDetail::TNode;
using CommandViewDetail::TTree;

namespace {

// Numbers for exact texts, 0, 1, 2 ... in the order they were first added. An open-addressing
// table of hash and number: finding a text seen before costs one hash of its characters and, as
// a rule, one comparison with the stored text.
class TTextNumbers
{
public:
    static quint64 Hash(QStringView iText) noexcept
    {
        constexpr quint64 factor = 0x9E3779B97F4A7C15ull;
        const char16_t *next = iText.utf16();
        qsizetype left = iText.size();
        quint64 hash = static_cast<quint64>(left) * factor;
        for (; left >= 4; left -= 4, next += 4) {
            quint64 word;
            std::memcpy(&word, next, sizeof(word));
            hash = (hash ^ word) * factor;
            hash ^= hash >> 32;
        }
        quint64 word = 0;
        if (left > 0)
            std::memcpy(&word, next, static_cast<size_t>(left) * sizeof(char16_t));
        hash = (hash ^ word) * factor;
        return hash ^ (hash >> 29);
    }

    // The number of the text, or -1.
    int Find(QStringView iText, quint64 iHash) const noexcept
    {
        if (FSlots.empty())
            return -1;
        for (size_t slot = iHash & FMask;; slot = (slot + 1) & FMask) {
            const TSlot &entry = FSlots[slot];
            if (entry.Number < 0)
                return -1;
            if (entry.Hash == iHash &&
                FTexts[static_cast<size_t>(entry.Number)].StringView() == iText)
                return entry.Number;
        }
    }

    // Adds a text that Find does not know and returns its number.
    int Add(QStringView iText, quint64 iHash)
    {
        if ((FTexts.size() + 1) * 2 > FSlots.size())
            Grow();
        const int number = static_cast<int>(FTexts.size());
        FTexts.push_back(TVariant(iText));
        Place(iHash, number);
        return number;
    }

    size_t Count() const noexcept { return FTexts.size(); }
    // The text as a string value, shared by every group row that shows it.
    const TVariant &Value(int iNumber) const { return FTexts[static_cast<size_t>(iNumber)]; }

private:
    struct TSlot
    {
        quint64 Hash = 0;
        int Number = -1;
    };

    void Place(quint64 iHash, int iNumber)
    {
        size_t slot = iHash & FMask;
        while (FSlots[slot].Number >= 0)
            slot = (slot + 1) & FMask;
        FSlots[slot] = TSlot{iHash, iNumber};
    }

    void Grow()
    {
        const std::vector<TSlot> old =
            std::exchange(FSlots, std::vector<TSlot>(std::max<size_t>(64, FSlots.size() * 2)));
        FMask = FSlots.size() - 1;
        for (const TSlot &entry : old) {
            if (entry.Number >= 0)
                Place(entry.Hash, entry.Number);
        }
    }

    std::vector<TVariant> FTexts;
    std::vector<TSlot> FSlots;
    size_t FMask = 0;
};

// The group texts met at one level. Every exact text gets a number, so that a text seen before
// costs one hash lookup; texts that are equal without regard to case (the locale-aware
// comparison) share a class, and the classes are ordered by that comparison.
struct TLevel
{
    TTextNumbers Texts;
    std::vector<int> ClassOf; // by text number
    std::map<QCollatorSortKey, int, TSortKeyLess> Classes;
    std::vector<int> ClassRank; // by class: its place in the order
};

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

// The work of Load after the columns and filters are read: the grouping tree with its sums,
// the calculated columns, the order within every group and the rows.
class TViewBuilder
{
public:
    TViewBuilder(const TCommandTable &iTable, const TCommandView &iView, TTree &iTree)
        : FTable(iTable)
        , FView(iView)
        , FTree(iTree)
        , FNodes(iTree.Nodes)
        , FSums(iTree.Sums)
        , FPlaced(iTree.Placed)
        , FLeafOf(iTree.LeafOf)
        , FRowValues(iTree.RowValues)
        , FSpare(iTree.Spare)
        , FSpareGroups(iTree.SpareGroups)
        , FOrderOfPlaced(iTree.OrderOfPlaced)
        , FFieldCount(iTable.FieldCount())
        , FSumCount(iView.SumCount())
    {
    }

    void Run(TViewRecordArray &ioRows)
    {
        TakeSpareRows(ioRows);
        Prepare();
        BuildTree();
        PlaceRecords();
        Finish();
        Calculate();
        Sort();
        EmitRows(ioRows);
        FTree.Clear();
    }

private:
    bool IsField(int iField) const { return iField >= 0 && iField < FFieldCount; }
    bool IsSumField(int iField) const { return FSumField[static_cast<size_t>(iField)]; }

    const TVariant &ValueAt(int iRecord, int iField) const { return FTable.Value(iRecord, iField); }

    // The slots of a record: straight from the table's storage when every field has its slot
    // there, otherwise a copy.
    const TVariant *RecordSlots(int iRecord)
    {
        if (FTable.RecordStride() >= FFieldCount)
            return &FTable.Value(iRecord, 0);
        FScratch.resize(FFieldCount);
        for (int field = 0; field < FFieldCount; ++field)
            FScratch[field] = FTable.Value(iRecord, field);
        return FScratch.constData();
    }

    // The value arrays of the last Load's record rows, by record number. A record's new row
    // takes its old array and overwrites the values: no allocation, and the old values are let
    // go in reply order, which is far kinder to the memory than the order of the rows.
    void TakeSpareRows(TViewRecordArray &ioRows)
    {
        const int recordCount = FTable.RecordCount();
        if (!ioRows.isEmpty())
            FSpare.resize(static_cast<size_t>(recordCount));
        for (TViewRecord &row : ioRows) {
            if (!row.Group && row.Index >= 0 && row.Index < recordCount &&
                FSpare[static_cast<size_t>(row.Index)].isEmpty())
                FSpare[static_cast<size_t>(row.Index)] = std::move(row.Values);
            else if (row.Group && row.Values.size() == FFieldCount && row.Values.isDetached())
                FSpareGroups.push_back(std::move(row.Values));
        }
        ioRows.clear();
    }

    // The row values of a placed record.
    void AddRowValues(int iRecord, const TVariant *iValues)
    {
        TVariantArray &values = FRowValues.emplace_back();
        if (static_cast<size_t>(iRecord) < FSpare.size()) {
            TVariantArray &spare = FSpare[static_cast<size_t>(iRecord)];
            if (spare.size() == FFieldCount && spare.isDetached()) {
                values = std::move(spare);
                // After a change of grouping, sorting or filter the values are the same ones,
                // and an equal value need not be replaced.
                TVariant *target = values.data();
                for (int field = 0; field < FFieldCount; ++field) {
                    if (!(target[field] == iValues[field]))
                        target[field] = iValues[field];
                }
                return;
            }
        }
        // The rows of a view emptied since (a new query) leave their arrays without record
        // numbers.
        values = TakeSpareGroup();
        if (values.isEmpty()) {
            values = TVariantArray(iValues, iValues + FFieldCount);
            return;
        }
        std::copy_n(iValues, FFieldCount, values.data());
    }

    double &SumOf(int iNode, qsizetype iSum)
    {
        return FSums[static_cast<size_t>(iNode) * static_cast<size_t>(FSumCount) +
                     static_cast<size_t>(iSum)];
    }

    void Prepare()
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
        FNodes.clear();
        FNodes.emplace_back();
        FNodes.front().Values = BlankValues();
        FSums.assign(static_cast<size_t>(FSumCount), 0.0);
        for (const TViewFilter &filter : FView.Filters())
            FFilters.emplace_back(filter);
    }

    bool Passes(const TVariant *iRecord)
    {
        for (TFilterTest &filter : FFilters) {
            if (!filter.Holds(iRecord[filter.Field()]))
                return false;
        }
        return true;
    }

    int TextNumber(TLevel &ioLevel, QStringView iText)
    {
        const quint64 hash = TTextNumbers::Hash(iText);
        const int found = ioLevel.Texts.Find(iText, hash);
        if (found >= 0)
            return found;
        const QCollatorSortKey key = SortKeyNoCase(iText.toString());
        auto textClass = ioLevel.Classes.find(key);
        if (textClass == ioLevel.Classes.end())
            textClass =
                ioLevel.Classes.emplace(key, static_cast<int>(ioLevel.Classes.size())).first;
        ioLevel.ClassOf.push_back(textClass->second);
        return ioLevel.Texts.Add(iText, hash);
    }

    // Each record that passes the view filters is placed under its group nodes and added to
    // their sums; its row values are copied now, in reply order, while they are at hand.
    void BuildTree()
    {
        const TIntegerArray &groups = FView.Groups();
        const TIntegerArray &sums = FView.Sums();
        const qsizetype groupCount = groups.size();
        std::vector<int> path(static_cast<size_t>(groupCount) + 1, 0);
        std::vector<QString> buffers(static_cast<size_t>(groupCount));
        FNumbers.assign(static_cast<size_t>(groupCount), 0);
        FLevels.assign(static_cast<size_t>(groupCount), {});
        const int recordCount = FTable.RecordCount();
        FPlaced.reserve(static_cast<size_t>(recordCount));
        FLeafOf.reserve(static_cast<size_t>(recordCount));
        FRowValues.reserve(static_cast<size_t>(recordCount));
        for (int record = 0; record < recordCount; ++record) {
            const TVariant *values = RecordSlots(record);
            if (!Passes(values))
                continue;
            int node = 0;
            for (qsizetype level = 0; level < groupCount; ++level) {
                const QStringView text =
                    ValueOrTextView(TextView(values[groups[level]], buffers[level]));
                TLevel &texts = FLevels[static_cast<size_t>(level)];
                const size_t number = static_cast<size_t>(TextNumber(texts, text));
                FNumbers[static_cast<size_t>(level)] = static_cast<int>(number);
                std::vector<int> &byText = FNodes[static_cast<size_t>(node)].ByText;
                if (number >= byText.size())
                    byText.resize(texts.Texts.Count(), -1);
                int child = byText[number];
                if (child < 0) {
                    child = ChildFor(node, level, texts.ClassOf[number]);
                    FNodes[static_cast<size_t>(node)].ByText[number] = child;
                }
                node = child;
                path[static_cast<size_t>(level) + 1] = node;
            }
            FPlaced.push_back(record);
            FLeafOf.push_back(node);
            AddRowValues(record, values);
            for (qsizetype sum = 0; sum < FSumCount; ++sum) {
                const double value = NumberOf(values[sums[sum]]);
                for (const int step : path)
                    SumOf(step, sum) += value;
            }
        }
    }

    // The child of a node for a text class not met under it before: a new node.
    int ChildFor(int iParent, qsizetype iLevel, int iClass)
    {
        {
            std::vector<int> &byClass = FNodes[static_cast<size_t>(iParent)].ByClass;
            if (static_cast<size_t>(iClass) >= byClass.size())
                byClass.resize(FLevels[static_cast<size_t>(iLevel)].Classes.size(), -1);
            if (byClass[static_cast<size_t>(iClass)] >= 0)
                return byClass[static_cast<size_t>(iClass)];
        }
        TNode child;
        child.Level = static_cast<int>(iLevel) + 1;
        child.Parent = iParent;
        child.TextClass = iClass;
        child.Values = BlankValues();
        CopyGroupValues(FNodes[static_cast<size_t>(iParent)], child);
        const int id = static_cast<int>(FNodes.size());
        FNodes.push_back(std::move(child));
        FSums.resize(FSums.size() + static_cast<size_t>(FSumCount), 0.0);
        TNode &parent = FNodes[static_cast<size_t>(iParent)];
        parent.ByClass[static_cast<size_t>(iClass)] = id;
        parent.Children.push_back(id);
        return id;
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
                ioChild.Values[field] = FLevels[static_cast<size_t>(level)].Texts.Value(
                    FNumbers[static_cast<size_t>(level)]);
            else
                ioChild.Values[field] = iParent.Values[field];
        }
    }

    // The values of a new group node, in the room of a group row of the last Load when there is
    // one.
    TVariantArray BlankValues()
    {
        TVariantArray values = TakeSpareGroup();
        if (values.isEmpty())
            return FBlank;
        TVariant *target = values.data();
        for (int field = 0; field < FFieldCount; ++field) {
            if (!(target[field] == FBlank[field]))
                target[field] = FBlank[field];
        }
        return values;
    }

    // A value array of the right size left from an earlier Load; empty when there is none.
    TVariantArray TakeSpareGroup()
    {
        while (!FSpareGroups.empty()) {
            TVariantArray values = std::move(FSpareGroups.back());
            FSpareGroups.pop_back();
            if (values.size() == FFieldCount && values.isDetached())
                return values;
        }
        return {};
    }

    // Gathers the placed records of every deepest node into one run, in reply order.
    void PlaceRecords()
    {
        for (const int leaf : FLeafOf)
            ++FNodes[static_cast<size_t>(leaf)].Count;
        qsizetype first = 0;
        for (TNode &node : FNodes) {
            node.First = first;
            first += node.Count;
        }
        FOrderOfPlaced.assign(FLeafOf.size(), 0);
        std::vector<qsizetype> next(FNodes.size());
        for (size_t i = 0; i < FNodes.size(); ++i)
            next[i] = FNodes[i].First;
        for (size_t placed = 0; placed < FLeafOf.size(); ++placed)
            FOrderOfPlaced[static_cast<size_t>(next[static_cast<size_t>(FLeafOf[placed])]++)] =
                static_cast<int>(placed);
        FLeafOf.clear();
    }

    // The last record that came through each node (its text wins), the children in the order
    // of their texts, and the group texts and sums in the values.
    void Finish()
    {
        for (TNode &node : FNodes) {
            if (node.Count > 0)
                node.LastRecord = FPlaced[static_cast<size_t>(
                    FOrderOfPlaced[static_cast<size_t>(node.First + node.Count - 1)])];
        }
        // A child is made after its parent, so going backwards visits children first.
        for (size_t i = FNodes.size(); i-- > 1;) {
            TNode &parent = FNodes[static_cast<size_t>(FNodes[i].Parent)];
            parent.LastRecord = std::max(parent.LastRecord, FNodes[i].LastRecord);
        }
        for (TLevel &level : FLevels) {
            level.ClassRank.assign(level.Classes.size(), 0);
            int rank = 0;
            for (const auto &entry : level.Classes)
                level.ClassRank[static_cast<size_t>(entry.second)] = rank++;
        }
        const TIntegerArray &groups = FView.Groups();
        const TIntegerArray &sums = FView.Sums();
        for (size_t id = 0; id < FNodes.size(); ++id) {
            TNode &node = FNodes[id];
            node.ByText = {};
            node.ByClass = {};
            if (node.Children.size() > 1) {
                const std::vector<int> &rank = FLevels[static_cast<size_t>(node.Level)].ClassRank;
                std::sort(node.Children.begin(), node.Children.end(),
                          [this, &rank](int iLeft, int iRight) {
                              return rank[static_cast<size_t>(
                                         FNodes[static_cast<size_t>(iLeft)].TextClass)] <
                                     rank[static_cast<size_t>(
                                         FNodes[static_cast<size_t>(iRight)].TextClass)];
                          });
            }
            if (node.Level > 0) {
                const int field = groups[node.Level - 1];
                if (!IsSumField(field)) {
                    const QStringView text =
                        ValueOrTextView(TextView(ValueAt(node.LastRecord, field), FBuffer));
                    const TTextNumbers &texts = FLevels[static_cast<size_t>(node.Level - 1)].Texts;
                    const int number = texts.Find(text, TTextNumbers::Hash(text));
                    node.Values[field] = number >= 0 ? texts.Value(number) : TVariant(text);
                }
            }
            if (node.Level > 0 || !FPlaced.empty()) {
                for (qsizetype sum = 0; sum < sums.size(); ++sum)
                    node.Values[sums[sum]] = TVariant(SumOf(static_cast<int>(id), sum));
            }
        }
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
        // Parents come before their children in the node array.
        for (TNode &node : FNodes) {
            for (const TCalculation &calculation : calculations) {
                double result = 0.0;
                if (calculation.IsCalculation) {
                    const double left =
                        calculation.Left >= 0 ? NumberOf(node.Values[calculation.Left]) : 0.0;
                    const double right =
                        calculation.Right >= 0 ? NumberOf(node.Values[calculation.Right]) : 0.0;
                    result = calculation.Column->ViewCalculation(calculation.Kind, left, right);
                }
                node.Values[calculation.Field] = TVariant(result);
            }
        }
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
        const size_t width = FSorts.size();
        for (TNode &node : FNodes) {
            if (node.Children.size() > 1) {
                FKeys.clear();
                for (const int child : node.Children) {
                    const TVariantArray &values = FNodes[static_cast<size_t>(child)].Values;
                    for (const TSortColumn &sort : FSorts)
                        FKeys.push_back(SortKey(values[sort.Field], sort));
                }
                SortByKeys(node.Children.data(), node.Children.size(), width);
            }
            if (node.Count > 1) {
                int *placed = FOrderOfPlaced.data() + node.First;
                FKeys.clear();
                for (qsizetype i = 0; i < node.Count; ++i) {
                    const TVariant *values = RecordSlots(FPlaced[static_cast<size_t>(placed[i])]);
                    for (const TSortColumn &sort : FSorts)
                        FKeys.push_back(SortKey(values[sort.Field], sort));
                }
                SortByKeys(placed, static_cast<size_t>(node.Count), width);
            }
        }
    }

    // Gives every text of the column that a row may show its place in the locale-aware order,
    // so that sorting compares numbers instead of texts.
    void RankTexts(TSortColumn &ioSort)
    {
        for (size_t id = 1; id < FNodes.size(); ++id)
            AddText(FNodes[id].Values[ioSort.Field], ioSort);
        for (const int record : FPlaced)
            AddText(ValueAt(record, ioSort.Field), ioSort);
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

    // Orders the items by their keys in FKeys (iWidth keys per item, compared in turn); items
    // with equal keys keep their order.
    void SortByKeys(int *ioItems, size_t iCount, size_t iWidth)
    {
        const std::vector<double> &keys = FKeys;
        auto before = [&keys, iWidth](int iLeft, int iRight) {
            const double *left = &keys[static_cast<size_t>(iLeft) * iWidth];
            const double *right = &keys[static_cast<size_t>(iRight) * iWidth];
            for (size_t i = 0; i < iWidth; ++i) {
                if (left[i] != right[i])
                    return left[i] < right[i];
            }
            return false;
        };
        FOrder.resize(iCount);
        std::iota(FOrder.begin(), FOrder.end(), 0);
        if (iCount <= 16) {
            // Few items (the common case of a small group): insertion sort, stable, no room.
            for (size_t i = 1; i < iCount; ++i) {
                const int item = FOrder[i];
                size_t j = i;
                for (; j > 0 && before(item, FOrder[j - 1]); --j)
                    FOrder[j] = FOrder[j - 1];
                FOrder[j] = item;
            }
        } else {
            std::stable_sort(FOrder.begin(), FOrder.end(), before);
        }
        FSorted.assign(ioItems, ioItems + iCount);
        for (size_t i = 0; i < iCount; ++i)
            ioItems[i] = FSorted[static_cast<size_t>(FOrder[i])];
    }

    void EmitRows(TViewRecordArray &ioRows)
    {
        const TNode &root = FNodes.front();
        const bool totalRow = FSumCount > 0 && (!root.Children.empty() || root.Count > 0);
        const qsizetype count =
            static_cast<qsizetype>(FNodes.size() - 1 + FPlaced.size()) + (totalRow ? 1 : 0);
        FSpare.clear();
        ioRows.clear();
        ioRows.resize(count);
        FNextRow = ioRows.data();
        if (totalRow)
            PutRow(true, -1, FNodes.front().Values);
        EmitChildren(0);
        Q_ASSERT(FNextRow == ioRows.data() + ioRows.size());
    }

    void PutRow(bool iGroup, int iIndex, TVariantArray &ioValues)
    {
        FNextRow->Group = iGroup;
        FNextRow->Index = iIndex;
        FNextRow->Values = std::move(ioValues);
        ++FNextRow;
    }

    void EmitChildren(int iNode)
    {
        const TNode &node = FNodes[static_cast<size_t>(iNode)];
        for (const int child : node.Children) {
            PutRow(true, -1, FNodes[static_cast<size_t>(child)].Values);
            EmitChildren(child);
        }
        for (qsizetype i = 0; i < node.Count; ++i) {
            const size_t placed =
                static_cast<size_t>(FOrderOfPlaced[static_cast<size_t>(node.First + i)]);
            PutRow(false, FPlaced[placed], FRowValues[placed]);
        }
    }

    const TCommandTable &FTable;
    const TCommandView &FView;
    TTree &FTree;
    std::vector<TNode> &FNodes;
    const int FFieldCount;
    const qsizetype FSumCount;
    TVariantArray FBlank;        // a new group node's values
    std::vector<bool> FSumField; // by field: a sum field
    std::vector<double> &FSums;
    std::vector<TFilterTest> FFilters;
    std::vector<TLevel> FLevels; // by group level
    std::vector<int> FNumbers;   // the text numbers of the record being placed, by level
    std::vector<int> &FPlaced;
    std::vector<int> &FLeafOf;
    std::vector<TVariantArray> &FRowValues;
    std::vector<TVariantArray> &FSpare;
    std::vector<TVariantArray> &FSpareGroups;
    std::vector<int> &FOrderOfPlaced;
    std::vector<TSortColumn> FSorts;
    std::vector<double> FKeys; // sort keys of the items being sorted
    std::vector<int> FOrder;
    std::vector<int> FSorted;
    TVariantArray FScratch;
    QString FBuffer;
    TViewRecord *FNextRow = nullptr; // the next row to fill
};

} // namespace

TCommandView::TCommandView()
    : FList(std::make_unique<TTree>())
{
}

TCommandView::~TCommandView() = default;

void TCommandView::Clear()
{
    // The rows go, their room stays: the record table empties its view before every query, and
    // the next Load fills the same arrays, by record number as a Load after a Load does, instead
    // of making a million new ones. The old values stay in them until then: a value the next
    // reply repeats is not written again.
    std::vector<TVariantArray> &spare = FList->Spare;
    std::vector<TVariantArray> &spareGroups = FList->SpareGroups;
    for (TViewRecord &row : FValues) {
        if (row.Values.isEmpty() || !row.Values.isDetached())
            continue;
        if (row.Group || row.Index < 0) {
            spareGroups.push_back(std::move(row.Values));
            continue;
        }
        const auto index = static_cast<size_t>(row.Index);
        if (index >= spare.size())
            spare.resize(index + 1);
        spare[index] = std::move(row.Values);
    }
    FValues.clear();
}

int TCommandView::Load(const TCommandTable *iTable, const QStringList &iFilters)
{
    FTable = iTable;
    LoadColumns();
    LoadFilters(iFilters);
    if (FTable && FTable->FieldCount() > 0) {
        TViewBuilder builder(*FTable, *this, *FList);
        builder.Run(FValues);
    } else {
        Clear();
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
