#pragma once

#include "IntControl.h"
#include "UtilDesign.h"

// The side panel of a worksheet that holds its filters.
class TIntPanel : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)

public:
    explicit TIntPanel(QWidget *parent = nullptr);
    QString IntOptions() const { return QStringLiteral("ioEditPaste,ioLayout"); }

    void Init();
    // No direct child control is a worksheet object.
    bool CheckEmpty() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TDropRule DropRule() const;
};

// True when no direct child widget of the parent has a class name starting with "TInt"
// (without regard to case), not counting the classes of the exceptions.
bool HasNoIntChild(const QWidget *parent, const QStringList &exceptions = {});
