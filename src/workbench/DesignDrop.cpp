#include "DesignDrop.h"

#include "IntButton.h"
#include "IntGrid.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"

namespace {

// The last steps of every object the designer creates by a drop: it becomes the only selected
// object, the inspector shows it and the worksheet is flagged as modified.
void FinishNewObject(QWidget *control)
{
    if (GlobalDesignSelection)
        GlobalDesignSelection->PlaceControl(control);
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

} // namespace

void TDesignDrop::DropDatabaseItem(QWidget *, int, const QString &, const QString &,
                                   const QString &, const QPointF &)
{
}

void TDesignDrop::DropFileItem(TIntGrid *grid, const QString &text, const QString &path,
                               const QPointF &point)
{
    if (!grid || !grid->CanPlaceControl(point))
        return;
    auto *button = new TIntButton(grid);
    button->setObjectName(UniqueComponentNameFrom(button, QStringLiteral("Button")));
    button->Init();
    button->SetAction(ButtonActions::baOpen);
    button->SetText(text);
    button->SetParameter1(path);
    if (!grid->PlaceControl(button, 0, point)) {
        delete button;
        return;
    }
    button->show();
    FinishNewObject(button);
}

void TDesignDrop::DropObjectKind(QWidget *, const QString &, const QPointF &) {}

void TDesignDrop::DropMoveControl(QWidget *, QWidget *, const QPointF &) {}

void RegisterDesignDrop()
{
    static TDesignDrop drop;
    SetDesignDrop(&drop);
}
