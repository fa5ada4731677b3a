/*
 * Turns a field filter's condition, stored as one text of the form key=value, into an operator
 * list and a single value editor, and back again. A form first builds all the editors, then hands
 * them to the dialog object, whose LoadFilter fills them and deletes the one that does not fit the
 * filter's kind. From then on the pointer to the deleted editor is null, and the later steps test
 * for that. Confirm and ClearCondition write the result into the filter, while the event filter
 * routes Enter and Escape to the form's callbacks.
 */
#include "FieldFilterDialog.h"

#include "UtilFilter.h"
#include "UtilParse.h"
#include "UtilValue.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include <limits>

using namespace Qt::StringLiterals;

QStringList FieldFilterOperators(TFilterKind kind)
{
    if (kind == fkText) {
        return {u"Equal"_s, u"Unequal"_s, u"Contains"_s,     u"NotContains"_s, u"Starts"_s,
                u"Ends"_s,  u"Greater"_s, u"GreaterEqual"_s, u"Less"_s,        u"LessEqual"_s};
    }
    return {u"Equal"_s, u"Unequal"_s, u"Greater"_s, u"GreaterEqual"_s, u"Less"_s, u"LessEqual"_s};
}

bool ReadFieldFilterNumber(const QString &text, double &value)
{
    // The order decides texts that both readings accept: "1.234" is taken as 1.234 even where the
    // user's format has the dot as thousands separator and would give 1234.
    if (TryTextToFloat(text, value))
        return true;
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        value = number;
    return ok;
}

void TFieldFilterEditors::Build(QWidget *form, int formWidth, int editorHeight, int distance)
{
    constexpr int Left = 8;
    constexpr int Top = 12;
    // The editors stand at fixed places, as designed, so that the one not needed can go and the
    // form shrink by their distance.
    PanelClient = new QWidget(form);
    PanelClient->setObjectName(u"PanelClient"_s);
    // The margin is taken off on both sides, so a form 300 wide gets editors 284 wide. With a
    // distance of 30 their tops stand at 12, 42 and 72.
    const int width = formWidth - 2 * Left;
    EditCompare = new QComboBox(PanelClient);
    EditCompare->setObjectName(u"EditCompare"_s);
    EditCompare->setGeometry(Left, Top, width, editorHeight);
    EditDouble = new QDoubleSpinBox(PanelClient);
    EditDouble->setObjectName(u"EditDouble"_s);
    // The box rounds to these decimals, so a stored 1.23456 is shown as 1.2346 and written back
    // that way on OK.
    EditDouble->setDecimals(4);
    EditDouble->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    EditDouble->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EditDouble->setGroupSeparatorShown(false);
    EditDouble->setGeometry(Left, Top + distance, width, editorHeight);
    EditString = new QLineEdit(PanelClient);
    EditString->setObjectName(u"EditString"_s);
    EditString->setGeometry(Left, Top + 2 * distance, width, editorHeight);
}

TFieldFilterDialog::TFieldFilterDialog(QWidget *form, QComboBox *compare, QDoubleSpinBox *number,
                                       QLineEdit *text, std::function<void()> ok,
                                       std::function<void()> cancel)
    : QObject(form)
    , FForm(form)
    , FCompare(compare)
    , FNumber(number)
    , FText(text)
    , FOk(std::move(ok))
    , FCancel(std::move(cancel))
{
    FCompare->setMaxVisibleItems(20);
    FNumber->installEventFilter(this);
    FText->installEventFilter(this);
}

// Run this once per dialog: it deletes one of the two value editors, and a second run would reach
// for it through a null pointer. A null filter returns false before any editor is touched.
bool TFieldFilterDialog::LoadFilter(TIntFieldFilter *filter, int editorDistance)
{
    FFilter = filter;
    if (!filter)
        return false;
    const bool number = filter->FilterKind() == fkNumber;
    FCompares = FieldFilterOperators(filter->FilterKind());
    FCompare->clear();
    for (const QString &key : std::as_const(FCompares))
        FCompare->addItem(FilterOperatorText(key));
    FCompare->setCurrentIndex(0);
    FNumber->setValue(0);
    FText->clear();
    if (!filter->Item().isEmpty()) {
        QString key, value;
        SplitKeyValue(filter->Item(), key, value);
        // Both sides are compared in upper case, so a stored "greater=5" selects "Greater", which
        // is index 2 in the list for numbers and index 6 in the one for texts.
        const QString wanted = key.trimmed().toUpper();
        for (int i = 0; i < FCompares.size(); ++i) {
            if (FCompares.at(i).toUpper() == wanted) {
                FCompare->setCurrentIndex(i);
                break;
            }
        }
        // A stored number that cannot be read leaves the 0 set above.
        double stored = 0;
        if (number && ReadFieldFilterNumber(value, stored))
            FNumber->setValue(stored);
        else if (!number)
            FText->setText(value);
    }
    // One editor stays: the text editor moves up to where the number box stands.
    QWidget *kept = number ? static_cast<QWidget *>(FNumber) : FText;
    QWidget *gone = number ? static_cast<QWidget *>(FText) : FNumber;
    // This has to come before the delete, because the position is read from the number box.
    if (!number)
        FText->move(FNumber->pos());
    // Deleting the widget also takes it out of the panel and clears its QPointer, which is what
    // Condition and Confirm check.
    delete gone;
    if (FForm && editorDistance > 0)
        FForm->resize(FForm->width(), FForm->height() - editorDistance);
    kept->setFocus();
    if (number)
        FNumber->selectAll();
    else
        FText->selectAll();
    return true;
}

QString TFieldFilterDialog::Condition() const
{
    // With nothing selected the index is -1 and the first operator is used; value() gives an empty
    // key instead of failing when the list is still empty. "Greater" with 2.5 in the box results
    // in "Greater=2.5".
    const QString key = FCompares.value(std::max(0, FCompare->currentIndex()));
    const QString value = FFilter && FFilter->FilterKind() == fkNumber && FNumber
                              ? FloatToText(FNumber->value())
                              : (FText ? FText->text() : QString());
    return key + u'=' + value;
}

void TFieldFilterDialog::Confirm()
{
    // Enter is caught by the event filter before the box can act on it, so the typed text is
    // turned into the box's value here, before Condition reads it.
    if (FNumber)
        FNumber->interpretText();
    if (FFilter)
        FFilter->SetItem(Condition());
}

void TFieldFilterDialog::ClearCondition()
{
    // An empty item means no condition; LoadFilter then shows the first operator and an empty or
    // zero value.
    if (FFilter)
        FFilter->SetItem(QString());
}

bool TFieldFilterDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        FOk();
        // Returning true ends the key here, so that neither the editor nor the form behind it
        // handles it a second time.
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        FCancel();
        return true;
    }
    // These characters would break the condition apart: they are not typed (a paste passes;
    // the filter escapes it when it builds its request).
    if (watched == FText) {
        // The test uses the character produced, not the key code, since these signs sit on
        // different keys from one keyboard layout to the next.
        const QString typed = key->text();
        if (typed.contains(u'=') || typed.contains(u'[') || typed.contains(u']'))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
