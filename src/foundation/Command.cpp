#include "Command.h"

#include "Connection.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

// The lines of a list as its joined text reads back: a line holding line breaks becomes several.
QStringList LinesOfText(const QStringList &givenLines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &line : givenLines)
        lines += line.split(lineBreak);
    return lines;
}

} // namespace

TCommand::TCommand(bool needUid)
    : FNeedUid(needUid)
{
}

bool TCommand::Success()
{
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
    if (!GlobalConnection) {
        FOutput.clear();
        FStatistic.clear();
        FTable.Clear();
        if (message)
            ShowError(QStringLiteral("Error: Not connected."));
        return false;
    }
    if (!GlobalConnection->Send(FInput, FOutput, FStatistic, FTable, FNeedUid, message))
        return false;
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
    FInput = LinesOfText(input);
    return Run(message);
}

void TCommand::AddClientTime(QStringList &statistic, qint64 milliseconds)
{
    const QString line = QStringLiteral("Client Milliseconds=") + QString::number(milliseconds);
    for (qsizetype i = 0; i < statistic.size(); ++i) {
        if (SameTextNoCase(KeyOf(statistic.at(i)), QStringLiteral("Server Milliseconds"))) {
            statistic.insert(i + 1, line);
            return;
        }
    }
    statistic.append(line);
}
