#pragma once

#include "CommandTable.h"

#include <QString>
#include <QStringList>

// One request to the server together with its last reply: the input lines a caller fills (the
// command word first, keyword lines after it), the reply's output and statistic lines and its
// result table. Run sends the input through the global connection.
class TCommand
{
public:
    // needUid: every request carries the logon id and is refused while logged off; only the
    // logon request itself is made without it.
    explicit TCommand(bool needUid = true);

    QStringList &Input() { return FInput; }
    const QStringList &Input() const { return FInput; }
    QStringList &Output() { return FOutput; }
    const QStringList &Output() const { return FOutput; }
    QStringList &Statistic() { return FStatistic; }
    const QStringList &Statistic() const { return FStatistic; }
    TCommandTable &Table() { return FTable; }
    const TCommandTable &Table() const { return FTable; }
    QString StringTag() const { return FStringTag; }
    void SetStringTag(const QString &stringTag) { FStringTag = stringTag; }
    bool NeedUid() const { return FNeedUid; }

    // True when the first output line is "OK". An empty output first gets the line
    // "Output is empty.", so the reason can be shown.
    bool Success();

    void Clear();

    // Sends Input; with message a failure is shown to the user, otherwise it is silent. A line
    // that holds a line separator (HasLineBreak) is never sent: the whole request is refused and
    // the reason is the one output line.
    bool Run(bool message = true);
    // Replaces Input by the one line, then runs.
    bool Run(const QString &input, bool message);
    // Replaces Input by the lines as they are (a line is never split), then runs.
    bool Run(const QStringList &input, bool message);

    // Puts "Client Milliseconds=" and the number right after the "Server Milliseconds" line, or
    // at the end when there is none.
    static void AddClientTime(QStringList &statistic, qint64 milliseconds);

private:
    QStringList FInput;
    QStringList FOutput;
    QStringList FStatistic;
    TCommandTable FTable;
    QString FStringTag;
    bool FNeedUid;
};
