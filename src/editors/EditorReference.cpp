/*
 * Base of the pickers that choose one name from a list and write it into a property of an object.
 * A derived picker sets the object with SetObject, fills the list and may preselect the current
 * value; OK and "None" then both write through WriteChoice, update the sender's text, flag the
 * change and close. The name travels as item data, so the visible text can differ from what is
 * written.
 */
#include "EditorReference.h"

#include "Language.h"
#include "ObjectChoosers.h"
#include "UtilDesign.h"
#include "UtilMessage.h"
#include "UtilText.h"

#include <algorithm>

QStringList SortedNamesNoCase(const QStringList &names)
{
    QStringList sorted = names;
    // Sorting brings names that differ just in case together, so the loop below need compare each
    // with the last one kept. The sort is stable, so the spelling that came first in the input
    // survives: "b", "Sales", "sales" gives "b", "Sales".
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return CompareTextNoCase(a, b) < 0;
    });
    QStringList unique;
    for (const QString &name : sorted) {
        if (unique.isEmpty() || !SameTextNoCase(unique.last(), name))
            unique.append(name);
    }
    return unique;
}

TEditorReferenceForm::TEditorReferenceForm(const QString &name, const QString &caption,
                                           const QString &listName, const QString &property,
                                           const QString &nothing, bool none)
    : TEditorForm(name, caption, true)
    , FProperty(property)
    , FNothing(nothing)
{
    FList = new QListWidget(PanelClient());
    FList->setObjectName(listName);
    ClientLayout()->addWidget(FList);
    connect(FList, &QListWidget::itemDoubleClicked, this, &TEditorReferenceForm::ButtonOkClick);
    if (none)
        AddButtonNone();
    resize(360, 420);
    FormCreate();
}

void TEditorReferenceForm::SetObject(QObject *object, QObject *sender)
{
    FObject = object;
    FSender = sender;
}

QString TEditorReferenceForm::ObjectText(const QString &property) const
{
    return FObject ? FObject->property(property.toLatin1().constData()).toString() : QString();
}

void TEditorReferenceForm::AddItem(const QString &text, const QString &name)
{
    auto *item = new QListWidgetItem(text, FList);
    item->setData(Qt::UserRole, name);
}

void TEditorReferenceForm::AddSortedNames(const QStringList &names)
{
    // Painting is suspended so a long list is not redrawn for each added row.
    FList->setUpdatesEnabled(false);
    // Clearing also drops the selection, so SelectName has to come after the fill.
    FList->clear();
    for (const QString &name : SortedNamesNoCase(names))
        AddItem(name, name);
    FList->setUpdatesEnabled(true);
}

// The first match wins, and without a match the selection stays as it was. With ignoreCase "
// sales" finds "SALES"; without it the two differ.
void TEditorReferenceForm::SelectName(const QString &name, bool ignoreCase)
{
    for (int i = 0; i < FList->count(); ++i) {
        const QString itemName = FList->item(i)->data(Qt::UserRole).toString();
        const bool same = ignoreCase ? itemName.trimmed().toUpper() == name.trimmed().toUpper()
                                     : itemName == name;
        if (same) {
            FList->setCurrentRow(i);
            FList->scrollToItem(FList->item(i));
            return;
        }
    }
}

QString TEditorReferenceForm::SelectedName() const
{
    const QList<QListWidgetItem *> selected = FList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

// Both OK and "None" pass through here, so an override changes what either one stores.
void TEditorReferenceForm::WriteChoice(const QString &name)
{
    if (FObject)
        FObject->setProperty(FProperty.toLatin1().constData(), name);
}

void TEditorReferenceForm::ButtonOkClick()
{
    // Tests the selection and not the name, because SelectedName also returns an empty text for a
    // selected item whose name is empty.
    if (FList->selectedItems().isEmpty()) {
        ShowError(Ln(FNothing));
        return;
    }
    const QString name = SelectedName();
    WriteChoice(name);
    ReplaceSenderText(FSender, name);
    DesignAddModified();
    done(mrOk);
}

void TEditorReferenceForm::ButtonNoneClick()
{
    WriteChoice(QString());
    // With nothing chosen the sender gets the translated property name in place of an empty text.
    ReplaceSenderText(FSender, Ln(FProperty));
    DesignAddModified();
    done(mrOk);
}
