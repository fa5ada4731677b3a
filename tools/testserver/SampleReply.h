#pragma once

#include "Fixtures.h"

#include <QList>
#include <QString>
#include <QStringList>

// The replies the sample server builds itself, as a real server answers.

// One output line, nothing else ("OK", or the text of an error).
FixtureReply outputReply(const QString &line);
FixtureReply okReply();
// What a real server answers a request it refuses: one error line. The names quoted in it are
// shortened, so a caller passes them whole.
FixtureReply errorReply(const QString &message);
// The error text of a table the database does not know.
QString unknownTable(const QString &name);
// "OK", the statistic lines when there are any, and a table of the fields and records.
FixtureReply tableReply(const QList<ReplyField> &fields, const QList<ReplyRecord> &records,
                        const QStringList &statistic = {});
