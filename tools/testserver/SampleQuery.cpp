/*
 * Turns a client's request on a table into an SQL condition and a list of measures, and then works
 * out the answer's values from the aggregates of each row. The same calculation walk runs twice:
 * prepareFields takes it without a row, which checks the names and registers the needed measures,
 * and fieldValue and keepRow take it again with a row, finding the same measures by their index.
 * Filters on dimensions and texts narrow the records inside SQL, while filters on number figures
 * wait in m_figureFilters until the sums exist. Step values are remembered for one row at a time,
 * so beginRow has to come before the work on another row. The SQL made here calls korvel_compare
 * and korvel_calc, which sampleRegisterFunctions must first have added to the connection.
 */
#include "SampleQuery.h"

#include "SampleDatabase.h"

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Names are matched without case here and in the lookups built on this, so "sales" and "Sales" are
// one figure.
bool sameName(const QString &left, const QString &right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

QString unknownItem(const QString &item, const QString &dimension)
{
    // Both texts go in by one arg() call: a "%2" inside an item's name is then kept as it is and
    // not taken for a placeholder.
    return QStringLiteral("The item \"%1\" is not in the dimension \"%2\".").arg(item, dimension);
}

// A field filter's comparison of a text or a number with the filter's value.
bool compareTexts(const QString &op, const QString &left, const QString &right, bool &known)
{
    // Each operator that is recognised returns directly, so known stays true for it; falling
    // through to the end is what marks an operator as unknown.
    known = true;
    const int order = left.compare(right, Qt::CaseInsensitive);
    if (sameName(op, u"Contains"_s))
        return left.contains(right, Qt::CaseInsensitive);
    if (sameName(op, u"NotContains"_s))
        return !left.contains(right, Qt::CaseInsensitive);
    if (sameName(op, u"Starts"_s))
        return left.startsWith(right, Qt::CaseInsensitive);
    if (sameName(op, u"Ends"_s))
        return left.endsWith(right, Qt::CaseInsensitive);
    if (sameName(op, u"Equal"_s))
        return order == 0;
    if (sameName(op, u"Unequal"_s))
        return order != 0;
    if (sameName(op, u"Greater"_s))
        return order > 0;
    if (sameName(op, u"GreaterEqual"_s))
        return order >= 0;
    if (sameName(op, u"Less"_s))
        return order < 0;
    if (sameName(op, u"LessEqual"_s))
        return order <= 0;
    // False alone would read as "does not match"; known lets the caller tell an unknown operator
    // from a comparison that failed.
    known = false;
    return false;
}

// The six ordering operators compare the doubles themselves. The others, such as Contains or
// Starts, fall back to the texts of both numbers with 15 significant digits: 1234 contains 23, and
// a sum of 0.1 and 0.2 reads as "0.3" there, not as 0.30000000000000004.
bool compareNumbers(const QString &op, double left, double right, bool &known)
{
    known = true;
    if (sameName(op, u"Equal"_s))
        return left == right;
    if (sameName(op, u"Unequal"_s))
        return left != right;
    if (sameName(op, u"Greater"_s))
        return left > right;
    if (sameName(op, u"GreaterEqual"_s))
        return left >= right;
    if (sameName(op, u"Less"_s))
        return left < right;
    if (sameName(op, u"LessEqual"_s))
        return left <= right;
    return compareTexts(op, QString::number(left, 'g', 15), QString::number(right, 'g', 15), known);
}

// Makes one text of a list of restrictions, for use in a measure's key. Control characters part
// dimension, items and entries, so that the item "A,B" differs from the items "A" and "B". Order
// counts: the same items in another order give another key, and so a second measure with the same
// result.
QString restrictionsKey(const QList<QPair<QString, QStringList>> &restrictions)
{
    QString key;
    for (const auto &each : restrictions)
        key += each.first + u'\x1f' + each.second.join(u'\x1e') + u'\x1d';
    return key;
}

// How many calculation steps may stand on each other; deeper calculations are refused rather
// than run the server out of stack.
constexpr int MaxCalculationDepth = 200;

QString tooDeep(const QString &name)
{
    return QStringLiteral("The calculation \"%1\" is too deep: it has more than %2 steps in a row.")
        .arg(name)
        .arg(MaxCalculationDepth);
}

// A number in a calculation that the server does not compute with (isSampleNumber).
QString outsideNumbers(const QString &text)
{
    return QStringLiteral("\"%1\" is no number this server computes with: 0, or from 1e-100 to "
                          "below 1e100 in magnitude.")
        .arg(text.trimmed());
}

// What a calculation's operand is when it names no figure but a number.
enum class NumberOperand
{
    // No number at all: the caller goes on to look the operand up as a name.
    NotANumber,
    // A number that can be used as it stands.
    Kept,
    // It reads as a number but lies outside the bounds, such as 1e101; the error is already set
    // and the caller must stop rather than try it as a name.
    Refused
};

// Reads an operand as a number; one the server does not compute with is refused with its error,
// on every path that calculates (totals and record by record alike).
NumberOperand readNumberOperand(const QString &name, double &number, QString &error)
{
    // The operand is trimmed first, so " 12 " is the number 12.
    bool isNumber = false;
    number = name.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return NumberOperand::NotANumber;
    if (isSampleNumber(number))
        return NumberOperand::Kept;
    error = outsideNumbers(name);
    return NumberOperand::Refused;
}

QString refersToItself(const QString &name)
{
    return QStringLiteral("The calculation \"%1\" refers to itself.").arg(name);
}

// Tells a literal zero such as "0", " 0.0 " or "-0". A name or an empty text is not zero here,
// whatever value the named figure has.
bool isOperandZero(const QString &operand)
{
    bool ok = false;
    const double number = operand.trimmed().toDouble(&ok);
    return ok && number == 0;
}

// The operations whose right operand is the divisor. PercentDeviation is left out because its
// callers test the left operand for zero instead.
bool divides(const QString &kind)
{
    return sameName(kind, u"Division"_s) || sameName(kind, u"Percent"_s);
}

// The aggregations that take a figure record by record rather than from its sum.
bool aggregatesRecords(const QString &keyword)
{
    // These keywords are compared exactly, in capitals, unlike the names and operators above.
    return keyword == u"AVERAGE" || keyword == u"COUNT" || keyword == u"MAX" || keyword == u"MIN";
}

// Takes the value a keyword asks for from one aggregate, which holds the sum, count, minimum and
// maximum side by side. Where no record was covered the answer is 0: a count of 0 would divide by
// zero, and a minimum or maximum that is still NaN means that no value was met. Any other keyword
// gives the sum.
double aggregateValue(const SampleAggregate &aggregate, const QString &keyword)
{
    if (keyword == u"AVERAGE")
        return aggregate.count == 0 ? 0 : aggregate.sum / aggregate.count;
    if (keyword == u"COUNT")
        return aggregate.count;
    if (keyword == u"MAX")
        return std::isnan(aggregate.max) ? 0 : aggregate.max;
    if (keyword == u"MIN")
        return std::isnan(aggregate.min) ? 0 : aggregate.min;
    return aggregate.sum;
}

// A text of the model as an SQL literal.
QString sqlLiteral(const QString &text)
{
    // Quotes are doubled, so O'Brien becomes 'O''Brien'. The copy is needed because replace()
    // changes the string it is called on.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

// SampleStatement

SampleStatement::SampleStatement(sqlite3 *db, const QString &sql, const QVariantList &parameters)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // The message is copied at once, as the next call on the same connection may replace it.
        // SQLite leaves a null statement after a failed prepare, so there is nothing to bind the
        // parameters to.
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        return;
    }
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QVariant &value = parameters.at(i);
        // SQLite counts parameters from 1, the list from 0.
        const int index = int(i) + 1;
        if (value.isNull()) {
            sqlite3_bind_null(m_statement, index);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                   value.typeId() == QMetaType::LongLong) {
            // Whole numbers are bound as doubles too, which is exact up to 2^53 in magnitude. A
            // variant of another type than these three goes to the text branch below.
            sqlite3_bind_double(m_statement, index, value.toDouble());
        } else {
            // These bytes live only until the end of this block, while the statement is stepped
            // later: SQLITE_TRANSIENT makes SQLite take its own copy.
            const QByteArray bytes = value.toString().toUtf8();
            sqlite3_bind_text(m_statement, index, bytes.constData(), int(bytes.size()),
                              SQLITE_TRANSIENT);
        }
    }
}

