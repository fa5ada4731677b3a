#pragma once

#include "EditorFrame.h"

#include <QListWidget>

// The set editor: a tick box per element of a set property.
class TEditorSetForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorSetForm();
    // old: the current value as the inspector shows it (names separated by ",").
    void LoadSet(QObject *object, const QString &name, const QString &old);
    void ButtonOkClick() override;
    QListWidget *ListSet() const { return FListSet; }
    // The ticked names joined by "," in list order.
    QString Value() const;

private:
    QPointer<QListWidget> FListSet;
    QPointer<QObject> FObject;
    QString FName;
};
