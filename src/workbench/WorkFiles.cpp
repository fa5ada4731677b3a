/*
 * Lists server folders one level at a time and runs the open, rename, delete and drag actions on
 * their entries. The free functions take the root and the path as arguments, so they serve any
 * tree; the panel adds the folder currently shown as its own state. Navigation changes that path
 * first and then reads the folder again. Each item carries its tag and its path below the root,
 * and the actions work from these. Rename and delete go to the server first, then inform the open
 * tabs, and refill the tree last, which destroys the old items.
 */
#include "WorkFiles.h"

#include "Command.h"
#include "Connection.h"
#include "DesignRenameFileForm.h"
#include "DesignTabControl.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilFile.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "UtilText.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

// Passing the tree to the constructor appends the item at the top level and makes the tree its
// owner. The image index is kept next to the icon as plain data.
QTreeWidgetItem *NewFileItem(QTreeWidget *tree, const QString &text, int tag, const QString &path)
{
    auto *item = new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setIcon(0, FileItemImage(tag));
    item->setData(0, ImageIndexRole, FileItemImageIndex(tag));
    item->setData(0, ItemTagRole, tag);
    item->setData(0, ItemTagStringRole, path);
    return item;
}

} // namespace

int FileItemImageIndex(int tag)
{
    return tag == FolderItemTag ? FolderImageIndex : FileImageIndex;
}

// Without a main window there is no image list, so the item gets an empty icon.
QIcon FileItemImage(int tag)
{
    IMainWindowHost *host = MainWindowHost();
    return host ? QIcon(host->MenuImage(FileItemImageIndex(tag))) : QIcon();
}

QString ServerFolder(const QString &root, const QStringList &path)
{
    // The root "App" with the path "Sales", "2024" gives "App\Sales\2024". The empty path is
    // handled apart because joining it would leave a trailing "\".
    return path.isEmpty() ? root : root + u'\\' + path.join(u'\\');
}

QStringList ShowFilesInput(const QString &folder)
{
    return {QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=") + folder,
            QStringLiteral("SUBDIRECTORIES=False")};
}

bool ReadServerFolder(const QString &root, const QStringList &path,
                      QList<TServerFileEntry> &entries)
{
    // Emptied before the request, so a failure cannot leave entries of an earlier folder behind.
    entries.clear();
    TCommand command;
    if (!command.Run(ShowFilesInput(ServerFolder(root, path)), true))
        return false;
    const TCommandTable &table = command.Table();
    const int kindField = table.FindFieldIndex(QStringLiteral("Kind"));
    const int nameField = table.FindFieldIndex(QStringLiteral("Name"));
    const int fileField = table.FindFieldIndex(QStringLiteral("File"));
    // Missing columns still count as success: the result tells whether the request ran, not
    // whether it brought entries.
    if (kindField < 0 || nameField < 0 || fileField < 0)
        return true;
    // The root is left out on purpose, since item paths are relative to it and DeleteServerFile
    // puts the root in front again.
    const QString folder = path.join(u'\\');
    for (int record = 0; record < table.RecordCount(); ++record) {
        const QString kind = table.Value(record, kindField).ToText();
        // The kind is compared without regard to case, and 0 marks a record to skip.
        const int tag = SameTextNoCase(kind, QStringLiteral("Directory")) ? FolderItemTag
                        : SameTextNoCase(kind, QStringLiteral("File"))    ? WorksheetItemTag
                                                                          : 0;
        if (tag == 0)
            continue;
        // The shown text comes from "Name" but the path from "File", so later requests must use
        // the path.
        entries.append({tag, table.Value(record, nameField).ToText(),
                        JoinPath(folder, table.Value(record, fileField).ToText())});
    }
    return true;
}

bool FillFileTree(QTreeWidget *tree, const QString &root, const QStringList &path)
{
    if (!tree)
        return false;
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();
    QList<TServerFileEntry> entries;
    // A failed read gives an empty list, so the lines below run in either case and repainting is
    // always restored.
    const bool success = ReadServerFolder(root, path, entries);
    for (const TServerFileEntry &entry : std::as_const(entries))
        NewFileItem(tree, entry.Name, entry.Tag, entry.Path);
    SortTreeFile(tree);
    tree->setUpdatesEnabled(updates);
    return success;
}

QTreeWidgetItem *SelectedFileItem(const QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected =
        tree ? tree->selectedItems() : QList<QTreeWidgetItem *>();
    return selected.isEmpty() ? nullptr : selected.first();
}

int FileItemTagOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemTagRole).toInt() : 0;
}

QString FileItemPathOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemTagStringRole).toString() : QString();
}

bool RenameServerFile(const QString &root, const QTreeWidgetItem *item, QString *newPath)
{
    // This also turns away a null item, whose tag reads as 0.
    if (FileItemTagOf(item) == 0)
        return false;
    const auto form = std::make_unique<TDesignRenameFileForm>();
    form->LoadFile(root, FileItemPathOf(item));
    if (form->exec() != mrOk)
        return false;
    // Read while the dialog still exists, as it is destroyed on return. After a cancel newPath is
    // left untouched.
    if (newPath)
        *newPath = form->NewFile();
    return true;
}

