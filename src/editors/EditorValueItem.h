#pragma once

#include "EditorReference.h"

class TCollection;

// Which value item of a key-figure value or a map chart a property names ("Value",
// "ColorValue"): one line per value item, by its caption.
class TEditorValueItemForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorValueItemForm();
    // object: the value or map chart; values: its value items; name: the property.
    void LoadValueItem(QObject *object, TCollection *values, const QString &name);

protected:
    void WriteChoice(const QString &name) override;

private:
    QString FName;
};
