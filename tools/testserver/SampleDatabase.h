#pragma once

#include "Fixtures.h"
#include "SampleModel.h"
#include "SampleRequest.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// The sample server's database: the base records of the sample data in an in-memory SQLite
// database, and the answers to the client's data requests computed from them. A consolidation
// groups and sums the base records by the request's dimensions, applies its filters,
// subtable, item groups, calculated figures, visual calculations, divisions and sort lines; a
// tree consolidation sums the leaves of a tree into its nodes; "SET RECORD" and "SPREAD
// RECORDS" change the base records, so every later answer shows the written value. Requests
// are answered on the server's threads. A request that reads takes the snapshot the last
// finished write left (the model and an image of the database) and reads it through a
// connection of its own, so that no reader waits for another reader or for a writer, and none
// sees half a write. Writes wait for each other only: each changes the writers' own database and
// model, and then puts its result in place as the new snapshot, whole. SQL text is built from the
// names of the model only (quoted), every value a request brings is a bound parameter.
class SampleDatabase
{
public:
    SampleDatabase();
    ~SampleDatabase();
    SampleDatabase(const SampleDatabase &) = delete;
    SampleDatabase &operator=(const SampleDatabase &) = delete;

    // Makes the tables of the model and inserts its records; false with a reason.
    bool load(const SampleModel &model, QString *error = nullptr);
    // Reads the "*.data" files of the folder and loads them; null with the errors when any fails.
    static std::shared_ptr<SampleDatabase> openFolder(const QString &folder, QStringList &errors);
    // Adds base records to a table of the loaded model (the benchmark makes its data this way).
    bool insert(const QString &table, const QList<SampleRecord> &records, QString *error = nullptr);
    bool insert(const QString &table, const SampleRecordTable &records, QString *error = nullptr);

    // The answer to a request that no rule answered: computed for a data request, a lookup and
    // "CREATE ITEM", one error line in the server's words for any other (an unknown command, or
    // one the rules answer for other lines only). Always an answer; optional as the server's
    // fallback is.
    std::optional<FixtureReply> answer(const QStringList &bodyLines);

    // A query of the test's own on the database ("SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE
    // \"Region\" = ?"): the first column of the first row, null when none.
    QVariant queryValue(const QString &sql, const QVariantList &parameters = {}) const;

    // The model as the last finished write left it.
    SampleModel model() const;

private:
    struct Snapshot;
    class Reading;

    std::shared_ptr<const Snapshot> snapshot() const;
    // Makes what the writers' database and model hold now the snapshot that readers take.
    // Called with m_writeMutex held.
    void publish();
    // Runs a change of the writers' database or model alone, and publishes its result when the
    // reply is "OK" (a refused change has left nothing changed).
    FixtureReply change(const std::function<FixtureReply()> &write);
    static FixtureReply consolidate(const Reading &reading, const SampleRequest &request);
    FixtureReply write(const SampleRequest &request);
    FixtureReply insertAt(const SampleTable &table, const SampleRequest &request,
                          const QVariant &value);
    // The numbers a write leaves in the records that hold `values`; false when a sum would
    // no longer be a finite number.
    bool spreadValues(const SampleRequest &request, const QList<double> &values, double number,
                      QList<double> &written, QString &error) const;
    bool keepsTotalsFinite(const SampleRequest &request, double removed, double added,
                           QString &error) const;

    // Writers one at a time; guards m_db and m_model, which readers never touch.
    QMutex m_writeMutex;
    sqlite3 *m_db = nullptr;
    SampleModel m_model;
    // Guards m_snapshot only while it is copied or replaced, never while it is read.
    mutable QMutex m_snapshotMutex;
    std::shared_ptr<const Snapshot> m_snapshot;
};

// A name as an SQL identifier in double quotes.
QString sampleQuoted(const QString &name);
