// The client-side view against an in-memory SQLite database doing the same work on the same
// million records: keep the records that pass one filter, group them by two dimensions, add up
// three number fields and order by one of the sums, largest first. The rows are put into both
// beforehand; only the view's Load and the query (stepped through to its last row) are timed.
#include "CommandView.h"

#include <QObject>
#include <QStringList>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int RecordCount = 1000000;
constexpr int RegionCount = 200;
constexpr int ProductCount = 300;
constexpr int ChannelCount = 5;

// A view column with fixed answers, standing in for the record table's column.
class TBenchColumn : public QObject, public IViewColumn
{
    Q_OBJECT
    Q_INTERFACES(IViewColumn)

public:
    TBenchColumn(TViewKind kind, int field)
        : FKind(kind)
        , FField(field)
    {
    }

    bool Group = false;
    bool Sum = false;
    TViewSort Sort = TViewSort::None;

    TViewKind ViewKind() const override { return FKind; }
    int ViewFieldIndex() const override { return FField; }
    bool ViewIsGroup() const override { return Group; }
    bool ViewIsSum() const override { return Sum; }
    QStringList ViewSummaryCalc() const override { return {}; }
    TViewSort ViewSortOrder() const override { return Sort; }
    double ViewCalculation(const QString &, double, double) const override { return 0; }

private:
    TViewKind FKind;
    int FField;
};

struct TBenchRecord
{
    int Region;
    int Product;
    int Channel;
    double Quantity;
    double Revenue;
    double Cost;
};

std::string RegionText(int i)
{
    return "Region " + std::to_string(i);
}

std::string ProductText(int i)
{
    // Appended piece by piece: GCC 12 takes the chain of + for an overlapping copy and warns.
    std::string text = "P";
    text += std::to_string(i * 7919 % 100003);
    text += "=Product ";
    text += std::to_string(i);
    return text;
}

std::string ChannelText(int i)
{
    static const char *const channels[ChannelCount] = {"Shop", "Web", "Phone", "Partner", "Mail"};
    return channels[i];
}

const std::vector<TBenchRecord> &Records()
{
    static const std::vector<TBenchRecord> records = [] {
        std::vector<TBenchRecord> result;
        result.reserve(RecordCount);
        std::mt19937 random(20261212);
        std::uniform_int_distribution<int> region(0, RegionCount - 1);
        std::uniform_int_distribution<int> product(0, ProductCount - 1);
        std::uniform_int_distribution<int> channel(0, ChannelCount - 1);
        std::uniform_int_distribution<int> quantity(1, 50);
        std::uniform_real_distribution<double> price(1.0, 200.0);
        for (int i = 0; i < RecordCount; ++i) {
            TBenchRecord record;
            record.Region = region(random);
            record.Product = product(random);
            record.Channel = channel(random);
            record.Quantity = quantity(random);
            record.Revenue = std::round(record.Quantity * price(random) * 100) / 100;
            record.Cost = std::round(record.Revenue * 0.7 * 100) / 100;
            result.push_back(record);
        }
        return result;
    }();
    return records;
}

// The result table as the reply reader leaves it, with its columns bound.
struct TBenchTable
{
    TCommandTable Table;
    std::vector<std::unique_ptr<TBenchColumn>> Columns;

    TBenchTable()
    {
        using TKind = IViewColumn::TViewKind;
        const struct
        {
            const char *Name;
            TFieldType Type;
            TKind Kind;
        } fields[] = {
            {"Region", ftString, TKind::Dimension},  {"Product", ftString, TKind::Dimension},
            {"Channel", ftString, TKind::Dimension}, {"Quantity", ftDouble, TKind::Number},
            {"Revenue", ftDouble, TKind::Number},    {"Cost", ftDouble, TKind::Number},
        };
        int index = 0;
        for (const auto &field : fields) {
            TField tableField;
            tableField.Index = index;
            tableField.Name = QString::fromLatin1(field.Name);
            tableField.FieldType = field.Type;
            Table.AddField(tableField);
            Columns.push_back(std::make_unique<TBenchColumn>(field.Kind, index));
            Table.SetFieldLink(index, Columns.back().get());
            ++index;
        }
        Columns[0]->Group = true;
        Columns[1]->Group = true;
        Columns[3]->Sum = true;
        Columns[4]->Sum = true;
        Columns[4]->Sort = IViewColumn::TViewSort::Desc;
        Columns[5]->Sum = true;

        // Texts go through a pool as the reply reader's do: one text per value.
        TSharedTextPool pool;
        auto text = [&pool](const std::string &text) {
            return TVariant(pool.FromUtf8(QByteArrayView(text.data(), text.size())));
        };
        Table.ReserveRecords(RecordCount);
        for (const TBenchRecord &record : Records()) {
            TVariant *values = Table.NewRecord();
            values[0] = text(RegionText(record.Region));
            values[1] = text(ProductText(record.Product));
            values[2] = text(ChannelText(record.Channel));
            values[3] = TVariant(record.Quantity);
            values[4] = TVariant(record.Revenue);
            values[5] = TVariant(record.Cost);
        }
    }
};

