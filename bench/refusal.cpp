#include "CommandTable.h"
#include "ConnectionStream.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "UtilText.h"

#include <QApplication>
#include <QMessageBox>
#include <QtEndian>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

// A refusal of a hostile server (a reply whose first output line is not "OK") read from the reply
// buffer and shown, as the program does it, beside the former way: every line decoded whole,
// joined and put whole into one message box. And statistic lines read beside as many output
// lines, with the former locale-aware sort of every statistic line beside them.
namespace {

const QString CrLf = QStringLiteral("\r\n");

void PutInt32(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void PutString(QByteArray &bytes, QByteArrayView utf8)
{
    PutInt32(bytes, qint32(utf8.size()));
    bytes.append(utf8);
}

// A section of lines: its tag, the count, each line.
void PutLines(QByteArray &bytes, QByteArrayView tag, const QList<QByteArray> &lines)
{
    PutString(bytes, tag);
    PutInt32(bytes, qint32(lines.size()));
    for (const QByteArray &line : lines)
        PutString(bytes, line);
}

// A refusal of one line: "Error: " and characters up to the length.
QByteArray OneLongLine(qint64 characters)
{
    QByteArray bytes;
    bytes.reserve(characters + 64);
    PutString(bytes, "Output");
    PutInt32(bytes, 1);
    PutInt32(bytes, qint32(characters));
    bytes.append("Error: ");
    bytes.append(QByteArray(characters - 7, 'x'));
    PutString(bytes, "End");
    return bytes;
}

QList<QByteArray> NumberedLines(const QByteArray &prefix, qint64 count)
{
    QList<QByteArray> lines;
    lines.reserve(count);
    for (qint64 line = 0; line < count; ++line)
        lines.append(prefix + QByteArray::number(line));
    return lines;
}

// A refusal of that many short lines.
QByteArray ManyLines(qint64 count)
{
    QByteArray bytes;
    PutLines(bytes, "Output", NumberedLines("Error line ", count));
    PutString(bytes, "End");
    return bytes;
}

// The reply buffer fills as libcurl hands over the inflated body, 16 KB at a time, until the
// buffer refuses a piece, which ends the transfer.
void WriteInPieces(TConnectionStream &stream, const QByteArray &body)
{
    constexpr qsizetype piece = 16 * 1024;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        if (!stream.Write(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at))))
            return;
    }
}

// Closes the message box as soon as it is shown: the time to the box on the screen.
void CloseTheBoxOnceShown()
{
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
}

// The former reading of the output: every line decoded whole, the other sections skipped.
QStringList FormerOutput(QByteArrayView body)
{
    QStringList output;
    qsizetype at = 0;
    const auto int32 = [&] {
        const qint32 value = qFromLittleEndian<qint32>(body.data() + at);
        at += 4;
        return value;
    };
    const auto bytes = [&] {
        const qint32 size = int32();
        const QByteArrayView text = body.sliced(at, size);
        at += size;
        return text;
    };
    for (QByteArrayView tag = bytes(); tag != "End"; tag = bytes()) {
        const qint32 count = int32();
        for (qint32 line = 0; line < count; ++line)
            output.append(QString::fromUtf8(bytes()));
    }
    return output;
}

// The program: the reply buffer filled, the refusal read and its message shown in the
// program's message box.
void ShowRefusal(benchmark::State &state, const QByteArray &body)
{
    TConnectionStream stream;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    TMessageBoxPresenter boxes;
    qsizetype shown = 0;
    for (auto _ : state) {
        WriteInPieces(stream, body);
        if (!stream.Load(output, statistic, table))
            state.SkipWithError("the refusal was not read");
        const QString text = output.join(CrLf);
        CloseTheBoxOnceShown();
        boxes.ShowMessage(text);
        shown = text.size();
    }
    state.counters["reply_MB"] = double(body.size()) / 1e6;
    state.counters["shown_chars"] = double(shown);
}

// The former way: the same buffer, every line decoded, joined and shown whole in one box.
void ShowRefusalAsBefore(benchmark::State &state, const QByteArray &body)
{
    TConnectionStream stream;
    qsizetype shown = 0;
    for (auto _ : state) {
        WriteInPieces(stream, body);
        const QString text = FormerOutput(stream.Data()).join(CrLf);
        stream.Clear();
        QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                        QMessageBox::Ok);
        CloseTheBoxOnceShown();
        box.exec();
        shown = text.size();
    }
    state.counters["reply_MB"] = double(body.size()) / 1e6;
    state.counters["shown_chars"] = double(shown);
}

