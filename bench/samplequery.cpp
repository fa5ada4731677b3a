// The sample server's data answers over 100,000 base records: a consolidation grouped by two
// dimensions with a calculated figure, one narrowed by filters, a tree over its leaves and one
// grouped by one dimension, each from the request lines to the reply bytes as the server sends
// them. Also loading the 100,000 records (against the baseline of one insert a record), starting
// on them from a data folder's file (against the baseline of loading them from memory), and the
// server's start: reading the sample data's rules and database and listening, in the process and
// as the whole program started on a user's folder, against the program before its reading of
// the data files changed.
#include "SampleDatabase.h"
#include "TestServer.h"
#include "UtilStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int RecordCount = 100000;

QStringList Regions()
{
    return {QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West"),
            QStringLiteral("East")};
}

// A table beside the demo's, as data text: four regions of four cities each, four products,
// twelve months and a hundred customers.
QString BenchText()
{
    QString text = QStringLiteral("dimension Region\nitem North\nitem South\nitem West\nitem East\n"
                                  "dimension City\n");
    QString tree = QStringLiteral("tree Areas\nsum All\n");
    const QStringList regions = Regions();
    for (int city = 0; city < 16; ++city) {
        text += QStringLiteral("item C%1\n").arg(city);
        if (city % 4 == 0)
            tree += QStringLiteral("sum %1 | %1 | All\n").arg(regions.at(city / 4));
        tree += QStringLiteral("leaf C%1 | %2\n").arg(city).arg(regions.at(city / 4));
    }
    text += tree + QStringLiteral("dimension Product\nitem P1\nitem P2\nitem P3\nitem P4\n"
                                  "dimension Month\n");
    for (int month = 1; month <= 12; ++month)
        text += QStringLiteral("item M%1\n").arg(month);
    text += QStringLiteral("dimension Customer\n");
    for (int customer = 0; customer < 100; ++customer)
        text += QStringLiteral("item K%1\n").arg(customer);
    text += QStringLiteral("table Bench\ndimensions Region | City | Product | Month | Customer\n"
                           "numbers Revenue | Cost\ncalc Margin | Subtraction | Revenue | Cost\n");
    return text;
}

SampleModel BenchModel()
{
    SampleModel model;
    QStringList errors;
    model.read(BenchText(), QStringLiteral("bench"), errors);
    model.check(errors);
    return model;
}

// The table's records, spread over its items by a fixed rule.
QList<SampleRecord> BenchRecords()
{
    const QStringList regions = Regions();
    QList<SampleRecord> records;
    records.reserve(RecordCount);
    for (int i = 0; i < RecordCount; ++i) {
        const int city = (i * 7) % 16;
        records.append(
            {{regions.at(city / 4), QStringLiteral("C%1").arg(city),
              QStringLiteral("P%1").arg(1 + i % 4), QStringLiteral("M%1").arg(1 + i % 12),
              QStringLiteral("K%1").arg((i * 13) % 100)},
             {double(1000 + i % 977), double(700 + i % 531)},
             {}});
    }
    return records;
}

std::unique_ptr<SampleDatabase> MakeDatabase()
{
    auto database = std::make_unique<SampleDatabase>();
    database->load(BenchModel());
    database->insert(QStringLiteral("Bench"), BenchRecords());
    return database;
}

SampleDatabase &Database()
{
    static const std::unique_ptr<SampleDatabase> database = MakeDatabase();
    return *database;
}

