#pragma once

#include "PanelTree.h"

// The tag of an object kind that the designer drops onto a worksheet; its tag text is the kind.
inline constexpr int ObjectKindTag = 62;

// The palette's caption of the object kind drawn with that image of the shared list ("Table"
// for 14); empty for an image that no kind uses.
QString ObjectKindCaption(int image);

// The desktop's objects panel: the fixed palette of worksheet object kinds, in four groups, that
// the designer drags onto worksheets. Filled on logon and emptied on logoff, only for users with
// the designer right.
class TWorkObjects : public TPanelTree
{
    Q_OBJECT

public:
    explicit TWorkObjects(QWidget *parent = nullptr);

public slots:
    // Fills the palette again, every group expanded.
    void UpdateObjects();

protected:
    void FillPanel() override { UpdateObjects(); }
    void startDrag(Qt::DropActions supportedActions) override;
};
