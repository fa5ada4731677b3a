/*
 * Builds the parts that filter dialogs have in common: the button panels, the tool bar, the pop-up
 * menu, the window set-up and the placing at the filter's control. The desktop and phone variants
 * give the buttons the same object names but differ in order and sizing. The builders only create
 * and arrange widgets and connect no signals, so the calling form has to do that. Placing comes
 * after the form has its size, since it ends by keeping the form on the screen.
 */
#include "FilterDialogControls.h"

#include "LogonControls.h"
#include "UtilFile.h"
#include "UtilForm.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

QAction *NewFilterAction(QObject *parent, const QString &name, const QString &text, int image)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    // A negative image means none, and the property then stays unset; 0 is a valid image.
    if (image >= 0)
        action->setProperty(MenuImageIndexProperty, image);
    return action;
}

void TFilterButtonPanel::BuildDesktop(QWidget *parent, bool withNone)
{
    Panel = new QWidget(parent);
    Panel->setObjectName(QStringLiteral("PanelBottom"));
    // The height is the sum of its parts: 8 above, 25 for a button and 9 below make 42.
    Panel->setFixedHeight(42);
    auto *layout = new QHBoxLayout(Panel);
    layout->setContentsMargins(8, 8, 8, 9);
    ButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), Panel);
    ButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), Panel);
    for (QPushButton *button : {ButtonOk.data(), ButtonCancel.data()})
        button->setFixedSize(81, 25);
    if (withNone) {
        ButtonNone = NewButton(QStringLiteral("ButtonNone"), QStringLiteral("None"), Panel);
        ButtonNone->setFixedSize(81, 25);
        layout->addWidget(ButtonNone);
    }
    // The stretch takes up the free width, which keeps None at the left edge and pushes OK and
    // Cancel to the right.
    layout->addStretch();
    layout->addWidget(ButtonOk);
    layout->addWidget(ButtonCancel);
}

void TFilterButtonPanel::BuildPhone(QWidget *parent, bool withNone)
{
    Panel = new QWidget(parent);
    Panel->setObjectName(QStringLiteral("GridPanelBottom"));
    Panel->setFixedHeight(48);
    auto *layout = new QGridLayout(Panel);
    layout->setContentsMargins(4, 4, 4, 4);
    QList<QPushButton *> buttons;
    if (withNone) {
        ButtonNone = NewButton(QStringLiteral("ButtonNone"), QStringLiteral("None"), Panel);
        buttons.append(ButtonNone);
    }
    ButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), Panel);
    ButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), Panel);
    buttons.append({ButtonCancel.data(), ButtonOk.data()});
    // The columns are numbered from the list, so without None the other two take columns 0 and 1
    // and share the width equally, with no gap left over. The order is None, Cancel, OK, whereas
    // the desktop has OK before Cancel.
    for (int column = 0; column < buttons.size(); ++column) {
        buttons.at(column)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(buttons.at(column), 0, column);
        layout->setColumnStretch(column, 1);
    }
}

namespace {

QVBoxLayout *NewFormLayout(QWidget *form)
{
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QVBoxLayout *SetUpDesktopFilterForm(QWidget *form, int height)
{
    // This replaces all the window flags, and CustomizeWindowHint drops the default title bar
    // parts, so just the ones listed appear. Call it before the form is shown, as changing the
    // flags hides a visible window.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint);
    form->resize(DesktopFilterFormWidth, height);
    return NewFormLayout(form);
}

QVBoxLayout *SetUpPhoneFilterForm(QWidget *form)
{
    // A page with a parent is fitted to the main window when it is shown; only a page that is a
    // window of its own needs a size here.
    if (!form->parentWidget())
        form->resize(PhoneFilterFormWidth, PhoneFilterFormHeight);
    return NewFormLayout(form);
}

void TFilterToolBar::Build(QWidget *parent)
{
    Bar = new QWidget(parent);
    Bar->setObjectName(QStringLiteral("ToolBarItems"));
    Bar->setFixedHeight(48);
    Layout = new QHBoxLayout(Bar);
    Layout->setContentsMargins(4, 4, 4, 4);
    ButtonAll = NewFilterToolButton(Bar, QStringLiteral("ButtonItemsAll"), QStringLiteral("All"));
    ButtonNone =
        NewFilterToolButton(Bar, QStringLiteral("ButtonItemsNone"), QStringLiteral("None"));
    // No stretch follows the two buttons, so a widget added to Layout later stands to the right of
    // them.
    Layout->addWidget(ButtonAll);
    Layout->addWidget(ButtonNone);
}

void TFilterPopup::Build(QWidget *parent)
{
    Menu = new QMenu(parent);
    Menu->setObjectName(QStringLiteral("PopupItems"));
    // The actions belong to parent and not to the menu, which merely lists them; deleting the menu
    // leaves them in place.
    All = NewFilterAction(parent, QStringLiteral("PopupItemsAll"), QStringLiteral("All"), 82);
    None = NewFilterAction(parent, QStringLiteral("PopupItemsNone"), QStringLiteral("None"), 81);
    Menu->addAction(All);
    Menu->addAction(None);
}

QPushButton *NewFilterToolButton(QWidget *parent, const QString &name, const QString &text)
{
    QPushButton *button = NewButton(name, text, parent);
    button->setFixedWidth(96);
    // The width stays at 96 while the height follows the bar: 48 less the margins of 4 above and
    // below gives 40.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

// Moves the form to the top left corner of the control, in screen coordinates. A null form or
// control leaves everything as it is.
void PlaceFilterForm(QWidget *form, const QWidget *control)
{
    if (!form || !control)
        return;
#ifdef Q_OS_WIN
    constexpr int x = -7;
#else
    constexpr int x = 0;
#endif
    const QPointF corner = control->mapToGlobal(QPointF(x, 0));
    // floor rounds towards the left and the top also on screens with negative coordinates: -0.5
    // becomes -1, where a plain cast would give 0.
    form->move(int(std::floor(corner.x())), int(std::floor(corner.y())));
    KeepFormOnScreen(form);
}