bool DeleteServerFile(const QString &root, const QTreeWidgetItem *item)
{
    if (FileItemTagOf(item) == 0)
        return false;
    if (ConfirmDialog(LnFormat(QStringLiteral("Delete \"%s\"?"), {item->text(0)}),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    TCommand command;
    // The name is sent in brackets, for example "FILE=[App\Sales\Plan]". The item stays in the
    // tree; removing it from view is up to the caller.
    return command.Run({QStringLiteral("DELETE FILE"),
                        QStringLiteral("FILE=[") + root + u'\\' + FileItemPathOf(item) + u']'},
                       true);
}

TWorkFiles::TWorkFiles(QWidget *parent)
    : TPanelTree(parent)
{
    setObjectName(QStringLiteral("WorkFiles"));
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TWorkFiles::ItemDoubleClicked);
    // For a scrolling view Qt reports the point in viewport coordinates, so the viewport does the
    // mapping. The menu is looked up at each click, which lets SetPopupMenu be called after
    // construction.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        if (FPopupMenu)
            FPopupMenu->popup(viewport()->mapToGlobal(point));
    });
}

void TWorkFiles::SetLabelPath(QLabel *label)
{
    // Only a guarded pointer is kept: the panel does not own the label, and the pointer turns null
    // when the label is destroyed.
    FLabelPath = label;
}

void TWorkFiles::SetPopupMenu(QMenu *menu)
{
    FPopupMenu = menu;
}

QString TWorkFiles::GetPath() const
{
    return FPath.join(u'\\');
}

QString TWorkFiles::NewFilePath() const
{
    // At the root the proposal is the bare name: a leading "\" would name an empty folder.
    return JoinPath(GetPath(), Ln(QStringLiteral("New")));
}

void TWorkFiles::ShowPath()
{
    if (FLabelPath)
        FLabelPath->setText(GetPath());
}

void TWorkFiles::UpdateFiles()
{
    // The result is not needed: after a failed read the tree is empty while the path and the label
    // still name the folder, so the user can step back or refresh.
    FillFileTree(this, WorksheetRootFolder, FPath);
    ShowPath();
}

void TWorkFiles::PushPath(const QString &name)
{
    FPath.append(name);
    UpdateFiles();
}

void TWorkFiles::DeletePath()
{
    if (FPath.isEmpty())
        return;
    FPath.removeLast();
    UpdateFiles();
}

void TWorkFiles::ClearPath()
{
    FPath.clear();
    UpdateFiles();
}

void TWorkFiles::ItemDoubleClicked(QTreeWidgetItem *item)
{
    switch (FileItemTagOf(item)) {
    case FolderItemTag:
        // This call refills the tree and deletes the item, so the item must not be used
        // afterwards.
        PushPath(item->text(0));
        break;
    case WorksheetItemTag:
        // OpenFile works from the selection and not from the clicked item, hence this step before
        // it.
        setCurrentItem(item);
        OpenFile();
        break;
    default:
        break;
    }
}

void TWorkFiles::OpenFile()
{
    const QTreeWidgetItem *item = SelectedFileItem(this);
    if (FileItemTagOf(item) != WorksheetItemTag || !GlobalDesignTabControl)
        return;
    GlobalDesignTabControl->Load(FileItemPathOf(item), false);
}

void TWorkFiles::RenameFile()
{
    const QTreeWidgetItem *item = SelectedFileItem(this);
    // Copied before the dialog runs, because the tabs need the old path to find the worksheets
    // concerned. The item pointer is invalid once UpdateFiles has run.
    const QString oldPath = FileItemPathOf(item);
    QString newPath;
    if (!RenameServerFile(WorksheetRootFolder, item, &newPath))
        return;
    if (GlobalDesignTabControl)
        GlobalDesignTabControl->FileRenamed(oldPath, newPath);
    UpdateFiles();
}

void TWorkFiles::DeleteFile()
{
    const QTreeWidgetItem *item = SelectedFileItem(this);
    // Kept as a copy for the tabs, which are told only after the server has confirmed the
    // deletion.
    const QString path = FileItemPathOf(item);
    if (!DeleteServerFile(WorksheetRootFolder, item))
        return;
    if (GlobalDesignTabControl)
        GlobalDesignTabControl->FileDeleted(path);
    UpdateFiles();
}

void TWorkFiles::NewFile()
{
    if (GlobalDesignTabControl)
        GlobalDesignTabControl->New(NewFilePath());
}

void TWorkFiles::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    const QTreeWidgetItem *item = SelectedFileItem(this);
    // Folders and files can both be dragged; Kind tells the drop target which one it gets. Tag 0
    // covers an empty selection, so the item is valid below.
    const int tag = FileItemTagOf(item);
    if (tag == 0)
        return;
    TDragItem dragged;
    dragged.Source = TDragItem::FileItem;
    dragged.Kind = tag;
    dragged.Text = item->text(0);
    dragged.Path = FileItemPathOf(item);
    auto *drag = new QDrag(this);
    drag->setMimeData(NewDragData(dragged));
    drag->setPixmap(item->icon(0).pixmap(16, 16));
    drag->exec(Qt::CopyAction);
}
