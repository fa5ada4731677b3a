/*
 * Turns the action of a clicked worksheet object into calls on other objects, on dialogs or on the
 * main window. Where a case of Run acts on a named object, the name is looked up among the
 * components of the sender's owner and the result is cast to the interface the action needs, so a
 * blank, unknown or unsuitable name ends in a null pointer and nothing happens. Opening a file and
 * going to the start tab work through the main window's tab control, and a refused close ends them
 * early. The class keeps no state but a guarded pointer to the main window.
 */
#include "ButtonActionRunner.h"

#include "ComponentProperties.h"
#include "DesignTabControl.h"
#include "IntChart.h"
#include "IntDataObject.h"
#include "IntFilterControl.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntObjectOperations.h"
#include "ObjectChoosers.h"
#include "Start.h"
#include "UtilParse.h"

#include <QWidget>

#include <cmath>

namespace {

using namespace ButtonActions;

QObject *Target(const QObject *sender, const QString &name)
{
    // A blank name gives null before any search, so callers need no check of their own: the casts
    // applied to the result turn null into null.
    if (name.trimmed().isEmpty())
        return nullptr;
    const QObject *owner = ComponentOwner(sender);
    return owner ? FindOwnedComponent(owner, name) : nullptr;
}

// Every filter named in the text ("," or ";" between the names) is cleared.
void ClearFilters(const QObject *sender, const QString &names)
{
    QString list = names;
    list.replace(u';', u',');
    // With "A; B" the list becomes "A, B", and A and B are cleared in turn. A piece that names no
    // filter is passed over and the rest still run.
    for (const QString &piece : SplitList(list)) {
        const QString name = piece.trimmed();
        if (IIntFilter *filter = qobject_cast<IIntFilter *>(Target(sender, name)))
            filter->Clear();
    }
}

void Scroll(QObject *target, TButtonAction action)
{
    auto *grid = dynamic_cast<IScrollObject *>(target);
    auto *widget = qobject_cast<QWidget *>(target);
    // Both views of the object are needed: the interface does the scrolling, the widget supplies
    // the size that the step is computed from.
    if (!grid || !widget)
        return;
    const QPoint step = TWorkbenchButtonActions::ScrollStep(action, widget->size());
    grid->ScrollContentBy(step.x(), step.y());
}

// The target of an action whose second parameter is needed as well: none when either is blank.
template<class TOperation>
TOperation *TargetWith(const QObject *sender, const QString &name, const QString &parameter2)
{
    // Only the blank test trims; the caller hands the second parameter on with its blanks.
    if (parameter2.trimmed().isEmpty())
        return nullptr;
    return dynamic_cast<TOperation *>(Target(sender, name));
}

// The target when it has the operation; none otherwise.
template<class TOperation>
TOperation *TargetOf(const QObject *sender, const QString &name)
{
    return dynamic_cast<TOperation *>(Target(sender, name));
}

// The subtable picker opens for any data object (chart, map chart, sparkline grid, record table,
// tree, value); the subtree picker only for a tree, the one object with a tree picker of its own.
void OpenSubtable(QObject *sender, const QString &name)
{
    QObject *target = Target(sender, name);
    IObjectChoosers *choosers = ObjectChoosers();
    if (choosers && qobject_cast<IIntDataObject *>(target))
        choosers->OpenSubtable(target, sender);
}

void OpenSubtree(QObject *sender, const QString &name)
{
    QObject *target = Target(sender, name);
    IObjectChoosers *choosers = ObjectChoosers();
    if (choosers && dynamic_cast<ITreeReferenceObject *>(target))
        choosers->OpenSubtree(target, sender);
}

// Only business charts and map charts zoom on an action; a waterfall zooms from its own menu
// and on the phone's click, not by a button.
void Zoom(QObject *target)
{
    if (!qobject_cast<TIntChart *>(target) && !qobject_cast<TIntMapChart *>(target))
        return;
    // The class test above comes first because other objects may offer IZoomObject too, and they
    // must not react to a button.
    if (auto *object = dynamic_cast<IZoomObject *>(target))
        object->OpenZoom();
}

} // namespace

TWorkbenchButtonActions::TWorkbenchButtonActions(TStartForm *form)
    : FForm(form)
{
}

TDesignTabControl *TWorkbenchButtonActions::Tabs() const
{
    // FForm is a QPointer, so it reads as null once the main window is destroyed, and callers must
    // expect null here.
    return FForm ? FForm->TabControl() : nullptr;
}

