#include "SampleModel.h"

#include <QDir>
#include <QFile>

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

    void readLine(const QString &keyword, const QString &rest);
    void readDimensionLine(const QString &keyword, const QStringList &parts);
    void readTreeLine(const QString &keyword, const QStringList &parts);
    void readTableLine(const QString &keyword, const QStringList &parts);
    void readRecord(const QStringList &parts);
};

void Reader::readLine(const QString &keyword, const QString &rest)
{
    const QStringList parts = splitParts(rest);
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
    } else if (keyword == u"record") {
        readRecord(parts);
    } else {
        readTableLine(keyword, parts);
    }
}

void Reader::readDimensionLine(const QString &keyword, const QStringList &parts)
{
    SampleDimension *owner = currentDimension();
    if (!owner)
        return;
    if (keyword == u"item") {
        if (parts.value(0).isEmpty() || owner->find(parts.value(0)) >= 0) {
            error(QStringLiteral("an item needs a new name"));
            return;
        }
        owner->items.append({parts.value(0), parts.value(1, parts.value(0)), {}});
    } else if (keyword == u"attribute") {
        const int item = owner->find(parts.value(0));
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
    }
}

void Reader::readTreeLine(const QString &keyword, const QStringList &parts)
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
        const int item = owner.find(node.name);
        if (item < 0) {
            error(QStringLiteral("\"%1\" is no item of \"%2\"").arg(node.name, owner.name));
            return;
        }
        // A leaf in other letters is the item as the dimension spells it.
        node.name = owner.items.at(item).name;
        node.caption = owner.items.at(item).caption;
        parent = parts.value(1);
    }
    if (node.name.isEmpty() || target->find(node.name) >= 0) {
        error(QStringLiteral("a tree node needs a new name"));
        return;
    }
    if (!parent.isEmpty()) {
        node.parent = target->find(parent);
        if (node.parent < 0 || !target->nodes.at(node.parent).sum) {
            error(QStringLiteral("the parent \"%1\" is no sum node before this line").arg(parent));
            return;
        }
        node.level = target->nodes.at(node.parent).level + 1;
    }
    target->nodes.append(node);
}

void Reader::readTableLine(const QString &keyword, const QStringList &parts)
{
    SampleTable *owner = currentTable();
    if (!owner)
        return;
    if (keyword == u"dimensions") {
        // Checked once every file is read: the dimensions may stand in a later file.
        owner->dimensions.append(parts);
    } else if (keyword == u"numbers" || keyword == u"texts") {
        const bool numbers = keyword == u"numbers";
        for (const QString &name : parts) {
            SampleFigure figure;
            figure.name = name;
            figure.kind = numbers ? SampleFigureKind::Number : SampleFigureKind::Text;
            owner->figures.append(figure);
        }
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
        error(QStringLiteral("unknown line \"%1\"").arg(keyword));
    }
}

void Reader::readRecord(const QStringList &parts)
{
    SampleTable *owner = currentTable();
    if (!owner)
        return;
    const QStringList numbers = owner->baseNumbers();
    const QStringList texts = owner->baseTexts();
    const qsizetype wanted = owner->dimensions.size() + numbers.size() + texts.size();
    if (parts.size() != wanted) {
        error(QStringLiteral("a record of \"%1\" has %2 values").arg(owner->name).arg(wanted));
        return;
    }
    SampleRecord record;
    qsizetype index = 0;
    for (; index < owner->dimensions.size(); ++index)
        record.items.append(parts.at(index));
    for (qsizetype number = 0; number < numbers.size(); ++number, ++index) {
        bool ok = parts.at(index).isEmpty();
        const double value = ok ? 0.0 : parts.at(index).toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            error(QStringLiteral("\"%1\" is no number").arg(parts.at(index)));
            return;
        }
        record.numbers.append(value);
    }
    for (; index < parts.size(); ++index)
        record.texts.append(parts.at(index));
    model.records[owner->name].append(record);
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
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        ++reader.line;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype blank = line.indexOf(u' ');
        const QString keyword = blank < 0 ? line : line.left(blank);
        reader.readLine(keyword, blank < 0 ? QString() : line.mid(blank + 1));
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
        read(QString::fromUtf8(file.readAll()), name, errors);
    }
    check(errors);
    return errors.size() == before;
}

void SampleModel::check(QStringList &errors)
{
    QList<SampleRecord> empty;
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
        for (SampleRecord &record : found == records.end() ? empty : *found) {
            for (qsizetype i = 0; i < record.items.size(); ++i) {
                const SampleDimension *owner = dimension(each.dimensions.at(i));
                const int item = owner ? owner->find(record.items.at(i)) : -1;
                if (owner && item < 0) {
                    errors.append(each.name + QStringLiteral(": \"%1\" is no item of \"%2\"")
                                                  .arg(record.items.at(i), owner->name));
                    return;
                }
                // An item in another case is the same item: the records spell it one way.
                if (owner)
                    record.items[i] = owner->items.at(item).name;
            }
        }
    }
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
