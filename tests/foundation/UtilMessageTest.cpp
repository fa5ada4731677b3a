/*
 * Covers the wait glyph, the message and question dialogs, and the grouping of messages into user
 * actions. ShowError and ConfirmDialog hand their text to the current presenter; a MessageRecorder
 * takes that place for its lifetime, so most tests read recorded texts and no dialog waits for a
 * click. The glyph, the main window host, the presenter and the open action are all process-wide,
 * so the tests undo what they set, mostly through destructors and TearDown.
 */
#include "UtilMessage.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A main window with an image list whose image 0 is a red square.
class TestHost : public IMainWindowHost
{
public:
    TestHost()
    {
        FWindow.resize(400, 300);
        FWindow.show();
        SetMainWindowHost(this);
    }
    // The glyph's label is a child of FWindow, and the window is destroyed after this body.
    // Removing the glyph and then the registration here leaves neither pointing at a dead window.
    ~TestHost() override
    {
        HideWaitGlyph(true);
        SetMainWindowHost(nullptr);
    }
    // The interface method is const but returns a widget that callers may change, hence the cast.
    QWidget *HostWindow() const override { return const_cast<QWidget *>(&FWindow); }
    QPixmap MenuImage(int index) const override
    {
        if (index != 0)
            return {};
        QPixmap glyph(16, 16);
        glyph.fill(Qt::red);
        return glyph;
    }
    QWidget &window() { return FWindow; }

private:
    QWidget FWindow;
};

class WaitGlyphTest : public ::testing::Test
{
protected:
    // Forcing the removal takes a sticky glyph away too, so a test that fails halfway cannot pass
    // one on to the next test.
    void TearDown() override { HideWaitGlyph(true); }
};

TEST_F(WaitGlyphTest, NoneAtStart)
{
    EXPECT_FALSE(WaitGlyph);
}

// Shows are not counted: one hide ends the wait however many shows came before.
TEST_F(WaitGlyphTest, ShowTwiceHideOnceRemovesIt)
{
    ShowWait();
    ShowWait();
    ASSERT_TRUE(WaitGlyph);
    HideWait();
    EXPECT_FALSE(WaitGlyph);
}

TEST_F(WaitGlyphTest, StickySurvivesHideWait)
{
    ShowWaitGlyph(true);
    HideWait();
    ASSERT_TRUE(WaitGlyph);
    EXPECT_TRUE(WaitGlyph->Sticky());
    // The argument says whether a sticky glyph may be removed; false leaves it standing, just as
    // HideWait does.
    HideWaitGlyph(false);
    ASSERT_TRUE(WaitGlyph);
    HideWaitGlyph(true);
    EXPECT_FALSE(WaitGlyph);
}

// The first show decides the flag and later shows leave it alone, in both directions: a plain show
// does not weaken a sticky glyph, and a sticky show does not upgrade a plain one.
TEST_F(WaitGlyphTest, SecondShowKeepsTheStickyFlag)
{
    ShowWaitGlyph(true);
    ShowWait(); // an object's own pair inside a sticky bracket
    HideWait();
    ASSERT_TRUE(WaitGlyph);
    EXPECT_TRUE(WaitGlyph->Sticky());

    HideWaitGlyph(true);
    ShowWait();
    ShowWaitGlyph(true);
    ASSERT_TRUE(WaitGlyph);
    EXPECT_FALSE(WaitGlyph->Sticky());
}

TEST_F(WaitGlyphTest, ShowErrorRemovesAStickyGlyph)
{
    // Must exist before ShowError runs, because its constructor installs it as the presenter that
    // receives the text.
    TestSupport::MessageRecorder recorder;
    ShowWaitGlyph(true);
    ShowError(u"Server not reachable."_s);
    EXPECT_FALSE(WaitGlyph);
    EXPECT_EQ(recorder.messages(), QStringList{u"Server not reachable."_s});
}

TEST_F(WaitGlyphTest, ShowErrorWithoutGlyphOnlyShowsTheMessage)
{
    TestSupport::MessageRecorder recorder;
    ShowError(u"Nothing to do."_s);
    EXPECT_FALSE(WaitGlyph);
    EXPECT_EQ(recorder.messages(), QStringList{u"Nothing to do."_s});
}

TEST_F(WaitGlyphTest, HideWithoutGlyphDoesNothing)
{
    HideWait();
    HideWaitGlyph(true);
    EXPECT_FALSE(WaitGlyph);
}

TEST_F(WaitGlyphTest, WithoutMainWindowOnlyTheStateIsKept)
{
    ASSERT_EQ(MainWindowHost(), nullptr);
    ShowWait();
    ASSERT_TRUE(WaitGlyph);
    // The glyph can exist without a picture, so code that uses Image() has to allow for null.
    EXPECT_EQ(WaitGlyph->Image(), nullptr);
}

