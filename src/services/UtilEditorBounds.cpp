#include "UtilEditorBounds.h"

#include "RegistryIni.h"
#include "UtilFile.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QPoint>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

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
    form->move(ini.ReadInteger(section, QStringLiteral("Left"), form->x()),
               ini.ReadInteger(section, QStringLiteral("Top"), form->y()));
    form->resize(ini.ReadInteger(section, QStringLiteral("Width"), form->width()),
                 ini.ReadInteger(section, QStringLiteral("Height"), form->height()));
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
