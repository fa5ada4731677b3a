#pragma once

#include "UtilForm.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QPushButton;

// What every dialog pair shares. A dialog exists as a desktop form, a modal window that its
// opener frees once it has closed, and as a phone page, a full-screen page shown without waiting
// that frees itself when it closes. Both views of a pair share one logic class; these bases
// hold the life cycle.

// The modal results a desktop form hands to its opener.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// The desktop view: a modal dialog. The opener creates it (owned by the opener, no parent),
// calls its Load operation, runs exec() and frees it.
class TDesktopForm : public QDialog
{
    Q_OBJECT

public:
    // name: the component name ("DesktopLogonForm"), which is also the section of the settings
    // file that keeps the geometry of forms that store it.
    TDesktopForm(const QString &name, bool storesGeometry);

    bool StoresGeometry() const { return FStoresGeometry; }

    // The handlers of the OK and Cancel buttons; Enter and Escape in the bound edits run them.
    virtual void ButtonOkClick() = 0;
    virtual void ButtonCancelClick() = 0;

    // Ends the modal loop with the result (mrOk, mrCancel); the closing steps run once.
    void done(int result) override;
    // The window's close box and Escape run the Cancel handler.
    void reject() override;

protected:
    // The common creation steps, run by the subclass once its controls exist: menu images,
    // translation and, for forms that store it, the saved geometry.
    void FormCreate();
    // The closing steps: forms that store their geometry save it. Subclasses that override it
    // call it last.
    virtual void FormClose();
    // Enter in one of these edits runs the OK handler, Escape the Cancel handler.
    void BindEditKeys(const QList<QWidget *> &edits);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FStoresGeometry;
    bool FClosed = false;
};

// The phone view: a page over the whole main window (a window of its own when there is no main
// window), shown without waiting; closing it frees it. A page belongs to the application, not
// to the window it covers: translating that window leaves the page alone.
class TAppForm : public QWidget, public IFormFrame
{
    Q_OBJECT
    Q_INTERFACES(IFormFrame)

public:
    explicit TAppForm(const QString &name);

    // Shows the page and returns at once. The page takes the keyboard focus, so that the phone's
    // keys reach it and not the worksheet behind it.
    void ShowPage();
    // The phone's keys while this page is in front: Back (and Escape) close it as its Cancel
    // does, Menu does nothing. True when the key was one of these.
    bool PageKey(int key);
    // The page closes itself when this object is destroyed while the page is open, so that it
    // never works on an object that no longer exists.
    void WatchObject(QObject *object);

protected:
    // Menu images (none on the phone) and translation, run by the subclass once its controls
    // exist.
    void FormCreate();
    // The page's own closing work; the page is freed afterwards.
    virtual void FormClose() {}

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A key that the focused control leaves goes to the page in front, not to the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FitToHost();
    void TakeFocus();
    // Hands the keyboard focus on to the page that stays in front, else back to the worksheet.
    void ReturnFocus();

    QPointer<QWidget> FHost;
    // The control that held the focus when the page opened.
    QPointer<QWidget> FFocusBefore;
    bool FClosed = false;
};

// The open phone page in front of the window (the last one shown), leaving `except` out; null
// when none is open.
TAppForm *FrontAppPage(const QWidget *window, const TAppForm *except = nullptr);

// The top bar of a phone page: the left button, the page's title in bold in the middle, the right
// button; either button may be null. The buttons are made 40 high.
QHBoxLayout *NewAppTitleBar(QWidget *page, const QString &title, QPushButton *left,
                            QPushButton *right);

// The size a phone page takes when there is no main window to cover.
inline constexpr QSize AppPageSize{420, 760};
