/*
 * Lists the division choices by caption with a key behind each, and applies the picked one to the
 * sender under the name given on loading. LoadDivision therefore has to run before OK, as it sets
 * both.
 */
#include "EditorDivision.h"

#include "Language.h"
#include "ObjectChoosers.h"
#include "UtilDirect.h"
#include "UtilDivision.h"
#include "UtilMessage.h"

TEditorDivisionForm::TEditorDivisionForm()
    : TEditorReferenceForm(QStringLiteral("EditorDivisionForm"), QStringLiteral("Open"),
                           QStringLiteral("ListDivision"), QStringLiteral("Name"),
                           QStringLiteral("Nothing selected."), false)
{
}

void TEditorDivisionForm::LoadDivision(QObject *sender, const QString &name)
{
    FSender = sender;
    FName = name.trimmed();
    List()->clear();
    for (const auto &[key, caption] : DivisionChoices())
        AddItem(caption, key);
}

void TEditorDivisionForm::ButtonOkClick()
{
    const QList<QListWidgetItem *> selected = List()->selectedItems();
    if (selected.isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    // A switch of the shown units is the user's view, not a change of the worksheet: nothing is
    // flagged.
    SetObjectDivision(FSender, FName, ParseDivision(SelectedName()));
    // The sender's text becomes the picked caption in brackets: "Thousands" would read
    // "[Thousands]".
    ReplaceSenderText(FSender, u'[' + selected.first()->text() + u']');
    done(mrOk);
}
