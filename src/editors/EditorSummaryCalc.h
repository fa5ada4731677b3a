#pragma once

#include "EditorFrame.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>

// The calculation a table column shows in its sum rows: two number columns of the table and the
// operation between them. OK writes three lines, "None" none.
class TEditorSummaryCalcForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorSummaryCalcForm();
    // object: the column; name: the property; strings: its list where no setter writes it.
    void LoadSummaryCalc(QObject *object, const QString &name, QStringList *strings);

    void ButtonOkClick() override;
    void ButtonNoneClick() override;

    QComboBox *EditColumn1() const { return FEditColumn1; }
    QComboBox *EditCalculation() const { return FEditCalculation; }
    QComboBox *EditColumn2() const { return FEditColumn2; }

private:
    void Write(const QStringList &lines);

    QPointer<QObject> FObject;
    QString FName;
    QStringList *FStrings = nullptr;
    QPointer<QComboBox> FEditColumn1;
    QPointer<QComboBox> FEditCalculation;
    QPointer<QComboBox> FEditColumn2;
    // The stored words of the calculations and the column captions, index for index with the
    // entries of the lists.
    QStringList FCalculations;
    QStringList FColumns;
};
