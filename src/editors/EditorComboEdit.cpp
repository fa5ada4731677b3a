/*
 * Offers one text together with a list of suggestions. LoadCombo copies the combo box's items into
 * the list and the property's value into the edit; choosing a list line overwrites the edit, and
 * accepting sends the text to the combo box without touching the property here.
 */
#include "EditorComboEdit.h"

#include <QKeyEvent>

TEditorComboEditForm::TEditorComboEditForm()
    : TEditorForm(QStringLiteral("EditorComboEditForm"), QStringLiteral("Edit"), true)
{
    FEditText = new QLineEdit(PanelClient());
    FEditText->setObjectName(QStringLiteral("EditText"));
    FListCombo = new QListWidget(PanelClient());
    FListCombo->setObjectName(QStringLiteral("ListCombo"));
    ClientLayout()->addWidget(FEditText);
    ClientLayout()->addWidget(FListCombo);
    FEditText->installEventFilter(this);
    connect(FListCombo, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The current item becomes null when the list is emptied; the text must survive that.
        if (!item)
            return;
        FEditText->setText(item->text());
        FEditText->selectAll();
        FEditText->setFocus();
    });
    connect(FListCombo, &QListWidget::itemDoubleClicked, this,
            &TEditorComboEditForm::ButtonOkClick);
    resize(300, 360);
    FormCreate();
}

void TEditorComboEditForm::LoadCombo(QObject *object, const QString &name, QComboBox *combo)
{
    setWindowTitle(name);
    FCombo = combo;
    FListCombo->clear();
    if (combo) {
        for (int i = 0; i < combo->count(); ++i)
            FListCombo->addItem(combo->itemText(i));
    }
    FEditText->setText(object ? object->property(name.toLatin1().constData()).toString()
                              : QString());
    FEditText->selectAll();
    FEditText->setFocus();
}

void TEditorComboEditForm::ButtonOkClick()
{
    // The combo box may be gone by now; its guarded pointer is then null and the text is dropped,
    // yet the dialog still ends with mrOk.
    if (FCombo)
        FCombo->setEditText(FEditText->text());
    done(mrOk);
}

bool TEditorComboEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter accepts the text; Escape is left to the edit (it does nothing here).
    if (watched == FEditText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ButtonOkClick();
            return true;
        }
        // Swallowed here, so Escape pressed in the edit does not travel on to the form.
        if (key == Qt::Key_Escape)
            return true;
    }
    return TEditorForm::eventFilter(watched, event);
}
