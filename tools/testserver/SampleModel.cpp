#include "SampleModel.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>
#include <vector>

namespace {

bool sameName(const QString &left, const QString &right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

QStringList splitParts(const QString &rest)
{
    QStringList parts = rest.split(u'|');
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

// A value of a data line as an error repeats it: at most 80 characters.
QString shortened(QStringView text)
{
    constexpr qsizetype Shown = 80;
    return text.size() > Shown ? text.left(Shown).toString() + QStringLiteral("...")
                               : text.toString();
}

// The error of an item name holding a character that the client cannot send back.
QString unsendableName(const QString &name, char32_t hidden)
{
    return QStringLiteral("the item name \"%1\" holds U+%2, a control or invisible format "
                          "character or a line or paragraph separator, which the client cannot "
                          "send")
        .arg(shortened(name), QString::number(uint(hidden), 16).toUpper().rightJustified(4, u'0'));
}

// The items of a dimension by name, for checking many records: the name as the dimension spells
// it, found by its exact spelling first and then without regard to case.
struct ItemLookup
{
    const SampleDimension *dimension = nullptr;
    QHash<QString, qsizetype> exact;
    QHash<QString, qsizetype> folded;

    explicit ItemLookup(const SampleDimension *owner)
        : dimension(owner)
    {
        if (!owner)
            return;
        for (qsizetype i = 0; i < owner->items.size(); ++i) {
            exact.insert(owner->items.at(i).name, i);
            folded.insert(owner->items.at(i).name.toCaseFolded(), i);
        }
    }

    const QString *find(const QString &item) const
    {
        qsizetype index = exact.value(item, -1);
        if (index < 0)
            index = folded.value(item.toCaseFolded(), -1);
        return index < 0 ? nullptr : &dimension->items.at(index).name;
    }
};

// The different item texts of one column of records, by their bytes, numbered in the order they
// were met. Every item of every record is looked up here: a table of its own with a cheap hash,
// and the text found last compared first, as records in a row mostly repeat a column's item.
class ColumnTexts
{
public:
    qint32 size() const { return qint32(m_keys.size()); }
    const QByteArray &key(qint32 number) const { return m_keys.at(size_t(number)); }

    // The number of the text; -1 when it was not met before.
    qint32 find(QByteArrayView text)
    {
        if (m_last >= 0 && QByteArrayView(m_keys[size_t(m_last)]) == text)
            return m_last;
        if (m_slots.empty())
            return -1;
        for (size_t slot = hash(text) & m_mask;; slot = (slot + 1) & m_mask) {
            const qint32 number = m_slots[slot];
            if (number < 0)
                return -1;
            if (QByteArrayView(m_keys[size_t(number)]) == text) {
                m_last = number;
                return number;
            }
        }
    }

    // Adds a text not met before; its number.
    qint32 add(QByteArrayView text)
    {
        m_keys.push_back(text.toByteArray());
        m_last = size() - 1;
        if (m_keys.size() * 2 > m_slots.size())
            rehash();
        else
            place(m_last);
        return m_last;
    }

    // Forgets the texts from the number on.
    void truncate(qint32 count)
    {
        m_keys.resize(size_t(count));
        m_last = -1;
        rehash();
    }

private:
    static size_t hash(QByteArrayView text)
    {
        size_t value = 14695981039346656037u; // FNV-1a
        for (const char c : text)
            value = (value ^ uchar(c)) * 1099511628211u;
        return value;
    }

    void place(qint32 number)
    {
        size_t slot = hash(m_keys[size_t(number)]) & m_mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = number;
    }

    void rehash()
    {
        size_t room = 16;
        while (room < m_keys.size() * 4)
            room *= 2;
        m_slots.assign(room, -1);
        m_mask = room - 1;
        for (qint32 number = 0; number < size(); ++number)
            place(number);
    }

    std::vector<QByteArray> m_keys;
    std::vector<qint32> m_slots;
    size_t m_mask = 0;
    qint32 m_last = -1;
};

// The state of reading one text: what the lines that follow belong to.
struct Reader
{
    SampleModel &model;
    QString source;
    QStringList &errors;
    int line = 0;
    qsizetype lineCount = 0; // of the whole text: the most records that may follow a line
    int dimension = -1;
    int tree = -1;
    int table = -1;
    // The names of the current dimension's items and tree's nodes, case-folded, with their
    // index: a dimension of many items is read in one pass, not compared item by item.
    QHash<QString, int> itemIndex = {};
    QHash<QString, int> nodeIndex = {};
    // The number of values a record of the current table has: dimensions, numbers, texts.
    qsizetype numberCount = 0;
    qsizetype valueCount = 0;
    // Where the current table's records go, and each of its dimension columns' texts by their
    // bytes, with their number in the column: an item is made a text once, when first met.
    SampleRecordTable *records = nullptr;
    std::vector<ColumnTexts> columns = {};
    QList<qsizetype> namesBefore = {}; // per column: the texts met before the current record
    std::vector<qsizetype> bars = {};  // where the current record's values end

    void error(const QString &message) const
    {
        errors.append(source + u':' + QString::number(line) + QStringLiteral(": ") + message);
    }

    SampleDimension *currentDimension()
    {
        if (dimension < 0) {
            error(QStringLiteral("no dimension before this line"));
            return nullptr;
        }
        return &model.dimensions[dimension];
    }

    SampleTable *currentTable()
    {
        if (table < 0) {
            error(QStringLiteral("no table before this line"));
            return nullptr;
        }
        return &model.tables[table];
    }

    SampleTree *currentTree()
    {
        SampleDimension *owner = currentDimension();
        if (!owner)
            return nullptr;
        if (tree < 0) {
            error(QStringLiteral("no tree before this line"));
            return nullptr;
        }
        return &owner->trees[tree];
    }

    void readLine(QStringView keyword, QStringView rest);
    void readUtf8Line(QByteArrayView line);
    void readDimensionLine(QStringView keyword, const QStringList &parts);
    void readTreeLine(QStringView keyword, const QStringList &parts);
    void readTableLine(QStringView keyword, const QStringList &parts);
    void countValues(const SampleTable &owner);
    void readRecord(QByteArrayView rest);
    // Reads the lines of a run of records (and blank and comment lines) that holds `lines`
    // lines, in parts side by side when it is long.
    void readRecords(QByteArrayView run, qsizetype lines);
    void readLines(QByteArrayView text);
    void readRun(QByteArrayView run);
    void takeRecords(Reader &part);
    bool readItem(qsizetype column, QByteArrayView part);
    void forgetItems();
    bool readNumber(QByteArrayView part);
};

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A part without the blanks around it. The bytes of a character beyond ASCII at either end may
// be a blank of another script, which a text of its own trims as the rest of the reader does.
QByteArrayView trimmedBytes(QByteArrayView part, bool &plain)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && isAsciiBlank(part.at(begin)))
        ++begin;
    while (end > begin && isAsciiBlank(part.at(end - 1)))
        --end;
    const QByteArrayView trimmed = part.sliced(begin, end - begin);
    plain = trimmed.isEmpty() || (uchar(trimmed.front()) < 0x80 && uchar(trimmed.back()) < 0x80);
    return trimmed;
}

// A whole number of at most 15 digits, which a double holds exactly: most numbers of a data
// file, read without the general reading of a number.
bool readWholeNumber(QByteArrayView text, double &value)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    qint64 whole = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        whole = whole * 10 + (c - '0');
    }
    // -0 stays the negative zero that reading it as a number gives.
    value = negative ? -double(whole) : double(whole);
    return true;
}