SampleStatement::~SampleStatement()
{
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    sqlite3_finalize(m_statement);
}

// Moves to the next row. False means either the end of the rows or a failure, and only the stored
// error tells them apart, so a loop over next() should look at the error afterwards.
bool SampleStatement::next()
{
    if (!ok())
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

bool SampleStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// SQLite gives 0 for a null column here; use isNull() where a missing value must differ from 0.
double SampleStatement::number(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SampleStatement::text(int column) const
{
    // The text is asked for before its length: sqlite3_column_text may convert the value to UTF-8,
    // and sqlite3_column_bytes then counts the converted bytes.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

// Gives the column's UTF-8 bytes without a copy. The view points into memory of SQLite and ends
// with the next step, with the statement, or when the column is read as another type, so anything
// kept longer must be copied.
std::string_view SampleStatement::bytes(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column)))
                : std::string_view();
}

// Integers come back as doubles, matching the way the constructor binds them; a null column
// becomes an invalid QVariant.
QVariant SampleStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return number(column);
    default:
        return text(column);
    }
}

// SampleCondition and SampleAggregate

void SampleCondition::add(const QString &dimension, const QStringList &items)
{
    // Every added part narrows the condition further, so parts are joined by AND; an empty
    // condition stands for all records.
    if (!sql.isEmpty())
        sql += QStringLiteral(" AND ");
    // A selection without items keeps no record. The constant 0 is false in SQL and makes the
    // whole AND chain false, whereas leaving the part out would keep every record.
    if (items.isEmpty()) {
        sql += QStringLiteral("0");
        return;
    }
    sql += sampleQuoted(dimension) + QStringLiteral(" IN (");
    // Two items give "IN (?,?)" with two parameters. Placeholders are matched by position, so the
    // parameters must be appended in the same order as the question marks are written.
    for (qsizetype i = 0; i < items.size(); ++i) {
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        parameters.append(items.at(i));
    }
    sql += u')';
}

void SampleCondition::addComparison(const QString &column, const QString &op, const QString &value)
{
    if (!sql.isEmpty())
        sql += QStringLiteral(" AND ");
    // The operator is the first placeholder and the value the second, and they are appended in
    // that order. The column is written into the SQL since a name cannot be bound as a parameter.
    sql += QStringLiteral("korvel_compare(?, ") + sampleQuoted(column) + QStringLiteral(", ?)");
    parameters.append(op);
    parameters.append(value);
}

// Merges the aggregate of further records into this one. Sum and count are kept apart so that an
// average stays right: sums 10 and 20 over 2 and 1 records give 30 / 3 = 10, while averaging the
// averages 5 and 20 would give 12.5. The items are united rather than counted, so an item found on
// both sides counts once.
void SampleAggregate::add(const SampleAggregate &other)
{
    sum += other.sum;
    items.unite(other.items);
    count += other.count;
    // NaN stands for "no value yet". It must be tested for explicitly, because comparisons with
    // NaN are false and std::min would give a result that depends on the order of its arguments.
    if (!std::isnan(other.min))
        min = std::isnan(min) ? other.min : std::min(min, other.min);
    if (!std::isnan(other.max))
        max = std::isnan(max) ? other.max : std::max(max, other.max);
    if (other.text > text)
        text = other.text;
}

