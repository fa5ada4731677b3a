/*
 * Lets the user name a worksheet file below a root folder of the server and returns the chosen
 * path. LoadFile puts the dialog in "New" or "Save As" mode, which FSaveAs keeps. A click in the
 * tree copies a worksheet's name to the edit, and ButtonOkClick trims it, checks it, asks the
 * server about it and passes the path to Choose. AskServerFileName wraps this dialog and the load
 * dialog in one modal call.
 */
#include "DesignSaveFileForm.h"

#include "Command.h"
#include "DesignLoadFileForm.h"
#include "Language.h"
#include "UtilFile.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilValue.h"
#include "WorkFiles.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

TDesignSaveFileForm::TDesignSaveFileForm()
    : TDesignFileForm(QStringLiteral("DesignSaveFileForm"), QStringLiteral("Save"))
{
    FEditName = new QLineEdit(ButtonOk()->parentWidget());
    FEditName->setObjectName(QStringLiteral("EditName"));
    BottomLayout()->insertWidget(0, FEditName);
    BindEditKeys({FEditName});
    connect(TreeFiles(), &QTreeWidget::itemClicked, this, &TDesignSaveFileForm::TreeFilesClick);
    FormCreate();
    FEditName->setFocus();
}

void TDesignSaveFileForm::LoadFile(const QString &root, const QString &focus, bool saveAs)
{
    SetRoot(root);
    FSaveAs = saveAs;
    setWindowTitle(Ln(saveAs ? QStringLiteral("Save As") : QStringLiteral("New")));
    // The last part becomes the proposed name and the rest the folder: "Sales\2024\Plan" gives the
    // name "Plan" and the path "Sales", "2024". An empty focus gives an empty name and no folder.
    QStringList path = focus.split(u'\\');
    if (!path.isEmpty())
        FEditName->setText(path.takeLast());
    SetPath(path);
    FillTree();
    FEditName->selectAll();
}

QString TDesignSaveFileForm::CheckFileName(const QString &name)
{
    // The names become parts of server paths and request lines, so one rule holds whatever the
    // platform of the client.
    return IsValidFileName(name) ? QString() : Ln(QStringLiteral("Invalid file name."));
}

bool TDesignSaveFileForm::FileExists(const QString &root, const QString &path)
{
    TCommand command;
    if (!command.Run({QStringLiteral("CHECK FILE"), QStringLiteral("FILE=") + root + u'\\' + path},
                     true))
        return false;
    const TCommandTable &table = command.Table();
    const int field = table.FindFieldIndex(QStringLiteral("Exists"));
    if (field < 0 || table.RecordCount() < 1)
        return false;
    // The reply may carry the flag as a boolean or as text, so both forms are read.
    const TVariant &value = table.Value(0, field);
    return value.IsBoolean() ? value.AsBoolean() : TextToBool(value.ToText());
}

void TDesignSaveFileForm::ButtonOkClick()
{
    const QString name = FEditName->text().trimmed();
    if (name.isEmpty()) {
        ShowError(Ln(QStringLiteral("File name is empty.")));
        return;
    }
    const QString refusal = CheckFileName(name);
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    // From here on the trimmed name is used, so the path that is checked is also the path that is
    // chosen.
    const QString path = JoinPath(Path().join(u'\\'), name);
    if (FileExists(Root(), path)) {
        if (!FSaveAs) {
            ShowError(Ln(QStringLiteral("File already exists.")));
            return;
        }
        if (ConfirmDialog(Ln(QStringLiteral("File already exists. Overwrite?")),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    Choose(path);
}

void TDesignSaveFileForm::TreeFilesClick(QTreeWidgetItem *item)
{
    if (FileItemTagOf(item) != WorksheetItemTag)
        return;
    FEditName->setText(item->text(0));
    FEditName->selectAll();
    FEditName->setFocus();
}

// For a new file an existing name would be refused anyway, so a double click does nothing there.
// In "Save As" it leads to the overwrite question.
void TDesignSaveFileForm::FileDoubleClick(QTreeWidgetItem *item)
{
    if (!FSaveAs)
        return;
    TreeFilesClick(item);
    ButtonOkClick();
}

bool AskServerFileName(const QString &root, const QString &path, bool save, bool saveAs,
                       QString &result)
{
    int answer = mrCancel;
    if (save) {
        const auto form = std::make_unique<TDesignSaveFileForm>();
        form->LoadFile(root, path, saveAs);
        answer = form->exec();
    } else {
        const auto form = std::make_unique<TDesignLoadFileForm>();
        form->LoadFile(root, path, false);
        answer = form->exec();
    }
    if (answer != mrOk)
        return false;
    // The form is already freed here, so the path comes from DialogResultText. After a cancel the
    // caller's result stays as it was.
    result = DialogResultText;
    return true;
}
