#pragma once

#include "EditorFrame.h"
#include "UtilCommand.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <functional>

// Which fields a data object is offered, by its class.
struct TFieldOffer
{
    bool Dimensions = false;
    bool Numbers = false;
    bool Texts = false;
    bool Conversions = false; // the fixed date and time dimensions
};
TFieldOffer FieldOfferOf(const QObject *object);

// Adds one field to a data object (a table's column, a chart's series, ...). The classes that
// can take fields register theirs; the field dialog adds nothing to an object without one.
using TFieldAdder =
    std::function<void(QObject *object, CommandEnums::TFieldKind kind, const QString &field)>;
void RegisterFieldAdder(const QString &className, const TFieldAdder &adder);
void ClearFieldAdders();
// Whether a field adder is registered for exactly that class name.
bool HasFieldAdder(const QString &className);

// The dialog that offers a new data object's table fields with tick boxes, adds the ticked ones
// in one step and lets the object fetch its data.
class TEditorFieldReferenceForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorFieldReferenceForm();
    void LoadObject(QObject *object, const QString &table);
    void ButtonOkClick() override;

    QTabWidget *TabControl() const { return FTabControl; }
    QListWidget *ListFields() const { return FListFields; }
    QListWidget *ListConversions() const { return FListConversions; }
    // The menu items by name ("MenuFieldsDimensions", "MenuConversionsAll", ...).
    QAction *MenuItem(const QString &name) const;
    // The data values of the ticked items, conversions first: "Kind:Field".
    QStringList Ticked() const;

private:
    void AddItems(QListWidget *list, const QStringList &names, const QString &kind,
                  const QString &word);
    void Tick(QListWidget *list, const QString &kind, bool tick);
    QMenuBar *NewMenus(QListWidget *list, const QString &prefix, bool kinds);

    QPointer<QTabWidget> FTabControl;
    QPointer<QListWidget> FListFields;
    QPointer<QListWidget> FListConversions;
    QPointer<QObject> FObject;
    QString FTable;
};
