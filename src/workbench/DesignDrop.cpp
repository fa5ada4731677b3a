#include "DesignDrop.h"

#include "ClassRegistry.h"
#include "DesignGridForm.h"
#include "DropClasses.h"
#include "IntAttributesFilter.h"
#include "IntButton.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntItemsFilter.h"
#include "IntLabel.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilWorksheet.h"

namespace {

// The database panel's kinds of items that become objects.
enum TDatabaseTag
{
    dtDimension = 13,
    dtDouble = 15,
    dtString = 30,
    dtSubtable = 31,
    dtSubtree = 32,
    dtTable = 33,
    dtTree = 36
};

// An object kind of the objects panel: the class it becomes and how it spreads over the free
// cells of a layout (0 one cell, 1 down, 2 right, 3 right and down).
struct TObjectKind
{
    const char16_t *Kind;
    const char16_t *ClassName;
    int Span;
};

constexpr TObjectKind ObjectKinds[] = {
    {u"AttributesFilter", u"TIntAttributesFilter", 0},
    {u"Button", u"TIntButton", 0},
    {u"Chart", u"TIntChart", 3},
    {u"FieldFilter", u"TIntFieldFilter", 0},
    {u"Grid", u"TIntGrid", 0},
    {u"Image", u"TIntImage", 0},
    {u"ItemsFilter", u"TIntItemsFilter", 0},
    {u"Label", u"TIntLabel", 2},
    {u"MapChart", u"TIntMapChart", 3},
    {u"Spark", u"TIntSpark", 3},
    {u"TabControl", u"TIntTabControl", 3},
    {u"Table", u"TIntTable", 3},
    {u"TableFilter", u"TIntTableFilter", 1},
    {u"Tile", u"TIntTile", 0},
    {u"Tree", u"TIntTree", 3},
    {u"TreeFilter", u"TIntTreeFilter", 0},
    {u"Value", u"TIntValue", 0},
    {u"Waterfall", u"TIntWaterfall", 3},
};

const TObjectKind *FindObjectKind(const QString &kind)
{
    for (const TObjectKind &entry : ObjectKinds) {
        if (kind == QStringView(entry.Kind))
            return &entry;
    }
    return nullptr;
}

// A new object of the registered class, on the target, named after its class without "TInt"
// (Table, Table1 ...), with its class's defaults. Null for a class nobody registered.
QWidget *NewObject(QWidget *target, const QString &className)
{
    auto *object = qobject_cast<QWidget *>(GlobalClassRegistry().CreateObject(className, target));
    if (!object)
        return nullptr;
    const QString base = className.startsWith(QLatin1String("TInt")) ? className.mid(4) : className;
    object->setObjectName(UniqueComponentNameFrom(object, base));
    if (const TDropClass drop = DropClassOf(className); drop.Init)
        drop.Init(object);
    return object;
}

// Puts the object on the target: into the layout's cell under the point (or its first free
// cell), spread by the span mode; any other target becomes its parent. False when the layout
// has no free cell.
bool PlaceObject(QWidget *object, QWidget *target, int span, const QPointF &point)
{
    QWidget *previous = object->parentWidget();
    if (auto *grid = qobject_cast<TIntGrid *>(target)) {
        if (!grid->PlaceControl(object, span, point))
            return false;
    } else if (previous != target) {
        object->setParent(target);
    }
    // An object moved out of another layout leaves its cells there.
    if (auto *layout = qobject_cast<TIntGrid *>(previous); layout && layout != target)
        layout->RemoveControl(object);
    object->show();
    return true;
}

// A drop target takes a new object unless it is a layout without a free cell.
bool CanTakeObject(const QWidget *target, const QPointF &point)
{
    const auto *grid = qobject_cast<const TIntGrid *>(target);
    return target && (!grid || grid->CanPlaceControl(point));
}

// Writes the object's published "Margin"; a class without one keeps its look (no property is
// made up on the object).
void SetMargin(QWidget *object, bool margin)
{
    const QMetaObject *meta = object->metaObject();
    if (const int index = meta->indexOfProperty("Margin"); index >= 0)
        meta->property(index).write(object, margin);
}

void SelectOnly(QWidget *object)
{
    if (GlobalDesignSelection)
        GlobalDesignSelection->PlaceControl(object);
}

void UpdateInspector()
{
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

// The last steps of every object the designer creates by a drop: the inspector shows it and the
// worksheet is flagged as modified.
void FinishNewObject()
{
    UpdateInspector();
    DesignAddModified();
}

// The worksheet's modified flag before a drop, so that a refused set-up can leave it exactly as
// it was: the dialogs confirmed before the refusal (a table picker's OK, say) flag it on the way.
class TModifiedBefore
{
public:
    explicit TModifiedBefore(QWidget *target)
        : FFrame(qobject_cast<TIntFrame *>(target))
    {
        if (!FFrame && target)
            FFrame = qobject_cast<TIntFrame *>(WorksheetOf(target));
        FModified = FFrame && FFrame->Modified();
    }
    void Restore() const
    {
        if (FFrame)
            FFrame->SetModified(FModified);
    }

private:
    QPointer<TIntFrame> FFrame;
    bool FModified = false;
};

// A new object whose set-up was refused goes again, without an undo point (none was stored for
// the drop), and the worksheet is flagged as it was before.
void RemoveRefused(QWidget *object, const TModifiedBefore &before)
{
    if (GlobalDesignSelection)
        GlobalDesignSelection->Clear();
    if (auto *grid = qobject_cast<TIntGrid *>(object->parentWidget()))
        grid->RemoveControl(object);
    delete object;
    UpdateInspector();
    before.Restore();
}

bool RunSetUp(QWidget *object, const QString &className)
{
    const TDropClass drop = DropClassOf(className);
    return drop.SetUp && drop.SetUp(object);
}

// A table of the database panel: bound to its table (and subtable), given the worksheet's
// matching filters, then the field chooser opens. False when the chooser was not confirmed.
bool SetUpDatabaseTable(TIntTable *table)
{
    if (TIntFilterCollection *filters = table->Filters())
        AssignTableFilters(WorksheetOf(table), *filters, table->Table());
    return ChooseFields(table, table->Table());
}

// The database item's object with its reference set, before it is placed; null for a kind that
// makes none.
QWidget *NewDatabaseObject(QWidget *target, int kind, const QString &name,
                           const QString &parentName, const QString &grandparentName)
{
    switch (kind) {
    case dtDimension:
        if (auto *filter = qobject_cast<TIntItemsFilter *>(
                NewObject(target, QStringLiteral("TIntItemsFilter")))) {
            filter->SetReference(name);
            return filter;
        }
        return nullptr;
    case dtDouble:
    case dtString:
        if (auto *filter = qobject_cast<TIntFieldFilter *>(
                NewObject(target, QStringLiteral("TIntFieldFilter")))) {
            filter->SetReference(name);
            filter->SetFilterKind(kind == dtDouble ? FilterTypes::fkNumber : FilterTypes::fkText);
            return filter;
        }
        return nullptr;
    case dtSubtable:
    case dtTable:
        if (auto *table =
                qobject_cast<TIntTable *>(NewObject(target, QStringLiteral("TIntTable")))) {
            if (kind == dtSubtable) {
                table->SetTable(parentName);
                table->SetSubtable(name);
            } else {
                table->SetTable(name);
            }
            return table;
        }
        return nullptr;
    case dtSubtree:
    case dtTree:
        if (auto *filter = qobject_cast<TIntTreeFilter *>(
                NewObject(target, QStringLiteral("TIntTreeFilter")))) {
            if (kind == dtSubtree) {
                filter->SetReference(grandparentName + u'=' + parentName);
                filter->SetSubtree(name);
            } else {
                filter->SetReference(parentName + u'=' + name);
            }
            return filter;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Whether the object is a filter that belongs to a table filter: it moves with its table filter
// only.
bool IsTableFilterMember(const QWidget *control)
{
    if (const auto *items = qobject_cast<const TIntItemsFilter *>(control))
        return items->IsTableFilter();
    if (const auto *tree = qobject_cast<const TIntTreeFilter *>(control))
        return tree->IsTableFilter();
    return false;
}

bool IsInside(const QWidget *target, const QWidget *control)
{
    for (const QWidget *widget = target; widget; widget = widget->parentWidget()) {
        if (widget == control)
            return true;
    }
    return false;
}

// Fills what another library has not registered for a class of the worksheet: its defaults and
// the set-up step that the object kinds run after a drop.
template<class T>
void RegisterDropDefaults(const QString &className, std::function<void(T *)> init,
                          std::function<bool(T *)> setUp)
{
    TDropClass drop = DropClassOf(className);
    if (!drop.Init && init)
        drop.Init = [init](QWidget *object) {
            if (auto *typed = qobject_cast<T *>(object))
                init(typed);
        };
    if (!drop.SetUp && setUp)
        drop.SetUp = [setUp](QWidget *object) {
            auto *typed = qobject_cast<T *>(object);
            return typed && setUp(typed);
        };
    RegisterDropClass(className, drop);
}

void RegisterWorksheetDropClasses()
{
    RegisterDropDefaults<TIntAttributesFilter>(
        QStringLiteral("TIntAttributesFilter"), [](TIntAttributesFilter *f) { f->Init(); },
        [](TIntAttributesFilter *f) { return f->DimensionReference(); });
    RegisterDropDefaults<TIntButton>(
        QStringLiteral("TIntButton"), [](TIntButton *b) { b->Init(); },
        [](TIntButton *b) { return b->AfterDrop(); });
    RegisterDropDefaults<TIntFieldFilter>(
        QStringLiteral("TIntFieldFilter"), [](TIntFieldFilter *f) { f->Init(); },
        [](TIntFieldFilter *f) { return f->FieldReference(); });
    RegisterDropDefaults<TIntGrid>(QStringLiteral("TIntGrid"), [](TIntGrid *g) { g->Init(); }, {});
    // The picture dialog's answer does not matter: the image stays.
    RegisterDropDefaults<TIntImage>(
        QStringLiteral("TIntImage"), [](TIntImage *i) { i->Init(); },
        [](TIntImage *i) {
            i->OpenEditor();
            return true;
        });
    RegisterDropDefaults<TIntItemsFilter>(
        QStringLiteral("TIntItemsFilter"), [](TIntItemsFilter *f) { f->Init(); },
        [](TIntItemsFilter *f) { return f->DimensionReference(true); });
    RegisterDropDefaults<TIntLabel>(
        QStringLiteral("TIntLabel"), [](TIntLabel *l) { l->Init(); },
        [](TIntLabel *l) { return l->AfterDrop(); });
    RegisterDropDefaults<TIntTabControl>(
        QStringLiteral("TIntTabControl"), [](TIntTabControl *t) { t->Init(); },
        [](TIntTabControl *t) { return t->AfterDrop(); });
    RegisterDropDefaults<TIntTable>(QStringLiteral("TIntTable"), [](TIntTable *t) { t->Init(); },
                                    {});
    RegisterDropDefaults<TIntTableFilter>(
        QStringLiteral("TIntTableFilter"), [](TIntTableFilter *f) { f->Init(); },
        [](TIntTableFilter *f) { return f->AfterDrop(); });
    RegisterDropDefaults<TIntTreeFilter>(
        QStringLiteral("TIntTreeFilter"), [](TIntTreeFilter *f) { f->Init(); },
        [](TIntTreeFilter *f) { return f->TreeFilterReference(); });
}

} // namespace

void TDesignDrop::DropDatabaseItem(QWidget *target, int kind, const QString &name,
                                   const QString &parentName, const QString &grandparentName,
                                   const QPointF &point)
{
    if (!CanTakeObject(target, point))
        return;
    const TModifiedBefore before(target);
    QWidget *object = NewDatabaseObject(target, kind, name, parentName, grandparentName);
    if (!object)
        return;
    const bool table = kind == dtTable || kind == dtSubtable;
    if (!PlaceObject(object, target, table ? 3 : 0, point)) {
        delete object;
        return;
    }
    SelectOnly(object);
    if (kind == dtDimension)
        static_cast<TIntItemsFilter *>(object)->UpdateActual(true);
    if (table) {
        // A subtable stays also when its fields are not chosen.
        if (!SetUpDatabaseTable(static_cast<TIntTable *>(object)) && kind == dtTable) {
            RemoveRefused(object, before);
            return;
        }
    }
    FinishNewObject();
}

void TDesignDrop::DropFileItem(TIntGrid *grid, const QString &text, const QString &path,
                               const QPointF &point)
{
    if (!grid || !grid->CanPlaceControl(point))
        return;
    auto *button = qobject_cast<TIntButton *>(NewObject(grid, QStringLiteral("TIntButton")));
    if (!button)
        return;
    button->SetAction(ButtonActions::baOpen);
    button->SetText(text);
    button->SetParameter1(path);
    if (!PlaceObject(button, grid, 0, point)) {
        delete button;
        return;
    }
    SelectOnly(button);
    FinishNewObject();
}

void TDesignDrop::DropObjectKind(QWidget *target, const QString &kindName, const QPointF &point)
{
    const TObjectKind *kind = FindObjectKind(kindName);
    // An unknown kind creates nothing, yet the drop ends as every drop does: the inspector is
    // rebuilt and the worksheet flagged.
    if (!kind) {
        FinishNewObject();
        return;
    }
    // A layout without a free cell creates nothing and asks nothing.
    if (!CanTakeObject(target, point))
        return;
    const QString className = QString::fromUtf16(kind->ClassName);
    const bool grid = className == QLatin1String("TIntGrid");
    int columns = 0;
    int rows = 0;
    bool header = false;
    // The layout's dialog comes before anything is made; cancelled, nothing is made, and the
    // drop still ends as every drop does.
    if (grid && !AskGridLayout(columns, rows, header)) {
        FinishNewObject();
        return;
    }
    const TModifiedBefore before(target);
    QWidget *object = NewObject(target, className);
    if (!object)
        return;
    if (grid)
        static_cast<TIntGrid *>(object)->Init(columns, rows, header, 0xFFFFFFFF);
    if (!PlaceObject(object, target, kind->Span, point)) {
        delete object;
        return;
    }
    SelectOnly(object);
    SetMargin(object, qobject_cast<TIntGrid *>(object->parentWidget()) != nullptr);
    if (!grid && !RunSetUp(object, className)) {
        RemoveRefused(object, before);
        return;
    }
    FinishNewObject();
}

void TDesignDrop::DropMoveControl(QWidget *control, QWidget *target, const QPointF &point)
{
    if (!control || !target || control == target)
        return;
    if (!IsTableFilterMember(control) && !IsInside(target, control) &&
        PlaceObject(control, target, 0, point)) {
        SelectOnly(control);
        DesignAddModified();
    }
    if (GlobalDesignSelection)
        GlobalDesignSelection->ShowCatcher();
}

void RegisterDesignDrop()
{
    static TDesignDrop drop;
    SetDesignDrop(&drop);
    RegisterWorksheetDropClasses();
}
