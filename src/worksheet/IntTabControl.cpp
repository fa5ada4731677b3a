#include "IntTabControl.h"

#include "IntGrid.h"
#include "IntPanel.h"
#include "Language.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"

#include <algorithm>
#include <QDropEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace {

ITabControlEditors *&EditorsSlot()
{
    static ITabControlEditors *editors = nullptr;
    return editors;
}

} // namespace

void SetTabControlEditors(ITabControlEditors *editors)
{
    EditorsSlot() = editors;
}

ITabControlEditors *TabControlEditors()
{
    return EditorsSlot();
}

// TIntTabControl

TIntTabControl::TIntTabControl(QWidget *parent)
    : TControl(parent)
    , FTabBar(new QTabBar(this))
    , FStack(new QStackedWidget(this))
{
    AttachDesignerPopup(this);
    setAcceptDrops(true);
    FTabBar->setDrawBase(true);
    FTabBar->setExpanding(false);
    // The header stands for its page: presses and double clicks on it reach the control.
    FTabBar->installEventFilter(this);
    connect(FTabBar, &QTabBar::currentChanged, FStack, &QStackedWidget::setCurrentIndex);
    connect(FStack, &QStackedWidget::currentChanged, this, [this](int index) {
        // While a page leaves, the stack has moved on and the header not yet: PageRemoved
        // brings the header in step.
        if (FTabBar->count() == FStack->count() && FTabBar->currentIndex() != index)
            FTabBar->setCurrentIndex(index);
        OrderPages();
    });
    // However a page goes (freed by the designer, by the tab editor or by Undo, or moved), its
    // tab goes with it. The header is the context: it is freed first when the control goes.
    connect(FStack, &QStackedWidget::widgetRemoved, FTabBar,
            [this](int index) { PageRemoved(index); });
}

QString TIntTabControl::IntOptions() const
{
    return QStringLiteral("ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,"
                          "ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioPopup");
}

int TIntTabControl::TabIndex() const
{
    return FStack->count() > 0 ? FStack->currentIndex() : FStoredIndex;
}

void TIntTabControl::SetTabIndex(int value)
{
    // While the text is read the pages come after this property; Loaded applies it then.
    FStoredIndex = value;
    if (value >= 0 && value < FStack->count())
        FStack->setCurrentIndex(value);
}

bool TIntTabControl::Margin() const
{
    return ControlMargin(this);
}

void TIntTabControl::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

int TIntTabControl::PageCount() const
{
    return FStack->count();
}

TIntTab *TIntTabControl::Page(int index) const
{
    return qobject_cast<TIntTab *>(FStack->widget(index));
}

TIntTab *TIntTabControl::ShownPage() const
{
    return qobject_cast<TIntTab *>(FStack->currentWidget());
}

void TIntTabControl::Init()
{
    SetAlign(Client);
    CreateTab(Ln(QStringLiteral("New")));
}

TIntTab *TIntTabControl::CreateTab(const QString &text)
{
    auto *page = new TIntTab(this);
    page->setObjectName(UniqueComponentNameFrom(page, QStringLiteral("Tab")));
    page->SetText(text);
    page->Init();
    FStack->setCurrentWidget(page);
    return page;
}

int TIntTabControl::IndexOf(const TIntTab *page) const
{
    return page ? FStack->indexOf(page) : -1;
}

void TIntTabControl::ShowPage(TIntTab *page)
{
    if (IndexOf(page) >= 0)
        FStack->setCurrentWidget(page);
}

void TIntTabControl::ShowOtherPage(const TIntTab *page)
{
    const int index = IndexOf(page);
    if (index < 0)
        return;
    for (int i = 0; i < FStack->count(); ++i) {
        if (i != index) {
            FStack->setCurrentIndex(i);
            return;
        }
    }
}

void TIntTabControl::DeletePage(int index)
{
    TIntTab *page = Page(index);
    if (!page)
        return;
    FStack->removeWidget(page); // its tab goes with it
    delete page;
    if (FStack->count() > 0)
        FStack->setCurrentIndex(std::max(0, index - 1));
    SyncTabs();
}

void TIntTabControl::MovePage(int from, int to)
{
    TIntTab *page = Page(from);
    if (!page || to < 0 || to >= FStack->count() || to == from)
        return;
    QWidget *shown = FStack->currentWidget();
    FStack->removeWidget(page); // its tab goes with it
    FStack->insertWidget(to, page);
    FTabBar->insertTab(to, TabText(page));
    FStack->setCurrentWidget(shown);
    SyncTabs();
}

bool TIntTabControl::AfterDrop()
{
    TIntTab *first = Page(0);
    if (!first)
        return false;
    IWorksheetEditors *editors = WorksheetEditors();
    if (!editors)
        return true; // no dialog to ask with: the page keeps its caption
    QString result;
    if (!editors->EditString(QStringLiteral("Caption"), first->Text(), false, result))
        return false;
    first->SetText(result);
    return true;
}

void TIntTabControl::OpenEditor()
{
    if (DesignMode && TabControlEditors())
        TabControlEditors()->OpenTabControlEditor(this);
}

void TIntTabControl::SetMessenger(const TMessenger &messenger)
{
    if (messenger.Kind() == mkTemplate)
        LoadTemplate();
}

void TIntTabControl::Loaded()
{
    SetTabIndex(FStoredIndex);
}

void TIntTabControl::AddPage(TIntTab *page)
{
    FStack->addWidget(page);
    FTabBar->addTab(TabText(page));
    SyncTabs();
}