QStringList Lines(int kind)
{
    QStringList lines{QStringLiteral("CONSOLIDATE RECORDS"), QStringLiteral("TABLE=[Bench]"),
                      QStringLiteral("MAXRECORDS=20000")};
    switch (kind) {
    case 0:
        lines << QStringLiteral("DIMENSION=[Region].[Region].[]")
              << QStringLiteral("DIMENSION=[Product].[Product].[]");
        break;
    case 1:
        lines << QStringLiteral("DIMENSION=[City].[City].[]")
              << QStringLiteral("DIMENSION=[Month].[Month].[]")
              << QStringLiteral("FILTERTREE=[City].[Areas].[North]")
              << QStringLiteral("FILTER=[Product].[P2]") << QStringLiteral("FILTER=[Product].[P3]");
        break;
    case 3:
        lines << QStringLiteral("DIMENSION=[Product].[Product].[]");
        break;
    default:
        lines[0] = QStringLiteral("CONSOLIDATE TREE");
        lines[2] = QStringLiteral("TREE=[City].[Areas]");
        lines << QStringLiteral("LEVEL=0");
        break;
    }
    lines << QStringLiteral("SUM=[Revenue].[Revenue].[Default]")
          << QStringLiteral("SUM=[Cost].[Cost].[1000]")
          << QStringLiteral("CALCDOUBLE=[Margin].[Margin].[Default]") << QStringLiteral("Uid=U1");
    return lines;
}

