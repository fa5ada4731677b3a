#include "UtilMessage.h"

#include "UtilGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

std::unique_ptr<TWaitGlyph> WaitGlyph;

namespace {

IMessagePresenter *currentPresenter = nullptr;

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

} // namespace

void TMessageBoxPresenter::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, hostWindow());
    box.exec();
}

int TMessageBoxPresenter::Confirm(const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, buttons,
                    hostWindow());
    return box.exec();
}

int TMessageBoxPresenter::ConfirmWithDefault(const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, buttons,
                    hostWindow());
    box.setDefaultButton(defaultButton);
    return box.exec();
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

void ShowError(const QString &text)
{
    HideWaitGlyph(true);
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