void TIntTabControl::PageTextChanged(TIntTab *page)
{
    const int index = FStack->indexOf(page);
    if (index >= 0) {
        FTabBar->setTabText(index, TabText(page));
        FTabBar->setTabToolTip(index, page->Text());
    }
}

void TIntTabControl::SetTabPosition(TTabPosition value)
{
    if (value == FTabPosition)
        return;
    FTabPosition = value;
    SyncTabs();
    LayOut();
}

QString TIntTabControl::TabText(const TIntTab *page) const
{
    // A dot stands for each page; its caption stays in the tab's tool tip.
    if (FTabPosition == TTabPosition::Dots)
        return QString(QChar(0x25CF));
    return page ? page->Text() : QString();
}

void TIntTabControl::LayOut()
{
    const bool shown = FTabPosition != TTabPosition::None;
    const bool below = FTabPosition == TTabPosition::Bottom || FTabPosition == TTabPosition::Dots;
    FTabBar->setShape(below ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    FTabBar->setVisible(shown);
    const int header = shown ? FTabBar->sizeHint().height() : 0;
    const int body = qMax(0, height() - header);
    FTabBar->setGeometry(0, below ? body : 0, width(), header);
    FStack->setGeometry(0, below ? 0 : header, width(), body);
}

void TIntTabControl::OrderPages()
{
    // Showing a page raises it, which moves it last among the children; the text form writes
    // children in their order, so the pages are put back in page order (only the shown page is
    // visible, so their stacking does not matter).
    for (int i = 0; i < FStack->count(); ++i)
        FStack->widget(i)->raise();
}

void TIntTabControl::PageRemoved(int index)
{
    if (index >= 0 && index < FTabBar->count() && FTabBar->count() > FStack->count())
        FTabBar->removeTab(index);
    // A control without pages keeps no index of a page that is gone.
    if (FStack->count() == 0)
        FStoredIndex = 0;
    SyncTabs();
}

void TIntTabControl::SyncTabs()
{
    // Pages that left the stack (freed or moved) take their tabs with them.
    while (FTabBar->count() > FStack->count())
        FTabBar->removeTab(FTabBar->count() - 1);
    for (int i = 0; i < FStack->count(); ++i) {
        if (const TIntTab *page = Page(i)) {
            FTabBar->setTabText(i, TabText(page));
            FTabBar->setTabToolTip(i, page->Text());
        }
    }
    FTabBar->setCurrentIndex(FStack->currentIndex());
    OrderPages();
}

bool TIntTabControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTabBar && (event->type() == QEvent::MouseButtonPress ||
                               event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int index = FTabBar->tabAt(mouse->position().toPoint());
        TIntTab *page = Page(index);
        QWidget *target = page ? static_cast<QWidget *>(page) : this;
        if (event->type() == QEvent::MouseButtonPress) {
            if (DesignMousePress(target, mouse))
                return true;
        } else {
            OpenEditor();
            return true;
        }
    }
    return TControl::eventFilter(watched, event);
}

void TIntTabControl::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    DesignMousePress(this, event);
}

void TIntTabControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    OpenEditor();
}

void TIntTabControl::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    LayOut();
    DesignControlResize(this);
}

TDropRule TIntTabControl::DropRule() const
{
    // Drops go to the shown page, and only while it is empty; a page made here holds a layout.
    TDropRule rule;
    const TIntTab *page = ShownPage();
    rule.Condition = page && page->CheckEmpty();
    rule.DatabaseKinds = ControlDatabaseKinds();
    rule.Objects = true;
    rule.Option = QStringLiteral("DropToTab");
    return rule;
}

void TIntTabControl::dragEnterEvent(QDragEnterEvent *event)
{
    DesignDragMove(event, DropRule(), ShownPage() ? ShownPage() : static_cast<QWidget *>(this));
}

void TIntTabControl::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, DropRule(), ShownPage() ? ShownPage() : static_cast<QWidget *>(this));
}

void TIntTabControl::dropEvent(QDropEvent *event)
{
    TIntTab *page = ShownPage();
    if (!page) {
        event->ignore();
        return;
    }
    DesignDrop(event, DropRule(), page);
}

// TIntTab

TIntTab::TIntTab(QWidget *parent)
    : TControl(parent)
{
    AttachDesignerPopup(this);
    if (auto *control = qobject_cast<TIntTabControl *>(parent))
        control->AddPage(this);
}

void TIntTab::SetText(const QString &value)
{
    if (FText == value)
        return;
    FText = value;
    if (TIntTabControl *control = TabControl())
        control->PageTextChanged(this);
}

QString TIntTab::IntOptions() const
{
    return QStringLiteral("ioEditPaste,ioEditClear,ioLayout");
}

TIntTabControl *TIntTab::TabControl() const
{
    for (QObject *above = parent(); above; above = above->parent()) {
        if (auto *control = qobject_cast<TIntTabControl *>(above))
            return control;
    }
    return nullptr;
}

void TIntTab::Init()
{
    auto *grid = new TIntGrid(this);
    grid->setObjectName(UniqueComponentNameFrom(grid, QStringLiteral("Grid")));
    grid->Init();
}

bool TIntTab::CheckEmpty() const
{
    return HasNoIntChild(this);
}

void TIntTab::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    DesignMousePress(this, event);
}

void TIntTab::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (TIntTabControl *control = TabControl())
        control->OpenEditor();
}
