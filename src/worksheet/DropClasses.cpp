/*
 * Holds the callbacks behind the designer's drops: two tables keyed by class name and three single
 * choosers. Each lives in a function-local static that is built on first use, so registration does
 * not depend on the order in which files are initialised. A lookup that finds nothing yields empty
 * functions, which a caller has to test before calling; the Choose functions make that test
 * themselves and return false.
 */
#include "DropClasses.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

namespace {

QHash<QString, TDropClass> &DropClasses()
{
    static QHash<QString, TDropClass> classes;
    return classes;
}

QHash<QString, TFieldAdder> &FieldAdders()
{
    static QHash<QString, TFieldAdder> adders;
    return adders;
}

TFieldChooser &FieldChooser()
{
    static TFieldChooser chooser;
    return chooser;
}

TTableChooser &TableChooser()
{
    static TTableChooser chooser;
    return chooser;
}

TTreeChooser &TreeChooser()
{
    static TTreeChooser chooser;
    return chooser;
}

} // namespace

void RegisterDropClass(const QString &className, const TDropClass &dropClass)
{
    // A second registration under the same name replaces the first.
    DropClasses().insert(className, dropClass);
}

TDropClass DropClassOf(const QString &className)
{
    return DropClasses().value(className);
}

void ClearDropClasses()
{
    DropClasses().clear();
}

void RegisterFieldAdder(const QString &className, const TFieldAdder &adder)
{
    // An empty adder is not stored, so a name found by HasFieldAdder has an adder that can be
    // called.
    if (adder)
        FieldAdders().insert(className, adder);
}

TFieldAdder FieldAdderOf(const QObject *object)
{
    // Climbs from the object's own class towards QObject, so the most derived registration wins. A
    // null object skips the loop and gets the empty adder.
    for (const QMetaObject *meta = object ? object->metaObject() : nullptr; meta;
         meta = meta->superClass()) {
        const auto found = FieldAdders().constFind(QString::fromLatin1(meta->className()));
        if (found != FieldAdders().constEnd())
            return *found;
    }
    return {};
}

bool HasFieldAdder(const QString &className)
{
    return FieldAdders().contains(className);
}

void ClearFieldAdders()
{
    FieldAdders().clear();
}

void SetFieldChooser(const TFieldChooser &chooser)
{
    FieldChooser() = chooser;
}

bool ChooseFields(QObject *object, const QString &table)
{
    return FieldChooser() && FieldChooser()(object, table);
}

void SetTableChooser(const TTableChooser &chooser)
{
    TableChooser() = chooser;
}

bool ChooseTable(QObject *object, const QString &table)
{
    return TableChooser() && TableChooser()(object, table);
}

void SetTreeChooser(const TTreeChooser &chooser)
{
    TreeChooser() = chooser;
}

bool ChooseTree(QObject *tree)
{
    return TreeChooser() && TreeChooser()(tree);
}
