#include "DesignTabControl.h"

#include "Connection.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntPanel.h"
#include "Language.h"
#include "UtilComponents.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilValue.h"
#include "WorkFiles.h"

#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

QPointer<TDesignTabControl> GlobalDesignTabControl;

namespace {

QString FileKey(const QString &fileName)
{
    return fileName.trimmed().toUpper();
}

// Tabs no wider than about 30 characters: a long worksheet name is cut at its end in its tab (the
// whole name is the tab's tool tip) rather than pushing the other tabs out of sight. With many
// worksheets open the tabs narrow, but each keeps about 12 characters of its name; the bar
// scrolls the rest. The modified mark stays in sight: the name is cut before it.
class TCaptionTabBar : public QTabBar
{
public:
    explicit TCaptionTabBar(QWidget *parent)
        : QTabBar(parent)
    {
        // The names are cut here, not by the bar, which would cut the mark away first.
        setElideMode(Qt::ElideNone);
        setUsesScrollButtons(true);
    }

    int MaximumTabWidth() const { return fontMetrics().averageCharWidth() * 30; }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(std::min(size.width(), MaximumTabWidth()), size.height());
    }
    QSize minimumTabSizeHint(int index) const override
    {
        // The tab as wide as its shortest readable text instead of its whole text.
        const QSize size = tabSizeHint(index);
        const QFontMetrics metrics = fontMetrics();
        const QString text = tabText(index);
        const int frame = QTabBar::tabSizeHint(index).width() - metrics.horizontalAdvance(text);
        const int least = frame + metrics.horizontalAdvance(ShortestText(text));
        return QSize(std::min(size.width(), least), size.height());
    }
    void initStyleOption(QStyleOptionTab *option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        const QRect room = style()->subElementRect(QStyle::SE_TabBarTabText, option, this);
        option->text = FittedText(option->fontMetrics, option->text, room.width());
    }

private:
    static constexpr int LeastCharacters = 12;

    static bool Modified(const QString &text) { return text.endsWith(u'*'); }

    // The name's first characters, the cut mark and the modified mark.
    static QString ShortestText(const QString &text)
    {
        const qsizetype mark = Modified(text) ? 1 : 0;
        const QString name = text.chopped(mark);
        if (name.size() <= LeastCharacters + 1)
            return text;
        return name.left(LeastCharacters) + QChar(CutMark) + text.right(mark);
    }

    // The text in the width: whole, or the name cut at its end and the modified mark after it.
    static QString FittedText(const QFontMetrics &metrics, const QString &text, int width)
    {
        if (metrics.horizontalAdvance(text) <= width)
            return text;
        const qsizetype mark = Modified(text) ? 1 : 0;
        const QString star = text.right(mark);
        return metrics.elidedText(text.chopped(mark), Qt::ElideRight,
                                  width - metrics.horizontalAdvance(star)) +
               star;
    }
};

// The part of the file's path below the folder or file `path` (empty for the file itself); none
// when the file is neither that file nor in that folder.
std::optional<QString> PathBelow(const QString &file, const QString &path)
{
    const QString name = file.trimmed();
    const QString folder = PathSlashes(path).trimmed();
    if (folder.isEmpty() || name.size() < folder.size() ||
        QStringView(name).left(folder.size()).compare(folder, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (name.size() == folder.size())
        return QString();
    if (name.at(folder.size()) != u'\\')
        return std::nullopt;
    return name.mid(folder.size());
}

} // namespace

TDesignTab::TDesignTab(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TDesignTab::SetFrame(TIntFrame *frame)
{
    FFrame = frame;
    if (frame)
        layout()->addWidget(frame);
}

TDesignTabControl::TDesignTabControl(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new TCaptionTabBar(this));
    setDocumentMode(true);
    if (!DesktopMode)
        setTabPosition(QTabWidget::South);
    connect(this, &QTabWidget::currentChanged, this, &TDesignTabControl::TabChanged);
}

TDesignTabControl::~TDesignTabControl()
{
    if (DesignTabs() == this)
        SetDesignTabs(nullptr);
}

TDesignTab *TDesignTabControl::Tab(int index) const
{
    return qobject_cast<TDesignTab *>(widget(index));
}

TDesignTab *TDesignTabControl::StartTab() const
{
    for (int i = 0; i < count(); ++i) {
        if (Tab(i) && Tab(i)->Frame() && Tab(i)->Frame()->Start())
            return Tab(i);
    }
    return nullptr;
}

TIntFrame *TDesignTabControl::StartFrame() const
{
    return StartTab() ? StartTab()->Frame() : nullptr;
}

TDesignTab *TDesignTabControl::FocusedTab() const
{
    const int index = currentIndex();
    if (index < 0 || !isTabVisible(index))
        return nullptr;
    return Tab(index);
}

TIntFrame *TDesignTabControl::FocusedFrame() const
{
    return FocusedTab() ? FocusedTab()->Frame() : nullptr;
}

QString TDesignTabControl::FocusedFile() const
{
    return FocusedFrame() ? FocusedFrame()->FileName() : QString();
}

QString TDesignTabControl::FocusedCaption() const
{
    return FocusedFrame() ? FocusedFrame()->FileCaption() : QString();
}

int TDesignTabControl::VisibleTabCount() const
{
    int visible = 0;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            ++visible;
    }
    return visible;
}