// The filter conditions

namespace {

// Reads a function's argument as text; an SQL null becomes an empty string. As with columns, the
// text must be fetched before its byte count.
QString sqliteText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

// korvel_compare(operator, text, value): a field filter's comparison of a record's text.
void compareFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // The flag is not read here: sampleConditions refuses an unknown operator before it adds such
    // a comparison to the SQL.
    bool known = false;
    const bool kept =
        compareTexts(sqliteText(values[0]), sqliteText(values[1]), sqliteText(values[2]), known);
    sqlite3_result_int(context, kept ? 1 : 0);
}

// The selections of filter lines; different selections narrow. A tree filter sends a
// FILTERTREE line per sum and a FILTER line per item it selects: a FILTERTREE line and the
// FILTERTREE lines of the same tree and FILTER lines of its dimension right after it are one
// selection whose items add up. A tree filter names one tree, so a FILTERTREE line of another
// tree begins another selection. The other FILTER lines of a dimension (an items filter's, one
// per item) add up too, as do the lines of one attribute.
class Selections
{
public:
    // Files a filter line's items under the selection it belongs to. Items under one key add up,
    // and different keys narrow each other. For example, a tree line, then an item line of the
    // same dimension, share one key; if an attribute line follows and then another item line, that
    // last one goes under the plain dimension key and narrows the result.
    void add(const QString &dimension, const SampleFilter &filter, const QStringList &items)
    {
        const bool treeLine = filter.kind == SampleFilter::Kind::TreeNode;
        const bool itemLine = filter.kind == SampleFilter::Kind::Item;
        // Item lines outside a tree run share this plain key, wherever in the request they stand.
        QString key = dimension;
        if (!treeLine && !itemLine)
            key += u'\x1f' + QString::number(int(filter.kind)) + filter.tree;
        else if (!m_treeRun.isEmpty() && sameName(m_lastDimension, dimension) &&
                 (itemLine || sameName(m_runTree, filter.tree)))
            key = m_treeRun;
        else if (treeLine)
            key += u'\x1e' + QString::number(m_keys.size());
        // The run goes on only while its own key is in use. A plain item line has the dimension
        // itself as key and so starts no run, and an attribute or field line ends the one being
        // read.
        m_treeRun = (treeLine || itemLine) && key != dimension ? key : QString();
        if (treeLine)
            m_runTree = filter.tree;
        m_lastDimension = dimension;
        qsizetype index = m_keys.indexOf(key);
        if (index < 0) {
            m_keys.append(key);
            // The entry is made even when the line selects no item. It then stays empty, and
            // SampleCondition::add turns it into a condition that keeps nothing.
            m_restrictions.append({dimension, {}});
            m_seen.append(QSet<QString>());
            index = m_keys.size() - 1;
        }
        // Nodes of a tree may overlap, so an item can arrive twice. The set finds repeats quickly
        // while the list keeps the order of first arrival.
        for (const QString &item : items) {
            if (!m_seen[index].contains(item)) {
                m_seen[index].insert(item);
                m_restrictions[index].second.append(item);
            }
        }
    }
    // A line that is no selection of the table's: a tree filter's lines have ended.
    void interrupt() { m_treeRun.clear(); }
    const QList<QPair<QString, QStringList>> &restrictions() const { return m_restrictions; }

private:
    // m_keys, m_restrictions and m_seen run in parallel: one index is one selection in all three,
    // so they must grow together.
    QStringList m_keys;
    QList<QPair<QString, QStringList>> m_restrictions;
    QList<QSet<QString>> m_seen;
    QString m_lastDimension;
    QString m_treeRun; // the key of the tree filter whose lines are being read
    QString m_runTree; // and the tree it names
};

// Appends the names of the dimension's items that a filter line selects. What filter.tree holds
// depends on the kind: a tree's name, an attribute's name or a comparison operator. True with no
// items added is a valid outcome, meaning that nothing matches; false comes with an error.
bool dimensionFilterItems(const SampleDimension &dimension, const SampleFilter &filter,
                          QStringList &items, QString &error)
{
    switch (filter.kind) {
    case SampleFilter::Kind::Item: {
        const int item = dimension.find(filter.item);
        if (item < 0) {
            error = unknownItem(filter.item, dimension.name);
            return false;
        }
        // The name is taken as the model spells it, not as the request does, since the lookup
        // ignores case.
        items.append(dimension.items.at(item).name);
        return true;
    }
    case SampleFilter::Kind::TreeNode: {
        const SampleTree *tree = dimension.tree(filter.tree);
        // A missing tree also gives -1, and the error text below tells the two cases apart.
        const int node = tree ? tree->find(filter.item) : -1;
        if (node < 0) {
            error = tree ? QStringLiteral("The node \"%1\" is not in the tree \"%2\".")
                               .arg(filter.item, filter.tree)
                         : QStringLiteral("The dimension \"%1\" has no tree \"%2\".")
                               .arg(dimension.name, filter.tree);
            return false;
        }
        items.append(tree->leavesBelow(node));
        return true;
    }
    case SampleFilter::Kind::Attribute: {
        // An attribute counts as known as soon as one item has it. A known attribute whose value
        // no item holds gives an empty selection, not an error. The attribute's name must match
        // exactly, its value is compared without case.
        bool attributeKnown = false;
        for (const SampleItem &item : dimension.items) {
            const auto found = item.attributes.constFind(filter.tree);
            if (found == item.attributes.constEnd())
                continue;
            attributeKnown = true;
            if (sameName(*found, filter.item))
                items.append(item.name);
        }
        if (!attributeKnown) {
            error = QStringLiteral("The dimension \"%1\" has no attribute \"%2\".")
                        .arg(dimension.name, filter.tree);
        }
        return attributeKnown;
    }
    case SampleFilter::Kind::Field:
        for (const SampleItem &item : dimension.items) {
            bool known = false;
            if (compareTexts(filter.tree, item.name, filter.item, known))
                items.append(item.name);
            // The operator is the same for all items, so an unknown one shows at the first item
            // and ends the loop.
            if (!known) {
                error = QStringLiteral("The comparison \"%1\" is not known.").arg(filter.tree);
                return false;
            }
        }
        return true;
    }
    return true;
}

