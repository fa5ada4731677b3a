/*
 * Asks for a new name for one file and sends the rename request itself, so OK closes the dialog
 * only after the request has succeeded. LoadFile splits the file's path into the directory and the
 * name shown, and keeps the whole path for the request. Characters that would upset the request
 * are stopped twice, by eventFilter while typing and by CheckNewName on OK. After OK the opener
 * can get the renamed file's path from NewFile.
 */
#include "DesignRenameFileForm.h"

#include "Command.h"
#include "Language.h"
#include "LogonControls.h"
#include "UtilFile.h"
#include "UtilMessage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *NewEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TDesignRenameFileForm::TDesignRenameFileForm()
    : TDesktopForm(QStringLiteral("DesignRenameFileForm"), false)
{
    setWindowTitle(QStringLiteral("Rename"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(272, 151);

    auto *layout = new QVBoxLayout(this);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("PanelClient"));
    auto *grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    FEditDirectory = NewEdit(QStringLiteral("EditDirectory"), client);
    // Directory and old name are for display only; the request is built from FRoot and FFile, not
    // from these edits.
    FEditDirectory->setEnabled(false);
    FEditOld = NewEdit(QStringLiteral("EditOld"), client);
    FEditOld->setEnabled(false);
    FEditNew = NewEdit(QStringLiteral("EditNew"), client);
    grid->addWidget(NewLabel(QStringLiteral("LabelDirectory"), QStringLiteral("Directory"), client),
                    0, 0);
    grid->addWidget(FEditDirectory, 0, 1);
    grid->addWidget(NewLabel(QStringLiteral("LabelOld"), QStringLiteral("Old Name"), client), 1, 0);
    grid->addWidget(FEditOld, 1, 1);
    grid->addWidget(NewLabel(QStringLiteral("LabelNew"), QStringLiteral("New Name"), client), 2, 0);
    grid->addWidget(FEditNew, 2, 1);
    layout->addWidget(client, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), bottom);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), bottom);
    buttons->addStretch();
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addWidget(bottom);

    connect(FButtonOk, &QPushButton::clicked, this, &TDesignRenameFileForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesignRenameFileForm::ButtonCancelClick);
    // Enter and Escape in the new name run OK and Cancel; eventFilter holds back the keys that
    // would break the request line first.
    BindEditKeys({FEditNew});

    FormCreate();
    FEditNew->setFocus();
}

// Prepares the dialog for one file given by its path below the root. Sales\2024\Plan gives the
// directory Sales\2024 and the name Plan; a file directly below the root has no backslash, so its
// directory is empty and the whole path is its name.
void TDesignRenameFileForm::LoadFile(const QString &root, const QString &file)
{
    const QString path = PathSlashes(file);
    FRoot = root;
    const qsizetype last = path.lastIndexOf(u'\\');
    FDirectory = last >= 0 ? path.left(last) : QString();
    FFile = path;
    const QString name = last >= 0 ? path.mid(last + 1) : path;
    FEditDirectory->setText(FDirectory);
    FEditOld->setText(name);
    // The new name starts as the old one, ready to be edited.
    FEditNew->setText(name);
}

// Returns an empty string for an acceptable name, otherwise the message to show. Trimming serves
// only the test for blanks; the name itself is checked and later sent with its spaces.
QString TDesignRenameFileForm::CheckNewName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return Ln(QStringLiteral("File name is empty."));
    return IsValidFileName(name) ? QString() : Ln(QStringLiteral("Invalid file name."));
}

void TDesignRenameFileForm::ButtonOkClick()
{
    FButtonOk->setFocus();
    // The keys are held back while typing, but a pasted or dropped name reaches the edit whole:
    // it is checked here before anything is sent.
    const QString name = FEditNew->text();
    const QString refusal = CheckNewName(name);
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        // The focus went to the OK button above; it returns to the edit so that the name can be
        // corrected at once.
        FEditNew->setFocus();
        return;
    }
    TCommand command;
    // With the root Files, the file Sales\Plan and the new name Budget, the parameters are
    // FILE=[Files\Sales\Plan] and NAME=[Budget]. The old file is given by its full path, the new
    // name without a folder. When Run fails, the dialog stays open with the typed name.
    if (!command.Run({QStringLiteral("RENAME FILE"),
                      QStringLiteral("FILE=[") + FRoot + u'\\' + FFile + u']',
                      QStringLiteral("NAME=[") + name + u']'},
                     true))
        return;
    done(mrOk);
}

// Joins the unchanged directory with the edit's current text, so the result is below the root and
// does not contain it. It matches the renamed file only after the dialog has ended with OK.
QString TDesignRenameFileForm::NewFile() const
{
    return JoinPath(FDirectory, FEditNew->text());
}

void TDesignRenameFileForm::ButtonCancelClick()
{
    done(mrCancel);
}

bool TDesignRenameFileForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEditNew && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Brackets enclose the values in the request and "=" separates them from their keys.
        // Returning true swallows the key press before the edit sees it; other events go on to the
        // base class.
        if (text.size() == 1 && (text == u"=" || text == u"[" || text == u"]"))
            return true;
    }
    return TDesktopForm::eventFilter(watched, event);
}
