#pragma once

#include "DialogFrame.h"

#include <QPointer>
#include <QStringList>

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

// What the open and the save dialog share: a browser of one server folder at a time below a
// root folder, with "Back" and "Root" in a menu bar and a pop-up menu, the path below the root
// above the tree, and OK and Cancel below it. The chosen path below the root goes to the opener
// through DialogResultText with modal result OK. Geometry is kept in the settings section named
// after the form.
class TDesignFileForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesignFileForm(const QString &name, const QString &caption);

    QString Root() const { return FRoot; }
    // The folder names below the root of the folder shown.
    const QStringList &Path() const { return FPath; }

    QMenuBar *MenuBarFiles() const { return FMenuBarFiles; }
    QAction *MenuFilesBack() const { return FMenuFilesBack; }
    QAction *MenuFilesRoot() const { return FMenuFilesRoot; }
    QMenu *PopupFiles() const { return FPopupFiles; }
    QLineEdit *EditPath() const { return FEditPath; }
    QTreeWidget *TreeFiles() const { return FTreeFiles; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }

    void ButtonCancelClick() override;
    // One folder up (nothing at the root), then refills.
    void MenuFilesBackClick();
    // Back to the root, then refills.
    void MenuFilesRootClick();
    // A folder item: steps into it; a file item: FileDoubleClick.
    void TreeFilesDblClick(QTreeWidgetItem *item);

protected:
    // Reads the folder shown into the tree and shows its path.
    void FillTree();
    void SetRoot(const QString &root) { FRoot = root; }
    void SetPath(const QStringList &path) { FPath = path; }
    // What a double-click on a file item does.
    virtual void FileDoubleClick(QTreeWidgetItem *item) = 0;
    // The bottom panel, for the subclass's own controls before the buttons.
    QVBoxLayout *BottomLayout() const { return FBottomLayout; }
    // The row of buttons at the bottom (OK and Cancel on the right).
    QHBoxLayout *ButtonsLayout() const { return FButtonsLayout; }
    // Ends the dialog with the path below the root as its result.
    void Choose(const QString &path);

private:
    QString FRoot;
    QStringList FPath;
    QPointer<QMenuBar> FMenuBarFiles;
    QPointer<QAction> FMenuFilesBack;
    QPointer<QAction> FMenuFilesRoot;
    QPointer<QMenu> FPopupFiles;
    QPointer<QLineEdit> FEditPath;
    QPointer<QTreeWidget> FTreeFiles;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QVBoxLayout *FBottomLayout = nullptr;
    QHBoxLayout *FButtonsLayout = nullptr;
};