// korvel_calc(kind, a, b): a calculated figure's operation on the values of one record.
void calculationFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // A null operand gives a null result, as in SQL's own arithmetic; read as a double it would
    // silently count as 0.
    if (sqlite3_value_type(values[1]) == SQLITE_NULL ||
        sqlite3_value_type(values[2]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context,
                          sampleCalculation(sqliteText(values[0]), sqlite3_value_double(values[1]),
                                            sqlite3_value_double(values[2])));
}

} // namespace

// Adds the two functions to this connection; SQLite keeps functions per connection, so each one
// that runs this SQL needs the call before a statement is prepared. The fixed count of 3 arguments
// lets the callbacks read values[0] to values[2] without checking. SQLITE_DETERMINISTIC allows
// SQLite to reuse a result for equal arguments.
void sampleRegisterFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "korvel_compare", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               compareFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "korvel_calc", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               calculationFunction, nullptr, nullptr, nullptr);
}

// Finds the node whose subtree is asked for. It must be a sum, since a leaf has nothing below it.
// The node index is written even on failure: -1 for an unknown name, the leaf's index for an item,
// so only the return value tells whether it can be used.
bool sampleSubtree(const SampleTree &tree, const QString &name, int &node, QString &error)
{
    node = tree.find(name);
    if (node < 0) {
        error =
            QStringLiteral("The tree \"%1\" has no subtree \"%2\".").arg(tree.name, name.left(80));
        return false;
    }
    if (!tree.nodes.at(node).sum) {
        error = QStringLiteral("\"%1\" is an item of the tree \"%2\": it has no subtree.")
                    .arg(tree.nodes.at(node).name, tree.name);
        return false;
    }
    return true;
}

// A node counts as below itself. With the parents -1, 0, 1, 0 for nodes 0 to 3, node 2 walks 2, 1,
// 0 and lies below 0, while node 3 walks 3, 0 and, with top 1, stops at 0, which is not 1.
bool sampleIsBelow(const SampleTree &tree, int node, int top)
{
    // A parent comes before its children: walking up from the node meets the top when the node
    // lies below it.
    while (node > top)
        node = tree.nodes.at(node).parent;
    return node == top;
}

// Sorts the request's restrictions by where they can be applied. The subtable, dimension filters
// and text comparisons go into the SQL condition and act on single records; filters on number
// figures are put into figureFilters, because they compare sums that exist only after the records
// are added up. On failure both outputs may be partly filled and should be dropped.
bool sampleConditions(const SampleModel &model, const SampleTable &table,
                      const SampleRequest &request, SampleCondition &condition,
                      QList<SampleFilter> &figureFilters, QString &error)
{
    if (!request.subtable.isEmpty()) {
        const SampleSubtable *subtable = table.subtable(request.subtable);
        if (!subtable) {
            error = QStringLiteral("The table \"%1\" has no subtable \"%2\".")
                        .arg(table.name, request.subtable);
            return false;
        }
        condition.add(subtable->dimension, subtable->items);
    }
    Selections selections;
    for (const SampleFilter &filter : request.filters) {
        // Only a field filter may name a figure, and a figure goes before a dimension of the same
        // name.
        const SampleFigure *figure =
            filter.kind == SampleFilter::Kind::Field ? table.figure(filter.dimension) : nullptr;
        if (figure && figure->kind == SampleFigureKind::Text) {
            bool known = false;
            // Compares two empty texts just to learn whether the operator is known; the result
            // itself is not used.
            compareTexts(filter.tree, QString(), QString(), known);
            if (!known) {
                error = QStringLiteral("The comparison \"%1\" is not known.").arg(filter.tree);
                return false;
            }
            // A text comparison can be added right away. Dimension selections have to wait until
            // the loop ends, since later lines may still add items to them.
            condition.addComparison(figure->name, filter.tree, filter.item);
            selections.interrupt();
            continue;
        }
        if (figure) {
            // A number figure is compared with a number: a limit that reads as none would
            // compare the sums as texts, and answer rows that no number limit keeps.
            bool known = false;
            // The zeros only serve to test the operator. Text operators such as Contains pass as
            // well, as compareNumbers falls back to them.
            compareNumbers(filter.tree, 0, 0, known);
            if (!known) {
                error = QStringLiteral("The comparison \"%1\" is not known.").arg(filter.tree);
                return false;
            }
            double limit = 0;
            if (!sampleReadNumber(filter.item, limit)) {
                error = QStringLiteral("The field filter on \"%1\" needs a number, not \"%2\".")
                            .arg(figure->name, filter.item);
                return false;
            }
            figureFilters.append(filter);
            selections.interrupt();
            continue;
        }
        const SampleDimension *dimension = model.dimension(filter.dimension);
        if (!dimension) {
            error = QStringLiteral("The field \"%1\" is not known.").arg(filter.dimension);
            return false;
        }
        // The filter is resolved before it is known whether the table has the dimension, so a
        // wrong item is reported either way. A dimension that the table lacks then restricts
        // nothing.
        QStringList items;
        if (!dimensionFilterItems(*dimension, filter, items, error))
            return false;
        if (table.hasDimension(dimension->name))
            selections.add(dimension->name, filter, items);
        else
            selections.interrupt();
    }
    // Each selection becomes one IN list, and the lists are joined by AND: two item lines North
    // and South give one list of two, and an attribute line narrows it by a second list.
    for (const auto &each : selections.restrictions())
        condition.add(each.first, each.second);
    return true;
}

