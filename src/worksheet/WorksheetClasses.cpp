/*
 * Makes the worksheet's classes known to the rest of the program: as registered classes, as
 * objects the designer can drop, as sources of visual fields and as targets of the field chooser.
 * RegisterWorksheetClasses is the entry point and runs these four steps in turn. Apart from the
 * class list, the registrations are keyed by a class name in text and receive a general object or
 * are bound to a type, so the name and the type given with it must agree. The code keeps no state
 * of its own; it hands over functions that are called later.
 */
#include "WorksheetClasses.h"

#include "DropClasses.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntLabel.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntSpark.h"
#include "IntSparkCollection.h"
#include "IntSparkColumn.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "IntVertScrollBox.h"
#include "PrintDialog.h"
#include "UtilParse.h"
#include "UtilVisual.h"

// Builds the list without registering anything. Being listed brings no drop, visual fields or
// field adder: TIntButton, for example, has only this entry, while TIntTable is named in all the
// other steps too.
QList<TClassRegistration> WorksheetClassRegistrations()
{
    return {ClassRegistration<TIntButton>(),        ClassRegistration<TIntFrame>(),
            ClassRegistration<TIntGrid>(),          ClassRegistration<TIntImage>(),
            ClassRegistration<TIntLabel>(),         ClassRegistration<TIntLine>(),
            ClassRegistration<TIntPanel>(),         ClassRegistration<TIntPanelSplitter>(),
            ClassRegistration<TIntSpark>(),         ClassRegistration<TIntSparkColumn>(),
            ClassRegistration<TIntTable>(),         ClassRegistration<TIntTableColumn>(),
            ClassRegistration<TIntTree>(),          ClassRegistration<TIntTreeColumn>(),
            ClassRegistration<TIntTab>(),           ClassRegistration<TIntTabControl>(),
            ClassRegistration<TIntVertScrollBox>(), ClassRegistration<TPrintDialog>(),
            ClassRegistration<TIntTile>(),          ClassRegistration<TIntValue>()};
}

namespace {

// The defaults and the set-up step of a new object of class T that the designer drops.
template<class T>
void RegisterDrop(const QString &className, bool (*setUp)(T *))
{
    TDropClass drop;
    // An object of another class is passed over silently here, while SetUp answers false for it.
    drop.Init = [](QWidget *object) {
        if (auto *typed = qobject_cast<T *>(object))
            typed->Init();
    };
    // The pointer is captured by value, so it outlives this call. It is a plain function pointer,
    // which means that the lambdas passed in cannot capture anything. Because of the cast test,
    // setUp never receives null.
    drop.SetUp = [setUp](QWidget *object) {
        auto *typed = qobject_cast<T *>(object);
        return typed && setUp(typed);
    };
    RegisterDropClass(className, drop);
}

// The class is named twice in each call, as template argument and as text. If the two differ, the
// casts in RegisterDrop fail and a dropped object gets neither its defaults nor its set-up.
void RegisterWorksheetDrops()
{
    // The data objects pick their table and fields with the worksheet's matching filters.
    RegisterDrop<TIntSpark>(QStringLiteral("TIntSpark"),
                            [](TIntSpark *spark) { return spark->AfterDrop(true); });
    RegisterDrop<TIntTree>(QStringLiteral("TIntTree"),
                           [](TIntTree *tree) { return tree->AfterDrop(true); });
    RegisterDrop<TIntValue>(QStringLiteral("TIntValue"),
                            [](TIntValue *value) { return value->AfterDrop(true); });
    // The lambda also evens out the signatures: this AfterDrop takes no argument, unlike the other
    // four.
    RegisterDrop<TIntTile>(QStringLiteral("TIntTile"),
                           [](TIntTile *tile) { return tile->AfterDrop(); });
    RegisterDrop<TIntTable>(QStringLiteral("TIntTable"),
                            [](TIntTable *table) { return table->AfterDrop(true); });
}

QList<TVisualField> TableFields(const TIntTable &table)
{
    QList<TVisualField> fields;
    const QList<TIntTableColumn *> columns = table.Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntTableColumn *column = columns.at(i);
        // The last value is the column's position in Columns(), so a field can be traced back to
        // its column. No kind is left out, which keeps the list and the columns in step.
        fields.append({column->Kind(), column->Field(),
                       VisualFieldCaption(column->Field(), column->FieldCaption()), i});
    }
    return fields;
}

