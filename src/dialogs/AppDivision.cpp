/*
 * Offers the divisions as a list and applies the chosen one to the named target on OK.
 * LoadDivision stores each key behind its caption; ButtonOkClick parses the key back into a
 * division and uses the caption only for display.
 */
#include "AppDivision.h"

#include "Language.h"
#include "ObjectChoosers.h"
#include "UtilDirect.h"
#include "UtilDivision.h"
#include "UtilMessage.h"

#include <QListWidget>

TAppDivisionForm::TAppDivisionForm()
    : TAppChooserForm(QStringLiteral("AppDivisionForm"), QStringLiteral("Load"), false)
{
    FListDivision = AddList(QStringLiteral("ListDivision"));
    FormCreate();
}

void TAppDivisionForm::LoadDivision(QObject *sender, const QString &name)
{
    WatchSender(sender, nullptr);
    FName = name.trimmed();
    FListDivision->clear();
    for (const auto &[key, caption] : DivisionChoices()) {
        auto *item = new QListWidgetItem(caption, FListDivision);
        item->setData(Qt::UserRole, key);
    }
}

void TAppDivisionForm::ButtonOkClick()
{
    const QList<QListWidgetItem *> selected = FListDivision->selectedItems();
    // Without a selection the page stays open after the message, so the user can choose and press
    // OK again.
    if (selected.isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    const QListWidgetItem *item = selected.first();
    SetObjectDivision(Sender(), FName, ParseDivision(item->data(Qt::UserRole).toString()));
    ReplaceSenderText(Sender(), u'[' + item->text() + u']');
    close();
}
