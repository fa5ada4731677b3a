#pragma once

#include "IntControl.h"
#include "UtilGlobals.h"

#include <QPointer>
#include <QWidget>

// The phone's side-panel fly-out: a half-transparent black overlay over the whole main window,
// with the worksheet's side panel shown above it at the top left, just below the tool bar, at
// 70 % of the window's width. A tap on the overlay puts the panel back.
//
// The panel stays a child of its worksheet while it is shown: the worksheet finds its filters
// (for their messages and by name) among its own children, so lifting the panel out of it would
// cut the filters off from the tables they filter. It is raised above its siblings and placed
// where the fly-out shows it; the overlay leaves the panel's area out, so the panel is seen and
// used through it.
class TPresenter : public QWidget, public IPresenter
{
    Q_OBJECT

public:
    // The height of the phone's tool bar, which the panel is shown below.
    static constexpr int ToolBarHeight = 48;
    // The part of the window's width the panel takes.
    static constexpr double WidthFactor = 0.7;

    // The overlay is a child of the main window, hidden until a panel is shown.
    explicit TPresenter(QWidget *mainWindow);
    ~TPresenter() override;

    bool Active() const override { return !FPanel.isNull(); }
    // Fits the overlay to the main window and the panel to its place in it.
    void UpdateSize() override;
    // Shows the panel (a worksheet's side panel) as the fly-out; nothing while one is shown.
    void Open(QWidget *panel) override;
    // Puts the panel back into its worksheet's layout with its alignment and width from before,
    // then lets the worksheet decide whether it shows it; nothing while none is shown.
    void Close() override;

    QWidget *Panel() const { return FPanel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The panel's alignment, place and size from before it was shown, given back.
    void RestorePanel();
    // The overlay without the part of the panel that shows through it.
    void UpdateMask();
    void PanelDestroyed();

    QPointer<TControl> FPanel;
    QPointer<QWidget> FParent;
    double FWidth = 0;
    double FHeight = 0;
    double FX = 0;
    double FY = 0;
    TControl::TAlignLayout FAlign = TControl::MostLeft;
};