// The tree's dimension column stands for the tree's own dimension: the key of its Tree property.
QList<TVisualField> TreeFields(const TIntTree &tree)
{
    QList<TVisualField> fields;
    const QString dimension = KeyOf(tree.Tree());
    const QList<TIntTreeColumn *> columns = tree.Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntTreeColumn *column = columns.at(i);
        // A Tree property of "Region=Sales" makes Region both the field and the caption here, and
        // the column's own field and caption are not read.
        if (column->Kind() == fkDimension)
            fields.append({fkDimension, dimension, dimension, i});
        else
            fields.append({column->Kind(), column->Field(),
                           VisualFieldCaption(column->Field(), column->FieldCaption()), i});
    }
    return fields;
}

// The key columns are dimensions; the series follow them.
QList<TVisualField> SparkFields(const TIntSpark &spark)
{
    // Columns and values share one run of positions. With two key columns, they take 0 and 1 and
    // the first value takes 2, so whoever reads a position must subtract the column count to reach
    // a value.
    QList<TVisualField> fields;
    const QList<TIntSparkColumn *> columns = spark.Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntSparkColumn *column = columns.at(i);
        fields.append({fkDimension, column->Field(),
                       VisualFieldCaption(column->Field(), column->FieldCaption()), i});
    }
    const TIntSparkCollection *values = spark.Values();
    // The null test is part of the loop condition, so a grid without a values collection gives its
    // key columns only.
    for (int i = 0; values && i < values->Count(); ++i) {
        const TIntSparkItem *item = values->Items(i);
        // The size is wider than int, and the cast avoids a narrowing conversion inside the
        // braces.
        fields.append({item->Kind(), item->Field(),
                       VisualFieldCaption(item->Field(), item->FieldCaption()),
                       int(columns.size()) + i});
    }
    return fields;
}

QList<TVisualField> ValueFields(const TIntValue &value)
{
    QList<TVisualField> fields;
    AppendValueItemFields(value.Values(), fields);
    return fields;
}

// The function given must take the same class as the template argument. TIntTile can be dropped
// but gets no field list here.
void RegisterWorksheetVisualFields()
{
    RegisterVisualFieldsOf<TIntTable>(QStringLiteral("TIntTable"), TableFields);
    RegisterVisualFieldsOf<TIntTree>(QStringLiteral("TIntTree"), TreeFields);
    RegisterVisualFieldsOf<TIntSpark>(QStringLiteral("TIntSpark"), SparkFields);
    RegisterVisualFieldsOf<TIntValue>(QStringLiteral("TIntValue"), ValueFields);
}

// The field chooser's ticked fields: summed columns of a record table or a tree and summed
// items of a value, each with an empty caption (it shows its field's own); a sparkline grid's key
// columns and values.
void RegisterWorksheetFieldAdders()
{
    // The kind is passed on unchanged, so AddColumnOrValue has to tell a key column from a value.
    // An object of another class is ignored, as in the other adders.
    RegisterFieldAdder(QStringLiteral("TIntSpark"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           if (auto *spark = qobject_cast<TIntSpark *>(object))
                               spark->AddColumnOrValue(kind, field, QString());
                       });
    RegisterFieldAdder(QStringLiteral("TIntValue"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           auto *value = qobject_cast<TIntValue *>(object);
                           // A ticked field of any kind but fkDouble is dropped without a message,
                           // since only numbers become summed items.
                           if (value && kind == fkDouble)
                               value->AddValue(fkDouble, fcSum, field, QString());
                       });
    RegisterFieldAdder(QStringLiteral("TIntTable"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           // Unlike the value's adder, this one and the tree's pass on every kind,
                           // together with fcSum even when the field is not a number.
                           if (auto *table = qobject_cast<TIntTable *>(object))
                               table->AddColumn(kind, fcSum, field, QString());
                       });
    RegisterFieldAdder(QStringLiteral("TIntTree"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           if (auto *tree = qobject_cast<TIntTree *>(object))
                               tree->AddColumn(kind, fcSum, field, QString());
                       });
}

} // namespace

// Positions start at 0 for each collection, whatever the list already holds: added to a list of
// three fields, the first item still gets 0. A null collection adds nothing. Standing outside the
// unnamed namespace, the function can be used by other code as well as by ValueFields.
void AppendValueItemFields(const TIntValueCollection *values, QList<TVisualField> &fields)
{
    for (int i = 0; values && i < values->Count(); ++i) {
        const TIntValueItem *item = values->Items(i);
        fields.append({item->Kind(), item->Field(),
                       VisualFieldCaption(item->Field(), item->FieldCaption()), i});
    }
}

// A new worksheet class needs an entry in the class list and, where it can be dropped or offers
// fields, one in each matching step, because no step derives its entries from another.
void RegisterWorksheetClasses()
{
    RegisterClasses(WorksheetClassRegistrations());
    RegisterWorksheetDrops();
    RegisterWorksheetVisualFields();
    RegisterWorksheetFieldAdders();
}