// SampleQuery

SampleQuery::SampleQuery(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                         const SampleRequest &request)
    : m_db(db)
    , m_model(model)
    , m_table(table)
    , m_request(request)
    , m_started(QDateTime::currentMSecsSinceEpoch())
{
}

// Gives the index of a measure, adding it when it is new. The index is the place of its aggregate
// in each row, so a measure may never move once it is added. The aggregation keyword is not part
// of a measure: SUM and MAX of one figure under the same restrictions share an aggregate.
int SampleQuery::measure(const Measure &wanted)
{
    // The expression needs no place in the key, because a calculated measure carries it in its
    // column, after an equals sign.
    const QString key =
        wanted.column + u'\x1c' + wanted.distinct + u'\x1c' + restrictionsKey(wanted.restrictions);
    const auto found = m_measureIndex.constFind(key);
    if (found != m_measureIndex.constEnd())
        return *found;
    m_measures.append(wanted);
    m_measureIndex.insert(key, int(m_measures.size()) - 1);
    return int(m_measures.size()) - 1;
}

// The first group of that name is taken. The pointer leads into the request's own list and is null
// when no group matches.
const SampleVisualGroup *SampleQuery::visualGroup(const QString &name) const
{
    for (const SampleVisualGroup &group : m_request.visual) {
        if (sameName(group.name, name))
            return &group;
    }
    return nullptr;
}

bool SampleQuery::groupRestrictions(const SampleFieldLine &line,
                                    QList<QPair<QString, QStringList>> &restrictions,
                                    QString &error) const
{
    // A group naming a filter brings the filter's query line: one group per item or node, which
    // add up as the filter's lines do.
    Selections selections;
    // Each group is read as the filter line it stands for, so the items add up or narrow by the
    // same rules as in sampleConditions.
    for (const QStringList &group : line.groups) {
        SampleFilter filter;
        // Three entries are a dimension, a tree and a node; otherwise the first entry is the
        // dimension and the last the item. A group must have at least one entry.
        filter.kind = group.size() == 3 ? SampleFilter::Kind::TreeNode : SampleFilter::Kind::Item;
        filter.dimension = group.at(0);
        filter.tree = group.size() == 3 ? group.at(1) : QString();
        filter.item = group.last();
        const SampleDimension *dimension = m_model.dimension(filter.dimension);
        if (!dimension) {
            error = QStringLiteral("The field \"%1\" is not known.").arg(filter.dimension);
            return false;
        }
        QStringList items;
        if (!dimensionFilterItems(*dimension, filter, items, error))
            return false;
        if (m_table.hasDimension(dimension->name))
            selections.add(dimension->name, filter, items);
        else
            selections.interrupt();
    }
    restrictions = selections.restrictions();
    return true;
}

// Works out one operand or field: a number as it stands, or a name through namedValue. Without a
// row it only checks the names and registers the measures, and the value means nothing; with a row
// it reads the aggregates. Both passes must come to the same measures, so a change to one path has
// to hold for the other.
bool SampleQuery::figureValue(const QString &name, const QString &keyword,
                              const QList<QPair<QString, QStringList>> &restrictions,
                              const Row *row, int depth, double &value, QString &error)
{
    value = 0;
    if (depth > MaxCalculationDepth) {
        error = tooDeep(name);
        return false;
    }
    // Numbers go before names: "2024" is the number 2024 even where a figure bears that name.
    switch (readNumberOperand(name, value, error)) {
    case NumberOperand::Kept:
        return true;
    case NumberOperand::Refused:
        value = 0;
        return false;
    case NumberOperand::NotANumber:
        value = 0;
        break;
    }
    // A figure met again while it is being computed is defined by itself.
    const QString key = name.trimmed().toLower();
    // With X = A + B and B = X * 2, X is still in the set when B asks for it, which is reported
    // here instead of running on to the depth limit.
    if (m_figuresRunning.contains(key)) {
        error = refersToItself(name);
        return false;
    }
    m_figuresRunning.insert(key);
    const bool ok = namedValue(name, keyword, restrictions, row, depth, value, error);
    // The name is taken out after a failure as well as a success. The set thus holds just the
    // names on the current path, and a figure used on both sides of a calculation is not mistaken
    // for a cycle.
    m_figuresRunning.remove(key);
    return ok;
}

