#pragma once

#include "UtilCommand.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

// How the designer's drops make new objects of one class: the class's defaults for a new object
// (before it is placed) and its set-up step after placing (the dialogs that ask for its text,
// table, dimension ...), false when the user refused. Each library registers the classes it
// holds; a class without a registered set-up counts as refused.
struct TDropClass
{
    std::function<void(QWidget *object)> Init;
    std::function<bool(QWidget *object)> SetUp;
};
void RegisterDropClass(const QString &className, const TDropClass &dropClass);
// The registered entry; empty functions for a class nobody registered.
TDropClass DropClassOf(const QString &className);
void ClearDropClasses();

// The field chooser of a new data object: offers the table's fields and adds the ticked ones;
// true when confirmed. Registered by the editors; without one the choice counts as refused.
using TFieldChooser = std::function<bool(QObject *object, const QString &table)>;
void SetFieldChooser(const TFieldChooser &chooser);
bool ChooseFields(QObject *object, const QString &table);

// Adds one field that the field chooser's user ticked to a data object (a table's or tree's
// column, a chart's series, a value's item ...). Each library registers the adders of the
// classes it holds; the chooser adds nothing to an object whose class has none.
using TFieldAdder =
    std::function<void(QObject *object, CommandEnums::TFieldKind kind, const QString &field)>;
void RegisterFieldAdder(const QString &className, const TFieldAdder &adder);
// The adder of the object's class or of its nearest registered ancestor; empty for none.
TFieldAdder FieldAdderOf(const QObject *object);
// Whether an adder is registered for exactly that class name.
bool HasFieldAdder(const QString &className);
void ClearFieldAdders();

// The table picker of a new data object: writes its published "Table"; true when confirmed.
// Registered by the editors; without one the choice counts as refused.
using TTableChooser = std::function<bool(QObject *object, const QString &table)>;
void SetTableChooser(const TTableChooser &chooser);
bool ChooseTable(QObject *object, const QString &table);

// The tree picker of a new tree: writes its published "Tree" (dimension "=" tree); true when
// confirmed. Registered by the editors; without one the choice counts as refused.
using TTreeChooser = std::function<bool(QObject *tree)>;
void SetTreeChooser(const TTreeChooser &chooser);
bool ChooseTree(QObject *tree);
