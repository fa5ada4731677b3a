#include "UtilFile.h"

#include "UtilParse.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace {

constexpr qint64 ToolWindowWaitMs = 5000;

QList<QWidget *> toolWindows()
{
    QList<QWidget *> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *widget : all) {
        if (qobject_cast<IToolTemplate *>(widget))
            windows.append(widget);
    }
    return windows;
}

// A closed tool window is gone or hidden; one that refused to close is still shown.
bool anyToolWindowOpen()
{
    const QList<QWidget *> windows = toolWindows();
    for (QWidget *widget : windows) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

QString PathSlashes(const QString &path)
{
    QString result = path;
    result.replace(u'/', u'\\');
    return result;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder + u'\\' + name;
}

bool IsValidFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|=[]");
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || forbidden.contains(c))
            return false;
    }
    return true;
}

bool ForceFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    if (dir.exists())
        return true;
    return dir.mkdir(dir.absolutePath());
}

bool FolderFileNames(const QString &folder, QStringList &names)
{
    names.clear();
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return true;
}

bool ListFiles(const QString &folder, QStringList &list)
{
    list.clear();
    return FolderFileNames(folder, list);
}

QRect KeepRectOnScreen(const QRect &bounds, const QRect &workArea, const QRect &desktop)
{
    // Right and bottom edges are exclusive here: a window may end exactly on them.
    const int workBottom = workArea.y() + workArea.height();
    const int desktopRight = desktop.x() + desktop.width();

    int top = bounds.y();
    if (bounds.y() + bounds.height() > workBottom)
        top = workBottom - bounds.height();
    // The top stays on the desktop even when that leaves the bottom below the work area.
    if (desktop.y() > top)
        top = desktop.y();

    int left = bounds.x();
    if (bounds.x() + bounds.width() > desktopRight)
        left = desktopRight - bounds.width();
    if (desktop.x() > left)
        left = desktop.x();

    return {left, top, bounds.width(), bounds.height()};
}

void KeepFormOnScreen(QWidget *form)
{
    if (!form || !form->isWindow())
        return;
    const QRect frame = form->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect place =
        KeepRectOnScreen(frame, screen->availableGeometry(), screen->virtualGeometry());
    if (place.topLeft() != frame.topLeft())
        form->move(place.topLeft());
}

void OpenUrl(const QString &address)
{
    const QString trimmed = TrimText(address);
    if (trimmed.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void CloseToolWindows()
{
    const QList<QWidget *> windows = toolWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QPointer<QWidget> window = *it;
        if (auto *tool = qobject_cast<IToolTemplate *>(window.data()))
            tool->ClearChanged();
        if (window)
            window->close();
    }

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ToolWindowWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!anyToolWindowOpen())
            return;
        QThread::msleep(10);
    }
}