QString partText(QByteArrayView part)
{
    bool plain = false;
    const QByteArrayView trimmed = trimmedBytes(part, plain);
    return plain ? QString::fromUtf8(trimmed) : QString::fromUtf8(part).trimmed();
}

void Reader::readUtf8Line(QByteArrayView raw)
{
    // Records are most of a data file: they are read from the bytes; the few other lines as text.
    bool plain = false;
    const QByteArrayView line = trimmedBytes(raw, plain);
    if (line.startsWith("record ")) {
        readRecord(line.sliced(7));
        return;
    }
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.isEmpty() || text.startsWith(u'#'))
        return;
    const qsizetype blank = text.indexOf(u' ');
    const QStringView keyword = blank < 0 ? QStringView(text) : QStringView(text).left(blank);
    readLine(keyword, blank < 0 ? QStringView() : QStringView(text).mid(blank + 1));
}

void Reader::readLine(QStringView keyword, QStringView rest)
{
    if (keyword == u"record") {
        readRecord(rest.toUtf8());
        return;
    }
    const QStringList parts = splitParts(rest.toString());
    if (keyword == u"dimension") {
        if (model.dimension(parts.value(0))) {
            error(QStringLiteral("dimension \"%1\" defined twice").arg(parts.value(0)));
            return;
        }
        const QString group = parts.value(1);
        if (!group.isEmpty() && group != u"Date" && group != u"Time") {
            error(QStringLiteral("a dimension's group is \"Date\" or \"Time\""));
            return;
        }
        model.dimensions.append({parts.value(0), {}, {}, group, {}});
        dimension = int(model.dimensions.size()) - 1;
        tree = -1;
        itemIndex.clear();
        nodeIndex.clear();
    } else if (keyword == u"item" || keyword == u"attribute" || keyword == u"tree") {
        readDimensionLine(keyword, parts);
    } else if (keyword == u"sum" || keyword == u"leaf") {
        readTreeLine(keyword, parts);
    } else if (keyword == u"table") {
        if (model.table(parts.value(0))) {
            error(QStringLiteral("table \"%1\" defined twice").arg(parts.value(0)));
            return;
        }
        SampleTable added;
        added.name = parts.value(0);
        added.caption = parts.value(1, added.name);
        model.tables.append(added);
        table = int(model.tables.size()) - 1;
        numberCount = 0;
        valueCount = 0;
        records = &model.records[added.name];
        columns.clear();
    } else {
        readTableLine(keyword, parts);
    }
}

