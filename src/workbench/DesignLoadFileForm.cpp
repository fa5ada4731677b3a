/*
 * Adds choosing an existing file to the folder browser. LoadFile must run before the dialog is
 * shown, as it sets the root and fills the tree.
 */
#include "DesignLoadFileForm.h"

#include "Language.h"
#include "LogonControls.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "WorkFiles.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

TDesignLoadFileForm::TDesignLoadFileForm()
    : TDesignFileForm(QStringLiteral("DesignLoadFileForm"), QStringLiteral("Open"))
{
    FButtonNone =
        NewButton(QStringLiteral("ButtonNone"), QStringLiteral("None"), ButtonOk()->parentWidget());
    ButtonsLayout()->insertWidget(0, FButtonNone);
    connect(FButtonNone, &QPushButton::clicked, this, &TDesignLoadFileForm::ButtonNoneClick);
    FormCreate();
}

void TDesignLoadFileForm::LoadFile(const QString &root, const QString &focus, bool withNone)
{
    SetRoot(root);
    // Sales\2024\Plan opens the folder list "Sales", "2024". An empty focus splits into one empty
    // part, which removeLast drops, leaving the root.
    QStringList path = focus.split(u'\\');
    path.removeLast();
    SetPath(path);
    // Deleting the button also nulls the QPointer, so ButtonNone() then returns null.
    if (!withNone)
        delete FButtonNone;
    FillTree();
}

void TDesignLoadFileForm::ButtonOkClick()
{
    const QTreeWidgetItem *item = SelectedFileItem(TreeFiles());
    if (!item) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    // With a folder selected, OK does nothing and the dialog stays open.
    if (FileItemTagOf(item) == WorksheetItemTag)
        Choose(FileItemPathOf(item));
}

void TDesignLoadFileForm::ButtonNoneClick()
{
    Choose(QString());
}

void TDesignLoadFileForm::FileDoubleClick(QTreeWidgetItem *item)
{
    // ButtonOkClick works from the tree's selection.
    TreeFiles()->setCurrentItem(item);
    ButtonOkClick();
}