// Resolves a name in a fixed order: a figure of the table, then a calculation group of the
// request, then a value line by its caption. It expects figureValue to have dealt with numbers,
// depth and cycles.
bool SampleQuery::namedValue(const QString &name, const QString &keyword,
                             const QList<QPair<QString, QStringList>> &restrictions, const Row *row,
                             int depth, double &value, QString &error)
{
    const SampleFigure *figure = m_table.figure(name);
    if (!figure) {
        if (const SampleVisualGroup *group = visualGroup(name))
            return visualValue(*group, row, depth + 1, value, error);
        // A calculation's input may name a value line of the request by its caption.
        for (qsizetype i = 0; i < m_request.fields.size(); ++i) {
            const SampleFieldLine &line = m_request.fields.at(i);
            // A line whose field equals the name is passed over: following it would look up the
            // same name again and be reported as a cycle.
            if (!line.isDimension() && line.caption.compare(name, Qt::CaseInsensitive) == 0 &&
                line.field.compare(name, Qt::CaseInsensitive) != 0) {
                // The line's own item groups are added to those already in force, so both must
                // hold, and the line's keyword takes the place of the caller's.
                QList<QPair<QString, QStringList>> narrowed = restrictions;
                narrowed.append(m_fieldRestrictions.value(i));
                return figureValue(line.field, line.keyword, narrowed, row, depth + 1, value,
                                   error);
            }
        }
        error =
            QStringLiteral("The field \"%1\" is not in the table \"%2\".").arg(name, m_table.name);
        return false;
    }
    switch (figure->kind) {
    case SampleFigureKind::Number:
    case SampleFigureKind::Text: {
        const int index = measure(
            {figure->name, figure->kind == SampleFigureKind::Text, QString(), restrictions, {}});
        // In the pass without a row, registering the measure is all there is to do; the value
        // stays 0.
        if (!row)
            return true;
        // The row has one aggregate per measure known when it was built, so a measure first
        // registered later has no place in it.
        if (index >= row->size()) {
            error = QStringLiteral("The value of \"%1\" was not prepared.").arg(name);
            return false;
        }
        value = aggregateValue(row->at(index), keyword);
        return true;
    }
    case SampleFigureKind::Part: {
        // A part is its base figure under one more restriction: Sales for the item North of Region
        // is computed as Sales with Region limited to North.
        QList<QPair<QString, QStringList>> narrowed = restrictions;
        narrowed.append({m_model.canonicalDimension(figure->right), {figure->item}});
        return figureValue(figure->left, keyword, narrowed, row, depth + 1, value, error);
    }
    case SampleFigureKind::Calculated: {
        // A literal zero divisor is wrong for every row and is refused already in the pass without
        // a row. A divisor that merely sums to 0 in some row is left to sampleCalculation.
        // PercentDeviation divides by its left operand, hence the different side.
        if ((divides(figure->operation) && isOperandZero(figure->right)) ||
            (sameName(figure->operation, u"PercentDeviation"_s) && isOperandZero(figure->left))) {
            error =
                QStringLiteral("The calculated figure \"%1\" divides by zero.").arg(figure->name);
            return false;
        }
        if (aggregatesRecords(keyword)) {
            // Counted, averaged or compared record by record, as a base figure is.
            QString expression;
            if (!recordExpression(figure->name, depth, expression, error))
                return false;
            // The equals sign keeps the key of an expression apart from that of a plain column.
            const int index =
                measure({u'=' + expression, false, QString(), restrictions, expression});
            if (row)
                value = aggregateValue(row->at(index), keyword);
            return true;
        }
        // Operands are summed first and combined afterwards. For a Division with records (10, 2)
        // and (30, 3) the result is 40 / 5 = 8, not 5 + 10 = 15. The operands are walked without a
        // row too, so that their measures get registered.
        double a = 0;
        double b = 0;
        if (!figureValue(figure->left, QStringLiteral("SUM"), restrictions, row, depth + 1, a,
                         error) ||
            !figureValue(figure->right, QStringLiteral("SUM"), restrictions, row, depth + 1, b,
                         error))
            return false;
        // Without a row both operands are 0 and only the flag matters, so an unknown operation is
        // found before any record is read.
        bool known = false;
        value = sampleCalculation(figure->operation, a, b, &known);
        if (!known) {
            error = QStringLiteral("The calculation \"%1\" of \"%2\" is not known.")
                        .arg(figure->operation, figure->name);
        }
        return known;
    }
    }
    return true;
}

// Writes a figure as an SQL expression over a single record, for aggregations that need its value
// record by record. Only numbers and figures of the table can stand in it; calculation groups and
// captions of the request are not looked up here.
bool SampleQuery::recordExpression(const QString &name, int depth, QString &sql,
                                   QString &error) const
{
    // No set of running names is kept in this function, so this limit is also what ends a figure
    // that leads back to itself.
    if (depth > MaxCalculationDepth) {
        error = tooDeep(name);
        return false;
    }
    double number = 0;
    switch (readNumberOperand(name, number, error)) {
    case NumberOperand::Kept:
        // Seventeen significant digits are enough to read back exactly the same double; fewer
        // could change the operand.
        sql = QString::number(number, 'g', 17);
        return true;
    case NumberOperand::Refused:
        return false;
    case NumberOperand::NotANumber:
        break;
    }
    const SampleFigure *figure = m_table.figure(name);
    if (!figure || figure->kind == SampleFigureKind::Text) {
        error = figure ? QStringLiteral("The text \"%1\" has no number to calculate with.")
                             .arg(figure->name)
                       : QStringLiteral("The field \"%1\" is not in the table \"%2\".")
                             .arg(name, m_table.name);
        return false;
    }
    QString left;
    QString right;
    switch (figure->kind) {
    case SampleFigureKind::Number:
    case SampleFigureKind::Text:
        sql = sampleQuoted(figure->name);
        return true;
    case SampleFigureKind::Part:
        // A record holds the part when it lies in the part's item, and none of it otherwise.
        if (!recordExpression(figure->left, depth + 1, left, error))
            return false;
        // The item is written as a literal instead of a parameter, because the finished text has
        // to stand on its own: it serves both as the measure's expression and as its key.
        sql = QStringLiteral("CASE WHEN ") +
              sampleQuoted(m_model.canonicalDimension(figure->right)) + QStringLiteral(" = ") +
              sqlLiteral(figure->item) + QStringLiteral(" THEN ") + left +
              QStringLiteral(" ELSE 0 END");
        return true;
    case SampleFigureKind::Calculated:
        if (!recordExpression(figure->left, depth + 1, left, error) ||
            !recordExpression(figure->right, depth + 1, right, error))
            return false;
        // Calls nest as the figures do: a Division of A by the Addition of B and C becomes a
        // korvel_calc whose third argument is another korvel_calc.
        sql = QStringLiteral("korvel_calc(") + sqlLiteral(figure->operation) + u',' + left + u',' +
              right + u')';
        return true;
    }
    return false;
}

