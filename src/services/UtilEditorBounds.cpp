#include "UtilEditorBounds.h"

#include "RegistryIni.h"
#include "UtilFile.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

QString Section(const QWidget *form, const QObject *object)
{
    return QString::fromLatin1(form->metaObject()->className()) + u'.' +
           QString::fromLatin1(object->metaObject()->className());
}

bool IsEditor(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()).startsWith(u"TEditor");
}

// Another editor standing exactly where the form stands.
bool CoversAnother(const QWidget *form)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [form](const QWidget *other) {
        return other != form && IsEditor(other) && other->pos() == form->pos();
    });
}

// The stored size; a width or height of no pixels is ignored (a damaged file, or a window closed
// while it was minimised), and one beyond the screen the form stands on is cut to that screen's
// free area, so that its edges and buttons stay within reach.
QSize StoredSize(const TRegistryIni &ini, const QString &section, const QWidget *form)
{
    int width = ini.ReadInteger(section, QStringLiteral("Width"), form->width());
    int height = ini.ReadInteger(section, QStringLiteral("Height"), form->height());
    if (width <= 0)
        width = form->width();
    if (height <= 0)
        height = form->height();
    QScreen *screen = QGuiApplication::screenAt(form->pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size();
        width = std::min(width, room.width());
        height = std::min(height, room.height());
    }
    return {width, height};
}

void Cascade(QWidget *form)
{
    constexpr int Step = 24;
    // Every step leaves one place behind, so the pass ends after as many steps as there are
    // editors.
    const qsizetype limit = QApplication::topLevelWidgets().size();
    for (qsizetype i = 0; i < limit && CoversAnother(form); ++i)
        form->move(form->pos() + QPoint(Step, Step));
}

} // namespace

void SaveEditorBoundsTab(const QWidget *form, const QObject *object, const QTabWidget *tabs)
{
    if (!form || !object || !form->isVisible())
        return;
    TRegistryIni ini(SettingsFileName);
    const QString section = Section(form, object);
    // The place of the window with its frame, the size of what it shows, as move() and
    // resize() take them back.
    ini.WriteInteger(section, QStringLiteral("Top"), form->y());
    ini.WriteInteger(section, QStringLiteral("Left"), form->x());
    ini.WriteInteger(section, QStringLiteral("Height"), form->height());
    ini.WriteInteger(section, QStringLiteral("Width"), form->width());
    ini.WriteInteger(section, QStringLiteral("Tab"), tabs ? tabs->currentIndex() : -1);
}

void SaveEditorBounds(const QWidget *form, const QObject *object)
{
    SaveEditorBoundsTab(form, object, nullptr);
}

void LoadEditorBoundsTab(QWidget *form, const QObject *object, QTabWidget *tabs)
{
    if (!form || !object)
        return;
    const TRegistryIni ini(SettingsFileName);
    const QString section = Section(form, object);
    constexpr int none = std::numeric_limits<int>::min();
    const int left = ini.ReadInteger(section, QStringLiteral("Left"), none);
    const int top = ini.ReadInteger(section, QStringLiteral("Top"), none);
    const bool placed = left != none || top != none;
    const bool designed = form->testAttribute(Qt::WA_Moved);
    if (placed)
        form->move(left != none ? left : form->x(), top != none ? top : form->y());
    form->resize(StoredSize(ini, section, form));
    // An editor opened for the first time, with no place of its own, opens centred.
    if (!placed && !designed)
        CentreForm(form);
    const int tab = ini.ReadInteger(section, QStringLiteral("Tab"), 0);
    if (tabs && tab >= 0 && tab < tabs->count())
        tabs->setCurrentIndex(tab);
    Cascade(form);
    // An editor stored on a monitor that is gone would open out of reach.
    KeepFormOnScreen(form);
}

void LoadEditorBounds(QWidget *form, const QObject *object)
{
    LoadEditorBoundsTab(form, object, nullptr);
}
