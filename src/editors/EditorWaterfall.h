#pragma once

#include "EditorFrame.h"
#include "EditorListPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>

class TIntDirectValue;
class TIntWaterfall;
class TIntWaterfallSum;
class TIntWaterfallSumCollection;

// The waterfall's own dialog: its steps ("sums") with the direct values each adds up, three
// display switches and the closing step. It edits a copy; OK writes everything into the
// waterfall and flags the worksheet, Cancel leaves the waterfall as it was.
class TEditorWaterfallForm : public TEditorForm
{
    Q_OBJECT

public:
    // The pages of the edit panel beside the tree.
    enum TEditPage
    {
        TabEditNone,
        TabEditSum,
        TabEditValue
    };

    TEditorWaterfallForm();

    void LoadWaterfall(TIntWaterfall *waterfall);
    void ButtonOkClick() override;

    // The commands of the tree's menu bar and pop-up menu.
    void NewSum();
    void NewValue();
    void DeleteNode();
    void MoveNode(TListMove move);

    // The work copy of the sums.
    TIntWaterfallSumCollection *Sums() const { return FSums; }
    // The objects offered, parallel to the object combo; entry 0 stands for "(None)".
    const QList<QPointer<QObject>> &Objects() const { return FObjects; }

    QTabWidget *TabControl() const { return FTabControl; }
    QCheckBox *EditZeroLine() const { return FEditZeroLine; }
    QCheckBox *EditStairs() const { return FEditStairs; }
    QCheckBox *EditNulls() const { return FEditNulls; }
    QMenuBar *MenuValues() const { return FMenuValues; }
    QMenu *PopupValues() const { return FPopupValues; }
    // The command of that (untranslated) text: "New Sum", "New Value", "Delete", "First", …
    QAction *Command(const QString &text) const;
    QTreeWidget *TreeValues() const { return FTreeValues; }
    QStackedWidget *TabEdit() const { return FTabEdit; }
    QLineEdit *EditSumCaption() const { return FEditSumCaption; }
    QPushButton *EditSumPositiveColor() const { return FEditSumPositiveColor; }
    QPushButton *EditSumNegativeColor() const { return FEditSumNegativeColor; }
    QComboBox *EditValueObject() const { return FEditValueObject; }
    QComboBox *EditValueField() const { return FEditValueField; }
    QTableWidget *GridValueFilters() const { return FGridValueFilters; }
    QCheckBox *EditValueUseName() const { return FEditValueUseName; }
    QCheckBox *EditValueInvert() const { return FEditValueInvert; }
    QLineEdit *EditLastPositiveCaption() const { return FEditLastPositiveCaption; }
    QLineEdit *EditLastNegativeCaption() const { return FEditLastNegativeCaption; }
    QPushButton *EditLastPositiveColor() const { return FEditLastPositiveColor; }
    QPushButton *EditLastNegativeColor() const { return FEditLastNegativeColor; }

protected:
    void FormClose() override;

private:
    // What an edit of the value panel changed: only that is written into the direct value.
    enum class TValueEdit
    {
        Object,
        Field,
        Filters,
        UseName,
        Invert
    };

    QPointer<TIntWaterfall> FWaterfall;
    TIntWaterfallSumCollection *FSums; // owned as Qt child
    QList<QPointer<QObject>> FObjects;
    bool FUpdate = false;

    QPointer<QTabWidget> FTabControl;
    QPointer<QCheckBox> FEditZeroLine;
    QPointer<QCheckBox> FEditStairs;
    QPointer<QCheckBox> FEditNulls;
    QPointer<QMenuBar> FMenuValues;
    QPointer<QMenu> FPopupValues;
    QPointer<QTreeWidget> FTreeValues;
    QPointer<QStackedWidget> FTabEdit;
    QPointer<QLineEdit> FEditSumCaption;
    QPointer<QPushButton> FEditSumPositiveColor;
    QPointer<QPushButton> FEditSumNegativeColor;
    QPointer<QComboBox> FEditValueObject;
    QPointer<QComboBox> FEditValueField;
    QPointer<QTableWidget> FGridValueFilters;
    QPointer<QCheckBox> FEditValueUseName;
    QPointer<QCheckBox> FEditValueInvert;
    QPointer<QLineEdit> FEditLastPositiveCaption;
    QPointer<QLineEdit> FEditLastNegativeCaption;
    QPointer<QPushButton> FEditLastPositiveColor;
    QPointer<QPushButton> FEditLastNegativeColor;

    QWidget *NewPropertiesPage();
    QWidget *NewValuesPage();
    QWidget *NewLastPage();
    QWidget *NewSumPanel();
    QWidget *NewValuePanel();
    void AddCommand(const QString &text, const std::function<void()> &run);

    void FillObjects();
    void FillTree();
    QTreeWidgetItem *NewSumNode(const TIntWaterfallSum *sum);
    void AddValueNode(QTreeWidgetItem *sumNode, const TIntDirectValue *value);
    // The sum of a level-1 node, or the sum of a level-2 node's direct value.
    TIntWaterfallSum *SumOf(QTreeWidgetItem *node) const;
    TIntDirectValue *ValueOf(QTreeWidgetItem *node) const;
    QTreeWidgetItem *SelectedNode() const;

    void ShowSelection();
    void FillFieldsAndFilters();
    // The dimensions of the chosen object, one filter row each.
    QStringList FilterFields() const;
    void WriteSum();
    void WriteValue(TValueEdit edit);
    void ChooseSumColor(QPushButton *button);
};

// The text of a direct value's node: "Name (Field)", "Name", or "New" for a value without object.
QString WaterfallValueText(const TIntDirectValue *value);
