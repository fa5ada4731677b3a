#include "UtilEditorBounds.h"

#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

namespace {

constexpr int CascadeStep = 24;

QString Section(const QWidget *form, const QObject *object)
{
    return QLatin1StringView(form->metaObject()->className()) + u'.' +
           (object ? QLatin1StringView(object->metaObject()->className()) : QLatin1StringView());
}

bool PlaceTaken(const QWidget *form)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window != form && window->isVisible() &&
            QLatin1StringView(window->metaObject()->className()).startsWith(u"TEditor") &&
            window->x() == form->x() && window->y() == form->y())
            return true;
    }
    return false;
}

} // namespace

void CascadeEditor(QWidget *form)
{
    // Each step moves the form away from the forms at its place; the visible forms are finite,
    // so the loop ends.
    while (PlaceTaken(form))
        form->move(form->x() + CascadeStep, form->y() + CascadeStep);
}

void LoadEditorBoundsTab(QWidget *form, const QObject *object, QTabWidget *tabs)
{
    if (!form)
        return;
    const QString section = Section(form, object);
    {
        const TRegistryIni settings(SettingsFileName);
        const int top = settings.ReadInteger(section, QStringLiteral("Top"), form->y());
        const int left = settings.ReadInteger(section, QStringLiteral("Left"), form->x());
        const int height = settings.ReadInteger(section, QStringLiteral("Height"), form->height());
        const int width = settings.ReadInteger(section, QStringLiteral("Width"), form->width());
        form->move(left, top);
        if (height > 0 && width > 0)
            form->resize(width, height);
        const int tab = settings.ReadInteger(section, QStringLiteral("Tab"), 0);
        if (tabs && tab >= 0 && tab < tabs->count())
            tabs->setCurrentIndex(tab);
    }
    CascadeEditor(form);
}

void LoadEditorBounds(QWidget *form, const QObject *object)
{
    LoadEditorBoundsTab(form, object, nullptr);
}

void SaveEditorBoundsTab(const QWidget *form, const QObject *object, const QTabWidget *tabs)
{
    if (!form || !form->isVisible())
        return;
    const QString section = Section(form, object);
    TRegistryIni settings(SettingsFileName);
    settings.WriteInteger(section, QStringLiteral("Top"), form->y());
    settings.WriteInteger(section, QStringLiteral("Left"), form->x());
    settings.WriteInteger(section, QStringLiteral("Height"), form->height());
    settings.WriteInteger(section, QStringLiteral("Width"), form->width());
    settings.WriteInteger(section, QStringLiteral("Tab"),
                          tabs && tabs->count() > 0 ? tabs->currentIndex() : -1);
}

void SaveEditorBounds(const QWidget *form, const QObject *object)
{
    SaveEditorBoundsTab(form, object, nullptr);
}