TEST_F(WaitGlyphTest, GlyphIsCentredOnTheMainWindow)
{
    TestHost host;
    ShowWaitGlyph(false);
    ASSERT_TRUE(WaitGlyph);
    QLabel *image = WaitGlyph->Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->parentWidget(), &host.window());
    EXPECT_EQ(image->size(), QSize(WaitGlyphSize, WaitGlyphSize));
    // QRect counts to the last pixel, so a 400 by 300 window has its centre at (199, 149).
    EXPECT_EQ(image->geometry().center(), host.window().rect().center());
    EXPECT_TRUE(image->isVisible());
    EXPECT_FALSE(image->pixmap().isNull());
    TestSupport::saveScreenshot(&host.window(), u"wait-glyph"_s);

    // The pointer turns null only when the label is destroyed. No event loop runs between the hide
    // and the check, so a deferred deletion would fail here.
    const QPointer<QLabel> watch = image;
    HideWait();
    EXPECT_FALSE(WaitGlyph);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(WaitGlyphTest, GlyphGoneWithItsWindowIsStillRemovable)
{
    struct Host : IMainWindowHost
    {
        // Guarded, so HostWindow() returns null instead of a stale address once the window is
        // deleted.
        QPointer<QWidget> window = new QWidget;
        QWidget *HostWindow() const override { return window; }
        // Even an empty picture yields a label, which the check of Image() below relies on.
        QPixmap MenuImage(int) const override { return {}; }
    } host;
    SetMainWindowHost(&host);
    ShowWaitGlyph(true);
    ASSERT_NE(WaitGlyph->Image(), nullptr);
    SetMainWindowHost(nullptr);
    delete host.window.data(); // the picture goes with its window
    ASSERT_TRUE(WaitGlyph);
    EXPECT_EQ(WaitGlyph->Image(), nullptr);
    // The label has already been deleted by its parent window, so this must drop the remaining
    // state without deleting the label a second time.
    HideWaitGlyph(true);
    EXPECT_FALSE(WaitGlyph);
}

