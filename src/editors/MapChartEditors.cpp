/*
 * Connects the charts library to the map dialogs: one stateless object passes its calls on to the
 * editor function and the dimension form, and a callback lists the direct fields of a map.
 */
#include "MapChartEditors.h"

#include "EditorDirectLink.h"
#include "EditorFieldReference.h"
#include "EditorMapChart.h"
#include "EditorTableDimensionReference.h"
#include "IntMapChart.h"

namespace {

class TMapChartEditors : public IMapChartEditors
{
public:
    void OpenMapChartEditor(TIntMapChart *map, bool dragDrop) override
    {
        ::OpenMapChartEditor(map, dragDrop);
    }
    bool PickMapDimension(TIntMapChart *map) override
    {
        TEditorTableDimensionReferenceForm form;
        form.LoadDimension(map, map ? map->Reference() : QString());
        return form.exec() == mrOk;
    }
};

} // namespace

void RegisterMapChartEditors()
{
    // Static, so that the address handed over stays valid after this function returns.
    static TMapChartEditors editors;
    SetMapChartEditors(&editors);
    RegisterDirectFields(
        QStringLiteral("TIntMapChart"),
        [](const QObject *object, const TFieldKindArray &kinds, QStringList &list) {
            if (const auto *map = qobject_cast<const TIntMapChart *>(object))
                map->DirectFields(kinds, list);
        });
}
