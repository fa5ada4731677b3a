/*
 * Answers requests for the tool bar extension arrows from the PNG resources and hands every other
 * icon request to the base style. standardIcon picks one of three sets, and ExtensionIcon reads a
 * set on first use and keeps it.
 */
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
    // With detection off the reader uses just the format named above.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ReadExtensionIcon(const QString &name, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        // For the name "h" and the size 16 the file is "toolbar-ext-h-16.png".
        const QPixmap pixmap =
            ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") %
                    name % u'-' % QString::number(size) % QStringLiteral(".png"));
        // One missing size gives up the whole set, and the null icon sends standardIcon to the
        // base style.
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
        // Without an option the direction of the whole application decides.
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        icon = ExtensionIcon(rightToLeft ? 1 : 0);
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        icon = ExtensionIcon(2);
    }
    // A base style that does not ship these images answers for itself.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

QIcon TStartStyle::ExtensionIcon(int kind) const
{
    // A reference, so the icon read below stays in the array. A set that could not be read stays
    // null and is tried again at the next request.
    QIcon &icon = FExtensionIcons[size_t(kind)];
    if (icon.isNull()) {
        switch (kind) {
        case 0:
            icon = ReadExtensionIcon(QStringLiteral("h"), {8, 16, 32});
            break;
        case 1:
            icon = ReadExtensionIcon(QStringLiteral("h-rtl"), {8, 16, 32});
            break;
        default:
            icon = ReadExtensionIcon(QStringLiteral("v"), {5, 10, 20});
            break;
        }
    }
    return icon;
}

void InstallStartStyle()
{
    if (!qApp || qobject_cast<TStartStyle *>(QApplication::style()))
        return;
    // The base style is made anew from its name because setStyle deletes the style in place until
    // now. The application owns the new one.
    QApplication::setStyle(new TStartStyle(QApplication::style()->name()));
}