// Forgets what was computed for one row. It is needed before the first real row too, because the
// pass without a row leaves its meaningless step values behind. m_stepIds is kept, as it depends
// on the request and not on the row.
void SampleQuery::beginRow()
{
    m_stepValues.clear();
    m_stepsRunning.clear();
    m_figuresRunning.clear();
}

// Finds a step of a group by its id, or null when no step has it. The ids of a group are indexed
// at first use and then kept by the group's address, so the request's groups must not move while
// the query lives.
const SampleVisualItem *SampleQuery::step(const SampleVisualGroup &group, const QString &id)
{
    auto found = m_stepIds.find(&group);
    if (found == m_stepIds.end()) {
        // The last step of an id wins, as a later definition replaces an earlier one.
        QHash<QString, const SampleVisualItem *> ids;
        for (const SampleVisualItem &each : group.items) {
            // A step without an id cannot be named as an input; it can still be the group's last
            // step and so its result.
            if (!each.id.isEmpty())
                ids.insert(each.id, &each);
        }
        found = m_stepIds.insert(&group, ids);
    }
    return found->value(id);
}

// Gives a step's value, computing it at most once per row when it succeeds. Without the memory, a
// chain of 40 steps that each add the one before to itself would need about 2^40 evaluations.
bool SampleQuery::itemValue(const SampleVisualGroup &group, const SampleVisualItem &item,
                            const Row *row, int depth, double &value, QString &error)
{
    value = 0;
    // The step alone is enough as a key: steps take their figures as plain sums without
    // restrictions, so within a row a step has one value.
    const auto known = m_stepValues.constFind(&item);
    if (known != m_stepValues.constEnd()) {
        value = *known;
        return true;
    }
    // Meeting a step that is still being computed means that it feeds itself, directly or through
    // other steps and groups.
    if (m_stepsRunning.contains(&item)) {
        error = refersToItself(group.name);
        return false;
    }
    if (depth > MaxCalculationDepth) {
        error = tooDeep(group.name);
        return false;
    }
    m_stepsRunning.insert(&item);
    const bool ok = stepValue(group, item, row, depth, value, error);
    m_stepsRunning.remove(&item);
    // A failed step is not remembered, as its value would later be taken for a valid result.
    if (ok)
        m_stepValues.insert(&item, value);
    return ok;
}

// Computes one step. Field steps and Number steps use their first input; every other kind is an
// operation on the first two. Missing inputs read as empty texts, not as an access beyond the
// list.
bool SampleQuery::stepValue(const SampleVisualGroup &group, const SampleVisualItem &item,
                            const Row *row, int depth, double &value, QString &error)
{
    const QString input = item.inputs.value(0).trimmed();
    if (sameName(item.kind, u"Field"_s) || sameName(item.kind, u"FieldSum"_s))
        return figureValue(input, QStringLiteral("SUM"), {}, row, depth + 1, value, error);
    if (sameName(item.kind, u"Number"_s)) {
        // The same numbers as the records hold: "inf", "nan" and a magnitude beyond the bounds
        // would make the results infinite.
        bool ok = false;
        value = input.toDouble(&ok);
        ok = ok && isSampleNumber(value);
        if (!ok)
            error = outsideNumbers(input);
        return ok;
    }
    double operands[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const QString name = item.inputs.value(side).trimmed();
        // An input is first taken as the id of a step in the same group. If no step has it,
        // figureValue reads it as a number, a figure, another group or a caption.
        const SampleVisualItem *source = name.isEmpty() ? nullptr : step(group, name);
        // A literal zero may be written in the input itself or in a Number step it points to, and
        // both are recognised. A zero that comes out of a calculation is left to
        // sampleCalculation.
        const bool zero =
            source ? sameName(source->kind, u"Number"_s) && isOperandZero(source->inputs.value(0))
                   : isOperandZero(name);
        if (zero && side == 1 && divides(item.kind)) {
            error = QStringLiteral("The calculation \"%1\" divides by zero.").arg(group.name);
            return false;
        }
        const bool ok = source ? itemValue(group, *source, row, depth + 1, operands[side], error)
                               : figureValue(name, QStringLiteral("SUM"), {}, row, depth + 1,
                                             operands[side], error);
        if (!ok)
            return false;
    }
    bool known = false;
    value = sampleCalculation(item.kind, operands[0], operands[1], &known);
    if (!known) {
        error = QStringLiteral("The calculation step \"%1\" of \"%2\" is not known to this server.")
                    .arg(item.kind, group.name);
    }
    return known;
}

// Computes a whole calculation group through its last step, after refusing an empty group, for
// which there would be no last step to take.
bool SampleQuery::visualValue(const SampleVisualGroup &group, const Row *row, int depth,
                              double &value, QString &error)
{
    if (group.items.isEmpty()) {
        error = QStringLiteral("The calculation \"%1\" is empty.").arg(group.name);
        return false;
    }
    // A Filter step narrows the whole calculation to the items it names (the selection of a
    // filter of the worksheet), whichever step it feeds; its dimension is not sent, so the
    // server cannot tell which records it keeps, and answers no number rather than one over
    // all the records.
    for (const SampleVisualItem &each : group.items) {
        if (sameName(each.kind, u"Filter"_s)) {
            error = QStringLiteral("This server cannot compute the Filter step of the calculation "
                                   "\"%1\", which narrows it to \"%2\".")
                        .arg(group.name, each.inputs.value(3));
            return false;
        }
    }
    // The last step of a group is its result; the steps before feed it.
    // A group may name itself through a field step: the depth is carried across groups.
    return itemValue(group, group.items.last(), row, depth, value, error);
}