void Reader::readDimensionLine(QStringView keyword, const QStringList &parts)
{
    SampleDimension *owner = currentDimension();
    if (!owner)
        return;
    if (keyword == u"item") {
        const QString key = parts.value(0).toCaseFolded();
        if (key.isEmpty() || itemIndex.contains(key)) {
            error(QStringLiteral("an item needs a new name"));
            return;
        }
        if (const char32_t hidden = sampleUnsendableCharacter(parts.value(0))) {
            error(unsendableName(parts.value(0), hidden));
            return;
        }
        itemIndex.insert(key, int(owner->items.size()));
        owner->items.append({parts.value(0), parts.value(1, parts.value(0)), {}});
    } else if (keyword == u"attribute") {
        const int item = itemIndex.value(parts.value(0).toCaseFolded(), -1);
        if (item < 0 || parts.size() != 3) {
            error(QStringLiteral("an attribute line is: attribute ITEM | ATTRIBUTE | VALUE"));
            return;
        }
        owner->items[item].attributes.insert(parts.at(1), parts.at(2));
        if (!owner->attributes.contains(parts.at(1), Qt::CaseInsensitive))
            owner->attributes.append(parts.at(1));
    } else {
        owner->trees.append({parts.value(0), {}});
        tree = int(owner->trees.size()) - 1;
        nodeIndex.clear();
    }
}

void Reader::readTreeLine(QStringView keyword, const QStringList &parts)
{
    SampleTree *target = currentTree();
    if (!target)
        return;
    const SampleDimension &owner = model.dimensions.at(dimension);
    SampleTreeNode node;
    node.name = parts.value(0);
    node.sum = keyword == u"sum";
    QString parent;
    if (node.sum) {
        node.caption = parts.value(1, node.name);
        parent = parts.value(2);
    } else {
        const int item = itemIndex.value(node.name.toCaseFolded(), -1);
        if (item < 0) {
            error(QStringLiteral("\"%1\" is no item of \"%2\"").arg(node.name, owner.name));
            return;
        }
        // A leaf in other letters is the item as the dimension spells it.
        node.name = owner.items.at(item).name;
        node.caption = owner.items.at(item).caption;
        parent = parts.value(1);
    }
    const QString key = node.name.toCaseFolded();
    if (key.isEmpty() || nodeIndex.contains(key)) {
        error(QStringLiteral("a tree node needs a new name"));
        return;
    }
    if (!parent.isEmpty()) {
        node.parent = nodeIndex.value(parent.toCaseFolded(), -1);
        if (node.parent < 0 || !target->nodes.at(node.parent).sum) {
            error(QStringLiteral("the parent \"%1\" is no sum node before this line").arg(parent));
            return;
        }
        node.level = target->nodes.at(node.parent).level + 1;
    }
    nodeIndex.insert(key, int(target->nodes.size()));
    target->nodes.append(node);
}

