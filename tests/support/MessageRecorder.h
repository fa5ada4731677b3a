#pragma once

#include "UtilMessage.h"

#include <QStringList>

namespace TestSupport {

// Records the program's messages instead of showing modal boxes. While it lives it is the
// message presenter in force; destroying it puts the previous presenter back.
class MessageRecorder : public IMessagePresenter
{
public:
    // `answer` is what every ConfirmDialog returns.
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Yes);
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void ShowMessage(const QString &text) override;
    int Confirm(const QString &text, QMessageBox::StandardButtons buttons) override;
    int ConfirmWithDefault(const QString &text, QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton) override;

    // Every text shown by ShowError, in order.
    const QStringList &messages() const { return FMessages; }
    // Every question asked by ConfirmDialog, in order; lastButtons() gives the buttons of the last
    // one.
    const QStringList &questions() const { return FQuestions; }
    QMessageBox::StandardButtons lastButtons() const { return FLastButtons; }
    // The button that Enter presses in the last question; NoButton when it named none.
    QMessageBox::StandardButton lastDefaultButton() const { return FLastDefault; }
    // The last text shown, or "" when none was.
    QString lastMessage() const;

    void setAnswer(QMessageBox::StandardButton answer) { FAnswer = answer; }
    void clear();

private:
    IMessagePresenter *FPrevious = nullptr;
    QMessageBox::StandardButton FAnswer;
    QMessageBox::StandardButtons FLastButtons;
    QMessageBox::StandardButton FLastDefault = QMessageBox::NoButton;
    QStringList FMessages;
    QStringList FQuestions;
};

} // namespace TestSupport
