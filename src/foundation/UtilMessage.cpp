#include "UtilMessage.h"

#include "UtilGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QThread>
#include <QWidget>

std::unique_ptr<TWaitGlyph> WaitGlyph;

namespace {

IMessagePresenter *currentPresenter = nullptr;

// The state of the open user action: how deeply actions nest, the texts shown in it and
// whether its server is lost. Everything runs on the GUI thread.
struct TUserActionState
{
    int Depth = 0;
    QStringList Shown;
    bool ServerLost = false;
};

TUserActionState &userAction()
{
    static TUserActionState state;
    return state;
}

IMessagePresenter &messageBoxes()
{
    static TMessageBoxPresenter presenter;
    return presenter;
}

QWidget *hostWindow()
{
    IMainWindowHost *host = MainWindowHost();
    return host ? host->HostWindow() : nullptr;
}

// The picture of the busy glyph: image 0 of the main window's image list, centred on it.
QLabel *createGlyphImage()
{
    IMainWindowHost *host = MainWindowHost();
    QWidget *window = hostWindow();
    if (!host || !window)
        return nullptr;
    auto *image = new QLabel(window);
    image->setObjectName(QStringLiteral("WaitGlyph"));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setAlignment(Qt::AlignCenter);
    const QPixmap glyph = host->MenuImage(0);
    if (!glyph.isNull())
        image->setPixmap(glyph.scaled(WaitGlyphSize, WaitGlyphSize, Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation));
    image->setFixedSize(WaitGlyphSize, WaitGlyphSize);
    image->move((window->width() - WaitGlyphSize) / 2, (window->height() - WaitGlyphSize) / 2);
    image->raise();
    image->show();
    return image;
}

// The message box over the main window. The box sizes itself for the screen (up to 500 wide);
// in the phone layout the window is the screen, so the box is narrowed to fit it and wraps its
// text instead.
class TWindowMessageBox : public QMessageBox
{
public:
    TWindowMessageBox(Icon icon, const QString &text, StandardButtons buttons)
        : QMessageBox(icon, QCoreApplication::applicationName(), text, buttons, hostWindow())
    {
    }

protected:
    // The box sizes itself when shown and at every layout request; the fit follows each time.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!DesktopMode)
            FitWindow();
    }
    bool event(QEvent *event) override
    {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && !DesktopMode && isVisible())
            FitWindow();
        return result;
    }

private:
    void FitWindow()
    {
        const QWidget *window = parentWidget();
        const int room = window ? window->width() - 2 * PhoneBoxMargin : 0;
        if (room <= 0 || width() <= room)
            return;
        if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            label->setWordWrap(true);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(room, height);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        const QPoint centre = window->mapToGlobal(window->rect().center());
        move(centre - rect().center());
    }

    static constexpr int PhoneBoxMargin = 8;
};

int ExecMessageBox(QMessageBox::Icon icon, const QString &text,
                   QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    TWindowMessageBox box(icon, text, buttons);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void TMessageBoxPresenter::ShowMessage(const QString &text)
{
    ExecMessageBox(QMessageBox::Information, text, QMessageBox::Ok);
}

int TMessageBoxPresenter::Confirm(const QString &text, QMessageBox::StandardButtons buttons)
{
    return ExecMessageBox(QMessageBox::Question, text, buttons);
}

int TMessageBoxPresenter::ConfirmWithDefault(const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return ExecMessageBox(QMessageBox::Question, text, buttons, defaultButton);
}

IMessagePresenter *SetMessagePresenter(IMessagePresenter *presenter)
{
    IMessagePresenter *previous = currentPresenter;
    currentPresenter = presenter;
    return previous;
}

IMessagePresenter *MessagePresenter()
{
    return currentPresenter ? currentPresenter : &messageBoxes();
}

TWaitGlyph::TWaitGlyph(bool sticky)
    : FSticky(sticky)
    , FImage(createGlyphImage())
{
}

TWaitGlyph::~TWaitGlyph()
{
    delete FImage.data();
}

void ShowWait()
{
    ShowWaitGlyph(false);
}

void ShowWaitGlyph(bool sticky)
{
    if (WaitGlyph)
        return;
    WaitGlyph = std::make_unique<TWaitGlyph>(sticky);
    // Paint the glyph before the caller blocks in its request.
    if (WaitGlyph->Image())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideWait()
{
    HideWaitGlyph(false);
}

void HideWaitGlyph(bool force)
{
    if (!WaitGlyph || (WaitGlyph->Sticky() && !force))
        return;
    WaitGlyph.reset();
}

TQuietWaitGlyph::TQuietWaitGlyph()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (WaitGlyph || !application || QThread::currentThread() != application->thread())
        return;
    WaitGlyph = std::make_unique<TWaitGlyph>(false);
    FShown = true;
    if (QLabel *image = WaitGlyph->Image())
        image->repaint();
}

TQuietWaitGlyph::~TQuietWaitGlyph()
{
    if (FShown)
        HideWaitGlyph(false);
}

TUserAction::TUserAction()
{
    ++userAction().Depth;
}

TUserAction::~TUserAction()
{
    TUserActionState &state = userAction();
    if (--state.Depth > 0)
        return;
    state.Shown.clear();
    state.ServerLost = false;
}

bool TUserAction::Open()
{
    return userAction().Depth > 0;
}

bool TUserAction::ServerLost()
{
    return userAction().ServerLost;
}

void TUserAction::SetServerLost()
{
    TUserActionState &state = userAction();
    if (state.Depth > 0)
        state.ServerLost = true;
}

void TUserAction::ForgetServerLost()
{
    userAction().ServerLost = false;
}

void ShowError(const QString &text)
{
    HideWaitGlyph(true);
    TUserActionState &state = userAction();
    if (state.Depth > 0) {
        if (state.Shown.contains(text))
            return;
        state.Shown.append(text);
    }
    MessagePresenter()->ShowMessage(text);
}

int ConfirmDialog(const QString &text, QMessageBox::StandardButtons buttons)
{
    return MessagePresenter()->Confirm(text, buttons);
}

int ConfirmDialog(const QString &text, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton)
{
    return MessagePresenter()->ConfirmWithDefault(text, buttons, defaultButton);
}
