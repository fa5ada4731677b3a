#pragma once

#include "EditorFrame.h"

#include <QLineEdit>

// The text prompt: one line of text for its opener, handed back in DialogResultText.
class TEditorStringForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorStringForm();
    // caption is translated; allowEmpty: an all-blank text is accepted.
    void LoadString(const QString &caption, const QString &text, bool allowEmpty);
    void ButtonOkClick() override;
    QLineEdit *EditString() const { return FEditString; }

private:
    QPointer<QLineEdit> FEditString;
    bool FEmpty = false;
};

// Opens the prompt; true on OK with the text as typed in result.
bool EditStringModal(const QString &caption, const QString &text, bool allowEmpty, QString &result);
