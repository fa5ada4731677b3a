#pragma once

#include "EditorFrame.h"

#include <QLabel>

// The fill-pattern picker: fourteen pattern tiles; a click writes the pattern and closes, "None"
// writes ptNone.
class TEditorPatternForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorPatternForm();
    void LoadPattern(QObject *object, const QString &name);
    void ButtonOkClick() override {}
    void ButtonNoneClick() override;
    // The tile of a pattern value ("ptHorizontalDark"), for tests; null when none.
    QLabel *Image(const QString &pattern) const;
    // Writes the pattern value, flags the worksheet and closes with OK.
    void Choose(const QString &pattern);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> FObject;
    QString FName;
};
