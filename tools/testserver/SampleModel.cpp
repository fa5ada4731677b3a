#include "SampleModel.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>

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

// The state of reading one text: what the lines that follow belong to.
struct Reader
{
    SampleModel &model;
    QString source;
    QStringList &errors;
    int line = 0;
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
    QList<QHash<QByteArray, qint32>> itemIndexes = {};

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
    bool readItem(qsizetype column, QByteArrayView part);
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
        itemIndexes.clear();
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
    itemIndexes = QList<QHash<QByteArray, qint32>>(records->dimensionCount);
}

bool Reader::readItem(qsizetype column, QByteArrayView part)
{
    bool plain = false;
    const QByteArrayView trimmed = trimmedBytes(part, plain);
    QHash<QByteArray, qint32> &index = itemIndexes[column];
    // Looked up in place: the bytes are copied only for a text not met before.
    const auto found = index.constFind(QByteArray::fromRawData(trimmed.data(), trimmed.size()));
    if (found != index.constEnd()) {
        records->items.append(*found);
        return true;
    }
    const QString name = plain ? QString::fromUtf8(trimmed) : QString::fromUtf8(part).trimmed();
    if (const char32_t hidden = sampleUnsendableCharacter(name)) {
        error(unsendableName(name, hidden));
        return false;
    }
    QStringList &names = records->itemNames[column];
    const qint32 number = qint32(names.size());
    names.append(name);
    index.insert(trimmed.toByteArray(), number);
    records->items.append(number);
    return true;
}

bool Reader::readNumber(QByteArrayView part)
{
    bool plain = false;
    const QByteArrayView trimmed = trimmedBytes(part, plain);
    double value = 0;
    bool ok = trimmed.isEmpty();
    if (!ok) {
        // Most numbers are plain digits that from_chars reads whole; any other form is read as
        // a text of its own is, so that both give the same numbers.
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
    SampleTable *owner = currentTable();
    if (!owner)
        return;
    // The values are counted before any is taken: a line of a million values costs one pass.
    const qsizetype count = qsizetype(std::count(rest.begin(), rest.end(), '|')) + 1;
    if (count != valueCount) {
        error(QStringLiteral("a record of \"%1\" needs %2 values, not %3")
                  .arg(owner->name)
                  .arg(valueCount)
                  .arg(count));
        return;
    }
    const qsizetype dimensions = records->dimensionCount;
    // A record that fails leaves none of its values behind.
    const qsizetype items = records->items.size();
    const qsizetype numbers = records->numbers.size();
    const qsizetype texts = records->texts.size();
    qsizetype index = 0;
    qsizetype at = 0;
    bool ok = true;
    while (ok && index < count) {
        qsizetype bar = rest.indexOf('|', at);
        if (bar < 0)
            bar = rest.size();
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
        return;
    }
    ++records->recordCount;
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
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        ++reader.line;
        reader.readUtf8Line(text.sliced(at, end - at));
        at = end + 1;
    }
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
        const QByteArray bytes = file.readAll();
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
    QList<double> totals(tableRecords.numberCount);
    for (qsizetype i = 0; i < tableRecords.numbers.size(); ++i)
        totals[i % tableRecords.numberCount] += std::abs(tableRecords.numbers.at(i));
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
