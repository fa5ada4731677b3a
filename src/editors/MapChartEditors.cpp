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
    static TMapChartEditors editors;
    SetMapChartEditors(&editors);
    // The field picker adds each chosen number field as a summed value item.
    RegisterFieldAdder(QStringLiteral("TIntMapChart"),
                       [](QObject *object, CommandEnums::TFieldKind kind, const QString &field) {
                           if (auto *map = qobject_cast<TIntMapChart *>(object))
                               map->AddValue(kind, fcSum, field, QString());
                       });
    RegisterDirectFields(
        QStringLiteral("TIntMapChart"),
        [](const QObject *object, const TFieldKindArray &kinds, QStringList &list) {
            if (const auto *map = qobject_cast<const TIntMapChart *>(object))
                map->DirectFields(kinds, list);
        });
}
