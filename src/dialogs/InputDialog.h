#pragma once

#include "CommandTable.h"
#include "DialogFrame.h"
#include "InputDialogs.h"
#include "IntItemFilter.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>

// The grid of the item choosers for n dimensions: min(n, 4) columns by ceil(n / 4) rows.
QSize InputPanelGrid(int dimensions);

// The logic that the desktop record input dialog and the phone input page share: one item
// chooser per dimension of the object's server table, preset to the record's items, one editor
// per number and text field that the object shows as such a column, the record read for the
// chosen items, and every committed edit written at once ("SET RECORD").
class TInputDialog : public QObject
{
    Q_OBJECT

public:
    // panel: the choosers' place; tree: the editors' list; margin: the editors' left edge, which
    // moves left when the list is narrower than twice the margin, so the editors stay in view.
    TInputDialog(QWidget *panel, QTreeWidget *tree, int margin);

    void LoadTable(QObject *object, const QString &table, int record);
    // Reads the record for the chosen items into the editors, when every chooser has an item.
    void UpdateRecord();

    // A write was tried (refused ones too): the object must be queried again.
    bool Modified() const { return FModified; }
    QObject *Component() const { return FComponent; }
    const QList<TIntItemFilter *> &Filters() const { return FFilters; }
    const QList<QLineEdit *> &Edits() const { return FEdits; }
    // Whether the editor is one of a number field.
    static bool IsNumberEdit(const QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitMargin();
    void AddChoosers();
    void AddEditors();
    QLineEdit *NewEditor(const QString &field, bool number);
    void FillEditors(const TCommandTable &table);
    void WriteValue(QLineEdit *edit);

    QPointer<QWidget> FPanel;
    QPointer<QTreeWidget> FTree;
    int FMargin;
    QPointer<QObject> FComponent;
    QString FTable;
    int FRecord = -1;
    QStringList FDimensions;
    QStringList FDoubles;
    QStringList FStrings;
    QList<TIntItemFilter *> FFilters; // children of the panel
    QList<QLineEdit *> FEdits;        // owned by the tree's rows
    bool FUpdate = false;
    bool FModified = false;
};

// The desktop record input dialog: the choosers above, the editors below a splitter, "Refresh"
// (F5) in the menu bar and the pop-up menu, and "Close". Its result is OK when anything was
// written, however it is closed.
class TDesktopInputForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopInputForm();

    void LoadTable(QObject *object, const QString &table, int record);
    void UpdateRecord() { FDialog->UpdateRecord(); }

    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }
    void ButtonCloseClick();

    TInputDialog &Dialog() { return *FDialog; }
    QWidget *PanelDimensions() const { return FPanelDimensions; }
    QTreeWidget *TreeInput() const { return FTreeInput; }

protected:
    void FormClose() override;

private:
    QPointer<QSplitter> FSplitterTree;
    QPointer<QWidget> FPanelDimensions;
    QPointer<QTreeWidget> FTreeInput;
    QPointer<QPushButton> FButtonClose;
    TInputDialog *FDialog; // a child
};

// The phone input page: "Refresh" and "Filters" in its tool bar, the choosers and the editors
// side by side, and "OK". Closing it queries the object again when anything was written.
class TAppInputForm : public TAppForm
{
    Q_OBJECT

public:
    TAppInputForm();

    void LoadTable(QObject *object, const QString &table, int record);
    void UpdateRecord() { FDialog->UpdateRecord(); }
    void ButtonFiltersClick();

    TInputDialog &Dialog() { return *FDialog; }
    QWidget *PanelDimensions() const { return FPanelDimensions; }
    QTreeWidget *TreeInput() const { return FTreeInput; }

protected:
    void FormClose() override;

private:
    QPointer<QGridLayout> FGridPanel;
    QPointer<QWidget> FPanelDimensions;
    QPointer<QTreeWidget> FTreeInput;
    TInputDialog *FDialog; // a child
};

// Opens the input and text dialogs of the layout in force; registered by RegisterInputDialogs.
class TInputDialogOpener : public IInputDialogs
{
public:
    bool OpenInput(QObject *object, const QString &table, int record) override;
    bool OpenText(QObject *object, int column, int row, const QString &caption, const QString &text,
                  bool readOnly, QString &result) override;
};

// Makes the grid objects open these dialogs, the single-item filters their item dialog, and the
// charts their zoom; called by RegisterDialogs.
void RegisterInputDialogs();
