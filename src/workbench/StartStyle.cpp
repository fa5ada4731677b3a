#include "StartStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {

// Reads one of the base style's own PNG resources without asking the format plugins.
QPixmap ReadPng(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ExtensionIcon(const QString &name, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap =
            ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") %
                    name % u'-' % QString::number(size) % QStringLiteral(".png"));
        if (pixmap.isNull())
            return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TStartStyle::TStartStyle(const QString &baseStyleName)
    : QProxyStyle(baseStyleName)
{
}

QIcon TStartStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                const QWidget *widget) const
{
    QIcon icon;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        icon =
            ExtensionIcon(rightToLeft ? QStringLiteral("h-rtl") : QStringLiteral("h"), {8, 16, 32});
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        icon = ExtensionIcon(QStringLiteral("v"), {5, 10, 20});
    }
    // A base style that does not ship these images answers for itself.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

void InstallStartStyle()
{
    if (!qApp || qobject_cast<TStartStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new TStartStyle(QApplication::style()->name()));
}
