/*
 * Each chooser call builds the matching picker form, hands it the caller's arguments and blocks in
 * a modal loop until the user closes it. One shared instance is installed for the desktop layout
 * by the registration at the end.
 */
#include "DesktopChoosers.h"

#include "EditorDivision.h"
#include "EditorSubtableReference.h"
#include "EditorSubtreeReference.h"
#include "EditorTreeReference.h"

namespace {

// A picker of the class, loaded and shown modally; it is freed when it has closed.
template<typename TForm, typename TLoad>
void ShowModal(const TLoad &load)
{
    TForm form;
    load(form);
    form.exec();
}

} // namespace

void TDesktopChoosers::OpenDivision(QObject *sender, const QString &name)
{
    ShowModal<TEditorDivisionForm>(
        [&](TEditorDivisionForm &form) { form.LoadDivision(sender, name); });
}

void TDesktopChoosers::OpenSubtable(QObject *object, QObject *sender)
{
    ShowModal<TEditorSubtableReferenceForm>(
        [&](TEditorSubtableReferenceForm &form) { form.LoadSubtable(object, sender); });
}

void TDesktopChoosers::OpenSubtree(QObject *tree, QObject *sender)
{
    ShowModal<TEditorSubtreeReferenceForm>(
        [&](TEditorSubtreeReferenceForm &form) { form.LoadSubtree(tree, sender); });
}

void TDesktopChoosers::OpenTree(QObject *tree, QObject *sender)
{
    ShowModal<TEditorTreeReferenceForm>(
        [&](TEditorTreeReferenceForm &form) { form.LoadTree(tree, sender); });
}

void RegisterDesktopChoosers()
{
    static TDesktopChoosers choosers;
    // The registration receives an address, so the object is static and outlives this call; a
    // repeated call passes the same pointer again.
    SetObjectChoosers(true, &choosers);
}