void Reader::readTableLine(QStringView keyword, const QStringList &parts)
{
    SampleTable *owner = currentTable();
    if (!owner)
        return;
    if (keyword == u"dimensions") {
        // Checked once every file is read: the dimensions may stand in a later file.
        owner->dimensions.append(parts);
        countValues(*owner);
    } else if (keyword == u"numbers" || keyword == u"texts") {
        const bool numbers = keyword == u"numbers";
        for (const QString &name : parts) {
            SampleFigure figure;
            figure.name = name;
            figure.kind = numbers ? SampleFigureKind::Number : SampleFigureKind::Text;
            owner->figures.append(figure);
        }
        countValues(*owner);
    } else if (keyword == u"calc" && parts.size() == 4) {
        owner->figures.append({parts.at(0), SampleFigureKind::Calculated, parts.at(1), parts.at(2),
                               parts.at(3), QString()});
    } else if (keyword == u"part" && parts.size() == 4) {
        owner->figures.append({parts.at(0), SampleFigureKind::Part, QString(), parts.at(1),
                               parts.at(2), parts.at(3)});
    } else if (keyword == u"subtable" && parts.size() >= 3) {
        owner->subtables.append({parts.at(0), parts.at(1), parts.mid(2)});
    } else if (keyword == u"tablecalculation") {
        owner->tablecalculations.append(parts.value(0));
    } else {
        error(QStringLiteral("unknown line \"%1\"").arg(shortened(keyword)));
    }
}

void Reader::countValues(const SampleTable &owner)
{
    if (records->size() > 0) {
        // The records read so far keep their form; the folder is refused.
        error(QStringLiteral("the values of \"%1\" are declared after its first record")
                  .arg(owner.name));
        return;
    }
    numberCount = owner.baseNumbers().size();
    valueCount = owner.dimensions.size() + numberCount + owner.baseTexts().size();
    records->dimensionCount = owner.dimensions.size();
    records->numberCount = numberCount;
    records->textCount = valueCount - records->dimensionCount - numberCount;
    records->itemNames = QList<QStringList>(records->dimensionCount);
    columns.assign(size_t(records->dimensionCount), ColumnTexts());
}

void Reader::forgetItems()
{
    // The texts that a refused record met first belong to no record: they are not checked as
    // items of their dimensions.
    for (qsizetype column = 0; column < namesBefore.size(); ++column) {
        QStringList &names = records->itemNames[column];
        if (names.size() == namesBefore.at(column))
            continue;
        columns[size_t(column)].truncate(qint32(namesBefore.at(column)));
        names.resize(namesBefore.at(column));
    }
}

bool Reader::readItem(qsizetype column, QByteArrayView part)
{
    bool plain = false;
    const QByteArrayView trimmed = trimmedBytes(part, plain);
    ColumnTexts &texts = columns[size_t(column)];
    const qint32 found = texts.find(trimmed);
    if (found >= 0) {
        records->items.append(found);
        return true;
    }
    // A text not met before in the column becomes a name once.
    const QString name = plain ? QString::fromUtf8(trimmed) : QString::fromUtf8(part).trimmed();
    if (const char32_t hidden = sampleUnsendableCharacter(name)) {
        error(unsendableName(name, hidden));
        return false;
    }
    records->itemNames[column].append(name);
    records->items.append(texts.add(trimmed));
    return true;
}

bool Reader::readNumber(QByteArrayView part)
{
    bool plain = false;
    const QByteArrayView trimmed = trimmedBytes(part, plain);
    double value = 0;
    bool ok = trimmed.isEmpty();
    if (!ok)
        ok = readWholeNumber(trimmed, value);
    if (!ok) {
        // Other numbers mostly are what from_chars reads whole; any other form is read as a text
        // of its own is, so that both give the same numbers.
        const char *end = trimmed.data() + trimmed.size();
        const auto [stop, fault] = std::from_chars(trimmed.data(), end, value);
        ok = fault == std::errc() && stop == end;
        if (!ok)
            value = partText(part).toDouble(&ok);
    }
    if (!ok) {
        error(QStringLiteral("\"%1\" is no number").arg(shortened(partText(part))));
        return false;
    }
    if (!isSampleNumber(value)) {
        error(QStringLiteral("\"%1\" is no number this server keeps: 0, or from 1e-100 to "
                             "below 1e100 in magnitude")
                  .arg(shortened(partText(part))));
        return false;
    }
    records->numbers.append(value);
    return true;
}

