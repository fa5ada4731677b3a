#pragma once

#include "IntFieldFilter.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QWidget;

// The operator keys a field filter's dialog offers, in the order of its list: six for numbers,
// ten for texts.
QStringList FieldFilterOperators(TFilterKind kind);

// A value of a number condition as stored: read with the decimal point "." first, then in the
// user's own format; false when it is neither.
bool ReadFieldFilterNumber(const QString &text, double &value);

// The logic that the desktop field filter dialog and the phone field filter page share: the
// operator list and the one value editor that fits the filter's kind, the condition read from
// the filter and written back on OK or None. The dialog asks nothing of the server.
class TFieldFilterDialog : public QObject
{
    Q_OBJECT

public:
    // ok and cancel: what Enter and Escape in either value editor run.
    TFieldFilterDialog(QWidget *form, QComboBox *compare, QDoubleSpinBox *number, QLineEdit *text,
                       std::function<void()> ok, std::function<void()> cancel);

    // Takes the filter and prepares the editors for its kind: the operators, the stored
    // operator selected (the first when it is not offered), the stored value; the editor that
    // does not fit is removed and the form shrinks by the distance between the two. True.
    bool LoadFilter(TIntFieldFilter *filter, int editorDistance);
    // The condition the editors hold: key, "=", value (a number with the decimal point ".").
    QString Condition() const;
    // OK: writes the condition into the filter (which notifies only when it changed).
    void Confirm();
    // None: the filter no longer restricts anything.
    void ClearCondition();

    TIntFieldFilter *Filter() const { return FFilter; }
    const QStringList &Compares() const { return FCompares; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> FForm;
    QPointer<QComboBox> FCompare;
    QPointer<QDoubleSpinBox> FNumber;
    QPointer<QLineEdit> FText;
    std::function<void()> FOk;
    std::function<void()> FCancel;
    QPointer<TIntFieldFilter> FFilter;
    QStringList FCompares;
};

// The editors of both field filter forms at their designed places in the client panel: the
// operator list at the top, the number box below it and the text edit below that, each the
// given distance apart and of the given height, across the form's width less a margin. The
// number box has four decimal digits and the range of a 32-bit integer.
struct TFieldFilterEditors
{
    QPointer<QWidget> PanelClient;
    QPointer<QComboBox> EditCompare;
    QPointer<QDoubleSpinBox> EditDouble;
    QPointer<QLineEdit> EditString;

    void Build(QWidget *form, int formWidth, int editorHeight, int distance);
};
