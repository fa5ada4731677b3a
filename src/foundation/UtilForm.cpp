/*
 * Walks a form's object tree for two jobs: passing visible texts through Ln and giving menu items
 * icons from the main window host. For translation the components are first collected in a list
 * and then handled one by one, with a set of finished actions shared by the whole run. Icons are
 * set during the recursive walk itself. Translation stops at an embedded frame, while the icon
 * walk enters it unless it is a phone form.
 */
#include "UtilForm.h"

#include "Language.h"
#include "UtilGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace {

bool IsFrame(const QObject *object)
{
    return qobject_cast<const IFormFrame *>(object) != nullptr;
}

// The form's components in ownership order, depth first, without what frames own.
void CollectComponents(const QObject *owner, QObjectList &components, bool enterFrames)
{
    // A frame is itself added to the list; only what lies below it is left out. The inner tab bar
    // of a QTabWidget arrives as an ordinary child, which is how its tab texts are reached.
    for (QObject *child : owner->children()) {
        components.append(child);
        if (enterFrames || !IsFrame(child))
            CollectComponents(child, components, enterFrames);
    }
}

class TFormTranslator
{
public:
    explicit TFormTranslator(QWidget *form, const QList<const QObject *> &excluded)
        : FForm(form)
        , FExcluded(excluded)
    {
    }

    void Run()
    {
        Translate(FForm);
        QObjectList components;
        CollectComponents(FForm, components, false);
        for (QObject *component : std::as_const(components))
            Translate(component);
    }

private:
    void Translate(QObject *component)
    {
        // Skips this one component only. Its children stand in the list on their own and are still
        // translated unless they are excluded too.
        if (FExcluded.contains(component))
            return;
        if (component == FForm)
            FForm->setWindowTitle(Ln(FForm->windowTitle()));
        // Such a button takes its text from the default action, so the action is changed and the
        // button follows. Going through TranslateAction also keeps a menu with the same action
        // from translating it again.
        if (auto *toolButton = qobject_cast<QToolButton *>(component);
            toolButton && toolButton->defaultAction()) {
            TranslateAction(toolButton->defaultAction(), false);
        } else if (auto *button = qobject_cast<QAbstractButton *>(component)) {
            button->setText(Ln(button->text()));
        }
        if (auto *label = qobject_cast<QLabel *>(component))
            label->setText(Ln(label->text()));
        if (auto *combo = qobject_cast<QComboBox *>(component)) {
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, Ln(combo->itemText(i)));
        }
        if (auto *bar = qobject_cast<QMenuBar *>(component); bar && DesktopMode) {
            for (QAction *action : bar->actions())
                TranslateAction(action, true);
            if (!IsMainMenu(bar))
                bar->setContentsMargins(1, 1, 1, 1);
        }
        if (auto *menu = qobject_cast<QMenu *>(component); menu && DesktopMode) {
            TranslateAction(menu->menuAction(), false);
            for (QAction *action : menu->actions())
                TranslateAction(action, true);
        }
        if (auto *grid = qobject_cast<QTableWidget *>(component)) {
            for (int i = 0; i < grid->columnCount(); ++i) {
                if (QTableWidgetItem *header = grid->horizontalHeaderItem(i))
                    header->setText(Ln(header->text()));
            }
        }
        if (auto *tabs = qobject_cast<QTabBar *>(component); tabs && !IsUntranslatedTabs(tabs)) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, Ln(tabs->tabText(i)));
        }
    }

    // Each menu item once, however many menus and buttons show it.
    void TranslateAction(QAction *action, bool recursive)
    {
        if (!action || FExcluded.contains(action))
            return;
        // The set guards the text, not the descent: a second visit would hand Ln an already
        // translated text, but submenus are still entered below.
        if (!FDone.contains(action)) {
            FDone.insert(action);
            if (!action->isSeparator())
                action->setText(Ln(action->text()));
        }
        if (recursive && action->menu()) {
            for (QAction *item : action->menu()->actions())
                TranslateAction(item, true);
        }
    }

    bool IsMainMenu(const QMenuBar *bar) const
    {
        const auto *window = qobject_cast<const QMainWindow *>(FForm);
        return window && window->menuWidget() == bar;
    }

    static bool IsUntranslatedTabs(const QTabBar *tabs)
    {
        // The parent of a tab bar inside a QTabWidget is that widget, so the interface may sit on
        // either of them.
        const QObject *owner = tabs->parent();
        return qobject_cast<const IUntranslatedTabs *>(static_cast<const QObject *>(tabs)) ||
               (owner && qobject_cast<const IUntranslatedTabs *>(owner));
    }

    QWidget *FForm;
    // A reference, not a copy: the list must outlive the translator, as it does in
    // TranslateComponents, where the translator is a temporary.
    const QList<const QObject *> &FExcluded;
    QSet<QAction *> FDone;
};

void ApplyMenuImages(QAction *action, IMainWindowHost *host)
{
    // An item without the property keeps the icon it has. With -1, or without a host, the icon is
    // cleared; with 3 and a host it becomes MenuImage(3).
    const QVariant index = action->property(MenuImageIndexProperty);
    if (index.isValid()) {
        const int image = index.toInt();
        action->setIcon(image >= 0 && host ? QIcon(host->MenuImage(image)) : QIcon());
    }
    if (QMenu *menu = action->menu()) {
        for (QAction *item : menu->actions())
            ApplyMenuImages(item, host);
    }
}

bool IsPhoneForm(const QObject *form)
{
    return form->objectName().startsWith(QStringLiteral("App"));
}

void SetComponentMenuImages(QObject *owner, IMainWindowHost *host)
{
    for (QObject *child : owner->children()) {
        if (IsFrame(child) && IsPhoneForm(child))
            continue;
        if (auto *bar = qobject_cast<QMenuBar *>(child)) {
            for (QAction *action : bar->actions())
                ApplyMenuImages(action, host);
        } else if (auto *menu = qobject_cast<QMenu *>(child)) {
            for (QAction *action : menu->actions())
                ApplyMenuImages(action, host);
        }
        // Menus are descended into as well, so a submenu may be met both as a child and through
        // its action; the second visit only sets the same icons again.
        SetComponentMenuImages(child, host);
    }
}

} // namespace

void TranslateForm(QWidget *form)
{
    TranslateComponents(form, {});
}

void TranslateComponents(QWidget *form, const QList<const QObject *> &excluded)
{
    if (!form)
        return;
    TFormTranslator(form, excluded).Run();
}

void SetMenuImages(QWidget *form)
{
    if (!form || IsPhoneForm(form))
        return;
    SetComponentMenuImages(form, MainWindowHost());
}
