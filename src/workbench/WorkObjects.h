#pragma once

#include "Messenger.h"
#include "PanelTree.h"

#include <QMenuBar>
#include <QPointer>

// The tag of an object kind that the designer drops onto a worksheet; its tag text is the kind.
inline constexpr int ObjectKindTag = 62;

// The desktop's objects panel: the fixed palette of worksheet object kinds, in four groups, that
// the designer drags onto worksheets. Filled on logon and emptied on logoff, only for users with
// the designer right.
class TWorkObjects : public TPanelTree, public IMessengerReceiver
{
    Q_OBJECT

public:
    explicit TWorkObjects(QWidget *parent = nullptr);

    // The panel's menu bar, enabled while connected.
    void SetMenuBar(QMenuBar *menuBar) { FMenuBar = menuBar; }
    QMenuBar *MenuBar() const { return FMenuBar; }

    void SetMessenger(const TMessenger &messenger) override;

public slots:
    // Fills the palette again, every group expanded.
    void UpdateObjects();

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPointer<QMenuBar> FMenuBar;
};
