#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <memory>

// Shows the program's messages. ShowError and ConfirmDialog go through the presenter in force,
// so that tests can record messages instead of blocking on a modal box.
class IMessagePresenter
{
public:
    virtual ~IMessagePresenter() = default;
    // Shows an error or notice and returns when the user has seen it.
    virtual void ShowMessage(const QString &text) = 0;
    // Asks a question with the given buttons and returns the button pressed
    // (a QMessageBox::StandardButton).
    virtual int Confirm(const QString &text, QMessageBox::StandardButtons buttons) = 0;
    // The same with the button that Enter presses named, for a question whose safe answer is
    // not the box's own choice (the first accepting button).
    virtual int ConfirmWithDefault(const QString &text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
    {
        Q_UNUSED(defaultButton);
        return Confirm(text, buttons);
    }
};

// The presenter of a real session: modal QMessageBox windows over the main window.
class TMessageBoxPresenter : public IMessagePresenter
{
public:
    void ShowMessage(const QString &text) override;
    int Confirm(const QString &text, QMessageBox::StandardButtons buttons) override;
    int ConfirmWithDefault(const QString &text, QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton) override;
};

// Puts a presenter in force (not owned; nullptr puts the message boxes back) and returns the
// one that was in force before, nullptr when that was the message boxes.
IMessagePresenter *SetMessagePresenter(IMessagePresenter *presenter);
// The presenter in force; the message boxes when none was set.
IMessagePresenter *MessagePresenter();

// The busy glyph now shown: the sticky flag it was shown with and its picture on the main
// window (none when no main window is registered, or once the window has destroyed it).
class TWaitGlyph
{
public:
    explicit TWaitGlyph(bool sticky);
    ~TWaitGlyph();
    TWaitGlyph(const TWaitGlyph &) = delete;
    TWaitGlyph &operator=(const TWaitGlyph &) = delete;

    bool Sticky() const { return FSticky; }
    QLabel *Image() const { return FImage.data(); }

private:
    bool FSticky;
    QPointer<QLabel> FImage;
};

// The busy glyph now shown; empty when none is shown.
extern std::unique_ptr<TWaitGlyph> WaitGlyph;

// Edge length of the busy glyph in pixels.
inline constexpr int WaitGlyphSize = 80;

// Shows the busy glyph, not sticky.
void ShowWait();
// Shows the busy glyph centred on the main window and lets it paint once. When a glyph is
// already shown nothing changes (its sticky flag stays as it was).
void ShowWaitGlyph(bool sticky);
// Removes the busy glyph unless it was shown sticky.
void HideWait();
// Removes the busy glyph; a sticky one only with force.
void HideWaitGlyph(bool force);

// The busy glyph for a wait that must run nothing of the program, not even its timers (the wait
// for the desktop's secret service): it is painted at once, past the event loop, and removed
// when the wait ends. A glyph already shown stays as it is; off the GUI thread nothing shows.
class TQuietWaitGlyph
{
public:
    TQuietWaitGlyph();
    ~TQuietWaitGlyph();
    TQuietWaitGlyph(const TQuietWaitGlyph &) = delete;
    TQuietWaitGlyph &operator=(const TQuietWaitGlyph &) = delete;

private:
    bool FShown = false;
};

// One user action (a refresh, a filter click, opening a worksheet) runs the requests of many
// objects, and a server that is gone fails every one of them. While an action is open, a text
// already shown in it is not shown again, and once a server could not be reached, its identity
// was not accepted or a request to it went unanswered, the action's later requests to that server
// give up at once: the user meets one message and one wait per failure, not one per object.
// Actions nest; the outermost one counts.
class TUserAction
{
public:
    TUserAction();
    ~TUserAction();
    TUserAction(const TUserAction &) = delete;
    TUserAction &operator=(const TUserAction &) = delete;

    // Whether an action is open.
    static bool Open();
    // Whether the open action gave up on the server (named by its address).
    static bool ServerLost(const QString &server);
    // Notes that the open action gives up on the server (nothing outside an action); message is
    // what the user is told about it, and told whether that was done or is not needed.
    static void SetServerLost(const QString &server, const QString &message, bool told);
    // For a request that gave up on a lost server: shows the message about the server unless the
    // action has told it already.
    static void TellServerLost(const QString &server);
    // Lets the action's next requests go out again; what the user was told stays told.
    static void ForgetServerLost();

    // While it lives, requests go out to ask the server itself, whatever the action met before,
    // and what they meet is not noted for the action (the alive check).
    class TServerQuestion
    {
    public:
        TServerQuestion();
        ~TServerQuestion();
        TServerQuestion(const TServerQuestion &) = delete;
        TServerQuestion &operator=(const TServerQuestion &) = delete;
    };
};

// Removes the busy glyph (a sticky one too) and shows the text, which the caller has translated.
// Inside a user action a text that the action already showed is not shown again.
void ShowError(const QString &text);
// Asks the (translated) question with the given buttons; returns the button pressed.
int ConfirmDialog(const QString &text, QMessageBox::StandardButtons buttons);
// The same with the button that Enter presses.
int ConfirmDialog(const QString &text, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton);
