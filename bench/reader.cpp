#include "CommandTable.h"
#include "ConnectionStream.h"

#include <QtEndian>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <random>
#include <sys/mman.h>

// Reading a large reply into a result table, against copying the same bytes with memcpy.
namespace {

constexpr int RecordCount = 1000000;

void PutInt32(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void PutInt64(QByteArray &bytes, qint64 value)
{
    char raw[8];
    qToLittleEndian(value, raw);
    bytes.append(raw, 8);
}

void PutDouble(QByteArray &bytes, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    bytes.append(raw, 8);
}

void PutString(QByteArray &bytes, const QByteArray &utf8)
{
    PutInt32(bytes, static_cast<qint32>(utf8.size()));
    bytes.append(utf8);
}

QByteArray Text(std::mt19937 &random, int minimum, int maximum, bool allowUmlaut)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    const int length = std::uniform_int_distribution<int>(minimum, maximum)(random);
    QByteArray text;
    text.reserve(length + 2);
    for (int i = 0; i < length; ++i)
        text.append(letters[random() % (sizeof letters - 1)]);
    if (allowUmlaut && random() % 10 == 0)
        text.append("\xc3\xbc"); // one text in ten is not plain ASCII
    return text;
}

// Eight fields of all five types; strings of 2-8, 10-40 and 0-100 bytes.
const QByteArray &Reply()
{
    static const QByteArray reply = [] {
        std::mt19937 random(20261212);
        QByteArray bytes;
        PutString(bytes, "Output");
        PutInt32(bytes, 1);
        PutString(bytes, "OK");
        PutString(bytes, "Fields");
        const char *const fields[][2] = {
            {"Flag", "Boolean"}, {"Amount", "Double"}, {"Big", "Int64"},    {"Count", "Integer"},
            {"Code", "String"},  {"Name", "String"},   {"Price", "Double"}, {"Note", "String"}};
        PutInt32(bytes, 8);
        for (const auto &field : fields) {
            PutString(bytes, field[0]);
            PutString(bytes, field[1]);
        }
        PutString(bytes, "Records");
        PutInt32(bytes, RecordCount);
        for (int record = 0; record < RecordCount; ++record) {
            bytes.append(static_cast<char>(record % 2));
            PutDouble(bytes, record * 0.25);
            PutInt64(bytes, qint64(record) * 1000003);
            PutInt32(bytes, record);
            PutString(bytes, Text(random, 2, 8, false));
            PutString(bytes, Text(random, 10, 40, true));
            PutDouble(bytes, record / 7.0);
            PutString(bytes, Text(random, 0, 100, true));
        }
        PutString(bytes, "End");
        return bytes;
    }();
    return reply;
}

// Bytes the process holds from the allocator (heap and mapped blocks).
double HeldMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The first reply a table reads: everything the table holds is new room.
void ReadIntoFreshTable(benchmark::State &state)
{
    const QByteArray &reply = Reply();
    QStringList output;
    QStringList statistic;
    double tableMiB = 0;
    double firstMs = -1;
    for (auto _ : state) {
        const double before = HeldMiB();
        const auto start = std::chrono::steady_clock::now();
        auto table = std::make_unique<TCommandTable>();
        if (!TConnectionStream::Read(reply, output, statistic, *table))
            state.SkipWithError("reply not read");
        benchmark::DoNotOptimize(table->RecordCount());
        state.PauseTiming();
        if (firstMs < 0)
            firstMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        tableMiB = std::max(tableMiB, HeldMiB() - before);
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
    state.counters["reply_MiB"] = double(reply.size()) / (1024.0 * 1024.0);
    state.counters["table_MiB"] = tableMiB;
    state.counters["table_per_reply"] = tableMiB * 1024.0 * 1024.0 / double(reply.size());
    // The process's first table, which takes its memory new from the system.
    state.counters["first_ms"] = firstMs;
}

// A table that holds the reply already, as a command's table does between refreshes.
struct TUsedTable
{
    QStringList Output;
    QStringList Statistic;
    TCommandTable Table;

    TUsedTable() { Read(); }
    bool Read() { return TConnectionStream::Read(Reply(), Output, Statistic, Table); }
};

// The next reply into a table that holds the last one, as a command's table does on every
// refresh: freeing the old contents is part of it.
void ReadIntoUsedTable(benchmark::State &state)
{
    TUsedTable used;
    for (auto _ : state) {
        if (!used.Read())
            state.SkipWithError("reply not read");
        benchmark::DoNotOptimize(used.Table.RecordCount());
    }
    state.SetBytesProcessed(state.iterations() * Reply().size());
    state.counters["records"] = used.Table.RecordCount();
}

// A reply read and then every value used once, as a view or a column does: texts as QString,
// numbers as double. Storing texts in another form moves cost from reading to this use.
void ReadAndUseEveryValue(benchmark::State &state)
{
    TUsedTable used;
    const TCommandTable &table = used.Table;
    for (auto _ : state) {
        if (!used.Read())
            state.SkipWithError("reply not read");
        qsizetype units = 0;
        double sum = 0;
        const int fieldCount = table.FieldCount();
        for (int record = 0; record < table.RecordCount(); ++record) {
            for (int field = 0; field < fieldCount; ++field) {
                const TVariant &value = table.Value(record, field);
                if (value.IsString())
                    units += value.ToText().size();
                else
                    sum += value.ToDouble();
            }
        }
        benchmark::DoNotOptimize(units);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * Reply().size());
}

void CopyReply(benchmark::State &state)
{
    const QByteArray &reply = Reply();
    QByteArray copy(reply.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), reply.constData(), reply.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}

// As CopyReply, into pages new to the process for each copy, as the process's first table takes
// much of its room. CopyReply's own copy goes to memory written before timing, so it never pays
// for taking pages from the system.
void CopyReplyIntoNewPages(benchmark::State &state)
{
    const QByteArray &reply = Reply();
    const size_t bytes = size_t(reply.size());
    for (auto _ : state) {
        void *copy =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy == MAP_FAILED) {
            state.SkipWithError("no memory");
            break;
        }
        std::memcpy(copy, reply.constData(), bytes);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
        munmap(copy, bytes);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}

} // namespace

BENCHMARK(CopyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyReplyIntoNewPages)->Unit(benchmark::kMillisecond)->Iterations(5);
// The process's very first table maps its memory afresh; every later fresh table reads into
// memory the process freed before. A fixed number of reads shows both in one mean.
BENCHMARK(ReadIntoFreshTable)->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(ReadIntoUsedTable)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndUseEveryValue)->Unit(benchmark::kMillisecond);
KORVEL_BENCHMARK_MAIN()
