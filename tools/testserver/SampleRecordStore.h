#pragma once

#include "Fixtures.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Written values over the replies of fixture rules, for a test whose data replies are rules (the
// sample server itself computes its data answers from SampleDatabase, which adds writes up).
// A "SET RECORD" or "SPREAD RECORDS" request is answered "OK" and its value is kept with the
// position it names
// (the items of its ITEM and FILTER lines, the tree nodes of its FILTERTREE lines); afterwards
// every record of a "CONSOLIDATE RECORDS" reply of that table whose dimension fields hold those
// items shows the value in the written field, and so does the node of a "CONSOLIDATE TREE" reply
// of that table that a write names alone on the tree's dimension, so a value a person types
// stays after a refresh. A spread value simply replaces the figure of the records it names (a
// tree's sums are not added up again). Kept in memory only.
class SampleRecordStore
{
public:
    using RuleLookup = std::function<std::optional<FixtureReply>(const QStringList &bodyLines)>;

    explicit SampleRecordStore(RuleLookup rules);

    // The reply to the request, or none to leave it to the rules.
    std::optional<FixtureReply> answer(const QStringList &bodyLines);

private:
    struct Write
    {
        QString table;
        QString field;
        QString value;                // with the character references of the request decoded
        QMap<QString, QString> items; // dimension -> item name
        QMap<QString, QString> nodes; // dimension -> tree node name
    };

    void applyWrites(const QString &table, FixtureReply &reply) const;
    // The writes of the table that name one node of the dimension, in the tree's records.
    void applyTreeWrites(const QString &table, const QString &dimension, FixtureReply &reply) const;

    RuleLookup m_rules;
    QMutex m_mutex;
    QList<Write> m_writes;
};