QObjectList TDesignTabControl::VisibleFrames() const
{
    QObjectList frames;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i) && Tab(i) && Tab(i)->Frame())
            frames.append(Tab(i)->Frame());
    }
    return frames;
}

bool TDesignTabControl::DesignerRight() const
{
    return GlobalConnection && GlobalConnection->Designer();
}

void TDesignTabControl::OpenStartWorksheet()
{
    const QString start = GlobalConnection ? GlobalConnection->Worksheet().trimmed() : QString();
    if (FHost)
        FHost->SwitchDesignMode(start.isEmpty());
    if (!start.isEmpty())
        Load(start, true);
}

void TDesignTabControl::QueryKeptWorksheets()
{
    const QObjectList frames = VisibleFrames();
    if (frames.isEmpty())
        return;
    // One action for the user, as opening them was.
    const TUserAction action;
    ShowWaitGlyph(true);
    for (QObject *frame : frames) {
        if (auto *worksheet = qobject_cast<TIntFrame *>(frame))
            worksheet->QueryAgain();
    }
    HideWaitGlyph(true);
}

TDesignTab *TDesignTabControl::FindFileTab(const QString &fileName) const
{
    const QString key = FileKey(fileName);
    for (int i = 0; i < count(); ++i) {
        const TDesignTab *tab = Tab(i);
        if (isTabVisible(i) && tab && tab->Frame() && FileKey(tab->Frame()->FileName()) == key)
            return Tab(i);
    }
    return nullptr;
}

TDesignTab *TDesignTabControl::AddFileTab(const QString &fileName)
{
    setUpdatesEnabled(false);
    auto *tab = new TDesignTab(this);
    auto *frame = new TIntFrame(tab);
    frame->setObjectName(QStringLiteral("Frame_") + NewGuidName());
    frame->SetTab(tab);
    tab->SetFrame(frame);
    frame->SetFileName(fileName);
    connect(frame, &TIntFrame::TabCaptionChanged, this, [this, tab](const QString &caption) {
        const int index = indexOf(tab);
        if (index >= 0 && tabText(index) != caption) {
            setTabText(index, caption);
            setTabToolTip(index, caption);
        }
    });
    const int index = addTab(tab, frame->FileCaption());
    setTabToolTip(index, frame->FileCaption());
    setUpdatesEnabled(true);
    setCurrentIndex(index);
    frame->show();
    CheckTabs();
    return tab;
}

void TDesignTabControl::Load(const QString &fileName, bool start)
{
    const QString name = PathSlashes(fileName);
    if (GlobalPresenter)
        GlobalPresenter->Close();
    if (TDesignTab *tab = FindFileTab(name)) {
        setCurrentWidget(tab);
        return;
    }
    // Fetching the worksheet and every object's first query are one action for the user.
    const TUserAction action;
    ShowWaitGlyph(true);
    TDesignTab *tab = AddFileTab(name);
    if (!tab->Frame()->Load(start)) {
        // A worksheet that could not be opened leaves no tab behind, whatever the start rule.
        DropTab(tab);
    }
    HideWaitGlyph(true);
}

void TDesignTabControl::Load()
{
    QString name;
    if (FHost && FHost->AskFileName(WorksheetRootFolder, FocusedFile(), false, false, name))
        Load(name, false);
}

void TDesignTabControl::New(const QString &startPath)
{
    QString name;
    if (FHost && FHost->AskFileName(WorksheetRootFolder, startPath, true, false, name))
        NewFile(name);
}

