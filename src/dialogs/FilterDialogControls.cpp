#include "FilterDialogControls.h"

#include "LogonControls.h"
#include "UtilFile.h"
#include "UtilForm.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <cmath>

QAction *NewFilterAction(QObject *parent, const QString &name, const QString &text, int image)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    if (image >= 0)
        action->setProperty(MenuImageIndexProperty, image);
    return action;
}

void TFilterButtonPanel::BuildDesktop(QWidget *parent)
{
    Panel = new QWidget(parent);
    Panel->setObjectName(QStringLiteral("PanelBottom"));
    Panel->setFixedHeight(42);
    auto *layout = new QHBoxLayout(Panel);
    layout->setContentsMargins(8, 8, 8, 9);
    ButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), Panel);
    ButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), Panel);
    for (QPushButton *button : {ButtonOk.data(), ButtonCancel.data()})
        button->setFixedSize(81, 25);
    layout->addStretch();
    layout->addWidget(ButtonOk);
    layout->addWidget(ButtonCancel);
}

void TFilterButtonPanel::BuildPhone(QWidget *parent)
{
    Panel = new QWidget(parent);
    Panel->setObjectName(QStringLiteral("GridPanelBottom"));
    Panel->setFixedHeight(48);
    auto *layout = new QGridLayout(Panel);
    layout->setContentsMargins(4, 4, 4, 4);
    ButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), Panel);
    ButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), Panel);
    for (QPushButton *button : {ButtonOk.data(), ButtonCancel.data()})
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(ButtonCancel, 0, 0);
    layout->addWidget(ButtonOk, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

QPushButton *NewFilterToolButton(QWidget *parent, const QString &name, const QString &text)
{
    QPushButton *button = NewButton(name, text, parent);
    button->setFixedWidth(96);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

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
    form->move(int(std::floor(corner.x())), int(std::floor(corner.y())));
    KeepFormOnScreen(form);
}
