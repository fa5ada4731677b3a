#pragma once

#include "ComponentProperties.h"
#include "IntControl.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilDesign.h"

#include <QPointer>

namespace TabEnums {
Q_NAMESPACE
// Where a tab control shows its tabs: above the pages (Top, also the platform's default), below
// them (Bottom), not at all (None: the pages are switched by the tab editor or the pages' own
// objects), or as a row of dots below them (Dots).
enum class TTabPosition
{
    Top,
    Bottom,
    None,
    Dots,
    PlatformDefault
};
Q_ENUM_NS(TTabPosition)
} // namespace TabEnums
using TabEnums::TTabPosition;

class QStackedWidget;
class QTabBar;
class TIntTab;
class TIntTabControl;

// The tab editor of a tab control (in a higher library). Registered at start-up; it brings an
// editor that already edits the control to the front instead of opening a second one.
class ITabControlEditors
{
public:
    virtual ~ITabControlEditors() = default;
    virtual void OpenTabControlEditor(TIntTabControl *control) = 0;
};
void SetTabControlEditors(ITabControlEditors *editors);
ITabControlEditors *TabControlEditors();

// Several pages of objects in one place of a worksheet; the user switches them by their tabs.
// The pages sit in a stacked widget that shows one at a time; the worksheet owns them.
class TIntTabControl : public TControl,
                       public IMessengerReceiver,
                       public ITemplateObject,
                       public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
    Q_CLASSINFO("Default.TabIndex", "0")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(TabEnums::TTabPosition TabPosition READ TabPosition WRITE SetTabPosition)
    Q_CLASSINFO("Default.TabPosition", "PlatformDefault")

public:
    explicit TIntTabControl(QWidget *parent = nullptr);

    QString IntOptions() const;
    // The shown page; a value outside the pages is ignored.
    int TabIndex() const;
    void SetTabIndex(int value);
    bool Margin() const;
    void SetMargin(bool value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition value);

    int PageCount() const;
    TIntTab *Page(int index) const;
    TIntTab *ShownPage() const;
    QTabBar *TabBar() const { return FTabBar; }
    // The page's position among the pages, -1 when it is none of them.
    int IndexOf(const TIntTab *page) const;
    // Brings the page to the front (with its tab); nothing for a page of another control.
    void ShowPage(TIntTab *page);
    // Before the page goes: the first page that is not this one comes to the front.
    void ShowOtherPage(const TIntTab *page);

    // A tab control just created by the designer: fills its cell with one page "New".
    void Init();
    // A new page with the text, named uniquely in the worksheet, holding a cell layout from the
    // settings, and shown.
    TIntTab *CreateTab(const QString &text);
    // Frees the page at the index with its cell layout and every object on it and shows the page
    // before it; nothing for an index outside the pages.
    void DeletePage(int index);
    // Moves the page at from to the index to (both within the pages); the shown page stays shown.
    void MovePage(int from, int to);
    // Right after the designer dropped it: asks for the first page's caption; false on Cancel
    // or without a page (the designer then removes the control).
    bool AfterDrop();
    // The tab editor, in design mode only.
    void OpenEditor();
    void LoadTemplate() override {}

    void SetMessenger(const TMessenger &messenger) override;
    void Loading() override {}
    void Loaded() override;

    // Called by a page: it joins the control (at the end) or changed its caption.
    void AddPage(TIntTab *page);
    void PageTextChanged(TIntTab *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTabBar *FTabBar;
    QStackedWidget *FStack;
    int FStoredIndex = 0;
    TTabPosition FTabPosition = TTabPosition::PlatformDefault;

    TDropRule DropRule() const;
    QString TabText(const TIntTab *page) const;
    void LayOut();
    void PageRemoved(int index);
    void SyncTabs();
    void OrderPages();
};

// One page of a tab control; its cell layout is its child.
class TIntTab : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString IntOptions READ IntOptions)

public:
    explicit TIntTab(QWidget *parent = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString &value);
    QString IntOptions() const;
    TIntTabControl *TabControl() const;

    // A page just created: gets a cell layout from the settings, owned by the worksheet.
    void Init();
    // True when the page holds no control at all.
    bool CheckEmpty() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString FText;
};