void TDesignTabControl::AddDefaultLayouts(TIntFrame *frame)
{
    if (!frame)
        return;
    if (TIntPanel *panel = frame->Panel()) {
        auto *filter = new TIntGrid(panel);
        filter->setObjectName(QStringLiteral("GridFilter"));
        filter->Init(1, 10, false, 0xFFD3D3D3);
    }
    auto *grid = new TIntGrid(frame);
    grid->setObjectName(QStringLiteral("GridWorksheet"));
    grid->Init();
    // The worksheet is on screen already: what is made now stays hidden until shown, and a
    // hidden layout takes no drops. The phone then decides about its side panel by the width.
    for (QObject *component : frame->OwnedComponents()) {
        if (auto *control = qobject_cast<QWidget *>(component))
            control->show();
    }
    frame->AlignChildren();
    frame->CheckPanel();
}

bool TDesignTabControl::NewFile(const QString &fileName)
{
    const QString name = PathSlashes(fileName);
    if (TDesignTab *tab = FindFileTab(name)) {
        setCurrentWidget(tab);
        return false;
    }
    TDesignTab *tab = AddFileTab(name);
    tab->Frame()->Init();
    AddDefaultLayouts(tab->Frame());
    ShowWait();
    const bool saved = tab->Frame()->Save();
    HideWait();
    if (!saved) {
        // Nothing of a new worksheet exists yet that could be lost: its tab goes again.
        DropTab(tab);
        return false;
    }
    if (FHost)
        FHost->UpdateFiles();
    return true;
}

void TDesignTabControl::FileRenamed(const QString &oldPath, const QString &newPath)
{
    const QString target = PathSlashes(newPath);
    for (int i = 0; i < count(); ++i) {
        TIntFrame *frame = Tab(i) ? Tab(i)->Frame() : nullptr;
        if (!frame)
            continue;
        if (const std::optional<QString> below = PathBelow(frame->FileName(), oldPath))
            frame->SetFileName(target + *below);
    }
}

void TDesignTabControl::FileDeleted(const QString &path)
{
    for (int i = 0; i < count(); ++i) {
        TIntFrame *frame = Tab(i) ? Tab(i)->Frame() : nullptr;
        if (!frame || !PathBelow(frame->FileName(), path))
            continue;
        Tab(i)->SetFileDeleted(true);
        // Its content is no longer stored anywhere.
        frame->SetModified(true);
    }
}

bool TDesignTabControl::Save()
{
    TIntFrame *frame = FocusedFrame();
    if (!frame)
        return false;
    TDesignTab *tab = FocusedTab();
    if (tab->FileDeleted()) {
        // Writing the old name would bring the deleted file back behind the user's back: the
        // user names the file, the old name included.
        QString name;
        if (!FHost || !FHost->AskFileName(WorksheetRootFolder, FocusedFile(), true, true, name))
            return false;
        if (FileKey(PathSlashes(name)) != FileKey(frame->FileName()))
            return SaveAsFile(name);
    }
    ShowWait();
    // A failed save has shown its reason; the worksheet stays open with its changes, so that the
    // user can try again or save it under another name.
    const bool saved = frame->Save();
    HideWait();
    if (saved && tab->FileDeleted()) {
        tab->SetFileDeleted(false);
        if (FHost)
            FHost->UpdateFiles();
    }
    return saved;
}

void TDesignTabControl::SaveAs()
{
    if (!FocusedFrame())
        return;
    QString name;
    if (FHost && FHost->AskFileName(WorksheetRootFolder, FocusedFile(), true, true, name))
        SaveAsFile(name);
}

bool TDesignTabControl::SaveAsFile(const QString &fileName)
{
    TIntFrame *frame = FocusedFrame();
    if (!frame)
        return false;
    const QString name = PathSlashes(fileName);
    if (TDesignTab *tab = FindFileTab(name)) {
        setCurrentWidget(tab);
        return false;
    }
    const QString oldFile = frame->FileName();
    const QString oldName = frame->objectName();
    frame->SetFileName(name);
    frame->setObjectName(QStringLiteral("Frame_") + NewGuidName());
    ShowWait();
    const bool saved = frame->Save();
    HideWait();
    if (!saved) {
        frame->setObjectName(oldName);
        frame->SetFileName(oldFile);
        return false;
    }
    // Under its new name the worksheet has a file again.
    if (TDesignTab *tab = FocusedTab())
        tab->SetFileDeleted(false);
    if (FHost)
        FHost->UpdateFiles();
    return true;
}

