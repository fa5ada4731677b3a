#pragma once

#include "PanelTree.h"

#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>

// The tags of the items of the server file trees (files panel, open and save dialogs): a folder
// or a worksheet file. The drag of a file item carries the file tag.
inline constexpr int FolderItemTag = 60;
inline constexpr int WorksheetItemTag = 61;
// The item data roles (column 0) under which the trees keep an item's tag and its path below the
// root folder ("Sales\2024\Plan").
inline constexpr int ItemTagRole = 0x0100 + 60;       // Qt::UserRole + 60
inline constexpr int ItemTagStringRole = 0x0100 + 61; // Qt::UserRole + 61

// The root folder of the worksheet files on the server.
inline const QString WorksheetRootFolder = QStringLiteral("App");

// The image of a folder or a file item in the main window's image list, by the item's tag.
int FileItemImageIndex(int tag);
QIcon FileItemImage(int tag);

// The server folder below `root` that `path` names: the root alone for an empty path, else
// root + "\" + the names joined with "\".
QString ServerFolder(const QString &root, const QStringList &path);
// The input lines that list one server folder: "SHOW FILES", "DIRECTORY=" + folder (no
// brackets), "SUBDIRECTORIES=False".
QStringList ShowFilesInput(const QString &folder);
// One entry of a server folder: a folder or a worksheet file.
struct TServerFileEntry
{
    int Tag = 0;  // FolderItemTag or WorksheetItemTag
    QString Name; // the server's "Name", shown as the item's text
    QString Path; // the path below the root folder ("Sales\2024\Plan")
};
// Reads the folders and files of root\path (one level) in the server's order; entries of other
// kinds are skipped. A failed request has shown its message and gives false; a reply without the
// columns "Kind", "Name" and "File" gives no entries.
bool ReadServerFolder(const QString &root, const QStringList &path,
                      QList<TServerFileEntry> &entries);
// The rename dialog for the folder or file of the item below the root; true after OK (the name
// changed on the server), with its new path below the root in newPath when given. Nothing for no
// item.
bool RenameServerFile(const QString &root, const QTreeWidgetItem *item, QString *newPath = nullptr);
// Asks "Delete "%s"?" and deletes the folder or file of the item below the root; true when the
// server deleted it. Nothing for no item.
bool DeleteServerFile(const QString &root, const QTreeWidgetItem *item);
// Empties the tree and fills it with the folders and files of root\path (one level): folders
// first, then files, each by text without regard to case. A failed request has shown its
// message and leaves the tree empty; a reply without the columns "Kind", "Name" and "File" fills
// nothing. True when the request succeeded.
bool FillFileTree(QTreeWidget *tree, const QString &root, const QStringList &path);
// The selected item of the tree; none when nothing is selected (the current item alone, which
// the view may set by itself, does not count).
QTreeWidgetItem *SelectedFileItem(const QTreeWidget *tree);
// The tag (FolderItemTag, WorksheetItemTag, 0 for none) and the path of an item; 0 and empty for
// no item.
int FileItemTagOf(const QTreeWidgetItem *item);
QString FileItemPathOf(const QTreeWidgetItem *item);

// The desktop's files panel: the worksheet files on the server, one folder at a time below
// "App". A double-click steps into a folder or opens a worksheet in a tab; the main window's
// "Worksheets" menu bar and pop-up menu offer back, new, rename and delete. It fills itself on
// logon, only for users with the designer right, and empties itself on logoff; the folder shown
// survives both.
//
// The main window connects the items of the menu bar and the pop-up menu to the public slots
// below (MenuFilesBack -> DeletePath, MenuFilesNew -> NewFile, MenuFilesRename -> RenameFile,
// MenuFilesDelete -> DeleteFile), with Qt::UniqueConnection, so that a second wiring of the same
// item does nothing twice.
class TWorkFiles : public TPanelTree
{
    Q_OBJECT

public:
    explicit TWorkFiles(QWidget *parent = nullptr);

    // The label that shows the folder.
    void SetLabelPath(QLabel *label);
    // The pop-up menu of the tree (right click).
    void SetPopupMenu(QMenu *menu);
    QLabel *LabelPath() const { return FLabelPath; }

    // The folder names from the root down to the folder shown; empty at the root.
    const QStringList &Path() const { return FPath; }
    // The folder shown, below "App", joined with "\"; empty at the root.
    QString GetPath() const;
    // The start path of a new worksheet: the folder shown and the translated "New".
    QString NewFilePath() const;

public slots:
    // Reads the folder shown again.
    void UpdateFiles();
    // Opens the selected worksheet file in a tab (nothing for a folder or no selection).
    void OpenFile();
    // Renames the selected folder or file with the rename dialog; after OK the open worksheets
    // of that file (or in that folder) take the new name, and the panel re-reads.
    void RenameFile();
    // Deletes the selected folder or file after asking; after success the open worksheets of it
    // are marked as having no file (see TDesignTabControl::FileDeleted), and the panel re-reads.
    void DeleteFile();
    // One folder up (nothing at the root), then re-reads.
    void DeletePath();
    // Back to the root, then re-reads.
    void ClearPath();
    // Into the sub-folder of that name, then re-reads.
    void PushPath(const QString &name);
    // "New": the save dialog for a new worksheet, opened in the folder shown.
    void NewFile();

protected:
    void FillPanel() override { UpdateFiles(); }
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void ItemDoubleClicked(QTreeWidgetItem *item);
    void ShowPath();

    QStringList FPath;
    QPointer<QLabel> FLabelPath;
    QPointer<QMenu> FPopupMenu;
};
