#pragma once

#include "Fixtures.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The values the client writes to the sample server, for the rest of its run. A "SET RECORD" or
// "SPREAD RECORDS" request is answered "OK" and its value is kept with the position it names
// (the items of its ITEM and FILTER lines); afterwards every record of a "CONSOLIDATE RECORDS"
// reply of that table whose dimension fields hold those items shows the value in the written
// field, so a value a person types stays after a refresh. A spread value simply replaces the
// figure of the records it names. Kept in memory only.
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
    };

    void applyWrites(const QString &table, FixtureReply &reply) const;

    RuleLookup m_rules;
    QMutex m_mutex;
    QList<Write> m_writes;
};
