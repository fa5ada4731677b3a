#pragma once

#include "UtilTypes.h"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// What a dialog opened from an inspector row is given and hands back.
struct TInspectorEdit
{
    QPointer<QObject> Object;  // the object whose property the row shows
    QString Name;              // the property name
    QString Text;              // the value as the row shows it
    TAlphaColor Color = 0;     // colour rows: the button's colour; the chosen one after OK
    bool None = false;         // the tile colour picker offers "None"
    QPointer<QComboBox> Combo; // the format box that the combo-edit dialog fills
};

// Opens the dialog for the row; true when it closed with OK (modal result 1).
using TInspectorOpener = std::function<bool(TInspectorEdit &edit)>;

// The dialogs behind the inspector's picker buttons, by form class ("TEditorTableReferenceForm").
// The editors register theirs at start-up; a button whose dialog is not registered does nothing.
void RegisterInspectorOpener(const QString &dialog, const TInspectorOpener &opener);
// Removes every registered dialog (for tests).
void ClearInspectorOpeners();
bool HasInspectorOpener(const QString &dialog);
// Opens the registered dialog; false when none is registered or it was not confirmed.
bool OpenInspectorDialog(const QString &dialog, TInspectorEdit &edit);