// Arg 0: grouped by region and product; 1: by city and month under filters; 2: the tree; 3:
// grouped by product alone.
void ConsolidateSampleRecords(benchmark::State &state)
{
    SampleDatabase &database = Database();
    const QStringList lines = Lines(int(state.range(0)));
    for (auto _ : state) {
        const std::optional<FixtureReply> reply = database.answer(lines);
        benchmark::DoNotOptimize(reply->body());
    }
}
BENCHMARK(ConsolidateSampleRecords)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Loading the records into a fresh database. Arg 0, the baseline: one insert a record, each
// with its own statement and transaction; 1: the server's load, one prepared statement bound
// anew for every record in one transaction.
void LoadSampleRecords(benchmark::State &state)
{
    const SampleModel model = BenchModel();
    const QList<SampleRecord> records = BenchRecords();
    const QString table = QStringLiteral("Bench");
    for (auto _ : state) {
        SampleDatabase database;
        bool ok = database.load(model);
        if (state.range(0) == 1) {
            ok = ok && database.insert(table, records);
        } else {
            for (const SampleRecord &record : records)
                ok = ok && database.insert(table, {record});
        }
        if (!ok)
            state.SkipWithError("the records do not load");
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(LoadSampleRecords)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A data folder of the table with its records, as a user gives the server with --data.
std::unique_ptr<QTemporaryDir> BenchFolder()
{
    auto folder = std::make_unique<QTemporaryDir>();
    QByteArray text = BenchText().toUtf8();
    for (const SampleRecord &record : BenchRecords()) {
        text += "record " + record.items.join(QStringLiteral(" | ")).toUtf8();
        for (const double number : record.numbers)
            text += " | " + QByteArray::number(number);
        text += '\n';
    }
    QFile file(folder->filePath(QStringLiteral("bench.data")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        folder.reset();
    return folder;
}

// Starting on the 100,000 records. Arg 0, the baseline: loading them into the database from
// memory, the part of the start that reading them adds nothing to; 1: the server's start with
// --data, reading the data folder's files, checking the records and loading them.
void StartFromDataFolder(benchmark::State &state)
{
    const std::unique_ptr<QTemporaryDir> folder = BenchFolder();
    SampleModel model = BenchModel();
    model.records.insert(QStringLiteral("Bench"), SampleRecordTable::fromRecords(BenchRecords()));
    for (auto _ : state) {
        bool ok = false;
        if (state.range(0) == 0) {
            SampleDatabase database;
            ok = database.load(model);
        } else {
            QStringList errors;
            ok = folder && SampleDatabase::openFolder(folder->path(), errors) != nullptr;
        }
        if (!ok)
            state.SkipWithError("the records do not load");
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}
BENCHMARK(StartFromDataFolder)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void StartSampleServer(benchmark::State &state)
{
    const QString folder = QStringLiteral(KORVEL_SOURCE_DIR "/tools/sample-data");
    for (auto _ : state) {
        TestServer server;
        QStringList errors;
        const std::shared_ptr<SampleDatabase> database = SampleDatabase::openFolder(folder, errors);
        const bool ok = database && server.loadFixtureFolder(folder) && server.start();
        if (!ok)
            state.SkipWithError("the sample server does not start");
        server.stop();
    }
}
BENCHMARK(StartSampleServer)->Unit(benchmark::kMillisecond);

// A copy of the sample data as a user makes a folder for the server: its rules and data files,
// with 100,000 more records of Sales in its data file.
std::unique_ptr<QTemporaryDir> UserFolder()
{
    auto folder = std::make_unique<QTemporaryDir>();
    const QDir source(QStringLiteral(KORVEL_SOURCE_DIR "/tools/sample-data"));
    for (const QString &name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), folder->filePath(name)))
            return nullptr;
    }
    const char *regions[] = {"North", "South", "West", "East"};
    const char *cities[] = {"Hamburg", "Bremen", "Hanover", "Kiel", "Munich", "Stuttgart"};
    QByteArray text;
    for (int i = 0; i < RecordCount; ++i) {
        const int month = 1 + i % 12;
        text +=
            QByteArray("record ") + regions[i % 4] + " | " + cities[(i * 7) % 6] + " | P" +
            QByteArray::number(1 + i % 4) + " | 2026 | Q" + QByteArray::number((month + 2) / 3) +
            " | 2026-" + QByteArray::number(month).rightJustified(2, '0') + " | " +
            QByteArray::number(1000 + i % 977) + " | " + QByteArray::number(700 + i % 531) + " | " +
            QByteArray::number(i % 50) + " | " + QByteArray::number(900 + i % 313) + " | \n";
    }
    QFile sales(folder->filePath(QStringLiteral("sales.data")));
    if (!sales.open(QIODevice::Append) || sales.write(text) != text.size())
        return nullptr;
    return folder;
}

// A port no one listens at now.
int FreePort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

double Milliseconds(const timeval &time)
{
    return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0;
}

// Starts the program on the folder as a user does, and returns the seconds until it says that it
// listens (0 when it does not); then stops it as Ctrl+C does. Adds its processor time on all its
// threads to cpuMs.
double StartProgram(const std::string &program, const QString &folder, double &cpuMs)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 0;
    const std::string data = folder.toStdString();
    const std::string port = std::to_string(FreePort());
    std::vector<char *> args{const_cast<char *>(program.c_str()),
                             const_cast<char *>("--data"),
                             const_cast<char *>(data.c_str()),
                             const_cast<char *>("--port"),
                             const_cast<char *>(port.c_str()),
                             const_cast<char *>("--quiet"),
                             nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    double seconds = 0;
    std::string output;
    char buffer[4096];
    while (spawned) {
        const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (read <= 0)
            break;
        output.append(buffer, size_t(read));
        if (output.find("listening at") != std::string::npos) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            break;
        }
    }
    ::close(pipeEnds[0]);
    if (spawned) {
        ::kill(pid, SIGTERM);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        cpuMs += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    }
    return seconds;
}

// The whole start of korvel-sample-server --data on a user's folder of 100,000 records, from
// starting the program until it listens. Arg 0, the baseline: the program as it was built from
// the sources before its data reading changed (bench_sample_server_before); 1: the program now.
void StartSampleServerProgram(benchmark::State &state)
{
    const std::string program =
        state.range(0) == 0 ? KORVEL_SAMPLE_SERVER_BEFORE : KORVEL_SAMPLE_SERVER;
    if (program.empty()) {
        state.SkipWithError("the program before the change could not be built from git");
        return;
    }
    static const std::unique_ptr<QTemporaryDir> folder = UserFolder();
    if (!folder) {
        state.SkipWithError("the data folder cannot be written");
        return;
    }
    double cpuMs = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = StartProgram(program, folder->path(), cpuMs);
        if (seconds <= 0) {
            state.SkipWithError("the program did not start listening");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    if (!times.empty()) {
        // The machine's other work lengthens some starts: the median is the start itself.
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times.at(times.size() / 2);
        state.counters["cpu_ms"] = cpuMs / double(times.size());
    }
}
BENCHMARK(StartSampleServerProgram)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
