/*
 * Keeps the sample tables in SQLite, answers the requests that read them and carries out those
 * that change them. Two kinds of connection are at work: the writers' one, m_db, which goes with
 * m_model under m_writeMutex, and a short-lived Reading opened on the image in the current
 * Snapshot. answer() sorts a request by its command: catalogue lookups and consolidations go to a
 * Reading, while CREATE ITEM, SET RECORD and SPREAD RECORDS go through change(), which ends in
 * publish() when they succeed. load() has to make the tables before insert() can fill them.
 */
#include "SampleDatabase.h"

#include "SampleCatalogue.h"
#include "SampleQuery.h"
#include "SampleReply.h"

#include <QHash>

#include <sqlite3.h>

#include <cmath>

namespace {

// A written number: one the records can hold (isSampleNumber), and not -0, so that every sum,
// ratio and percentage of the records stays a finite number.
bool readWrittenNumber(const QString &text, double &number)
{
    // The number has to be read before it can be tested, so the order of the terms matters. -0
    // compares equal to 0, which is why the sign bit is asked as well.
    return sampleReadNumber(text, number) && isSampleNumber(number) &&
           !(number == 0 && std::signbit(number));
}

// The command words of the requests the server knows besides the data requests and lookups:
// the rules (and the file store) answer them before the database is asked. One that reaches
// the database found no rule for its lines.
bool isOtherCommand(const QString &command)
{
    // Built at the first call and shared by the threads afterwards. The comparison is exact, so
    // request.command has to be spelled just as here to be found.
    static const QStringList words{QStringLiteral("CONNECT"),
                                   QStringLiteral("DISCONNECT"),
                                   QStringLiteral("ALIVE"),
                                   QStringLiteral("GET FILE"),
                                   QStringLiteral("SET FILE"),
                                   QStringLiteral("CHECK FILE"),
                                   QStringLiteral("RENAME FILE"),
                                   QStringLiteral("DELETE FILE"),
                                   QStringLiteral("EDIT PASSWORD"),
                                   QStringLiteral("SHOW FILES"),
                                   QStringLiteral("SHOW ACTUAL ITEM"),
                                   QStringLiteral("SHOW DATABASE TREE"),
                                   QStringLiteral("SHOW VISUAL COMMANDS")};
    return words.contains(command);
}

// Runs SQL without parameters; rows are dropped, as no callback is given. `error` may be null when
// the caller has no use for the reason, as for the ROLLBACK in insert().
bool exec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : "SQLite failed");
    // sqlite3_exec allocates the message and leaves the freeing to its caller; a null one is
    // allowed here. The text has been copied into the QString by now.
    sqlite3_free(message);
    return false;
}

// The first column of the first row of a query; null when none.
QVariant firstValue(sqlite3 *db, const QString &sql, const QVariantList &parameters = {})
{
    // No error is passed on: a caller that needs the reason has to use SampleStatement itself, as
    // write() does.
    SampleStatement statement(db, sql, parameters);
    return statement.next() ? statement.value(0) : QVariant();
}

// change() publishes on this test alone. The first item must be an output of exactly the one line
// OK; with a second line in it, the reply would count as refused and readers would keep the old
// snapshot.
bool isOkReply(const FixtureReply &reply)
{
    return !reply.items.isEmpty() && reply.items.first().kind == ReplyItem::Kind::Output &&
           reply.items.first().lines == QStringList{QStringLiteral("OK")};
}

} // namespace

