#include "UtilMessage.h"

#include "UtilGlobals.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <algorithm>

std::unique_ptr<TWaitGlyph> WaitGlyph;

namespace {

IMessagePresenter *currentPresenter = nullptr;

// The state of the open user action: how deeply actions nest, the texts shown in it, the
// servers it gave up on with what the user is told about each, and the servers the user was told
// about, and whether a question to the server itself is open. Everything runs on the GUI
// thread.
struct TUserActionState
{
    int Depth = 0;
    QStringList Shown;
    QHash<QString, QString> Lost;
    QSet<QString> Told;
    // Questions to the server itself now open.
    int Questions = 0;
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

// The message box over the main window. The box sizes itself for the screen (up to 500 wide,
// wider for a long word, up to the whole screen on a small one); it is narrowed to fit its room
// and wraps its text instead: the screen's work area with the box's frame, and in the phone
// layout the window, which is the screen.
class TWindowMessageBox : public QMessageBox
{
public:
    TWindowMessageBox(Icon icon, const QString &text, StandardButtons buttons)
        : QMessageBox(icon, QCoreApplication::applicationName(), QString(), buttons, hostWindow())
    {
        // Texts of the program and of the server are shown as written: a server's text that looks
        // like markup must not become headings, tables or pictures of any size.
        setTextFormat(Qt::PlainText);
        setText(text);
    }

protected:
    // The box sizes itself when shown and at every layout request; the fit follows each time.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        FitWindow();
    }
    bool event(QEvent *event) override
    {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            FitWindow();
        return result;
    }

private:
    // The width the box may take. In the phone layout the window is the screen: its width less a
    // margin. On the desktop the box may be as wide as the screen's work area on a small screen,
    // which its frame must fit into too.
    int Room() const
    {
        if (!DesktopMode) {
            const QWidget *window = parentWidget();
            return window ? window->width() - 2 * PhoneBoxMargin : 0;
        }
        const QScreen *screen = this->screen();
        return screen ? screen->availableGeometry().width() - (frameGeometry().width() - width())
                      : 0;
    }

    void FitWindow()
    {
        const int room = Room();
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
        Place();
    }

    // Centred on the window; on the desktop moved into the screen's work area where it pokes out.
    void Place()
    {
        if (const QWidget *window = parentWidget()) {
            const QPoint centre = window->mapToGlobal(window->rect().center());
            move(centre - rect().center());
        }
        const QScreen *screen = this->screen();
        if (!DesktopMode || !screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        const int x = std::clamp(frame.left(), area.left(),
                                 std::max(area.left(), area.right() - frame.width() + 1));
        const int y = std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - frame.height() + 1));
        move(pos() + QPoint(x - frame.left(), y - frame.top()));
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
    state.Lost.clear();
    state.Told.clear();
}

bool TUserAction::Open()
{
    return userAction().Depth > 0;
}

bool TUserAction::ServerLost(const QString &server)
{
    const TUserActionState &state = userAction();
    return state.Questions == 0 && state.Lost.contains(server);
}

void TUserAction::SetServerLost(const QString &server, const QString &message, bool told)
{
    TUserActionState &state = userAction();
    if (state.Depth == 0 || state.Questions > 0)
        return;
    state.Lost.insert(server, message);
    if (told)
        state.Told.insert(server);
}

void TUserAction::TellServerLost(const QString &server)
{
    TUserActionState &state = userAction();
    const auto lost = state.Lost.constFind(server);
    if (lost == state.Lost.cend() || state.Told.contains(server))
        return;
    state.Told.insert(server);
    if (!lost->isEmpty())
        ShowError(*lost);
}

void TUserAction::ForgetServerLost()
{
    userAction().Lost.clear();
}

TUserAction::TServerQuestion::TServerQuestion()
{
    ++userAction().Questions;
}

TUserAction::TServerQuestion::~TServerQuestion()
{
    --userAction().Questions;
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
