#include "DialogFrame.h"

#include "IntFrame.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilForm.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

TDesktopForm::TDesktopForm(const QString &name, bool storesGeometry)
    : QDialog(nullptr)
    , FStoresGeometry(storesGeometry)
{
    setObjectName(name);
    setWindowModality(Qt::ApplicationModal);
}

void TDesktopForm::FormCreate()
{
    SetMenuImages(this);
    TranslateForm(this);
    // The phone layout keeps no geometry: the settings file is not even opened.
    if (FStoresGeometry && DesktopMode)
        TRegistryIni(SettingsFileName).LoadForm(this);
}

void TDesktopForm::FormClose()
{
    if (FStoresGeometry && DesktopMode)
        TRegistryIni(SettingsFileName).SaveForm(this);
}

void TDesktopForm::done(int result)
{
    if (!FClosed) {
        FClosed = true;
        FormClose();
    }
    QDialog::done(result);
}

void TDesktopForm::reject()
{
    ButtonCancelClick();
}

void TDesktopForm::BindEditKeys(const QList<QWidget *> &edits)
{
    for (QWidget *edit : edits)
        edit->installEventFilter(this);
}

bool TDesktopForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != this) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ButtonOkClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            ButtonCancelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TAppForm::TAppForm(const QString &name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    IMainWindowHost *host = MainWindowHost();
    FHost = host ? host->HostWindow() : nullptr;
    if (FHost) {
        setParent(FHost);
        FHost->installEventFilter(this);
    } else {
        setWindowFlag(Qt::Window);
        resize(AppPageSize);
    }
}

void TAppForm::FormCreate()
{
    SetMenuImages(this);
    TranslateForm(this);
}

void TAppForm::ShowPage()
{
    FitToHost();
    show();
    raise();
    activateWindow();
    TakeFocus();
}

void TAppForm::TakeFocus()
{
    // The platform turns the Menu key into a context-menu request to the window; while a page is
    // open that request must reach nothing behind the page, nor a menu of the page's own edits.
    if (QWindow *handle = window()->windowHandle())
        handle->installEventFilter(this);
    QWidget *focus = QApplication::focusWidget();
    if (focus == this || isAncestorOf(focus))
        return;
    if (!FFocusBefore)
        FFocusBefore = focus;
    // A control that the page's own set-up focused keeps it.
    QWidget *inner = focusWidget();
    if (inner && inner != this && isAncestorOf(inner) && inner->isVisible())
        inner->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TAppForm::ReturnFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!isVisible() || (focus && focus != this && !isAncestorOf(focus)))
        return;
    if (TAppForm *front = FHost ? FrontAppPage(FHost, this) : nullptr) {
        front->TakeFocus();
        return;
    }
    QWidget *worksheet = DesignTabs() ? DesignTabs()->FocusedFrame() : nullptr;
    QWidget *before = FFocusBefore;
    if (before && before->isVisible() && worksheet && worksheet->isAncestorOf(before))
        before->setFocus(Qt::OtherFocusReason);
    else if (worksheet && worksheet->isVisible())
        worksheet->setFocus(Qt::OtherFocusReason);
    else if (FHost)
        FHost->setFocus(Qt::OtherFocusReason);
}

void TAppForm::WatchObject(QObject *object)
{
    if (object)
        connect(object, &QObject::destroyed, this, &QWidget::close);
}

void TAppForm::closeEvent(QCloseEvent *event)
{
    if (!FClosed) {
        FClosed = true;
        FormClose();
    }
    QWidget::closeEvent(event);
    // Before the page hides: a hidden focus holder would pass the focus on to whatever control
    // comes next, as like as not the tab strip.
    if (event->isAccepted())
        ReturnFocus();
}

bool TAppForm::PageKey(int key)
{
    switch (key) {
    case Qt::Key_Back:
    case Qt::Key_Escape:
        // Every page's Cancel (or, where it has none, its OK) only closes it; a closed page is
        // hidden, so a second Back reaches what lies behind it.
        close();
        return true;
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

void TAppForm::keyPressEvent(QKeyEvent *event)
{
    TAppForm *front = FHost ? FrontAppPage(FHost) : this;
    if (front && front->PageKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

TAppForm *FrontAppPage(const QWidget *window, const TAppForm *except)
{
    if (!window)
        return nullptr;
    // Showing a page raises it, which puts it last among the window's children.
    const QObjectList &children = window->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto *page = qobject_cast<TAppForm *>(*child);
        if (page && page != except && page->isVisible())
            return page;
    }
    return nullptr;
}

bool TAppForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FHost && event->type() == QEvent::Resize)
        FitToHost();
    if (event->type() == QEvent::ContextMenu && isVisible() &&
        watched == window()->windowHandle() &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The Menu key over an open page does nothing.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TAppForm::FitToHost()
{
    if (FHost)
        setGeometry(FHost->rect());
}

QHBoxLayout *NewAppTitleBar(QWidget *page, const QString &title, QPushButton *left,
                            QPushButton *right)
{
    auto *bar = new QHBoxLayout;
    auto *label = new QLabel(title, page);
    label->setObjectName(QStringLiteral("LabelTitle"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    for (QPushButton *button : {left, right}) {
        if (button)
            button->setMinimumHeight(40);
    }
    if (left)
        bar->addWidget(left);
    bar->addWidget(label, 1);
    if (right)
        bar->addWidget(right);
    return bar;
}