void Reader::readRecord(QByteArrayView rest)
{
    // Only read here: the threads that read the records of one table share the model.
    if (table < 0) {
        currentTable();
        return;
    }
    const SampleTable *owner = &std::as_const(model.tables).at(table);
    // The bars between the values, found in one pass before any value is taken: a line of a
    // million values is only counted.
    bars.resize(size_t(valueCount));
    qsizetype count = 1;
    const char *bytes = rest.data();
    for (qsizetype at = 0; at < rest.size(); ++at) {
        if (bytes[at] == '|') {
            if (count < valueCount)
                bars[size_t(count - 1)] = at;
            ++count;
        }
    }
    if (count != valueCount) {
        error(QStringLiteral("a record of \"%1\" needs %2 values, not %3")
                  .arg(owner->name)
                  .arg(valueCount)
                  .arg(count));
        return;
    }
    const qsizetype dimensions = records->dimensionCount;
    if (records->items.capacity() == 0 && records->numbers.capacity() == 0) {
        // Room for every line that follows, taken at once: the lists do not grow step by step,
        // and what the records leave unused is never touched.
        const qsizetype most = lineCount - line + 1;
        records->items.reserve(most * dimensions);
        records->numbers.reserve(most * numberCount);
        records->texts.reserve(most * (valueCount - dimensions - numberCount));
    }
    // A record that fails leaves none of its values behind.
    namesBefore.resize(dimensions);
    for (qsizetype column = 0; column < dimensions; ++column)
        namesBefore[column] = records->itemNames.at(column).size();
    const qsizetype items = records->items.size();
    const qsizetype numbers = records->numbers.size();
    const qsizetype texts = records->texts.size();
    if (valueCount > 0)
        bars[size_t(valueCount - 1)] = rest.size();
    qsizetype index = 0;
    qsizetype at = 0;
    bool ok = true;
    while (ok && index < count) {
        const qsizetype bar = bars[size_t(index)];
        const QByteArrayView part = rest.sliced(at, bar - at);
        if (index < dimensions)
            ok = readItem(index, part);
        else if (index < dimensions + numberCount)
            ok = readNumber(part);
        else
            records->texts.append(partText(part));
        at = bar + 1;
        ++index;
    }
    if (!ok) {
        records->items.resize(items);
        records->numbers.resize(numbers);
        records->texts.resize(texts);
        forgetItems();
        return;
    }
    ++records->recordCount;
}

// A line of a run of records: a record, a blank line or a comment, none of which changes what
// the lines after it belong to.
bool isRecordRunLine(QByteArrayView raw)
{
    bool plain = false;
    const QByteArrayView line = trimmedBytes(raw, plain);
    return plain && (line.isEmpty() || line.startsWith('#') || line.startsWith("record "));
}

// Runs of records shorter than this are read on one thread; a longer run in parts of at least
// PartRecords lines, on as many threads as the machine has cores, at most MaxReadingThreads.
constexpr qsizetype ParallelRecords = 20000;
constexpr qsizetype PartRecords = 10000;
constexpr qsizetype MaxReadingThreads = 4;

// The end of the line that begins at `at`: its line break, or the end of the text.
qsizetype lineEnd(QByteArrayView text, qsizetype at)
{
    const qsizetype end = text.indexOf('\n', at);
    return end < 0 ? text.size() : end;
}

void Reader::readLines(QByteArrayView text)
{
    for (qsizetype at = 0; at <= text.size();) {
        qsizetype end = lineEnd(text, at);
        if (table >= 0 && records && valueCount > 0 && isRecordRunLine(text.sliced(at, end - at))) {
            // The run of records that begins here, read as a whole.
            qsizetype lines = 1;
            for (qsizetype next = end; next < text.size(); ++lines) {
                next = lineEnd(text, end + 1);
                if (!isRecordRunLine(text.sliced(end + 1, next - end - 1)))
                    break;
                end = next;
            }
            readRecords(text.sliced(at, end - at), lines);
        } else {
            ++line;
            readUtf8Line(text.sliced(at, end - at));
        }
        at = end + 1;
    }
}