TEST(ConfirmDialog, AnswersThroughThePresenter)
{
    TestSupport::MessageRecorder recorder(QMessageBox::No);
    EXPECT_EQ(ConfirmDialog(u"Save worksheet?"_s,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::No);
    EXPECT_EQ(recorder.questions(), QStringList{u"Save worksheet?"_s});
    EXPECT_EQ(recorder.lastButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    recorder.setAnswer(QMessageBox::Cancel);
    EXPECT_EQ(ConfirmDialog(u"Again?"_s, QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
    // Questions and messages are recorded in separate lists, so a confirmation must not show up
    // among the messages.
    EXPECT_TRUE(recorder.messages().isEmpty());
}

// Each recorder puts back the presenter it found, which works because the scopes end in reverse
// order. A message reaches the innermost recorder and is not passed on to the outer one.
TEST(MessageRecorder, RestoresThePreviousPresenter)
{
    IMessagePresenter *before = MessagePresenter();
    {
        TestSupport::MessageRecorder outer;
        {
            TestSupport::MessageRecorder inner;
            EXPECT_EQ(MessagePresenter(), &inner);
            ShowError(u"inner"_s);
            EXPECT_EQ(inner.lastMessage(), u"inner"_s);
            EXPECT_TRUE(outer.messages().isEmpty());
        }
        EXPECT_EQ(MessagePresenter(), &outer);
        ShowError(u"outer"_s);
        EXPECT_EQ(outer.messages(), QStringList{u"outer"_s});
    }
    EXPECT_EQ(MessagePresenter(), before);
}

// Presses `button` in the next modal message box once it is shown, after a screenshot.
void pressInMessageBox(QMessageBox::StandardButton button, const QString &screenshot, QString *text)
{
    // A modal box blocks its caller, so the click has to be queued beforehand; the zero timer then
    // fires inside the box's own event loop. The lambda copies the pointer, so the string behind
    // it must live until the box closes.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        TestSupport::saveScreenshot(box, screenshot);
        ASSERT_NE(box->button(button), nullptr);
        box->button(button)->click();
    });
}

TEST(MessageBoxPresenter, ShowsTheTextModally)
{
    TMessageBoxPresenter boxes;
    QString shown;
    // Has to come before ShowMessage, which does not return until the box is closed.
    pressInMessageBox(QMessageBox::Ok, u"message-box"_s, &shown);
    boxes.ShowMessage(u"The worksheet could not be saved."_s);
    EXPECT_EQ(shown, u"The worksheet could not be saved."_s);
}

TEST(MessageBoxPresenter, ReturnsTheButtonPressed)
{
    TMessageBoxPresenter boxes;
    QString shown;
    pressInMessageBox(QMessageBox::No, u"confirm-box"_s, &shown);
    EXPECT_EQ(boxes.Confirm(u"Save worksheet?"_s,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::No);
    EXPECT_EQ(shown, u"Save worksheet?"_s);
}

TEST(MessagePresenter, MessageBoxesWhenNoneIsSet)
{
    IMessagePresenter *previous = SetMessagePresenter(nullptr);
    EXPECT_NE(dynamic_cast<TMessageBoxPresenter *>(MessagePresenter()), nullptr);
    // SetMessagePresenter returns the stored value, here null, whereas MessagePresenter() replaces
    // null with the message box presenter.
    EXPECT_EQ(SetMessagePresenter(previous), nullptr);
    EXPECT_EQ(MessagePresenter(), previous);
}

// Inside one user action each text is shown once, nested actions count as the outermost, and
// the next action starts afresh; outside an action every message is shown.
TEST(UserAction, ShowsEachTextOncePerAction)
{
    TestSupport::MessageRecorder messages;
    {
        const TUserAction action;
        ShowError(u"Unable to connect to server."_s);
        {
            const TUserAction inner;
            ShowError(u"Unable to connect to server."_s);
            ShowError(u"Error: Unknown field."_s);
        }
        // The nested action already showed this text. Its end must not clear the list, because the
        // texts belong to the outermost action.
        ShowError(u"Error: Unknown field."_s);
        EXPECT_TRUE(TUserAction::Open());
    }
    EXPECT_FALSE(TUserAction::Open());
    EXPECT_EQ(messages.messages(),
              (QStringList{u"Unable to connect to server."_s, u"Error: Unknown field."_s}));
    ShowError(u"Error: Unknown field."_s);
    ShowError(u"Error: Unknown field."_s);
    {
        const TUserAction next;
        ShowError(u"Unable to connect to server."_s);
    }
    // Two texts from the first action, two from the calls outside any action, where repeats count,
    // and one from the next action, which may show the first text again.
    EXPECT_EQ(messages.messages().size(), 5);
}

TEST(UserAction, TheServerIsLostOnlyForTheOpenAction)
{
    const QString server = u"127.0.0.1:8700"_s;
    // Without an open action there is nothing to attach the loss to, so the call has no effect,
    // not even on the action opened next.
    TUserAction::SetServerLost(server, QString(), true);
    EXPECT_FALSE(TUserAction::ServerLost(server));
    {
        const TUserAction action;
        EXPECT_FALSE(TUserAction::ServerLost(server));
        TUserAction::SetServerLost(server, QString(), true);
        EXPECT_TRUE(TUserAction::ServerLost(server));
        // The port is part of the key, so losing one server says nothing about another on the same
        // machine.
        EXPECT_FALSE(TUserAction::ServerLost(u"127.0.0.1:8701"_s));
    }
    EXPECT_FALSE(TUserAction::ServerLost(server));
}

// A server given up on silently is told about once, by the first request that would speak; a
// server whose loss was told, or a question to the server itself, adds no message.
TEST(UserAction, ALostServerIsToldOnce)
{
    const QString server = u"127.0.0.1:8700"_s;
    const QString told = u"127.0.0.1:8701"_s;
    TestSupport::MessageRecorder messages;
    {
        const TUserAction action;
        // The last argument says whether the user already knows. With false the text is kept until
        // TellServerLost shows it; with true, as for the second server, it is never shown.
        TUserAction::SetServerLost(server, u"Unable to connect to server."_s, false);
        TUserAction::SetServerLost(told, u"Told already."_s, true);
        TUserAction::TellServerLost(told);
        TUserAction::TellServerLost(server);
        TUserAction::TellServerLost(server);
        EXPECT_EQ(messages.messages(), QStringList{u"Unable to connect to server."_s});

        TUserAction::ForgetServerLost();
        EXPECT_FALSE(TUserAction::ServerLost(server));
        TUserAction::SetServerLost(server, u"Again."_s, false);
        TUserAction::TellServerLost(server);
        // Forgetting clears the loss but not the fact that the user was told. The new text differs
        // from the first, so it is held back per server and not as a repeated text.
        EXPECT_EQ(messages.messages().size(), 1);
        {
            // While this object lives, losses are neither reported nor recorded, so the server can
            // be asked directly. Afterwards the earlier loss counts again, and the one set in
            // between has left no trace.
            const TUserAction::TServerQuestion question;
            EXPECT_FALSE(TUserAction::ServerLost(server));
            TUserAction::SetServerLost(told, u"Asked."_s, false);
        }
        EXPECT_TRUE(TUserAction::ServerLost(server));
        EXPECT_FALSE(TUserAction::ServerLost(told));
    }
}

} // namespace