TBenchTable &BenchTable()
{
    static TBenchTable table;
    return table;
}

const QStringList &ViewFilters()
{
    static const QStringList filters{QStringLiteral("Channel\tNot equal\tWeb")};
    return filters;
}

void Check(int result, sqlite3 *database)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(database));
        std::abort();
    }
}

// The same records in an in-memory SQLite table.
struct TBenchDatabase
{
    sqlite3 *Database = nullptr;

    TBenchDatabase()
    {
        Check(sqlite3_open(":memory:", &Database), Database);
        Check(sqlite3_exec(Database,
                           "CREATE TABLE sales (region TEXT, product TEXT, channel TEXT, "
                           "quantity REAL, revenue REAL, cost REAL)",
                           nullptr, nullptr, nullptr),
              Database);
        Check(sqlite3_exec(Database, "BEGIN", nullptr, nullptr, nullptr), Database);
        sqlite3_stmt *insert = nullptr;
        Check(sqlite3_prepare_v2(Database, "INSERT INTO sales VALUES (?, ?, ?, ?, ?, ?)", -1,
                                 &insert, nullptr),
              Database);
        for (const TBenchRecord &record : Records()) {
            const std::string region = RegionText(record.Region);
            const std::string product = ProductText(record.Product);
            const std::string channel = ChannelText(record.Channel);
            sqlite3_bind_text(insert, 1, region.data(), int(region.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, product.data(), int(product.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, channel.data(), int(channel.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, record.Quantity);
            sqlite3_bind_double(insert, 5, record.Revenue);
            sqlite3_bind_double(insert, 6, record.Cost);
            Check(sqlite3_step(insert), Database);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Check(sqlite3_exec(Database, "COMMIT", nullptr, nullptr, nullptr), Database);
    }
    ~TBenchDatabase() { sqlite3_close(Database); }
};

TBenchDatabase &BenchDatabase()
{
    static TBenchDatabase database;
    return database;
}

const char *const Query =
    "SELECT region, product, SUM(quantity), SUM(revenue), SUM(cost) FROM sales "
    "WHERE channel <> 'Web' GROUP BY region, product ORDER BY SUM(revenue) DESC";

// The record table keeps its view and loads it again after every change of grouping, sorting or
// view filter; the rows of one load serve the next.
void ViewLoad(benchmark::State &state)
{
    TBenchTable &table = BenchTable();
    TCommandView view;
    view.Load(&table.Table, ViewFilters());
    for (auto _ : state) {
        view.Load(&table.Table, ViewFilters());
        benchmark::DoNotOptimize(view.Values().data());
    }
    int groups = 0;
    for (const TViewRecord &row : view.Values())
        groups += row.Group ? 1 : 0;
    state.counters["rows"] = view.RecordCount();
    state.counters["group_rows"] = groups;
}

// The load after a query: the record table empties its view before every query (the rows go,
// their room stays) and loads it from the new reply.
void ViewQueryLoad(benchmark::State &state)
{
    TBenchTable &table = BenchTable();
    TCommandView view;
    view.Load(&table.Table, ViewFilters());
    for (auto _ : state) {
        view.Clear();
        view.Load(&table.Table, ViewFilters());
        benchmark::DoNotOptimize(view.Values().data());
    }
}

// The first load of a new view (a table just placed or opened), whose rows all need new room.
void ViewFirstLoad(benchmark::State &state)
{
    TBenchTable &table = BenchTable();
    for (auto _ : state) {
        auto view = std::make_unique<TCommandView>();
        view->Load(&table.Table, ViewFilters());
        benchmark::DoNotOptimize(view->Values().data());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void SqliteGroupBy(benchmark::State &state)
{
    TBenchDatabase &database = BenchDatabase();
    sqlite3_stmt *query = nullptr;
    Check(sqlite3_prepare_v2(database.Database, Query, -1, &query, nullptr), database.Database);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        double total = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(query, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(query, 1));
            total += sqlite3_column_double(query, 2) + sqlite3_column_double(query, 3) +
                     sqlite3_column_double(query, 4);
            ++rows;
        }
        benchmark::DoNotOptimize(total);
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(ViewLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(ViewQueryLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(ViewFirstLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(SqliteGroupBy)->Unit(benchmark::kMillisecond)->MinTime(3.0);

KORVEL_BENCHMARK_MAIN()

#include "view.moc"
