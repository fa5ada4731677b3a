#pragma once

#include "IntControl.h"
#include "Messenger.h"
#include "UtilDesign.h"
#include "UtilForm.h"
#include "UtilFrameFile.h"

#include <QPointer>
#include <QStringList>

#include <array>

class TIntGrid;
class TIntPanel;
class TIntPanelSplitter;
class TRegistryIni;
class TPrintJob;
class QPrinter;

// A data object that keeps per-user view settings (record tables, trees, sparkline grids)
// implements this; the worksheet loads and saves them with its own, and with the selections of
// its filters (IIntFilter).
class IViewSettings
{
public:
    virtual ~IViewSettings() = default;
    virtual void LoadSettings(TRegistryIni &ini) = 0;
    virtual void SaveSettings(TRegistryIni &ini) = 0;
};

// A worksheet object with fix-ups of its own after its worksheet was read (identities of new
// columns, series and values, captions and widths of grid columns); the worksheet calls it
// first among the fix-ups of each object.
class ILoadedObject
{
public:
    virtual ~ILoadedObject() = default;
    virtual void NormaliseLoaded() = 0;
};

// A worksheet object that can be printed (charts, map charts, grids, tables, trees).
class IPrintableObject
{
public:
    virtual ~IPrintableObject() = default;
    virtual bool Printable() const = 0;
    // Prints the object on its own (after the print dialog when asked to).
    virtual void Print(bool dialog) = 0;
    // Prints the object's pages into a job that the worksheet shares among its objects.
    virtual void PrintPages(TPrintJob &job) = 0;
    // Whether the worksheet's print of all its objects takes this one.
    virtual bool PrintedWithWorksheet() const { return true; }
};

// A data object that holds a server query (charts, map charts, grids, tables, trees, values).
class IDataObject
{
public:
    virtual ~IDataObject() = default;
    virtual void Disconnect() = 0;
};

// The worksheet: owns every object placed on it, loads itself from its file on the server and
// saves itself back, keeps an undo history of its text form and the user's view settings. Its
// texts are the worksheet's own words: translating the window it sits in leaves them alone.
class TIntFrame : public TControl, public IMessengerFrame, public IFrameFile, public IFormFrame
{
    Q_OBJECT
    Q_INTERFACES(IFormFrame)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(int Version READ Version WRITE SetVersion)
    Q_CLASSINFO("Default.Version", "1")
    Q_PROPERTY(QStringList Infos READ Infos WRITE SetInfos)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "False")
    Q_PROPERTY(double PanelWidth READ PanelWidth WRITE SetPanelWidth STORED false)

public:
    // The undo history keeps this many texts; a longer text than UndoTextLimit empties it.
    static constexpr int UndoCount = 10;
    static constexpr qsizetype UndoTextLimit = 10000000;

    explicit TIntFrame(QWidget *parent = nullptr);
    ~TIntFrame() override;

    QString IntOptions() const { return QStringLiteral("ioEditPaste"); }
    int Version() const { return FVersion; }
    // 0 or less is kept as 1.
    void SetVersion(int value) { FVersion = value <= 0 ? 1 : value; }
    QStringList Infos() const { return FInfos; }
    void SetInfos(const QStringList &value);
    bool LoadSaveSettings() const override { return FLoadSaveSettings; }
    void SetLoadSaveSettings(bool value) { FLoadSaveSettings = value; }
    // Width of the side panel; -1 without one.
    double PanelWidth() const;
    void SetPanelWidth(double value);

    bool Loading() const { return FLoading; }
    void SetLoading(bool value) override { FLoading = value; }
    bool Start() const { return FStart; }
    void SetStart(bool value) { FStart = value; }
    // The designer tab page that shows the worksheet.
    QWidget *Tab() const { return FTab; }
    void SetTab(QWidget *tab) { FTab = tab; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &value);
    // The part of FileName after its last "\".
    QString FileCaption() const;
    bool Modified() const { return FModified; }
    void SetModified(bool value);
    // The tab's text: FileCaption, with "*" when modified.
    QString TabCaption() const;
    TIntPanel *Panel() const;
    TIntPanelSplitter *PanelSplitter() const;

    // A new, empty worksheet: client-aligned, with a side panel and its splitter.
    void Init();
    bool Load(bool start);
    bool Save();
    void AddModified();
    void UpdateTabCaption();
    // Frees every object the worksheet owns.
    void Clear();
    void Disconnect();
    void Refresh();
    // The data objects let go of what they hold and query again as on opening the worksheet;
    // the objects, their changes and the modified flag stay.
    void QueryAgain();
    // No direct child is a worksheet object besides the side panel and its splitter.
    bool CheckEmpty() const;
    void CheckPanel() override;

    void AddUndo();
    void AddUndo(bool clearRedo);
    void AddRedo();
    // Read the text back into the worksheet; the objects read come alive as on opening it, the
    // data objects with their data.
    void Undo();
    void Redo();
    // The undo texts, newest first, and the redo text.
    const std::array<QString, UndoCount> &UndoTexts() const { return FUndo; }
    QString RedoText() const { return FRedo; }

    void LoadSettings(const QString &file, bool refresh) override;
    void SaveSettings(const QString &file);
    // The worksheet (when it has the option) and every owned control with it, by name.
    void LoadOptionObjects(QStringList &names, QList<QObject *> &objects,
                           const QString &option) const;
    void Print();
    // Prints the objects in order into one job on the printer.
    static void PrintObjects(const QList<QObject *> &objects, QPrinter &printer);

    // Every component the worksheet owns, in ownership order.
    QList<QObject *> OwnedComponents() const;

    QObjectList MessengerComponents() const override;
    bool MessengerOwns(const QObject *object) const override;
    QObject *FrameObject() override { return this; }
    void NormaliseLoadedObjects() override;
    void StackForPhone() override;

signals:
    // The tab's text should change (file name or modified flag changed).
    void TabCaptionChanged(const QString &caption);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int FVersion = 1;
    QStringList FInfos;
    bool FLoadSaveSettings = false;
    bool FLoading = false;
    bool FStart = false;
    QPointer<QWidget> FTab;
    QString FFileName;
    bool FModified = false;
    std::array<QString, UndoCount> FUndo;
    QString FRedo;

    TDropRule DropRule() const;
    bool ReadText(const QString &text);
    // The side panel is not shown or hidden by size: the desktop layout, or the fly-out holds it.
    bool PanelLeftAlone() const;
    // Phone: shows the side panel exactly when the worksheet is wider than high, with the
    // matching panel buttons; true when the panel's visibility changed.
    bool FitPanel();
};

// The dialogs that load and save named views of a worksheet (desktop: modal; phone: a page that
// frees itself). The dialogs register them; without them nothing opens.
class IFrameSettingsDialogs
{
public:
    virtual ~IFrameSettingsDialogs() = default;
    virtual void OpenLoadSettings(TIntFrame *frame) = 0;
    virtual void OpenSaveSettings(TIntFrame *frame) = 0;
};
void SetFrameSettingsDialogs(IFrameSettingsDialogs *dialogs);
// The worksheet of the object: the object itself when it is one, else its owner when that is
// one; the dialog opens for it. Nothing for any other object.
void OpenLoadSettingsDialog(QObject *object);
void OpenSaveSettingsDialog(QObject *object);

// Whether every tab page on the way from the object up to its worksheet is the shown page of its
// tab control.
bool IsOnShownTab(const QObject *object);

// The height factor of an object's row in the stacked phone layout.
double PhoneRowFactor(const QObject *object);
