/*
 * Notes each text and question and answers at once with a preset button, so code that would wait
 * for a user runs straight through.
 */
#include "MessageRecorder.h"

namespace TestSupport {

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer)
    : FAnswer(answer)
{
    FPrevious = SetMessagePresenter(this);
}

MessageRecorder::~MessageRecorder()
{
    // Nested recorders must be destroyed in reverse order of creation, or a presenter already gone
    // is put back.
    SetMessagePresenter(FPrevious);
}

void MessageRecorder::ShowMessage(const QString &text)
{
    FMessages.append(text);
}

int MessageRecorder::Confirm(const QString &text, QMessageBox::StandardButtons buttons)
{
    FQuestions.append(text);
    FLastButtons = buttons;
    FLastDefault = QMessageBox::NoButton;
    return FAnswer;
}

int MessageRecorder::ConfirmWithDefault(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // Confirm resets the default button, so the default is stored after it.
    const int answer = Confirm(text, buttons);
    FLastDefault = defaultButton;
    return answer;
}

QString MessageRecorder::lastMessage() const
{
    return FMessages.isEmpty() ? QString() : FMessages.last();
}

// The preset answer stays as it was.
void MessageRecorder::clear()
{
    FMessages.clear();
    FQuestions.clear();
    FLastButtons = {};
    FLastDefault = QMessageBox::NoButton;
}

} // namespace TestSupport
