/*
 * Builds fixture rules and request transcripts as plain text with "\n" line ends, and compares
 * such text with a file from the source tree. The comparison is exact, so both builders settle how
 * a trailing line break is treated.
 */
#include "GoldenSupport.h"

#include "TestServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace TestSupport {

namespace {

QString QuotedRecord(QString line)
{
    // Backslashes go first: done after the quotes, this would double the backslash that escapes
    // each quote.
    line.replace(u'\\', QStringLiteral("\\\\"));
    line.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("  record \"") + line + u'"';
}

} // namespace

QString StoredFileRule(const QString &file, const QString &text)
{
    QStringList rule{QStringLiteral("rule GET FILE"),
                     QStringLiteral("  match FILE=[") + file + u']', QStringLiteral("  output OK"),
                     QStringLiteral("  field Text String")};
    QStringList lines = text.split(u'\n');
    // Text ending in a newline splits into an extra empty piece: "a\nb\n" gives two records, not
    // three. Empty text gives none.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        rule.append(QuotedRecord(line));
    return rule.join(u'\n') + u'\n';
}

QString RequestTranscript(const TestServer &server, const QStringList &commands)
{
    QString transcript;
    for (const RecordedRequest &request : server.requests()) {
        QStringList lines = QString::fromUtf8(request.body).split(QStringLiteral("\r\n"));
        // The command is the whole first line of the body, matched case-sensitively.
        if (lines.isEmpty() || !commands.contains(lines.constFirst()))
            continue;
        if (lines.constLast().isEmpty())
            lines.removeLast();
        transcript += lines.join(u'\n') + QStringLiteral("\n----\n");
    }
    return transcript;
}

::testing::AssertionResult MatchesGoldenFile(const QString &actual, const QString &relative)
{
    const QString golden = readTextFile(sourcePath(relative));
    if (actual == golden)
        return ::testing::AssertionSuccess();
    const QString written = QDir(outputFolder()).filePath(QFileInfo(relative).fileName());
    // The target file is replaced only by commit().
    QSaveFile file(written);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(actual.toUtf8());
        file.commit();
    }
    return ::testing::AssertionFailure()
           << relative.toStdString() << " differs; the text made is in " << written.toStdString();
}

} // namespace TestSupport
