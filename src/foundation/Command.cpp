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
QStringList LinesOfText(const QStringList &iLines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &line : iLines)
        lines += line.split(lineBreak);
    return lines;
}

} // namespace

TCommand::TCommand(bool iNeedUid)
    : FNeedUid(iNeedUid)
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

bool TCommand::Run(bool iMessage)
{
    QElapsedTimer timer;
    timer.start();
    if (!GlobalConnection) {
        FOutput.clear();
        FStatistic.clear();
        FTable.Clear();
        if (iMessage)
            ShowError(QStringLiteral("Error: Not connected."));
        return false;
    }
    if (!GlobalConnection->Send(FInput, FOutput, FStatistic, FTable, FNeedUid, iMessage))
        return false;
    AddClientTime(FStatistic, timer.elapsed());
    return true;
}

bool TCommand::Run(const QString &iInput, bool iMessage)
{
    FInput = QStringList{iInput};
    return Run(iMessage);
}

bool TCommand::Run(const QStringList &iInput, bool iMessage)
{
    FInput = LinesOfText(iInput);
    return Run(iMessage);
}

void TCommand::AddClientTime(QStringList &iStatistic, qint64 iMilliseconds)
{
    const QString line = QStringLiteral("Client Milliseconds=") + QString::number(iMilliseconds);
    for (qsizetype i = 0; i < iStatistic.size(); ++i) {
        if (SameTextNoCase(KeyOf(iStatistic.at(i)), QStringLiteral("Server Milliseconds"))) {
            iStatistic.insert(i + 1, line);
            return;
        }
    }
    iStatistic.append(line);
}