const QByteArray &MillionCharacterLine()
{
    static const QByteArray body = OneLongLine(1'000'000);
    return body;
}

const QByteArray &HundredThousandLines()
{
    static const QByteArray body = ManyLines(100'000);
    return body;
}

void RefusalOfAMillionCharacterLine(benchmark::State &state)
{
    ShowRefusal(state, MillionCharacterLine());
}

void RefusalOfAMillionCharacterLineAsBefore(benchmark::State &state)
{
    ShowRefusalAsBefore(state, MillionCharacterLine());
}

void RefusalOfAHundredThousandLines(benchmark::State &state)
{
    ShowRefusal(state, HundredThousandLines());
}

void RefusalOfAHundredThousandLinesAsBefore(benchmark::State &state)
{
    ShowRefusalAsBefore(state, HundredThousandLines());
}

// Near the reply limit: one line of 500 million characters.
void RefusalOfAHalfGigabyteLine(benchmark::State &state)
{
    ShowRefusal(state, OneLongLine(500'000'000));
}

// As many lines as the memory limit lets a reply announce.
void RefusalOfNineMillionLines(benchmark::State &state)
{
    ShowRefusal(state, ManyLines(9'000'000));
}

// An accepted reply of that many statistic or output lines, as the server might send them:
// "Name <n>=<n>", in no order.
QByteArray LinesReply(QByteArrayView tag, qint64 count)
{
    QList<QByteArray> lines;
    lines.reserve(count);
    for (qint64 line = 0; line < count; ++line) {
        const qint64 scrambled = (line * 7919) % count;
        lines.append("Name " + QByteArray::number(scrambled) + '=' + QByteArray::number(line));
    }
    QByteArray bytes;
    PutLines(bytes, "Output", {"OK"});
    PutLines(bytes, tag, lines);
    PutString(bytes, "End");
    return bytes;
}

// Written into the reply buffer and read, as an exchange does; false when it was refused.
bool WriteAndLoad(const QByteArray &body)
{
    TConnectionStream stream;
    WriteInPieces(stream, body);
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    const bool read = stream.Load(output, statistic, table);
    benchmark::DoNotOptimize(output.size() + statistic.size());
    return read;
}

void ReadLines(benchmark::State &state, QByteArrayView tag)
{
    const QByteArray body = LinesReply(tag, state.range(0));
    bool read = false;
    for (auto _ : state)
        read = WriteAndLoad(body);
    state.counters["lines"] = double(state.range(0));
    state.counters["read"] = read ? 1 : 0;
    state.counters["reply_MB"] = double(body.size()) / 1e6;
}

void StatisticLines(benchmark::State &state)
{
    ReadLines(state, "Statistic");
}

void OutputLines(benchmark::State &state)
{
    ReadLines(state, "Output");
}

// The former reading of statistic lines: each decoded and the whole list sorted by comparing
// two lines at a time, locale-aware and without regard to case.
void StatisticLinesAsBefore(benchmark::State &state)
{
    const QByteArray body = LinesReply("Statistic", state.range(0));
    for (auto _ : state) {
        QStringList lines = FormerOutput(body);
        std::stable_sort(lines.begin(), lines.end(), [](const QString &left, const QString &right) {
            return CompareTextNoCase(left, right) < 0;
        });
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["lines"] = double(state.range(0));
}

} // namespace

BENCHMARK(RefusalOfAMillionCharacterLine)->Unit(benchmark::kMillisecond);
BENCHMARK(RefusalOfAMillionCharacterLineAsBefore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RefusalOfAHundredThousandLines)->Unit(benchmark::kMillisecond);
BENCHMARK(RefusalOfAHundredThousandLinesAsBefore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RefusalOfAHalfGigabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RefusalOfNineMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StatisticLines)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Arg(9'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OutputLines)->Arg(10'000)->Arg(1'000'000)->Arg(9'000'000)->Unit(benchmark::kMillisecond);
// Sorting millions of lines two at a time takes many seconds: one round each.
BENCHMARK(StatisticLinesAsBefore)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
