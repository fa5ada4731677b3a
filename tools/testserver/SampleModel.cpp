#include "SampleModel.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>
#include <string_view>
#include <unordered_map>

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
    // The texts of the records' items, each kept once: 100,000 records name a few hundred
    // items, and one text shared by many records spares the memory and time of a copy each.
    std::unordered_map<std::u16string_view, QString> itemTexts = {};

    QString itemText(QStringView part)
    {
        const auto view = [](QStringView text) {
            return std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                       size_t(text.size()));
        };
        const auto found = itemTexts.find(view(part));
        if (found != itemTexts.end())
            return found->second;
        const QString text = part.toString();
        // The key looks into the text's own characters, which the stored copy keeps alive.
        itemTexts.emplace(view(text), text);
        return text;
    }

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
    void readDimensionLine(QStringView keyword, const QStringList &parts);
    void readTreeLine(QStringView keyword, const QStringList &parts);
    void readTableLine(QStringView keyword, const QStringList &parts);
    void countValues(const SampleTable &owner);
    void readRecord(QStringView rest);
};

void Reader::readLine(QStringView keyword, QStringView rest)
{
    if (keyword == u"record") {
        readRecord(rest);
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
    numberCount = owner.baseNumbers().size();
    valueCount = owner.dimensions.size() + numberCount + owner.baseTexts().size();
}

void Reader::readRecord(QStringView rest)
{
    SampleTable *owner = currentTable();
    if (!owner)
        return;
    // The values are counted before any is taken: a line of a million values costs one pass.
    const qsizetype count = rest.count(u'|') + 1;
    if (count != valueCount) {
        error(QStringLiteral("a record of \"%1\" needs %2 values, not %3")
                  .arg(owner->name)
                  .arg(valueCount)
                  .arg(count));
        return;
    }
    const qsizetype dimensions = owner->dimensions.size();
    SampleRecord record;
    record.items.reserve(dimensions);
    record.numbers.reserve(numberCount);
    record.texts.reserve(valueCount - dimensions - numberCount);
    qsizetype index = 0;
    for (const QStringView raw : rest.tokenize(u'|')) {
        const QStringView part = raw.trimmed();
        if (index < dimensions) {
            record.items.append(itemText(part));
        } else if (index < dimensions + numberCount) {
            bool ok = part.isEmpty();
            const double value = ok ? 0.0 : part.toDouble(&ok);
            if (!ok) {
                error(QStringLiteral("\"%1\" is no number").arg(shortened(part)));
                return;
            }
            if (!isSampleNumber(value)) {
                error(QStringLiteral("\"%1\" is no number this server keeps: 0, or from 1e-100 to "
                                     "below 1e100 in magnitude")
                          .arg(shortened(part)));
                return;
            }
            record.numbers.append(value);
        } else {
            record.texts.append(part.toString());
        }
        ++index;
    }
    if (index != valueCount) {
        error(
            QStringLiteral("a record of \"%1\" needs %2 values").arg(owner->name).arg(valueCount));
        return;
    }
    model.records[owner->name].append(std::move(record));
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
    Reader reader{*this, source, errors};
    for (const QStringView raw : QStringView(text).tokenize(u'\n')) {
        ++reader.line;
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype blank = line.indexOf(u' ');
        const QStringView keyword = blank < 0 ? line : line.left(blank);
        reader.readLine(keyword, blank < 0 ? QStringView() : line.mid(blank + 1));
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
        read(QString::fromUtf8(bytes), name, errors);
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

bool SampleModel::checkItems(const SampleTable &table, QList<SampleRecord> &tableRecords,
                             QStringList &errors) const
{
    QList<ItemLookup> lookups;
    for (const QString &name : table.dimensions)
        lookups.append(ItemLookup(dimension(name)));
    for (SampleRecord &record : tableRecords) {
        for (qsizetype i = 0; i < record.items.size() && i < lookups.size(); ++i) {
            const ItemLookup &lookup = lookups.at(i);
            if (!lookup.dimension)
                continue;
            const QString *item = lookup.find(record.items.at(i));
            if (!item) {
                errors.append(table.name +
                              QStringLiteral(": \"%1\" is no item of \"%2\"")
                                  .arg(shortened(record.items.at(i)), lookup.dimension->name));
                return false;
            }
            // An item in another case is the same item: the records spell it one way.
            record.items[i] = *item;
        }
    }
    return true;
}

bool SampleModel::checkTotals(const SampleTable &table, const QList<SampleRecord> &tableRecords,
                              QStringList &errors)
{
    // The records hold what a write may leave (isSampleNumber): a figure's records together stay
    // below the largest number in magnitude.
    const QStringList numbers = table.baseNumbers();
    for (qsizetype figure = 0; figure < numbers.size(); ++figure) {
        double total = 0;
        for (const SampleRecord &record : tableRecords)
            total += std::abs(record.numbers.value(figure));
        if (!(total < SampleLargestNumber)) {
            errors.append(table.name + QStringLiteral(": the records of \"%1\" reach 1e100 "
                                                      "together")
                                           .arg(numbers.at(figure)));
            return false;
        }
    }
    return true;
}

bool isSampleNumber(double value)
{
    const double magnitude = std::abs(value);
    return value == 0 || (magnitude >= SampleSmallestNumber && magnitude < SampleLargestNumber);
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
