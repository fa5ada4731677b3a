#pragma once

#include "IntControl.h"

// The splitter beside a worksheet's side panel: dragging it changes the panel's width.
class TIntPanelSplitter : public TControl
{
    Q_OBJECT
    Q_PROPERTY(double MinSize READ MinSize WRITE SetMinSize)
    Q_PROPERTY(QString IntOptions READ IntOptions)

public:
    explicit TIntPanelSplitter(QWidget *parent = nullptr);
    double MinSize() const { return FMinSize; }
    void SetMinSize(double value) { FMinSize = value; }
    QString IntOptions() const { return QString(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    double FMinSize = 0;
    double FPressX = 0;
    double FStartWidth = 0;

    // The control the splitter resizes: the nearest left-aligned sibling before it.
    TControl *Target() const;
};
