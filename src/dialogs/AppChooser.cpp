/*
 * Builds the common page of the phone choosers and holds the steps they share. A derived
 * constructor adds its lists with AddList, its load step calls WatchSender and fills them, and its
 * OK handler reads the selection and writes the result, either through ApplyChoice or by itself.
 * The load step has to come before OK, because the result goes to the sender that WatchSender
 * kept.
 */
#include "AppChooser.h"

#include "LogonControls.h"
#include "ObjectChoosers.h"
#include "UtilList.h"
#include "UtilText.h"

#include <QListWidget>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

TAppChooserForm::TAppChooserForm(const QString &name, const QString &caption, bool withNone)
    : TAppForm(name)
{
    setWindowTitle(caption);
    FLayout = new QVBoxLayout(this);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    FLayout->addLayout(NewAppTitleBar(this, caption, FButtonCancel, FButtonOk));
    connect(FButtonOk, &QPushButton::clicked, this, &TAppChooserForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppChooserForm::ButtonCancelClick);
    // The button is not put into the layout here. AddList does that, so a page made with it needs
    // at least one list.
    if (withNone) {
        FButtonNone = NewButton(QStringLiteral("ButtonNone"), QStringLiteral("None"), this);
        FButtonNone->setMinimumHeight(40);
        connect(FButtonNone, &QPushButton::clicked, this, &TAppChooserForm::ButtonNoneClick);
    }
}

QListWidget *TAppChooserForm::AddList(const QString &name)
{
    auto *list = new QListWidget(this);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 44px; }"));
    FLayout->addWidget(list, 1);
    // "None" stays below every list.
    if (FButtonNone) {
        // Taking the button out and adding it again moves it to the end: a second list turns "list
        // 1, None" into "list 1, list 2, None".
        FLayout->removeWidget(FButtonNone);
        FLayout->addWidget(FButtonNone);
    }
    return list;
}

void TAppChooserForm::ButtonCancelClick()
{
    close();
}

void TAppChooserForm::WatchSender(QObject *sender, QObject *object)
{
    FSender = sender;
    WatchObject(sender);
    WatchObject(object);
}

void TAppChooserForm::ApplyChoice(QObject *object, const char *property, const QString &value,
                                  const QString &text)
{
    // Without an object only the sender's text is handled, and the page still closes.
    if (object)
        object->setProperty(property, value);
    ReplaceSenderText(Sender(), text);
    close();
}

void TAppChooserForm::FillList(QListWidget *list, const QStringList &names, const QString &current,
                               bool sorted)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, list);
        item->setData(Qt::UserRole, name);
    }
    if (sorted)
        SortListText(list);
    // Runs after the sorting, since that changes the row numbers. An empty `current` ends the loop
    // at once and selects nothing; of names that differ only in case, the first row wins.
    for (int row = 0; row < list->count() && !current.isEmpty(); ++row) {
        if (SameTextNoCase(list->item(row)->text(), current)) {
            list->setCurrentRow(row);
            break;
        }
    }
    list->setUpdatesEnabled(true);
}

QString TAppChooserForm::PropertyText(const QObject *object, const char *name)
{
    // A property the object does not have reads as an invalid QVariant, which also gives an empty
    // text.
    return object ? object->property(name).toString() : QString();
}

QString TAppChooserForm::SelectedData(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}
