#pragma once

#include "UtilDesign.h"
#include "UtilFile.h"
#include "UtilForm.h"

#include <QPointer>
#include <QTabWidget>

#include "IntFrame.h"

// What the tab control needs of the main window and its panels. The main window implements it
// and hands it over with SetHost; every call has an empty default so that a host only implements
// what it has.
class IDesignTabsHost
{
public:
    virtual ~IDesignTabsHost() = default;
    // The files panel reads the server's worksheet files again.
    virtual void UpdateFiles() {}
    // Shows or hides the phone's side-panel buttons.
    virtual void ShowPanelButtons(bool panel, bool decInc)
    {
        Q_UNUSED(panel)
        Q_UNUSED(decInc)
    }
    // Switches design mode (desktop only).
    virtual void SwitchDesignMode(bool on) { Q_UNUSED(on) }
    // Asks for a worksheet name below the root folder: the open dialog (saveAs false, load true)
    // or the save dialog. True with the chosen path on OK.
    virtual bool AskFileName(const QString &root, const QString &path, bool save, bool saveAs,
                             QString &result)
    {
        Q_UNUSED(root)
        Q_UNUSED(path)
        Q_UNUSED(save)
        Q_UNUSED(saveAs)
        Q_UNUSED(result)
        return false;
    }
};

// One tab: the worksheet it shows.
class TDesignTab : public QWidget
{
    Q_OBJECT

public:
    explicit TDesignTab(QWidget *parent = nullptr);
    TIntFrame *Frame() const { return FFrame; }
    void SetFrame(TIntFrame *frame);
    // The worksheet's file was deleted on the server while it was open: a save asks for a name
    // instead of writing the old file again.
    bool FileDeleted() const { return FFileDeleted; }
    void SetFileDeleted(bool value) { FFileDeleted = value; }

private:
    QPointer<TIntFrame> FFrame;
    bool FFileDeleted = false;
};

// The tabs of the open worksheets. Their texts are file names, never translated.
class TDesignTabControl : public QTabWidget, public IDesignTabs, public IUntranslatedTabs
{
    Q_OBJECT
    Q_INTERFACES(IUntranslatedTabs)

public:
    explicit TDesignTabControl(QWidget *parent = nullptr);
    ~TDesignTabControl() override;

    void SetHost(IDesignTabsHost *host) { FHost = host; }

    TDesignTab *Tab(int index) const;
    int TabCount() const { return count(); }
    bool IsTabShown(int index) const { return isTabVisible(index); }
    TDesignTab *StartTab() const;
    TIntFrame *StartFrame() const;
    TDesignTab *FocusedTab() const;
    TIntFrame *FocusedFrame() const override;
    QString FocusedFile() const;
    QString FocusedCaption() const;
    int VisibleTabCount() const;
    // The worksheets of the visible tabs, in tab order.
    QObjectList VisibleFrames() const;

    // After a logon: the connection's start worksheet, or design mode when it names none.
    void OpenStartWorksheet();
    // After a logon: the worksheets kept open through a lost logon ask the new one for their
    // data, as freshly opened ones do.
    void QueryKeptWorksheets();
    // Opens the worksheet in a tab, or shows its tab when it is open already.
    void Load(const QString &fileName, bool start);
    // Asks for a worksheet with the open dialog and opens it.
    void Load();
    // Asks for the name of a new worksheet with the save dialog and creates it.
    void New(const QString &startPath);
    // Creates a new worksheet of that name with the default layouts and saves it. False when the
    // save failed (the new tab is closed again) or the name is open already (its tab is shown).
    bool NewFile(const QString &fileName);
    // Saves the focused worksheet. A failed save keeps the tab, the worksheet and its changes.
    // A worksheet whose file was deleted is saved under the name the save dialog gives.
    bool Save();
    // Asks for a new name with the save dialog and saves under it.
    void SaveAs();
    // Saves the focused worksheet under the new name; on failure the old name stays.
    bool SaveAsFile(const QString &fileName);
    // Saves every open worksheet; for one whose file was deleted it asks for the name as Save
    // does, on that worksheet's tab. The focused tab stays focused.
    void SaveAll();
    bool Close(TCloseKind kind);
    bool CloseAll(TCloseKind kind);
    // Closes every worksheet without unsaved changes and keeps those with changes open, asking
    // nothing: for a logon that ended without the user, when no server takes a save.
    void CloseUnmodified();

    void AddModified() override;
    void AddUndo();
    void Undo();
    void Redo();
    void CheckTabs() override;
    void CheckPanel();
    void ShowPanelButtons(bool panel, bool decInc) override;

    // The files panel renamed a worksheet file or a folder: the open worksheets of that file, or
    // in that folder, take the new path (their tab shows it, and a save writes the new file).
    void FileRenamed(const QString &oldPath, const QString &newPath);
    // The files panel deleted a worksheet file or a folder: the open worksheets of it stay open
    // with their content, flagged as modified, and their next save asks for a name.
    void FileDeleted(const QString &path);

    TDesignTab *FindFileTab(const QString &fileName) const;
    TDesignTab *AddFileTab(const QString &fileName);

    // The default layouts of a new worksheet: "GridFilter" in the side panel, "GridWorksheet" in
    // the worksheet.
    static void AddDefaultLayouts(TIntFrame *frame);

private:
    IDesignTabsHost *FHost = nullptr;

    void TabChanged(int index);
    void RemoveTab(TDesignTab *tab);
    // Removes a tab whose worksheet never opened and shows its neighbour.
    void DropTab(TDesignTab *tab);
    void ActivateNeighbourTab(int index);
    bool DesignerRight() const;
};

// The program's one tab control of open worksheets; none before the main window makes it.
extern QPointer<TDesignTabControl> GlobalDesignTabControl;
