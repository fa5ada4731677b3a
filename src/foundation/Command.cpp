/*
 * Carries one request from its input lines to its reply. Run refuses input with a broken line
 * first, then a missing connection, and only then lets the connection fill output, statistic and
 * table. Both early refusals drop the previous reply.
 */
#include "Command.h"

#include "Connection.h"
#include "RequestLine.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QElapsedTimer>

TCommand::TCommand(bool needUid)
    : FNeedUid(needUid)
{
}

bool TCommand::Success()
{
    // Guards first(), which needs a non-empty list; the added line stays in the output.
    if (FOutput.isEmpty())
        FOutput.append(QStringLiteral("Output is empty."));
    return FOutput.first() == QStringLiteral("OK");
}

void TCommand::Clear()
{
    FInput.clear();
    FOutput.clear();
    FStatistic.clear();
    FTable.Clear();
}

bool TCommand::Run(bool message)
{
    QElapsedTimer timer;
    timer.start();
    const qsizetype broken = FindBrokenLine(FInput);
    if (broken >= 0) {
        // Sent, the line would reach the server as two: nothing goes out, and the reason stays in
        // the output for callers that keep failures silent.
        FStatistic.clear();
        FTable.Clear();
        FOutput = QStringList{BrokenLineMessage(FInput.at(broken))};
        if (message)
            ShowError(FOutput.first());
        return false;
    }
    if (!GlobalConnection) {
        // Without this, an "OK" left from an earlier request would make Success true after a
        // refused one.
        FOutput.clear();
        FStatistic.clear();
        FTable.Clear();
        if (message)
            ShowError(QStringLiteral("Error: Not connected."));
        return false;
    }
    if (!GlobalConnection->Send(FInput, FOutput, FStatistic, FTable, FNeedUid, message))
        return false;
    // Counted from the start of Run, so the line check is included; a failed send gets no client
    // time.
    AddClientTime(FStatistic, timer.elapsed());
    return true;
}

bool TCommand::Run(const QString &input, bool message)
{
    FInput = QStringList{input};
    return Run(message);
}

bool TCommand::Run(const QStringList &input, bool message)
{
    FInput = input;
    return Run(message);
}

void TCommand::AddClientTime(QStringList &statistic, qint64 milliseconds)
{
    const QString line = QStringLiteral("Client Milliseconds=") + QString::number(milliseconds);
    for (qsizetype i = 0; i < statistic.size(); ++i) {
        if (SameTextNoCase(KeyOf(statistic.at(i)), QStringLiteral("Server Milliseconds"))) {
            statistic.insert(i + 1, line);
            // Stops at the first match, so a single client line is added and the changed list is
            // not walked further.
            return;
        }
    }
    statistic.append(line);
}