void TWorkbenchButtonActions::Run(QObject *sender, TButtonAction action, const QString &parameter1,
                                  const QString &parameter2) const
{
    // The switch has no default label, so a compiler can warn when a new action is added to the
    // enumeration without a case.
    switch (action) {
    case baClear:
        // Both parameters are lists of filter names for this action, so either may be blank
        // without affecting the other.
        ClearFilters(sender, parameter1);
        ClearFilters(sender, parameter2);
        break;
    case baCustomize:
    case baEdit:
        if (auto *object = TargetOf<ICustomizeObject>(sender, parameter1))
            object->Customize();
        break;
    case baDimension:
        if (auto *object = TargetWith<IDimensionObject>(sender, parameter1, parameter2))
            object->ChangeDimension(parameter2);
        break;
    case baDivision:
        // The dialog finds the object itself; a blank name means every data object.
        if (IObjectChoosers *choosers = ObjectChoosers())
            choosers->OpenDivision(sender, parameter1);
        break;
    case baDrilldown:
        if (auto *object = TargetOf<IDrilldownObject>(sender, parameter1))
            object->Drilldown();
        break;
    case baFilter:
        if (QObject *filter = Target(sender, parameter1))
            SelectFilterItem(filter, parameter2);
        break;
    case baInput:
        if (auto *object = TargetOf<IInputObject>(sender, parameter1))
            object->OpenInput();
        break;
    case baLoadSettings:
        OpenLoadSettingsDialog(sender);
        break;
    case baSaveSettings:
        OpenSaveSettingsDialog(sender);
        break;
    case baOpen:
    case baOpenExclusive:
        // The blank test has to come before Open: an exclusive open closes worksheets first and
        // would otherwise do so with nothing to load.
        if (!parameter1.trimmed().isEmpty())
            Open(parameter1, action == baOpenExclusive);
        break;
    case baRefresh:
        if (FForm && FForm->Commands())
            FForm->Commands()->MenuMainDatabaseRefreshClick();
        break;
    case baScrollDown:
    case baScrollLeft:
    case baScrollRight:
    case baScrollUp:
        Scroll(Target(sender, parameter1), action);
        break;
    case baShare:
        if (auto *object = TargetOf<IShareObject>(sender, parameter1))
            object->ShareObject();
        break;
    case baSparkDimension:
        if (auto *object = TargetWith<ISparkDimensionObject>(sender, parameter1, parameter2))
            object->ChangeSparkDimension(parameter2);
        break;
    case baStart:
        Start(sender);
        break;
    case baSubtable:
        OpenSubtable(sender, parameter1);
        break;
    case baSubtree:
        OpenSubtree(sender, parameter1);
        break;
    case baText:
        if (auto *object = TargetWith<ITextObject>(sender, parameter1, parameter2))
            object->OpenText(parameter2);
        break;
    case baTree:
        if (auto *object = TargetOf<ITreeReferenceObject>(sender, parameter1))
            object->TreeReference(sender);
        break;
    case baZoom:
        // Here a blank name means the clicked object itself, unlike in the other lookups, so a
        // chart can zoom on its own click.
        if (DesktopMode)
            Zoom(parameter1.trimmed().isEmpty() ? sender : Target(sender, parameter1));
        break;
    case baNone:
        break;
    }
}

// A step is nine tenths of the visible size, which leaves a tenth of the old content in view. Down
// and right are positive: for a grid of 400 by 300, down gives (0, 270) and left gives (-360, 0).
// An action that does not scroll gives (0, 0).
QPoint TWorkbenchButtonActions::ScrollStep(TButtonAction action, const QSize &size)
{
    double fx = 0;
    double fy = 0;
    switch (action) {
    case baScrollDown:
        fy = 0.9;
        break;
    case baScrollLeft:
        fx = -0.9;
        break;
    case baScrollRight:
        fx = 0.9;
        break;
    case baScrollUp:
        fy = -0.9;
        break;
    default:
        break;
    }
    return {int(std::lround(size.width() * fx)), int(std::lround(size.height() * fy))};
}

void TWorkbenchButtonActions::Open(const QString &fileName, bool exclusive) const
{
    TDesignTabControl *tabs = Tabs();
    if (!tabs)
        return;
    // Closing comes before loading, so the new worksheet is not among those closed; when CloseAll
    // returns false the file is not opened at all.
    if (exclusive && !tabs->CloseAll(ckNoStart))
        return;
    tabs->Load(fileName, false);
}

void TWorkbenchButtonActions::Start(QObject *sender) const
{
    auto *frame = qobject_cast<TIntFrame *>(ComponentOwner(sender));
    TDesignTabControl *tabs = Tabs();
    // Only a sender owned directly by a worksheet frame gets further, and a frame whose Start() is
    // true has nothing to leave.
    if (!tabs || !frame || frame->Start())
        return;
    // A refused close keeps the user where they are. Nothing after this call uses the sender or
    // the frame, which the close may take away; keep it that way.
    if (!tabs->Close(ckNoStart))
        return;
    if (TDesignTab *start = tabs->StartTab())
        tabs->setCurrentWidget(start);
}
