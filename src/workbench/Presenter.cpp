/*
 * Shows a worksheet's side panel as a fly-out by raising it inside its own parent and cutting a
 * matching hole into a dark overlay. Open saves the panel's place, size and alignment, UpdateSize
 * lays out panel and mask, and Close or the destructor gives the saved values back.
 */
#include "Presenter.h"

#include "DesignTabControl.h"

#include <QMouseEvent>
#include <QPainter>

TPresenter::TPresenter(QWidget *mainWindow)
    : QWidget(mainWindow)
{
    setObjectName(QStringLiteral("Presenter"));
    if (mainWindow)
        setGeometry(mainWindow->rect());
    hide();
}

TPresenter::~TPresenter()
{
    if (Active())
        RestorePanel();
    if (GlobalPresenter == this)
        GlobalPresenter = nullptr;
}

void TPresenter::UpdateSize()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    setUpdatesEnabled(false);
    setGeometry(host->rect());
    setUpdatesEnabled(true);
    if (!FPanel || !FParent)
        return;
    // The place is converted to the parent's coordinates because the panel remains its child. In a
    // 400 by 800 window the panel becomes 280 wide and 752 high.
    const QPoint place = FParent->mapFrom(host, QPoint(0, ToolBarHeight));
    const double width = WidthFactor * this->width();
    const double height = this->height() - ToolBarHeight;
    FPanel->setUpdatesEnabled(false);
    FPanel->Position()->SetX(place.x());
    FPanel->Position()->SetY(place.y());
    FPanel->SetSize(width, height);
    FPanel->setGeometry(QRectF(place, QSizeF(width, height)).toRect());
    FPanel->setUpdatesEnabled(true);
    UpdateMask();
}

void TPresenter::UpdateMask()
{
    QWidget *host = parentWidget();
    if (!host || !FPanel || !FParent) {
        clearMask();
        return;
    }
    // Only the part of the panel that its worksheet shows is seen through the overlay.
    const QRect shown = FPanel->geometry().intersected(FParent->rect());
    // The mask needs overlay coordinates, and the overlay starts at the host's origin.
    const QRect hole(FParent->mapTo(host, shown.topLeft()), shown.size());
    setMask(QRegion(rect()).subtracted(QRegion(hole)));
}

void TPresenter::Open(QWidget *panel)
{
    auto *control = qobject_cast<TControl *>(panel);
    if (Active() || !control || !control->parentWidget())
        return;
    raise();
    show();
    FPanel = control;
    FParent = control->parentWidget();
    FWidth = control->Size()->Width();
    FHeight = control->Size()->Height();
    FX = control->Position()->X();
    FY = control->Position()->Y();
    FAlign = control->Align();
    // RestorePanel removes this connection, so repeated openings do not stack it.
    connect(control, &QObject::destroyed, this, &TPresenter::PanelDestroyed);
    control->SetAlign(TControl::None);
    control->raise();
    control->show();
    UpdateSize();
}

void TPresenter::Close()
{
    if (!Active())
        return;
    setUpdatesEnabled(false);
    releaseMouse();
    lower();
    hide();
    clearMask();
    setUpdatesEnabled(true);
    TDesignTabControl *tabs = GlobalDesignTabControl;
    if (tabs)
        tabs->setUpdatesEnabled(false);
    RestorePanel();
    if (tabs) {
        tabs->setUpdatesEnabled(true);
        tabs->CheckPanel();
    }
}

void TPresenter::RestorePanel()
{
    const QPointer<TControl> panel = FPanel;
    // Cleared first, so Active() is already false while the panel is being changed.
    FPanel = nullptr;
    if (!panel)
        return;
    disconnect(panel, &QObject::destroyed, this, &TPresenter::PanelDestroyed);
    panel->hide();
    panel->Position()->SetX(FX);
    panel->Position()->SetY(FY);
    panel->SetSize(FWidth, FHeight);
    panel->SetAlign(FAlign);
}

// Qt clears QPointers before it emits destroyed(), so FPanel is null here and nothing is restored.
void TPresenter::PanelDestroyed()
{
    // The worksheet freed its panel while it was shown (the worksheet itself went away): the
    // overlay has nothing left to show.
    hide();
    clearMask();
}

void TPresenter::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setOpacity(0.5);
    painter.fillRect(rect(), QColor(0xFF000000));
}

void TPresenter::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from the window below and brings the matching release here.
    event->accept();
}

void TPresenter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Other buttons are swallowed without closing.
    if (event->button() == Qt::LeftButton)
        Close();
}
