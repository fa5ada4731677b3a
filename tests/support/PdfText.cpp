/*
 * Runs pdftotext as a child process and returns what it prints to its standard output.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStringList>

namespace TestSupport {

QString pdfText(const QString &path)
{
    QProcess reader;
    reader.start(
        QStringLiteral("pdftotext"),
        QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not start or runs past 60 seconds.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace TestSupport