void Reader::readRun(QByteArrayView run)
{
    for (qsizetype at = 0; at <= run.size();) {
        const qsizetype end = lineEnd(run, at);
        ++line;
        readUtf8Line(run.sliced(at, end - at));
        at = end + 1;
    }
}

void Reader::readRecords(QByteArrayView run, qsizetype lines)
{
    const qsizetype threads = std::clamp<qsizetype>(
        std::min<qsizetype>(qsizetype(std::thread::hardware_concurrency()), lines / PartRecords), 1,
        MaxReadingThreads);
    if (lines < ParallelRecords || threads < 2) {
        readRun(run);
        return;
    }
    // The run in parts from a line's start to a line's end. This reader reads the first; each
    // other part is read on a thread of its own with its own records, item texts and errors,
    // and they join in the order of their lines, as one thread would read them.
    std::vector<QByteArrayView> bytes;
    for (qsizetype begin = 0, part = 1; begin <= run.size(); ++part) {
        qsizetype end = part < threads ? run.indexOf('\n', run.size() * part / threads) : -1;
        if (end < begin)
            end = run.size();
        bytes.push_back(run.sliced(begin, end - begin));
        begin = end + 1;
    }
    std::vector<SampleRecordTable> partRecords(bytes.size());
    std::vector<QStringList> partErrors(bytes.size());
    std::vector<Reader> parts;
    parts.reserve(bytes.size());
    qsizetype partLine = line;
    for (size_t part = 0; part < bytes.size(); ++part) {
        const qsizetype partLines =
            qsizetype(std::count(bytes[part].begin(), bytes[part].end(), '\n')) + 1;
        if (part > 0) {
            SampleRecordTable &own = partRecords[part];
            own.dimensionCount = records->dimensionCount;
            own.numberCount = records->numberCount;
            own.textCount = records->textCount;
            own.itemNames = QList<QStringList>(records->dimensionCount);
            Reader reader{model, source, partErrors[part]};
            reader.line = int(partLine);
            reader.lineCount = partLine + partLines;
            reader.table = table;
            reader.numberCount = numberCount;
            reader.valueCount = valueCount;
            reader.records = &own;
            reader.columns.assign(size_t(records->dimensionCount), ColumnTexts());
            parts.push_back(std::move(reader));
        }
        partLine += partLines;
    }
    std::vector<std::thread> workers;
    for (size_t part = 0; part < parts.size(); ++part)
        workers.emplace_back([&parts, &bytes, part] { parts[part].readRun(bytes[part + 1]); });
    readRun(bytes.front());
    for (std::thread &worker : workers)
        worker.join();
    for (Reader &part : parts)
        takeRecords(part);
    line = int(partLine);
}

void Reader::takeRecords(Reader &part)
{
    errors.append(part.errors);
    const SampleRecordTable &taken = *part.records;
    // The part's numbers of its item texts, as numbers of this reader's, taken in the order
    // the part met them.
    QList<QList<qint32>> numbers(taken.dimensionCount);
    for (qsizetype column = 0; column < taken.dimensionCount; ++column) {
        const QStringList &partNames = taken.itemNames.at(column);
        ColumnTexts &texts = columns[size_t(column)];
        QStringList &names = records->itemNames[column];
        for (qint32 number = 0; number < qint32(partNames.size()); ++number) {
            const QByteArray &key = part.columns[size_t(column)].key(number);
            qint32 found = texts.find(key);
            if (found < 0) {
                found = texts.add(key);
                names.append(partNames.at(number));
            }
            numbers[column].append(found);
        }
    }
    const qint32 *item = taken.items.constData();
    for (qsizetype record = 0; record < taken.recordCount; ++record) {
        for (qsizetype column = 0; column < taken.dimensionCount; ++column, ++item)
            records->items.append(numbers.at(column).at(*item));
    }
    records->numbers.append(taken.numbers);
    records->texts.append(taken.texts);
    records->recordCount += taken.recordCount;
}

} // namespace

int SampleTree::find(const QString &node) const
{
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (sameName(nodes.at(i).name, node))
            return int(i);
    }
    return -1;
}

