/*
 * Locates, reads and inspects files for the test executables: an output folder made on demand,
 * paths below the source tree, whole files as text and a page count for PDFs. A read that fails is
 * told by the return value, empty text or -1, so callers check that before they use the content.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

namespace TestSupport {

QString outputFolder()
{
    QString folder = qEnvironmentVariable("KORVEL_TEST_OUTPUT");
    if (folder.isEmpty())
        folder = QStringLiteral(KORVEL_TEST_OUTPUT);
    QDir().mkpath(folder);
    return folder;
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString path = QDir(outputFolder()).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path, "PNG");
    return path;
}

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(KORVEL_SOURCE_DIR)).filePath(relative);
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Every page object names its type; the page tree's own object is of type /Pages.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // Latin-1 turns each byte into one character, so the PDF's binary streams pass through without
    // decoding errors.
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

} // namespace TestSupport
