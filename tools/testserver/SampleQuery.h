#pragma once

#include "Fixtures.h"
#include "SampleModel.h"
#include "SampleRequest.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cmath>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement with bound parameters, stepped row by row.
class SampleStatement
{
public:
    SampleStatement(sqlite3 *db, const QString &sql, const QVariantList &parameters);
    ~SampleStatement();
    SampleStatement(const SampleStatement &) = delete;
    SampleStatement &operator=(const SampleStatement &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    bool next(); // the next row; false at the end or on an error
    bool isNull(int column) const;
    double number(int column) const;
    QString text(int column) const;
    std::string_view bytes(int column) const; // the UTF-8 text, valid until the next row
    QVariant value(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};

// A "WHERE" condition: the SQL text (names quoted, values as "?") and its parameters.
struct SampleCondition
{
    QString sql;
    QVariantList parameters;

    void add(const QString &dimension, const QStringList &items);
    // The records whose text `column` passes the comparison `op` with `value`.
    void addComparison(const QString &column, const QString &op, const QString &value);
    QString where() const { return sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql; }
};

// The figures of a group of base records.
struct SampleAggregate
{
    double sum = 0;
    double count = 0;
    double min = NAN;
    double max = NAN;
    QString text;
    QSet<QString> items; // of a count of items: the different items seen

    void add(const SampleAggregate &other);
};

// Makes the functions the conditions use known to a database connection.
void sampleRegisterFunctions(sqlite3 *db);

// The conditions of a request's filter lines (and its subtable) on the table's base records.
// Filters on a dimension the table does not have are passed over, as they belong to another
// object's table; a name the model does not know is an error. Field filters on number figures
// are left for the grouped rows (`figureFilters`); those on texts keep the records whose text
// passes.
bool sampleConditions(const SampleModel &model, const SampleTable &table,
                      const SampleRequest &request, SampleCondition &condition,
                      QList<SampleFilter> &figureFilters, QString &error);

// The sum node of the tree that SUBTREE names, or an error when the tree has no such node or the
// node is an item (a leaf has no part below it).
bool sampleSubtree(const SampleTree &tree, const QString &name, int &node, QString &error);

// Whether the node lies in the part of the tree below `top` (the top itself included).
bool sampleIsBelow(const SampleTree &tree, int node, int top);

// Answers one consolidation of the table ("CONSOLIDATE RECORDS" or "CONSOLIDATE TREE").
class SampleQuery
{
public:
    SampleQuery(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                const SampleRequest &request);

    FixtureReply records();
    FixtureReply tree();

private:
    using Row = QList<SampleAggregate>;

    // The base figure `column` summed over the records the restrictions keep.
    struct Measure
    {
        QString column;
        bool text = false;
        QString distinct; // a dimension whose different items are counted
        QList<QPair<QString, QStringList>> restrictions;
        QString expression; // SQL of a calculated figure on one record, in place of `column`
    };

    bool prepareFields(QString &error);
    int measure(const Measure &wanted);
    // The value of a figure for a row (collecting the measures it needs when `row` is null).
    bool figureValue(const QString &name, const QString &keyword,
                     const QList<QPair<QString, QStringList>> &restrictions, const Row *row,
                     int depth, double &value, QString &error);
    bool namedValue(const QString &name, const QString &keyword,
                    const QList<QPair<QString, QStringList>> &restrictions, const Row *row,
                    int depth, double &value, QString &error);
    // The SQL that computes a figure on one record (for the count, average, minimum and maximum
    // of a calculated figure); false for a figure that has no value on a record.
    bool recordExpression(const QString &name, int depth, QString &sql, QString &error) const;
    bool visualValue(const SampleVisualGroup &group, const Row *row, int depth, double &value,
                     QString &error);
    bool itemValue(const SampleVisualGroup &group, const SampleVisualItem &item, const Row *row,
                   int depth, double &value, QString &error);
    bool stepValue(const SampleVisualGroup &group, const SampleVisualItem &item, const Row *row,
                   int depth, double &value, QString &error);
    const SampleVisualItem *step(const SampleVisualGroup &group, const QString &id);
    // Forgets the steps computed for the previous row.
    void beginRow();
    bool groupRestrictions(const SampleFieldLine &line,
                           QList<QPair<QString, QStringList>> &restrictions, QString &error) const;
    bool fieldValue(int field, const Row &row, ReplyValue &value, QString &error);
    bool keepRow(const Row &row, QString &error);
    bool runGrouped(const QStringList &dimensions, QList<QStringList> &keys, QList<Row> &rows,
                    QString &error);
    const SampleVisualGroup *visualGroup(const QString &name) const;
    QList<ReplyField> replyFields(bool tree) const;
    FixtureReply reply(const QList<ReplyField> &fields, const QList<ReplyRecord> &records) const;

    sqlite3 *m_db;
    const SampleModel &m_model;
    const SampleTable &m_table;
    const SampleRequest &m_request;
    SampleCondition m_condition;
    QList<SampleFilter> m_figureFilters;
    QList<QList<QPair<QString, QStringList>>> m_fieldRestrictions; // per field line
    QList<Measure> m_measures;
    QHash<QString, int> m_measureIndex;
    // A calculation's steps are computed once per row, however many steps use them.
    QHash<const SampleVisualItem *, double> m_stepValues;
    QSet<const SampleVisualItem *> m_stepsRunning;
    QSet<QString> m_figuresRunning;
    QHash<const SampleVisualGroup *, QHash<QString, const SampleVisualItem *>> m_stepIds;
    qint64 m_started = 0;
};