QStringList SampleTree::leavesBelow(int node) const
{
    if (node < 0 || node >= nodes.size())
        return {};
    if (!nodes.at(node).sum)
        return {nodes.at(node).name};
    QStringList leaves;
    for (qsizetype i = node + 1; i < nodes.size(); ++i) {
        // Children come after their parent: walk up from each later node to see whether the
        // node is one of its ancestors.
        int up = nodes.at(i).parent;
        while (up > node)
            up = nodes.at(up).parent;
        if (up == node && !nodes.at(i).sum)
            leaves.append(nodes.at(i).name);
    }
    return leaves;
}

int SampleDimension::find(const QString &item) const
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (sameName(items.at(i).name, item))
            return int(i);
    }
    return -1;
}

const SampleTree *SampleDimension::tree(const QString &name) const
{
    for (const SampleTree &each : trees) {
        if (sameName(each.name, name))
            return &each;
    }
    return nullptr;
}

bool SampleTable::hasDimension(const QString &name) const
{
    return dimensions.contains(name, Qt::CaseInsensitive);
}

const SampleFigure *SampleTable::figure(const QString &name) const
{
    for (const SampleFigure &each : figures) {
        if (sameName(each.name, name))
            return &each;
    }
    return nullptr;
}

const SampleSubtable *SampleTable::subtable(const QString &name) const
{
    for (const SampleSubtable &each : subtables) {
        if (sameName(each.name, name))
            return &each;
    }
    return nullptr;
}

QStringList SampleTable::baseNumbers() const
{
    QStringList names;
    for (const SampleFigure &each : figures) {
        if (each.kind == SampleFigureKind::Number)
            names.append(each.name);
    }
    return names;
}

QStringList SampleTable::baseTexts() const
{
    QStringList names;
    for (const SampleFigure &each : figures) {
        if (each.kind == SampleFigureKind::Text)
            names.append(each.name);
    }
    return names;
}

const SampleDimension *SampleModel::dimension(const QString &name) const
{
    for (const SampleDimension &each : dimensions) {
        if (sameName(each.name, name))
            return &each;
    }
    return nullptr;
}

const SampleTable *SampleModel::table(const QString &name) const
{
    for (const SampleTable &each : tables) {
        if (sameName(each.name, name))
            return &each;
    }
    return nullptr;
}

QString SampleModel::canonicalDimension(const QString &name) const
{
    const SampleDimension *found = dimension(name);
    return found ? found->name : QString();
}

void SampleModel::read(const QString &text, const QString &source, QStringList &errors)
{
    readUtf8(text.toUtf8(), source, errors);
}

void SampleModel::readUtf8(QByteArrayView text, const QString &source, QStringList &errors)
{
    Reader reader{*this, source, errors};
    reader.lineCount = qsizetype(std::count(text.begin(), text.end(), '\n')) + 1;
    reader.readLines(text);
}

bool SampleModel::readFolder(const QString &folder, QStringList &errors)
{
    const qsizetype before = errors.size();
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.data")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            errors.append(name + QStringLiteral(": cannot be read"));
            continue;
        }
        // Read where the system keeps the file, without a copy of its bytes.
        const qint64 size = file.size();
        const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
        const QByteArray bytes =
            mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size)
                   : file.readAll();
        // Every line ends with a line break: a file whose last line has none was cut off, and
        // its last record may have lost values without a trace. Nothing after it is checked, as
        // what it lacks would only repeat the one fault.
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
            errors.append(name + u':' + QString::number(bytes.count('\n') + 1) +
                          QStringLiteral(": the file ends in the middle of a line"));
            return false;
        }
        readUtf8(bytes, name, errors);
    }
    check(errors);
    return errors.size() == before;
}

void SampleModel::check(QStringList &errors)
{
    for (SampleTable &each : tables) {
        for (QString &name : each.dimensions) {
            const QString canonical = canonicalDimension(name);
            if (canonical.isEmpty())
                errors.append(each.name + QStringLiteral(": unknown dimension \"%1\"").arg(name));
            else
                name = canonical;
        }
    }
    for (const SampleTable &each : tables) {
        for (const SampleFigure &figure : each.figures) {
            if (figure.kind == SampleFigureKind::Part &&
                (!each.figure(figure.left) || !each.hasDimension(figure.right)))
                errors.append(
                    each.name +
                    QStringLiteral(": \"%1\" names no figure and dimension").arg(figure.name));
        }
        const auto found = records.find(each.name);
        if (found != records.end() &&
            (!checkItems(each, *found, errors) || !checkTotals(each, *found, errors)))
            return;
    }
}

