#pragma once

#include "EditorDataForm.h"
#include "IntValue.h"

// The content editor of a key-figure value: its value items, the filters it obeys and the switch
// of its ring chart. Works on the live value; the value re-queries itself where its request
// changes.
class TEditorValueForm : public TEditorDataForm
{
    Q_OBJECT

public:
    TEditorValueForm();
    void LoadValue(TIntValue *value);
    TIntValue *ValueDisplay() const { return FValue; }

    TEditorListPage *ValuesPage() const { return FValues; }
    TEditorListPage *FiltersPage() const { return FFilters; }
    QCheckBox *EditChartVisible() const { return FEditChartVisible; }

    void ValueActivateClick();
    void ValueCopyClick();
    void ValueDeleteClick();
    void ValueMoveClick(TListMove move);

    // A value line: "Revenue (Number)", "Orders (Number/Group)".
    static QString ValueText(const QObject *item);

protected:
    void ReloadProperties() override;
    QWidget *EditedControl() const override { return FValue; }

private:
    void BuildFieldMenus();
    void AddValue(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    QList<QObject *> ValueEntries() const;

    QPointer<TIntValue> FValue;
    QPointer<TEditorListPage> FValues;
    QPointer<TEditorListPage> FFilters;
    QPointer<QCheckBox> FEditChartVisible;
};

// The value's designer editor as the worksheet library asks for it.
class TValueEditors : public IValueEditors
{
public:
    void OpenValueEditor(TIntValue *value) override;
};
