// Feeds arbitrary text, read as UTF-8, to the request line guard and the command's assembly: no
// line that leaves a command may hold a line separator, and the helpers that make typed text safe
// never leave one in.
#include "Command.h"
#include "FuzzSupport.h"
#include "RequestLine.h"
#include "UtilGlobals.h"
#include "UtilVisual.h"

#include <cstddef>
#include <cstdint>

namespace {

// The lines the server reads from the body the channel builds: every line followed by CR LF,
// and any line separator ends a line there.
qsizetype ServerLineCount(const QStringList &lines)
{
    QString body;
    for (const QString &line : lines)
        body += line + QStringLiteral("\r\n");
    qsizetype count = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) == u'\r' && i + 1 < body.size() && body.at(i + 1) == u'\n')
            ++i;
        if (IsLineSeparator(body.at(i)))
            ++count;
    }
    return count;
}

void CheckOneLine(const QString &text)
{
    if (HasLineBreak(text))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartFuzzApplication("fuzz_requestlines");
    GlobalConnection = nullptr; // nothing may leave; a line that passes the guard meets no server
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    CheckOneLine(RequestLineText(text));
    CheckOneLine(EscapeInputText(text));
    CheckOneLine(RequestLineName(text));
    CheckOneLine(BrokenLineMessage(text));

    // The text's NUL-separated pieces as the lines of a request, raw and as a visual script
    // turned into its request lines.
    const QStringList pieces = text.split(QChar(0));
    QStringList script;
    for (const QString &piece : pieces)
        script.append(piece);
    QStringList visual{QStringLiteral("CONSOLIDATE RECORDS")};
    AddVisualParameters(nullptr, script, visual);

    for (const QStringList &lines : {pieces, visual}) {
        const qsizetype broken = FindBrokenLine(lines);
        const bool whole = broken < 0;
        if (whole != (ServerLineCount(lines) == lines.size()))
            __builtin_trap();
        TCommand command;
        command.Input() = lines;
        if (command.Run(false))
            __builtin_trap();
        // A refused request says why; one that passed the guard reached only the missing
        // connection, which leaves no output.
        if (whole != command.Output().isEmpty())
            __builtin_trap();
        if (command.Input() != lines)
            __builtin_trap();
        TCommand listed;
        if (listed.Run(lines, false) || listed.Input() != lines)
            __builtin_trap();
    }
    return 0;
}