QString sampleQuoted(const QString &name)
{
    // A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
    // "a""b". The name is copied because replace() changes the string in place.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// publish() takes the model and the image together, so the tables the model names are the tables
// in the image. An old snapshot lives until its last reader lets go of it.
struct SampleDatabase::Snapshot
{
    SampleModel model;
    // Not const, because sqlite3_deserialize takes a writable pointer even for a read-only
    // database.
    std::shared_ptr<unsigned char> image; // the database's pages; never changed once published
    // In bytes; 0 means that there is no image, and Reading then leaves its own database empty.
    sqlite3_int64 size = 0;
};

// A read-only connection of its own on a snapshot's image: any number of readers read one image
// side by side, and a write that publishes a new snapshot meanwhile changes nothing they see.
class SampleDatabase::Reading
{
public:
    // Opens an empty in-memory database for this reader alone and puts the image in its place.
    // NOMUTEX switches off SQLite's own locking, so one Reading must not be used by two threads at
    // once; the callers here make it as a local or a temporary.
    explicit Reading(std::shared_ptr<const Snapshot> snapshot)
        : m_snapshot(std::move(snapshot))
    {
        sqlite3_open_v2(":memory:", &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (m_snapshot->size > 0) {
            // FREEONCLOSE is left out of the flags, so SQLite does not take over the image, which
            // other readers may be using. Size and capacity are the same, since a read-only
            // database does not grow.
            sqlite3_deserialize(m_db, "main", m_snapshot->image.get(), m_snapshot->size,
                                m_snapshot->size, SQLITE_DESERIALIZE_READONLY);
            // The pages are read where they lie instead of being copied into a cache.
            exec(m_db, QStringLiteral("PRAGMA mmap_size = 2147418112"), nullptr);
        }
        sampleRegisterFunctions(m_db);
    }
    // The body of a destructor runs before the members go, so the connection is closed while the
    // image still exists.
    ~Reading() { sqlite3_close(m_db); }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

    sqlite3 *db() const { return m_db; }
    const SampleModel &model() const { return m_snapshot->model; }

private:
    // Keeps alive the pages that m_db reads in place; without it a publish() during a query could
    // free them.
    std::shared_ptr<const Snapshot> m_snapshot;
    sqlite3 *m_db = nullptr;
};

// m_snapshot starts as an empty Snapshot rather than null, so that model() and Reading can use it
// without a test even before load().
SampleDatabase::SampleDatabase()
    : m_snapshot(std::make_shared<Snapshot>())
{
    // The writers' connection: only the thread holding m_writeMutex uses it, so SQLite need not
    // lock it for every call as well.
    sqlite3_open_v2(":memory:", &m_db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sampleRegisterFunctions(m_db);
}

SampleDatabase::~SampleDatabase()
{
    sqlite3_close(m_db);
}

std::shared_ptr<const SampleDatabase::Snapshot> SampleDatabase::snapshot() const
{
    // The lock covers the copying of the pointer only. The copy keeps the snapshot alive for the
    // caller, even if publish() replaces m_snapshot right away.
    QMutexLocker lock(&m_snapshotMutex);
    return m_snapshot;
}

SampleModel SampleDatabase::model() const
{
    return snapshot()->model;
}

void SampleDatabase::publish()
{
    auto next = std::make_shared<Snapshot>();
    next->model = m_model;
    // With flags 0 SQLite hands back a copy of the whole database, which later writes to m_db
    // leave alone. The cost of publishing therefore grows with the size of the database, not with
    // that of the change.
    unsigned char *image = sqlite3_serialize(m_db, "main", &next->size, 0);
    next->image = std::shared_ptr<unsigned char>(image, sqlite3_free);
    // Reading decides by the size whether there is an image to open, so a null image must not keep
    // a size above 0.
    if (!image)
        next->size = 0;
    // Taken only now that the copy is finished, so that readers are held up for no more than the
    // exchange of a pointer.
    QMutexLocker lock(&m_snapshotMutex);
    m_snapshot = std::move(next);
}

FixtureReply SampleDatabase::change(const std::function<FixtureReply()> &write)
{
    // Held through the write and the publishing, so that no other writer can alter m_db or m_model
    // in between. The callback must not call insert(), which takes the same mutex: QMutex is not
    // recursive, and the thread would wait for itself.
    QMutexLocker lock(&m_writeMutex);
    FixtureReply reply = write();
    if (isOkReply(reply))
        publish();
    return reply;
}

bool SampleDatabase::load(const SampleModel &model, QString *error)
{
    QMutexLocker lock(&m_writeMutex);
    m_model = model;
    // The records live in the database; the model keeps the rest.
    m_model.records.clear();
    // Fixes the order of the columns: dimensions, base numbers, base texts. insert() and
    // insertAt() name no columns in their INSERT, so both depend on this order.
    for (const SampleTable &table : std::as_const(m_model.tables)) {
        QStringList columns;
        for (const QString &dimension : table.dimensions)
            columns.append(sampleQuoted(dimension) + QStringLiteral(" TEXT NOT NULL"));
        for (const QString &number : table.baseNumbers())
            columns.append(sampleQuoted(number) + QStringLiteral(" REAL"));
        for (const QString &text : table.baseTexts())
            columns.append(sampleQuoted(text) + QStringLiteral(" TEXT"));
        // The first table that fails ends the load before anything is published.
        if (!exec(m_db,
                  QStringLiteral("CREATE TABLE ") + sampleQuoted(table.name) + u'(' +
                      columns.join(u',') + u')',
                  error))
            return false;
    }
    // Published before any record is in, so that readers know the tables that get none: insert()
    // returns early for an empty list and makes no snapshot.
    publish();
    // insert() takes m_writeMutex itself, so it has to be free before the loop.
    lock.unlock();
    // Reads from the caller's model, as the records in m_model were cleared above. Each insert()
    // is a transaction of its own, so a failure leaves the tables filled before it as they are.
    for (auto it = model.records.constBegin(); it != model.records.constEnd(); ++it) {
        if (!insert(it.key(), it.value(), error))
            return false;
    }
    return true;
}

std::shared_ptr<SampleDatabase> SampleDatabase::openFolder(const QString &folder,
                                                           QStringList &errors)
{
    SampleModel model;
    if (!model.readFolder(folder, errors))
        return nullptr;
    auto database = std::make_shared<SampleDatabase>();
    QString error;
    // A database that loaded only in part goes with the local pointer; the caller gets null and
    // the reason.
    if (!database->load(model, &error)) {
        errors.append(error);
        return nullptr;
    }
    return database;
}

bool SampleDatabase::insert(const QString &tableName, const QList<SampleRecord> &records,
                            QString *error)
{
    const SampleRecordTable table = SampleRecordTable::fromRecords(records);
    // A different size shows that the conversion did not take every record; the whole list is then
    // refused instead of a part being stored.
    if (table.size() != records.size()) {
        if (error)
            *error = QStringLiteral("a record of \"%1\" has a wrong size").arg(tableName);
        return false;
    }
    return insert(tableName, table, error);
}

bool SampleDatabase::insert(const QString &tableName, const SampleRecordTable &records,
                            QString *error)
{
    QMutexLocker lock(&m_writeMutex);
    // Points into m_model, so it may be used only while m_writeMutex is held.
    const SampleTable *table = m_model.table(tableName);
    if (!table) {
        if (error)
            *error = QStringLiteral("no table \"%1\"").arg(tableName);
        return false;
    }
    const qsizetype dimensions = table->dimensions.size();
    const qsizetype numbers = table->baseNumbers().size();
    const qsizetype texts = table->baseTexts().size();
    // Having nothing to add is a success and spares a snapshot.
    if (records.size() == 0)
        return true;
    // The loop below walks flat arrays by these counts; a mismatch would bind values to the wrong
    // columns or read past the end.
    if (records.dimensionCount != dimensions || records.numberCount != numbers ||
        records.textCount != texts) {
        if (error)
            *error = QStringLiteral("a record of \"%1\" has a wrong size").arg(tableName);
        return false;
    }
    // Statements prepared once and bound anew for every batch of records, in one transaction:
    // a statement inserts many records at a time, so that a large table loads in a fraction of
    // a second. The records that do not fill a batch go one by one.
    constexpr qsizetype Batch = 128;
    // Writes one group of marks for each row: with two dimensions, one number and no text, two
    // rows give VALUES (?,?,?),(?,?,?). Returns null when SQLite does not accept the statement,
    // for instance because it has too many parameters.
    const auto prepare = [this, &table, dimensions, numbers, texts](qsizetype rows) {
        QStringList marks(dimensions + numbers + texts, QStringLiteral("?"));
        const QString row = u'(' + marks.join(u',') + u')';
        const QByteArray sql = (QStringLiteral("INSERT INTO ") + sampleQuoted(table->name) +
                                QStringLiteral(" VALUES ") + QStringList(rows, row).join(u','))
                                   .toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(statement);
            return static_cast<sqlite3_stmt *>(nullptr);
        }
        return statement;
    };
    // Prepared only when a whole batch will come: 300 records take two batches of 128 and then 44
    // single steps, while 100 records take single steps only.
    sqlite3_stmt *batch = records.size() >= Batch ? prepare(Batch) : nullptr;
    sqlite3_stmt *single = prepare(1);
    // BEGIN stands last in the chain, so that no transaction is opened when a statement is
    // missing.
    bool ok =
        (batch || records.size() < Batch) && single && exec(m_db, QStringLiteral("BEGIN"), error);
    // The records name few different items: each is made UTF-8 once, and bound where it lies.
    QList<QList<QByteArray>> itemBytes;
    for (const QStringList &names : records.itemNames) {
        QList<QByteArray> column;
        for (const QString &name : names)
            column.append(name.toUtf8());
        itemBytes.append(column);
    }
    // Three cursors that the binding loops move on and nothing sets back, so every pass must
    // consume exactly the values of its rows. An entry of `items` is an index into the names of
    // its dimension.
    const qint32 *item = records.items.constData();
    const double *number = records.numbers.constData();
    const QString *text = records.texts.constData();
    for (qsizetype r = 0; ok && r < records.size();) {
        const bool whole = records.size() - r >= Batch;
        sqlite3_stmt *statement = whole ? batch : single;
        const qsizetype rows = whole ? Batch : 1;
        // SQLite counts parameters from 1, and the count runs on over the rows of a batch: with
        // three columns, the second row starts at 4.
        int column = 0;
        for (qsizetype each = 0; each < rows; ++each) {
            for (qsizetype d = 0; d < dimensions; ++d, ++item) {
                // SQLITE_STATIC makes no copy, so the bytes must stay where they are until the
                // step; itemBytes outlives both statements.
                const QByteArray &bytes = itemBytes.at(d).at(*item);
                sqlite3_bind_text(statement, ++column, bytes.constData(), int(bytes.size()),
                                  SQLITE_STATIC);
            }
            for (qsizetype n = 0; n < numbers; ++n, ++number)
                sqlite3_bind_double(statement, ++column, *number);
            for (qsizetype t = 0; t < texts; ++t, ++text) {
                // These bytes are gone at the end of this pass, before the step, so SQLite has to
                // copy them.
                const QByteArray bytes = text->toUtf8();
                sqlite3_bind_text(statement, ++column, bytes.constData(), int(bytes.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        // The reset makes the statement ready for the next rows, whose values replace all the old
        // bindings.
        ok = sqlite3_step(statement) == SQLITE_DONE && sqlite3_reset(statement) == SQLITE_OK;
        r += rows;
    }
    // Read before the ROLLBACK, which would replace SQLite's message. A reason already set, as by
    // a failed BEGIN, is kept.
    if (!ok && error && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(batch);
    sqlite3_finalize(single);
    if (!ok) {
        exec(m_db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    if (!exec(m_db, QStringLiteral("COMMIT"), error))
        return false;
    publish();
    return true;
}

QVariant SampleDatabase::queryValue(const QString &sql, const QVariantList &parameters) const
{
    const Reading reading(snapshot());
    return firstValue(reading.db(), sql, parameters);
}

std::optional<FixtureReply> SampleDatabase::answer(const QStringList &bodyLines)
{
    // Recognised by the first line, before the parser of data requests is called. value(0) gives
    // an empty string for a request without lines.
    if (isSampleCatalogueCommand(bodyLines.value(0))) {
        const Reading reading(snapshot());
        return sampleCatalogueAnswer(reading.db(), reading.model(), bodyLines);
    }
    if (bodyLines.value(0).trimmed() == u"CREATE ITEM") {
        // A new item changes the model that every answer reads: it is made as a write is, and
        // readers see it from the snapshot its success publishes.
        return change([this, &bodyLines] { return sampleCreateItem(m_model, bodyLines); });
    }
    const SampleRequest request = parseSampleRequest(bodyLines);
    const bool data = request.command == u"CONSOLIDATE RECORDS" ||
                      request.command == u"CONSOLIDATE TREE" || request.command == u"SET RECORD" ||
                      request.command == u"SPREAD RECORDS";
    // Comes before the test of request.error, so that a command known here gets this reply
    // whatever the parser found in its lines.
    if (!data && isOtherCommand(request.command)) {
        return errorReply(QStringLiteral("This server has no answer to \"%1\" with these lines.")
                              .arg(request.command));
    }
    if (!request.error.isEmpty())
        return errorReply(request.error);
    if (!data)
        return errorReply(QStringLiteral("The command \"%1\" is not known.").arg(request.command));
    // The temporary Reading lasts until the whole expression is done, so consolidate() can use it
    // by reference.
    if (request.command.startsWith(u"CONSOLIDATE"))
        return consolidate(Reading(snapshot()), request);
    // Only SET RECORD and SPREAD RECORDS are left here.
    return change([this, &request] { return write(request); });
}

FixtureReply SampleDatabase::consolidate(const Reading &reading, const SampleRequest &request)
{
    const SampleTable *table = reading.model().table(request.table);
    if (!table)
        return errorReply(unknownTable(request.table));
    if (!request.tablecalculation.isEmpty() &&
        !table->tablecalculations.contains(request.tablecalculation, Qt::CaseInsensitive)) {
        return errorReply(QStringLiteral("The table \"%1\" has no table calculation \"%2\".")
                              .arg(table->name, request.tablecalculation));
    }
    SampleQuery query(reading.db(), reading.model(), *table, request);
    return request.command == u"CONSOLIDATE TREE" ? query.tree() : query.records();
}

FixtureReply SampleDatabase::write(const SampleRequest &request)
{
    // Runs inside change(), so m_db and m_model hold still. The checks come before the first
    // UPDATE or INSERT, because a refusal must leave nothing to undo.
    const SampleTable *table = m_model.table(request.table);
    if (!table)
        return errorReply(unknownTable(request.table));
    const SampleFigure *figure = table->figure(request.writeField);
    if (!figure)
        return errorReply(QStringLiteral("The field \"%1\" is not in the table \"%2\".")
                              .arg(request.writeField, table->name));
    if (!figure->isBase())
        return errorReply(
            QStringLiteral("The calculated figure \"%1\" cannot be written.").arg(figure->name));
    const bool text = figure->kind == SampleFigureKind::Text;
    double number = 0;
    if (!text && !readWrittenNumber(request.writeValue, number)) {
        return errorReply(QStringLiteral("\"%1\" is not a number this server can store: 0, or "
                                         "from 1e-100 to below 1e100 in magnitude.")
                              .arg(request.writeValue));
    }
    SampleCondition condition;
    QList<SampleFilter> figureFilters;
    QString error;
    if (!sampleConditions(m_model, *table, request, condition, figureFilters, error))
        return errorReply(error);
    if (!figureFilters.isEmpty())
        return errorReply(QStringLiteral("A written value cannot be placed by a field filter."));
    // The records the position covers, with their present values.
    QList<qint64> rowids;
    QList<double> values;
    {
        // The braces end the SELECT before the same table is updated. For a text figure the values
        // are read as well, but not used.
        SampleStatement statement(m_db,
                                  QStringLiteral("SELECT rowid, ") + sampleQuoted(figure->name) +
                                      QStringLiteral(" FROM ") + sampleQuoted(table->name) +
                                      condition.where(),
                                  condition.parameters);
        while (statement.next()) {
            rowids.append(qint64(statement.number(0)));
            values.append(statement.number(1));
        }
        // The loop ends on an error too; without this test a failed SELECT would look like a
        // position without records.
        if (!statement.ok())
            return errorReply(statement.error());
    }
    if (rowids.isEmpty() && request.command == u"SPREAD RECORDS" && !request.create) {
        // The client shows a written value as soon as the server accepts it: a spread that may
        // not make records is refused where it finds none, so that the cell keeps what it had.
        return errorReply(QStringLiteral("No record lies at this position to take \"%1\", and a "
                                         "write with CREATE=False makes none.")
                              .arg(request.writeValue));
    }
    // The type of the QVariant tells insertAt() whether it gets a number or a text.
    if (rowids.isEmpty())
        return insertAt(*table, request, text ? QVariant(request.writeValue) : QVariant(number));
    QVariantList written;
    if (text) {
        written = QVariantList(rowids.size(), request.writeValue);
    } else {
        QList<double> numbers;
        if (!spreadValues(request, values, number, numbers, error))
            return errorReply(error);
        for (const double each : std::as_const(numbers))
            written.append(each);
    }
    const QString update = QStringLiteral("UPDATE ") + sampleQuoted(table->name) +
                           QStringLiteral(" SET ") + sampleQuoted(figure->name) +
                           QStringLiteral(" = ? WHERE rowid = ?");
    // All records change, or none.
    exec(m_db, QStringLiteral("SAVEPOINT write"), nullptr);
    // The values and rowids run in step. A rowid is bound as a double, which is exact for whole
    // numbers up to 2^53, and SQLite compares numbers by value.
    for (qsizetype i = 0; i < rowids.size(); ++i) {
        SampleStatement statement(m_db, update, {written.at(i), double(rowids.at(i))});
        statement.next();
        if (!statement.ok()) {
            // ROLLBACK TO undoes the updates but leaves the savepoint open; the RELEASE ends it.
            exec(m_db, QStringLiteral("ROLLBACK TO write; RELEASE write"), nullptr);
            return errorReply(statement.error());
        }
    }
    exec(m_db, QStringLiteral("RELEASE write"), nullptr);
    return okReply();
}

bool SampleDatabase::spreadValues(const SampleRequest &request, const QList<double> &values,
                                  double number, QList<double> &written, QString &error) const
{
    // With the values 10 and 30, FACTOR 2 gives 20 and 60, and PERCENT 10 gives 11 and 33. Any
    // other keyword makes the number the new total: 80 gives 10 / 40 * 80 = 20, and 60. A total of
    // 0, which 10 and -10 have too, leads to equal shares. `values` must not be empty; write() has
    // gone to insertAt() in that case.
    double total = 0;
    for (const double value : values)
        total += value;
    for (const double value : values) {
        if (request.writeKeyword == u"FACTOR")
            written.append(value * number);
        else if (request.writeKeyword == u"PERCENT")
            written.append(value * (1 + number / 100));
        else if (total != 0 && std::isfinite(total))
            written.append(value / total * number); // in proportion to what is there
        else
            written.append(number / double(values.size())); // evenly over empty records
    }
    // Results can leave the range although both factors lie in it: 1e60 times 1e60 is 1e120, above
    // the bound of 1e100 that write() names.
    for (const double each : std::as_const(written)) {
        if (!isSampleNumber(each)) {
            error = QStringLiteral("The value \"%1\" would leave a record of \"%2\" with a number "
                                   "this server cannot store.")
                        .arg(request.writeValue, request.writeField);
            return false;
        }
    }
    // Magnitudes are summed, so that 5 and -5 count as 10 instead of hiding each other.
    double before = 0;
    double after = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        before += std::abs(values.at(i));
        after += std::abs(written.at(i));
    }
    return keepsTotalsFinite(request, before, after, error);
}

bool SampleDatabase::keepsTotalsFinite(const SampleRequest &request, double removed, double added,
                                       QString &error) const
{
    // Every sum an answer can show is at most the sum of the figure's magnitudes; kept far below
    // the largest number, so that the calculations on sums (percentages, products of two
    // figures) stay finite too.
    const QVariant magnitude =
        firstValue(m_db, QStringLiteral("SELECT TOTAL(ABS(") + sampleQuoted(request.writeField) +
                             QStringLiteral(")) FROM ") + sampleQuoted(request.table));
    // The database still holds the old values, so their share comes off before the new one is
    // added: 1000 in the column, 40 removed and 80 added make 1040. TOTAL gives 0 for a table
    // without records, where SUM would give null.
    const double total = magnitude.toDouble() - removed + added;
    if (std::isfinite(added) && std::isfinite(total) && total < SampleLargestNumber)
        return true;
    error = QStringLiteral("The value \"%1\" would make the sums of \"%2\" too large.")
                .arg(request.writeValue, request.writeField);
    return false;
}

FixtureReply SampleDatabase::insertAt(const SampleTable &table, const SampleRequest &request,
                                      const QVariant &value)
{
    // A position without records becomes a new record when it names one item of every
    // dimension of the table.
    if (value.typeId() == QMetaType::Double) {
        // Nothing is taken off the total, as no record was found at this position.
        QString error;
        if (!keepsTotalsFinite(request, 0, std::abs(value.toDouble()), error))
            return errorReply(error);
    }
    QVariantList values;
    // Collects the different items the filters name for this dimension. The same item named twice
    // counts once; two items, or none, refuse the write, since the record could not be placed.
    for (const QString &dimension : table.dimensions) {
        QStringList items;
        const SampleDimension *owner = m_model.dimension(dimension);
        for (const SampleFilter &filter : request.filters) {
            // Also -1 when the model has no such dimension, so the test of `item` below guards the
            // use of `owner` as well.
            const int item = owner ? owner->find(filter.item) : -1;
            // The item as the dimension spells it: another case names the same item.
            if (item >= 0 && filter.kind == SampleFilter::Kind::Item &&
                filter.dimension.compare(dimension, Qt::CaseInsensitive) == 0 &&
                !items.contains(owner->items.at(item).name))
                items.append(owner->items.at(item).name);
        }
        if (items.size() != 1) {
            return errorReply(
                QStringLiteral("The value needs one item of \"%1\" to be written.").arg(dimension));
        }
        const QString &item = items.first();
        values.append(item);
    }
    // Keeps to the column order of load(). Base figures other than the written one start at 0 or
    // as an empty text.
    for (const QString &number : table.baseNumbers())
        values.append(number.compare(request.writeField, Qt::CaseInsensitive) == 0 ? value
                                                                                   : QVariant(0.0));
    for (const QString &text : table.baseTexts())
        values.append(text.compare(request.writeField, Qt::CaseInsensitive) == 0
                          ? value
                          : QVariant(QString()));
    QStringList marks(values.size(), QStringLiteral("?"));
    // Goes straight to m_db, as insert() would lock m_writeMutex a second time.
    SampleStatement statement(m_db,
                              QStringLiteral("INSERT INTO ") + sampleQuoted(table.name) +
                                  QStringLiteral(" VALUES (") + marks.join(u',') + u')',
                              values);
    statement.next();
    return statement.ok() ? okReply() : errorReply(statement.error());
}
