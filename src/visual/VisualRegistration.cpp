/*
 * Ties the inspector's "TEditorVisualForm" opener to the calculation editor window. When the
 * opener runs, the edited object is resolved to the data object that owns the script, a frame is
 * found for that object, and the form is loaded from its "VisualScript" property and run modally.
 * An object that resolves to nothing opens no window.
 */
#include "VisualRegistration.h"

#include "EditorVisual.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTableColumn.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"

namespace {

bool IsDataObject(const QObject *object)
{
    for (const char *name :
         {"TIntChart", "TIntMapChart", "TIntSpark", "TIntTable", "TIntTree", "TIntValue"}) {
        if (object->inherits(name))
            return true;
    }
    return false;
}

// Starts at the parent, so the object itself is never the answer; the nearest match wins.
QObject *DataObjectAbove(QObject *object)
{
    for (QObject *each = object ? object->parent() : nullptr; each; each = each->parent()) {
        if (IsDataObject(each))
            return each;
    }
    return nullptr;
}

// Unlike the search above, this one tests the object itself first. Without an enclosing frame it
// falls back to the focused one, and gives null when there are no design tabs.
QObject *FrameOf(QObject *object)
{
    for (QObject *each = object; each; each = each->parent()) {
        if (each->inherits("TIntFrame"))
            return each;
    }
    return DesignTabs() ? DesignTabs()->FocusedFrame() : nullptr;
}

} // namespace

QObject *VisualDataObject(QObject *object, QString &fieldCaption)
{
    fieldCaption.clear();
    if (!object)
        return nullptr;
    if (IsDataObject(object))
        return object;
    QObject *found = nullptr;
    if (const auto *column = qobject_cast<const TIntTableColumn *>(object))
        found = column->Table();
    else if (object->inherits("TIntChartSeries") || object->inherits("TIntSparkColumn") ||
             object->inherits("TIntTreeColumn") || object->inherits("TIntSparkItem"))
        found = DataObjectAbove(object);
    else if (object->inherits("TIntValueItem")) {
        found = DataObjectAbove(object);
        // Only the nearest data object counts: if it is of another kind, the item is refused and
        // the search goes no higher.
        if (found && !found->inherits("TIntMapChart") && !found->inherits("TIntValue"))
            found = nullptr;
    }
    if (found)
        fieldCaption = object->property("FieldCaption").toString();
    return found;
}

void RegisterVisual()
{
    RegisterInspectorOpener(QStringLiteral("TEditorVisualForm"), [](TInspectorEdit &edit) {
        QString caption;
        QObject *object = VisualDataObject(edit.Object, caption);
        if (!object)
            return false;
        TEditorVisualForm form;
        form.LoadObject(FrameOf(object), object, QStringLiteral("VisualScript"),
                        object->property("VisualScript").toStringList(), nullptr, caption);
        form.exec();
        // The inspector re-reads what the window wrote; nothing further follows its result.
        return false;
    });
}
