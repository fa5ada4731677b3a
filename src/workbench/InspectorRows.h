#pragma once

#include "ComponentProperties.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;

// The control a row of the inspector gets, decided by the property's kind and the object.
enum class TRowControl
{
    ColorButton, // a colour button that opens the colour picker
    SpinBox,     // whole numbers
    NumberBox,   // floating-point numbers, 4 decimals
    BooleanBox,  // drop-down "True" / "False"
    EnumBox,     // drop-down of the enumeration's names
    Picker,      // a button showing a text that opens a dialog
    FormatBox,   // editable drop-down of suggested formats
    LineEdit,    // one-line edit
    Details,     // read-only "(Details)": the row expands into the object's properties
    Label,       // disabled label: a kind the inspector has no control for
    Nothing,     // no control (an object property holding none)
};

// One row of the inspector as the property rules give it: what it shows and what its control
// opens. The widgets are built from this.
struct TInspectorRow
{
    QString Name;    // the property name
    QString Display; // the row's text
    TPropertyKind Kind = TPropertyKind::Unsupported;
    TRowControl Control = TRowControl::Label;
    QString Dialog;               // the dialog a picker or colour button opens (its form class)
    QString Text;                 // what the control shows
    QStringList Items;            // the drop-down's items
    bool Enabled = true;          // false: the property has no setter (pickers excepted)
    QPointer<QObject> ItemObject; // the object an object-typed property holds
    QString ToolTip;              // what the row says of itself when the mouse rests on it
};

// The rows of the object's properties in the inspector's order (by display name, a display name
// once), filtered by the catalogue unless all is set, and by the exclusions that the root object
// (the inspected one) imposes on charts and chart series. "Name" is a row of every component.
QList<TInspectorRow> InspectorRows(const QObject *root, QObject *object, bool all);

// The row of one property, or a row with the Label control when the object has no such
// readable property.
TInspectorRow InspectorRow(QObject *object, const QString &name);

// Whether the property is kept with the worksheet and edited here although the charts are
// drawn without it (the 3-D view and its options, walls, axes in front, gradients, area-lines
// pens): its row says so in its tool tip.
bool InspectorDrawnFlat(const QObject *object, const QString &name);

// The current value of the property as the row's control shows it.
QString InspectorValueText(const QObject *object, const QString &name);

// The tree reference as shown: the first "=" becomes ": ".
QString InspectorRefText(const QString &value);

// The suggested formats of a format row of the object.
QStringList InspectorFormats(const QObject *object, const QString &name);

// The shown display name of a property: its translated label, decorated in debug mode.
QString InspectorDisplayName(const QString &name);