// Checks the request and registers every measure it needs, which must be finished before the rows
// are built, since each row holds one aggregate per measure. It runs once per query: the
// restrictions are appended line by line and fieldValue finds them by the line's index.
bool SampleQuery::prepareFields(QString &error)
{
    if (m_request.fields.isEmpty()) {
        error = QStringLiteral("The request asks for no field.");
        return false;
    }
    if (!sampleConditions(m_model, m_table, m_request, m_condition, m_figureFilters, error))
        return false;
    // Every line's item groups first: a calculation may refer to a later line.
    for (const SampleFieldLine &line : m_request.fields) {
        QList<QPair<QString, QStringList>> restrictions;
        if (!groupRestrictions(line, restrictions, error))
            return false;
        m_fieldRestrictions.append(restrictions);
    }
    beginRow();
    for (qsizetype i = 0; i < m_request.fields.size(); ++i) {
        const SampleFieldLine &line = m_request.fields.at(i);
        const QList<QPair<QString, QStringList>> &restrictions = m_fieldRestrictions.at(i);
        if (line.isDimension()) {
            if (!m_table.hasDimension(line.field)) {
                error = QStringLiteral("The dimension \"%1\" is not in the table \"%2\".")
                            .arg(line.field, m_table.name);
                return false;
            }
            continue;
        }
        if (line.keyword == u"COUNTITEMS" && m_table.hasDimension(line.field)) {
            // The column stays empty, as no figure is read: the measure collects the different
            // items of the dimension.
            measure({QString(), false, m_model.canonicalDimension(line.field), restrictions, {}});
            continue;
        }
        if (line.keyword == u"COUNTITEMS") {
            error = QStringLiteral("COUNTITEMS counts the items of a dimension; \"%1\" is none.")
                        .arg(line.field);
            return false;
        }
        double ignored = 0;
        // Only a keyword starting with CALC looks for a calculation group first; without a
        // matching group the line is resolved like any other figure.
        const SampleVisualGroup *group =
            line.keyword.startsWith(u"CALC") ? visualGroup(line.name()) : nullptr;
        const bool ok =
            group ? visualValue(*group, nullptr, 0, ignored, error)
                  : figureValue(line.field, line.keyword, restrictions, nullptr, 0, ignored, error);
        if (!ok)
            return false;
    }
    // A filter may compare a figure that no line shows, so its measures have to be registered
    // separately or keepRow would find no value for it.
    for (const SampleFilter &filter : m_figureFilters) {
        double ignored = 0;
        if (!figureValue(filter.dimension, QStringLiteral("SUM"), {}, nullptr, 0, ignored, error))
            return false;
    }
    return true;
}

// Gives the value of one requested line for a row, after prepareFields has succeeded. The branches
// ask for the same measures as the preparation did, so measure() finds their index and adds
// nothing. The value may be written even when the result is false, so the return value decides.
bool SampleQuery::fieldValue(int field, const Row &row, ReplyValue &value, QString &error)
{
    const SampleFieldLine &line = m_request.fields.at(field);
    const QList<QPair<QString, QStringList>> &restrictions = m_fieldRestrictions.at(field);
    if (line.keyword == u"COUNTITEMS" && m_table.hasDimension(line.field)) {
        const int index =
            measure({QString(), false, m_model.canonicalDimension(line.field), restrictions, {}});
        // The set holds each item once, however many records name it, so its size is the count
        // wanted.
        value = double(row.at(index).items.size());
        return true;
    }
    const SampleFigure *figure = m_table.figure(line.field);
    if (figure && figure->kind == SampleFigureKind::Text) {
        value = row.at(measure({figure->name, true, QString(), restrictions, {}})).text;
        return true;
    }
    double number = 0;
    const SampleVisualGroup *group =
        line.keyword.startsWith(u"CALC") ? visualGroup(line.name()) : nullptr;
    const bool ok =
        group ? visualValue(*group, &row, 0, number, error)
              : figureValue(line.field, line.keyword, restrictions, &row, 0, number, error);
    // A line's factor scales the answer down: 1500 with the factor 1000 is sent as 1.5. A factor
    // of 0 would give an infinite or undefined result, which the check below turns into an error.
    const double divided = number / line.factor;
    value = divided;
    // Calculations on calculations can outgrow any bound of the records: such a value is
    // refused, never answered.
    if (ok && !std::isfinite(divided)) {
        error = QStringLiteral("The value of \"%1\" is no finite number.").arg(line.name());
        return false;
    }
    return ok;
}

// Tells whether a row passes all filters on number figures. False stands both for a row that is
// filtered out and for a failed calculation; the error is written only for the latter, so the
// caller must pass it in empty and look at it.
bool SampleQuery::keepRow(const Row &row, QString &error)
{
    for (const SampleFilter &filter : m_figureFilters) {
        double value = 0;
        // The filter compares the row's plain sum, whatever aggregation or item groups the shown
        // lines of the same figure use.
        if (!figureValue(filter.dimension, QStringLiteral("SUM"), {}, &row, 0, value, error))
            return false;
        // The limit and the comparison were checked when the conditions were made.
        double limit = 0;
        sampleReadNumber(filter.item, limit);
        bool known = false;
        if (!compareNumbers(filter.tree, value, limit, known))
            return false;
    }
    return true;
}