void TDesignTabControl::SaveAll()
{
    // A save may add or remove tabs (a name chosen for a deleted file): walk those there were.
    QList<QPointer<TDesignTab>> tabs;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i) && Tab(i) && Tab(i)->Frame())
            tabs.append(Tab(i));
    }
    const QPointer<QWidget> focused = currentWidget();
    for (const QPointer<TDesignTab> &tab : std::as_const(tabs)) {
        if (!tab || !tab->Frame())
            continue;
        if (tab->FileDeleted()) {
            // Its file is gone: as Save does, the user names it (or keeps it unsaved by
            // cancelling), shown on its own tab so that the question names the worksheet.
            setCurrentWidget(tab);
            Save();
            continue;
        }
        ShowWait();
        tab->Frame()->Save();
        HideWait();
    }
    if (focused && indexOf(focused) >= 0)
        setCurrentWidget(focused);
}

bool TDesignTabControl::Close(TCloseKind kind)
{
    TDesignTab *tab = FocusedTab();
    if (!tab || VisibleTabCount() == 0)
        return true;
    TIntFrame *frame = tab->Frame();
    if (DesktopMode)
        CloseContentEditors();
    if (kind != ckAll && (kind == ckNoStart || !DesignerRight()) && frame && frame->Start())
        return true;
    if (DesktopMode) {
        if (DesignerRight() && frame && frame->Modified()) {
            const int answer =
                ConfirmDialog(Ln(QStringLiteral("Save worksheet?")),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::Yes) {
                // A save that fails keeps the worksheet open with its changes.
                if (!Save())
                    return false;
            } else if (answer != QMessageBox::No) {
                return false;
            }
        }
        // Emptying the selection also clears the inspector.
        if (GlobalDesignSelection)
            GlobalDesignSelection->Clear();
    }
    const int index = indexOf(tab);
    if (frame && frame->LoadSaveSettings())
        frame->SaveSettings(FrameSettingsFileName(frame->FileName()));
    if (DesktopMode) {
        if (frame)
            frame->Clear();
        RemoveTab(tab);
    } else {
        if (frame) {
            frame->Disconnect();
            frame->SetFileName(QString());
        }
        setTabVisible(index, false);
    }
    ActivateNeighbourTab(index);
    CheckTabs();
    if (VisibleTabCount() == 0)
        ShowPanelButtons(false, false);
    return true;
}

bool TDesignTabControl::CloseAll(TCloseKind kind)
{
    for (int i = count() - 1; i >= 0; --i) {
        if (i >= count() || !isTabVisible(i))
            continue;
        setCurrentIndex(i);
        if (!Close(kind))
            return false;
    }
    return true;
}

void TDesignTabControl::CloseUnmodified()
{
    for (int i = count() - 1; i >= 0; --i) {
        if (i >= count() || !isTabVisible(i) || !Tab(i))
            continue;
        const TIntFrame *frame = Tab(i)->Frame();
        if (frame && frame->Modified())
            continue;
        setCurrentIndex(i);
        Close(ckAll);
    }
}

void TDesignTabControl::RemoveTab(TDesignTab *tab)
{
    const int index = indexOf(tab);
    if (index >= 0)
        removeTab(index);
    delete tab; // frees the worksheet with it
}

void TDesignTabControl::DropTab(TDesignTab *tab)
{
    const int index = indexOf(tab);
    RemoveTab(tab);
    ActivateNeighbourTab(index);
    CheckTabs();
}

void TDesignTabControl::ActivateNeighbourTab(int index)
{
    for (int i = std::min(index, count()) - 1; i >= 0; --i) {
        if (isTabVisible(i)) {
            setCurrentIndex(i);
            return;
        }
    }
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i)) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TDesignTabControl::AddModified()
{
    if (FocusedFrame() && DesignerRight() && DesktopMode)
        FocusedFrame()->AddModified();
}

void TDesignTabControl::AddUndo()
{
    if (FocusedFrame())
        FocusedFrame()->AddUndo();
}

void TDesignTabControl::Undo()
{
    if (FocusedFrame())
        FocusedFrame()->Undo();
}

void TDesignTabControl::Redo()
{
    if (FocusedFrame())
        FocusedFrame()->Redo();
}

void TDesignTabControl::CheckTabs()
{
    if (DesktopMode)
        return;
    tabBar()->setVisible(VisibleTabCount() > 1);
}

void TDesignTabControl::CheckPanel()
{
    if (FocusedFrame())
        FocusedFrame()->CheckPanel();
}

void TDesignTabControl::ShowPanelButtons(bool panel, bool decInc)
{
    if (FHost)
        FHost->ShowPanelButtons(panel, decInc);
}

void TDesignTabControl::TabChanged(int index)
{
    Q_UNUSED(index)
    if (DesktopMode) {
        CloseContentEditors();
        if (GlobalDesignSelection)
            GlobalDesignSelection->Clear();
    }
    if (FocusedFrame())
        CheckPanel();
}
