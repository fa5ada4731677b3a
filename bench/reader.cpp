#include "CommandTable.h"
#include "ConnectionStream.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <random>

// Reading a large reply into a result table, against copying the same bytes with memcpy.
namespace {

constexpr int RecordCount = 1000000;

void PutInt32(QByteArray &oBytes, qint32 iValue)
{
    char raw[4];
    qToLittleEndian(iValue, raw);
    oBytes.append(raw, 4);
}

void PutInt64(QByteArray &oBytes, qint64 iValue)
{
    char raw[8];
    qToLittleEndian(iValue, raw);
    oBytes.append(raw, 8);
}

void PutDouble(QByteArray &oBytes, double iValue)
{
    quint64 bits;
    std::memcpy(&bits, &iValue, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    oBytes.append(raw, 8);
}

void PutString(QByteArray &oBytes, const QByteArray &iUtf8)
{
    PutInt32(oBytes, static_cast<qint32>(iUtf8.size()));
    oBytes.append(iUtf8);
}

QByteArray Text(std::mt19937 &ioRandom, int iMinimum, int iMaximum, bool iAllowUmlaut)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    const int length = std::uniform_int_distribution<int>(iMinimum, iMaximum)(ioRandom);
    QByteArray text;
    text.reserve(length + 2);
    for (int i = 0; i < length; ++i)
        text.append(letters[ioRandom() % (sizeof letters - 1)]);
    if (iAllowUmlaut && ioRandom() % 10 == 0)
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

void ReadReply(benchmark::State &state)
{
    const QByteArray &reply = Reply();
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    // The table keeps its room from one reply to the next, as a command's table does.
    TConnectionStream::Read(reply, output, statistic, table);
    for (auto _ : state) {
        state.PauseTiming();
        table.Clear(); // freeing the last result is not part of reading
        state.ResumeTiming();
        if (!TConnectionStream::Read(reply, output, statistic, table))
            state.SkipWithError("reply not read");
        benchmark::DoNotOptimize(table.RecordCount());
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
    state.counters["records"] = table.RecordCount();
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

} // namespace

BENCHMARK(CopyReply)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadReply)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv)
{
    // Both sides work in memory the process already holds: the copy reuses its target, and the
    // reader's table and text blocks come back from the allocator instead of the kernel. Without
    // this every read would also pay for mapping fresh pages, which measures the machine's page
    // faults rather than the reader.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
