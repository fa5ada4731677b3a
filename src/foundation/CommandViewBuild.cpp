#include "CommandViewBuild.h"

#include "CommandViewFilter.h"
#include "Language.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace CommandViewDetail {

void KeepRowRoom(TViewRecordArray &rows, TTree &tree)
{
    std::vector<TVariantArray> &spare = tree.Spare;
    TViewRecord *const data = rows.data();
    const qsizetype count = rows.size();
    // Most record numbers are below the number of rows; room for more is made as they come.
    if (spare.size() < static_cast<size_t>(count))
        spare.resize(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        TViewRecord &row = data[i];
        if (row.Values.isEmpty() || !row.Values.isDetached())
            continue;
        if (row.Group || row.Index < 0) {
            tree.SpareGroups.push_back(std::move(row.Values));
            continue;
        }
        const auto index = static_cast<size_t>(row.Index);
        if (index >= spare.size())
            spare.resize(index + 1);
        spare[index] = std::move(row.Values);
    }
}

namespace {

struct TSortKeyLess
{
    bool operator()(const QCollatorSortKey &left, const QCollatorSortKey &right) const
    {
        return left.compare(right) < 0;
    }
};

// Whether two values are the same without comparing texts: of one kind and, for strings, the
// very same stored text. Values that are only equal count as different.
bool SameStoredValue(const TVariant &left, const TVariant &right)
{
    if (left.Kind() != right.Kind())
        return false;
    if (!left.IsString())
        return left == right;
    const QUtf8StringView leftText = left.Utf8View();
    const QUtf8StringView rightText = right.Utf8View();
    return leftText.data() == rightText.data() && leftText.size() == rightText.size();
}

// Numbers for exact texts, 0, 1, 2 ... in the order they were first added. An open-addressing
// table of hash and number: finding a text seen before costs one hash of its characters and, as
// a rule, one comparison with the stored text.
class TTextNumbers
{
public:
    static quint64 Hash(QStringView text) noexcept
    {
        constexpr quint64 factor = 0x9E3779B97F4A7C15ull;
        const char16_t *next = text.utf16();
        qsizetype left = text.size();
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
    int Find(QStringView text, quint64 hash) const noexcept
    {
        if (FSlots.empty())
            return -1;
        for (size_t slot = hash & FMask;; slot = (slot + 1) & FMask) {
            const TSlot &entry = FSlots[slot];
            if (entry.Number < 0)
                return -1;
            if (entry.Hash == hash && FViews[static_cast<size_t>(entry.Number)] == text)
                return entry.Number;
        }
    }

    // Adds a text that Find does not know and returns its number.
    int Add(QStringView text, quint64 hash)
    {
        if ((FTexts.size() + 1) * 2 > FSlots.size())
            Grow();
        const int number = static_cast<int>(FTexts.size());
        FTexts.push_back(TVariant(text));
        FViews.push_back(text.toString());
        Place(hash, number);
        return number;
    }

    size_t Count() const noexcept { return FTexts.size(); }
    // The text as a string value, shared by every group row that shows it.
    const TVariant &Value(int number) const { return FTexts[static_cast<size_t>(number)]; }

private:
    struct TSlot
    {
        quint64 Hash = 0;
        int Number = -1;
    };

    void Place(quint64 hash, int number)
    {
        size_t slot = hash & FMask;
        while (FSlots[slot].Number >= 0)
            slot = (slot + 1) & FMask;
        FSlots[slot] = TSlot{hash, number};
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
    std::vector<QString> FViews; // the texts of FTexts, decoded once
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
    TViewBuilder(const TCommandTable &table, const TCommandView &view, TTree &tree)
        : FTable(table)
        , FView(view)
        , FTree(tree)
        , FNodes(tree.Nodes)
        , FFieldCount(table.FieldCount())
        , FSumCount(view.SumCount())
        , FSums(tree.Sums)
        , FPlaced(tree.Placed)
        , FLeafOf(tree.LeafOf)
        , FSpare(tree.Spare)
        , FSpareGroups(tree.SpareGroups)
        , FOrderOfPlaced(tree.OrderOfPlaced)
        , FRowOf(tree.RowOf)
    {
    }

    void Run(TViewRecordArray &rows)
    {
        TakeSpareRows(rows);
        Prepare();
        BuildTree();
        PlaceRecords();
        Finish();
        Calculate();
        Sort();
        EmitRows(rows);
        FTree.Clear();
    }

private:
    bool IsField(int field) const { return field >= 0 && field < FFieldCount; }
    bool IsSumField(int field) const { return FSumField[static_cast<size_t>(field)]; }

    const TVariant &ValueAt(int record, int field) const { return FTable.Value(record, field); }

    // The slots of a record: straight from the table's storage when every field has its slot
    // there, otherwise a copy.
    const TVariant *RecordSlots(int record)
    {
        if (FTable.RecordStride() >= FFieldCount)
            return &FTable.Value(record, 0);
        FScratch.resize(FFieldCount);
        for (int field = 0; field < FFieldCount; ++field)
            FScratch[field] = FTable.Value(record, field);
        return FScratch.constData();
    }

    // The value arrays of the last Load's record rows, by record number. A record's new row
    // takes its old array and overwrites the values: no allocation, and the old values are let
    // go in reply order, which is far kinder to the memory than the order of the rows.
    // The rows themselves stay, emptied, for EmitRows to fill again.
    void TakeSpareRows(TViewRecordArray &rows) { KeepRowRoom(rows, FTree); }

    // The row array of a record a few places ahead is asked of the memory early: the arrays of
    // a large view lie far apart, and each would otherwise be waited for in turn.
    static constexpr size_t PrefetchDistance = 8;

    void PrefetchSpare(int record) const
    {
        if (static_cast<size_t>(record) >= FSpare.size() ||
            FSpare[static_cast<size_t>(record)].isEmpty())
            return;
        const auto *values =
            reinterpret_cast<const char *>(FSpare[static_cast<size_t>(record)].constData());
        __builtin_prefetch(values - sizeof(QArrayData));
        __builtin_prefetch(values + 64);
    }

    // The row values of a placed record, in its place in the spare arrays (which has room for
    // every record), where the rows take them from.
    void AddRowValues(int record, const TVariant *givenValues)
    {
        TVariantArray &values = FSpare[static_cast<size_t>(record)];
        if (values.size() == FFieldCount && values.isDetached()) {
            // After a change of grouping, sorting or filter the values are the same ones, and
            // such a value need not be replaced.
            TVariant *target = values.data();
            for (int field = 0; field < FFieldCount; ++field) {
                if (!SameStoredValue(target[field], givenValues[field]))
                    target[field] = givenValues[field];
            }
            return;
        }
        // The rows of a view emptied since (a new query) leave their arrays without record
        // numbers.
        values = TakeSpareGroup();
        if (values.isEmpty()) {
            values = TVariantArray(givenValues, givenValues + FFieldCount);
            return;
        }
        std::copy_n(givenValues, FFieldCount, values.data());
    }

    double &SumOf(int node, qsizetype sum)
    {
        return FSums[static_cast<size_t>(node) * static_cast<size_t>(FSumCount) +
                     static_cast<size_t>(sum)];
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
        FLastText.assign(1, -1);
        FSums.assign(static_cast<size_t>(FSumCount), 0.0);
        for (const TViewFilter &filter : FView.Filters())
            FFilters.emplace_back(filter);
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
    }

    bool Passes(const TVariant *record)
    {
        for (TFilterTest &filter : FFilters) {
            if (!filter.Holds(record[filter.Field()]))
                return false;
        }
        return true;
    }

    static int TextNumber(TLevel &level, QStringView text)
    {
        const quint64 hash = TTextNumbers::Hash(text);
        const int found = level.Texts.Find(text, hash);
        if (found >= 0)
            return found;
        const QCollatorSortKey key = SortKeyNoCase(text.toString());
        auto textClass = level.Classes.find(key);
        if (textClass == level.Classes.end())
            textClass = level.Classes.emplace(key, static_cast<int>(level.Classes.size())).first;
        level.ClassOf.push_back(textClass->second);
        return level.Texts.Add(text, hash);
    }

    // Each record that passes the view filters is placed under its group nodes and added to
    // their sums; its row values are copied now, in reply order, while they are at hand.
    //
    // The records go in batches, and each step runs over the whole batch before the next: the
    // group nodes and sums of a large view lie far apart in memory, and lookups of different
    // records that do not wait for each other overlap their waits for memory.
    void BuildTree()
    {
        const qsizetype groupCount = FView.Groups().size();
        const TIntegerArray &sums = FView.Sums();
        FLevels.assign(static_cast<size_t>(groupCount), {});
        const int recordCount = FTable.RecordCount();
        FPlaced.reserve(static_cast<size_t>(recordCount));
        FLeafOf.reserve(static_cast<size_t>(recordCount));
        if (FSpare.size() < static_cast<size_t>(recordCount))
            FSpare.resize(static_cast<size_t>(recordCount));
        TBatch batch;
        batch.Levels = static_cast<size_t>(groupCount);
        batch.Records.reserve(TBatch::Size);
        batch.Numbers.resize(TBatch::Size * batch.Levels);
        batch.Paths.resize(TBatch::Size * (batch.Levels + 1));
        batch.SumValues.resize(TBatch::Size * static_cast<size_t>(FSumCount));
        FPlacedKeys.clear();
        FPlacedKeys.reserve(static_cast<size_t>(recordCount) * FSorts.size());
        for (int first = 0; first < recordCount; first += TBatch::Size) {
            FillBatch(batch, first, std::min(recordCount, first + TBatch::Size));
            for (size_t level = 0; level < batch.Levels; ++level)
                PlaceBatchAtLevel(batch, level);
            for (size_t item = 0; item < batch.Records.size(); ++item) {
                if (item + PrefetchDistance < batch.Records.size())
                    PrefetchSpare(batch.Records[item + PrefetchDistance]);
                const int record = batch.Records[item];
                const TVariant *values = RecordSlots(record);
                FPlaced.push_back(record);
                FLeafOf.push_back(batch.Path(item)[batch.Levels]);
                AddRowValues(record, values);
                for (qsizetype sum = 0; sum < FSumCount; ++sum)
                    batch.SumValues[item * static_cast<size_t>(FSumCount) +
                                    static_cast<size_t>(sum)] = NumberOf(values[sums[sum]]);
                PutNumberKeys(values);
            }
            AddToSums(batch);
        }
    }

    // The records of one batch that pass the view filters, and the number of their text at
    // every group level.
    struct TBatch
    {
        static constexpr int Size = 256;
        size_t Levels = 0;
        std::vector<int> Records;
        std::vector<int> Numbers;      // by record of the batch: its text numbers, one per level
        std::vector<int> Paths;        // by record of the batch: the root and its group nodes
        std::vector<double> SumValues; // by record of the batch: its values of the sum fields

        int *NumbersOf(size_t item) { return Numbers.data() + item * Levels; }
        int *Path(size_t item) { return Paths.data() + item * (Levels + 1); }
    };

    void FillBatch(TBatch &batch, int first, int last)
    {
        const TIntegerArray &groups = FView.Groups();
        batch.Records.clear();
        for (int record = first; record < last; ++record) {
            const TVariant *values = RecordSlots(record);
            if (!Passes(values))
                continue;
            int *numbers = batch.NumbersOf(batch.Records.size());
            for (size_t level = 0; level < batch.Levels; ++level) {
                const QStringView text = ValueOrTextView(
                    TextView(values[groups[static_cast<qsizetype>(level)]], FBuffer));
                numbers[level] = TextNumber(FLevels[level], text);
            }
            batch.Path(batch.Records.size())[0] = 0;
            batch.Records.push_back(record);
        }
    }

    // Moves every record of the batch from its node at the level above to the child for its
    // text, making the child when it is new.
    void PlaceBatchAtLevel(TBatch &batch, size_t level)
    {
        TLevel &texts = FLevels[level];
        for (size_t item = 0; item < batch.Records.size(); ++item) {
            int *path = batch.Path(item);
            const int node = path[level];
            const int *numbers = batch.NumbersOf(item);
            const auto number = static_cast<size_t>(numbers[level]);
            std::vector<int> &byText = FNodes[static_cast<size_t>(node)].ByText;
            if (number >= byText.size())
                byText.resize(texts.Texts.Count(), -1);
            int child = byText[number];
            if (child < 0) {
                FNumbers.assign(numbers, numbers + batch.Levels);
                child = ChildFor(node, static_cast<qsizetype>(level), texts.ClassOf[number]);
                FNodes[static_cast<size_t>(node)].ByText[number] = child;
            }
            path[level + 1] = child;
            FLastText[static_cast<size_t>(child)] = static_cast<int>(number);
        }
    }

    // Adds the batch's values to the sums of their nodes, one level at a time. Every sum adds
    // its values in reply order, as one record after the other would.
    void AddToSums(TBatch &batch)
    {
        const size_t count = batch.Records.size();
        const auto sumCount = static_cast<size_t>(FSumCount);
        for (size_t sum = 0; sum < sumCount; ++sum) {
            const double *values = batch.SumValues.data() + sum;
            double total = SumOf(0, static_cast<qsizetype>(sum));
            for (size_t item = 0; item < count; ++item)
                total += values[item * sumCount];
            SumOf(0, static_cast<qsizetype>(sum)) = total;
        }
        for (size_t level = 1; level <= batch.Levels; ++level) {
            for (size_t item = 0; item < count; ++item) {
                const int node = batch.Path(item)[level];
                const double *values = batch.SumValues.data() + item * sumCount;
                for (size_t sum = 0; sum < sumCount; ++sum)
                    SumOf(node, static_cast<qsizetype>(sum)) += values[sum];
            }
        }
    }

    // The sort keys of a placed record by the number columns, while its values are at hand;
    // those by text columns wait until every text is ranked.
    void PutNumberKeys(const TVariant *values)
    {
        for (const TSortColumn &sort : FSorts)
            FPlacedKeys.push_back(sort.Number ? SortKey(values[sort.Field], sort) : 0.0);
    }

    // The child of a node for a text class not met under it before: a new node.
    int ChildFor(int givenParent, qsizetype level, int givenClass)
    {
        {
            std::vector<int> &byClass = FNodes[static_cast<size_t>(givenParent)].ByClass;
            if (static_cast<size_t>(givenClass) >= byClass.size())
                byClass.resize(FLevels[static_cast<size_t>(level)].Classes.size(), -1);
            if (byClass[static_cast<size_t>(givenClass)] >= 0)
                return byClass[static_cast<size_t>(givenClass)];
        }
        TNode child;
        child.Level = static_cast<int>(level) + 1;
        child.Parent = givenParent;
        child.TextClass = givenClass;
        child.Values = BlankValues();
        CopyGroupValues(FNodes[static_cast<size_t>(givenParent)], child);
        const int id = static_cast<int>(FNodes.size());
        FNodes.push_back(std::move(child));
        FSums.resize(FSums.size() + static_cast<size_t>(FSumCount), 0.0);
        FLastText.push_back(-1);
        TNode &parent = FNodes[static_cast<size_t>(givenParent)];
        parent.ByClass[static_cast<size_t>(givenClass)] = id;
        parent.Children.push_back(id);
        return id;
    }

    // A new child takes its parent's values of the group fields as they are now; the parent's
    // own group field holds the text of the record now being placed.
    void CopyGroupValues(const TNode &parent, TNode &child) const
    {
        const TIntegerArray &groups = FView.Groups();
        for (qsizetype level = 0; level < groups.size(); ++level) {
            const int field = groups[level];
            if (IsSumField(field))
                continue;
            if (level == parent.Level - 1)
                child.Values[field] = FLevels[static_cast<size_t>(level)].Texts.Value(
                    FNumbers[static_cast<size_t>(level)]);
            else
                child.Values[field] = parent.Values[field];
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
        FPositionOf.resize(FLeafOf.size());
        for (size_t placed = 0; placed < FLeafOf.size(); ++placed) {
            const qsizetype position = next[static_cast<size_t>(FLeafOf[placed])]++;
            FOrderOfPlaced[static_cast<size_t>(position)] = static_cast<int>(placed);
            FPositionOf[placed] = static_cast<int>(position);
        }
        FLeafOf.clear();
    }

    // The children in the order of their texts, and the group texts (that of the last record
    // that came through the node) and sums in the values.
    void Finish()
    {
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
                          [this, &rank](int left, int right) {
                              return rank[static_cast<size_t>(
                                         FNodes[static_cast<size_t>(left)].TextClass)] <
                                     rank[static_cast<size_t>(
                                         FNodes[static_cast<size_t>(right)].TextClass)];
                          });
            }
            if (node.Level > 0) {
                const int field = groups[node.Level - 1];
                if (!IsSumField(field))
                    node.Values[field] =
                        FLevels[static_cast<size_t>(node.Level - 1)].Texts.Value(FLastText[id]);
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
    int OperandField(const QString &line) const
    {
        QString key;
        QString value;
        SplitKeyValue(line, key, value);
        if (!SameTextNoCase(TrimText(key), QStringLiteral("Column")))
            return -1;
        const int field = FTable.FindFieldIndex(TrimText(value));
        return IsField(field) ? field : -1;
    }

    void Sort()
    {
        // Without a sorting column the children keep the order they were built in.
        if (FSorts.empty())
            return;
        for (TSortColumn &sort : FSorts) {
            if (!sort.Number)
                RankTexts(sort);
        }
        const size_t width = FSorts.size();
        // The keys of every node and of every placed record are worked out first, in the order
        // they lie in memory (those of records by number columns already while the tree was
        // built); the sorting within each group then reads only the keys.
        FNodeKeys.resize(FNodes.size() * width);
        for (size_t id = 0; id < FNodes.size(); ++id)
            PutKeys(FNodes[id].Values.constData(), &FNodeKeys[id * width]);
        if (!std::all_of(FSorts.begin(), FSorts.end(),
                         [](const auto &sort) { return sort.Number; })) {
            for (size_t placed = 0; placed < FPlaced.size(); ++placed)
                PutTextKeys(RecordSlots(FPlaced[placed]), &FPlacedKeys[placed * width]);
        }
        // The keys of the records go where the records lie gathered by node, so that those of
        // one group lie together.
        FOrderedKeys.resize(FPlacedKeys.size());
        for (size_t placed = 0; placed < FPlaced.size(); ++placed)
            std::copy_n(&FPlacedKeys[placed * width], width,
                        &FOrderedKeys[static_cast<size_t>(FPositionOf[placed]) * width]);
        for (TNode &node : FNodes) {
            if (node.Children.size() > 1)
                SortByKeys(node.Children.data(), node.Children.size(), FNodeKeys.data(), width);
            if (node.Count > 1)
                SortRecords(node, width);
        }
    }

    // Orders the placed records of a deepest node by their keys.
    void SortRecords(const TNode &node, size_t width)
    {
        const auto count = static_cast<size_t>(node.Count);
        FPositions.resize(count);
        std::iota(FPositions.begin(), FPositions.end(), static_cast<int>(node.First));
        SortByKeys(FPositions.data(), count, FOrderedKeys.data(), width);
        int *placed = FOrderOfPlaced.data() + node.First;
        FSorted.assign(placed, placed + count);
        for (size_t i = 0; i < count; ++i)
            placed[i] = FSorted[static_cast<size_t>(FPositions[i] - node.First)];
    }

    void PutKeys(const TVariant *values, double *keys)
    {
        for (const TSortColumn &sort : FSorts)
            *keys++ = SortKey(values[sort.Field], sort);
    }

    void PutTextKeys(const TVariant *values, double *keys)
    {
        for (const TSortColumn &sort : FSorts) {
            if (!sort.Number)
                *keys = SortKey(values[sort.Field], sort);
            ++keys;
        }
    }

    // Gives every text of the column that a row may show its place in the locale-aware order,
    // so that sorting compares numbers instead of texts.
    void RankTexts(TSortColumn &sort)
    {
        for (size_t id = 1; id < FNodes.size(); ++id)
            AddText(FNodes[id].Values[sort.Field], sort);
        for (const int record : FPlaced)
            AddText(ValueAt(record, sort.Field), sort);
        std::vector<std::pair<QCollatorSortKey, double *>> keys;
        keys.reserve(sort.Ranks.size());
        for (auto &entry : sort.Ranks)
            keys.emplace_back(SortKeyNoCase(entry.first), &entry.second);
        std::sort(keys.begin(), keys.end(), [](const auto &left, const auto &right) {
            return left.first.compare(right.first) < 0;
        });
        double rank = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0 && keys[i - 1].first.compare(keys[i].first) != 0)
                ++rank;
            *keys[i].second = rank;
        }
    }

    void AddText(const TVariant &value, TSortColumn &sort)
    {
        const QStringView text = ColumnText(value, sort.Dimension, FBuffer);
        if (sort.Ranks.find(text) == sort.Ranks.end())
            sort.Ranks.emplace(text.toString(), 0.0);
    }

    // The value of a row by one sorting column as a number that orders ascending.
    double SortKey(const TVariant &value, const TSortColumn &sort)
    {
        double key = 0.0;
        if (sort.Number) {
            key = NumberOf(value);
            if (std::isnan(key))
                key = 0.0;
        } else {
            const auto found = sort.Ranks.find(ColumnText(value, sort.Dimension, FBuffer));
            key = found != sort.Ranks.end() ? found->second : 0.0;
        }
        return sort.Descending ? -key : key;
    }

    // Orders the items by their keys (width keys per item at item * width, compared in turn);
    // items with equal keys keep their order.
    static void SortByKeys(int *items, size_t count, const double *keys, size_t width)
    {
        auto before = [keys, width](int givenLeft, int givenRight) {
            const double *left = keys + static_cast<size_t>(givenLeft) * width;
            const double *right = keys + static_cast<size_t>(givenRight) * width;
            for (size_t i = 0; i < width; ++i) {
                if (left[i] != right[i])
                    return left[i] < right[i];
            }
            return false;
        };
        if (count <= 16) {
            // Few items (the common case of a small group): insertion sort, stable, no room.
            for (size_t i = 1; i < count; ++i) {
                const int item = items[i];
                size_t j = i;
                for (; j > 0 && before(item, items[j - 1]); --j)
                    items[j] = items[j - 1];
                items[j] = item;
            }
        } else {
            std::stable_sort(items, items + count, before);
        }
    }

    // The group rows go to their places in order; the record rows learn their places, and
    // then go there in reply order, in which their values lie in memory.
    void EmitRows(TViewRecordArray &rows)
    {
        const TNode &root = FNodes.front();
        const bool totalRow = FSumCount > 0 && (!root.Children.empty() || root.Count > 0);
        const qsizetype count =
            static_cast<qsizetype>(FNodes.size() - 1 + FPlaced.size()) + (totalRow ? 1 : 0);
        // Every row up to count is written below.
        rows.resize(count);
        FRows = rows.data();
        FNextRow = 0;
        FRowOf.resize(FPlaced.size());
        if (totalRow)
            PutGroupRow(0);
        LayOut(0);
        Q_ASSERT(FNextRow == rows.size());
        for (size_t placed = 0; placed < FPlaced.size(); ++placed) {
            TViewRecord &row = FRows[FRowOf[placed]];
            row.Group = false;
            row.Index = FPlaced[placed];
            row.Values = std::move(FSpare[static_cast<size_t>(row.Index)]);
        }
        // What is left are the arrays of records no row shows now.
        FSpare.clear();
    }

    void PutGroupRow(int node)
    {
        TViewRecord &row = FRows[FNextRow++];
        row.Group = true;
        row.Index = -1;
        row.Values = std::move(FNodes[static_cast<size_t>(node)].Values);
    }

    void LayOut(int givenNode)
    {
        const TNode &node = FNodes[static_cast<size_t>(givenNode)];
        for (const int child : node.Children) {
            PutGroupRow(child);
            LayOut(child);
        }
        for (qsizetype i = 0; i < node.Count; ++i)
            FRowOf[static_cast<size_t>(FOrderOfPlaced[static_cast<size_t>(node.First + i)])] =
                FNextRow++;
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
    std::vector<int> FLastText; // by node: the number of the text of the last record through it
    std::vector<TFilterTest> FFilters;
    std::vector<TLevel> FLevels; // by group level
    std::vector<int> FNumbers;   // the text numbers of the record being placed, by level
    std::vector<int> &FPlaced;
    std::vector<int> &FLeafOf;
    std::vector<TVariantArray> &FSpare;
    std::vector<TVariantArray> &FSpareGroups;
    std::vector<int> &FOrderOfPlaced;
    std::vector<TSortColumn> FSorts;
    std::vector<double> FNodeKeys;    // sort keys by node
    std::vector<double> FPlacedKeys;  // sort keys by placed record
    std::vector<int> FPositionOf;     // by placed record: its position in FOrderOfPlaced
    std::vector<double> FOrderedKeys; // sort keys by position in FOrderOfPlaced
    std::vector<int> FPositions;      // positions of the records being sorted
    std::vector<int> FSorted;
    TVariantArray FScratch;
    QString FBuffer;
    TViewRecord *FRows = nullptr; // the rows being filled
    int FNextRow = 0;             // the next row in order
    std::vector<int> &FRowOf;     // by placed record: its row
};

} // namespace

void BuildRows(const TCommandTable &table, const TCommandView &view, TTree &tree,
               TViewRecordArray &rows)
{
    TViewBuilder builder(table, view, tree);
    builder.Run(rows);
}

} // namespace CommandViewDetail
