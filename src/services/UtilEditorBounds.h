#pragma once

class QObject;
class QTabWidget;
class QWidget;

// Where the designer's property editors stood, kept in the settings file per pair of editor
// class and edited object class (section "TEditorChartForm.TIntChart"): "Top", "Left",
// "Height", "Width" and the active page "Tab".

// Writes the bounds and page of a visible editor; an editor never shown writes nothing.
void SaveEditorBoundsTab(const QWidget *form, const QObject *object, const QTabWidget *tabs);
void SaveEditorBounds(const QWidget *form, const QObject *object);
// Applies what was stored (a page out of range and a width or height of no pixels are ignored,
// a size beyond the screen is cut to its free area), moves the editor 24 down and right while
// another editor stands at the same place, and keeps it on the screen. Called before the editor
// is shown.
void LoadEditorBoundsTab(QWidget *form, const QObject *object, QTabWidget *tabs);
void LoadEditorBounds(QWidget *form, const QObject *object);
