#pragma once

class QObject;
class QTabWidget;
class QWidget;

// The window bounds of the content editors that stay open beside a worksheet, kept per editor
// and kind of edited object: the settings section is the form's class name, "." and the
// object's class name ("TEditorTableForm.TIntTable"), with the keys "Top", "Left", "Height",
// "Width" and "Tab".

// Restores the bounds (each defaulting to the form's current value) and, when a tab control is
// given and the stored index names one of its pages, the active page (default 0). Then the form
// steps 24 right and down while another editor form sits at exactly the same place.
void LoadEditorBoundsTab(QWidget *form, const QObject *object, QTabWidget *tabs);
void LoadEditorBounds(QWidget *form, const QObject *object);
// Stores the bounds and the active page (-1 without a tab control or page), only while the form
// is visible.
void SaveEditorBoundsTab(const QWidget *form, const QObject *object, const QTabWidget *tabs);
void SaveEditorBounds(const QWidget *form, const QObject *object);
// Moves the form 24 right and down while another top-level form whose class name begins with
// "TEditor" has exactly its top-left corner.
void CascadeEditor(QWidget *form);