bool SampleModel::checkItems(const SampleTable &table, SampleRecordTable &tableRecords,
                             QStringList &errors) const
{
    // Each different text of a column once, however many records name it.
    for (qsizetype column = 0;
         column < tableRecords.itemNames.size() && column < table.dimensions.size(); ++column) {
        const ItemLookup lookup(dimension(table.dimensions.at(column)));
        if (!lookup.dimension)
            continue;
        for (QString &name : tableRecords.itemNames[column]) {
            const QString *item = lookup.find(name);
            if (!item) {
                errors.append(table.name + QStringLiteral(": \"%1\" is no item of \"%2\"")
                                               .arg(shortened(name), lookup.dimension->name));
                return false;
            }
            // An item in another case is the same item: the records spell it one way.
            name = *item;
        }
    }
    return true;
}

bool SampleModel::checkTotals(const SampleTable &table, const SampleRecordTable &tableRecords,
                              QStringList &errors)
{
    // The records hold what a write may leave (isSampleNumber): a figure's records together stay
    // below the largest number in magnitude.
    const QStringList numbers = table.baseNumbers();
    const qsizetype count = tableRecords.numberCount;
    QList<double> totals(count);
    const double *number = tableRecords.numbers.constData();
    for (qsizetype record = 0; record < tableRecords.size(); ++record) {
        for (qsizetype figure = 0; figure < count; ++figure, ++number)
            totals[figure] += std::abs(*number);
    }
    for (qsizetype figure = 0; figure < totals.size(); ++figure) {
        if (!(totals.at(figure) < SampleLargestNumber)) {
            errors.append(table.name + QStringLiteral(": the records of \"%1\" reach 1e100 "
                                                      "together")
                                           .arg(numbers.value(figure)));
            return false;
        }
    }
    return true;
}

SampleRecordTable SampleRecordTable::fromRecords(const QList<SampleRecord> &records)
{
    SampleRecordTable table;
    if (records.isEmpty())
        return table;
    table.dimensionCount = records.first().items.size();
    table.numberCount = records.first().numbers.size();
    table.textCount = records.first().texts.size();
    table.itemNames = QList<QStringList>(table.dimensionCount);
    QList<QHash<QString, qint32>> indexes(table.dimensionCount);
    for (const SampleRecord &record : records) {
        if (record.items.size() != table.dimensionCount ||
            record.numbers.size() != table.numberCount || record.texts.size() != table.textCount)
            return {};
        for (qsizetype column = 0; column < table.dimensionCount; ++column) {
            const QString &item = record.items.at(column);
            auto found = indexes[column].constFind(item);
            if (found == indexes[column].constEnd()) {
                found = indexes[column].insert(item, qint32(table.itemNames[column].size()));
                table.itemNames[column].append(item);
            }
            table.items.append(*found);
        }
        table.numbers.append(record.numbers);
        table.texts.append(record.texts);
        ++table.recordCount;
    }
    return table;
}

bool isSampleNumber(double value)
{
    const double magnitude = std::abs(value);
    return value == 0 || (magnitude >= SampleSmallestNumber && magnitude < SampleLargestNumber);
}

char32_t sampleUnsendableCharacter(QStringView name)
{
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return c;
        default:
            break;
        }
    }
    return 0;
}

double sampleCalculation(const QString &kind, double a, double b, bool *known)
{
    const QString key = kind.trimmed().toLower();
    if (known)
        *known = true;
    if (key == u"addition")
        return a + b;
    if (key == u"subtraction")
        return a - b;
    if (key == u"multiplication")
        return a * b;
    if (key == u"division")
        return b == 0 ? 0 : a / b;
    if (key == u"percent")
        return b == 0 ? 0 : a * 100 / b;
    if (key == u"percentdeviation")
        return a == 0 ? 0 : (b - a) * 100 / a;
    if (known)
        *known = false;
    return 0;
}
