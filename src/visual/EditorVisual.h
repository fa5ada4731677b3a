#pragma once

#include "EditorFrame.h"
#include "UtilColor.h"
#include "UtilCommand.h"
#include "VisualEditorHost.h"

#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

class TVisualGroup;

// The field tree's item data: the hidden value (a field caption, a command name or a group) and
// the entry's tag (its kind; a command's number of inputs).
inline constexpr int VisualValueRole = Qt::UserRole;
inline constexpr int VisualTagRole = Qt::UserRole + 1;
inline constexpr int VisualSortRole = Qt::UserRole + 2;

// Tags of the field tree's entries.
inline constexpr int VisualDimensionTag = 13;
inline constexpr int VisualNumberTag = 15;
inline constexpr int VisualTextTag = 30;
inline constexpr int VisualOtherTag = 50;

// One filter object of a worksheet that calculations may name: an items or a tree filter.
struct TVisualFilter
{
    QString Name;
    QString Text; // the name, with " (" reference ")" when the filter has a reference
};
// The items and tree filters of the worksheet, in component order.
QList<TVisualFilter> VisualFiltersOf(const QObject *frame);

// The editor of a data object's calculations: the object's fields on the left, one canvas per
// calculated field in the centre with its description below, the server's command catalogue on
// the right. Saving checks every calculation and writes the script through the object's
// property, which makes it query again.
class TEditorVisualForm : public TEditorForm, public IVisualEditor
{
    Q_OBJECT

public:
    TEditorVisualForm();
    ~TEditorVisualForm() override;

    // frame: the worksheet; object: the data object; propName: its script property; visual: the
    // list written when the property cannot be set (may be null); field: the caption whose tab
    // opens first.
    void LoadObject(QObject *frame, QObject *object, const QString &propName,
                    const QStringList &script, QStringList *visual, const QString &field);

    QString FindField(const QString &field) const override;
    bool FindCommand(const QString &command, TVisualItemCommand &found) const override;
    bool GridVisible() const override;
    bool AutomaticAlign() const override;
    std::optional<TVisualDropEntry> DropEntry(const QDropEvent &event) const override;
    bool EditFieldNode(const QString &field, const QString &format, QString &newField,
                       QString &newFormat) override;
    bool EditNumberNode(double value, double &newValue) override;
    bool EditListNode(const QString &caption, QStringList &list) override;
    bool EditFilterNode(TVisualItem &item) override;
    bool EditLookupNode(TVisualItem &item) override;
    bool EditOperatorNode(TVisualItem &item) override;

    void ButtonOkClick() override;
    // Checks every calculation and writes the script; false when a check failed.
    bool SaveObject();
    TVisualGroup *AddGroup(const QString &field);
    TVisualGroup *ActiveGroup() const;
    QList<TVisualGroup *> Groups() const;
    // The lines of every canvas in tab order.
    QStringList SaveGroups() const;

    void MenuFieldNewClick();
    void MenuFieldDeleteClick();
    void MenuFieldsFindClick();
    void TreeFieldsDblClick(QTreeWidgetItem *item);
    // Moves the active tab to the index (First, Left, Right, Last).
    void MoveActiveTab(int index);
    void EditCommand(const QString &command);

    QTreeWidget *TreeFields() const { return FTreeFields; }
    QTreeWidget *TreeCommands() const { return FTreeCommands; }
    QTabWidget *TabControlGroups() const { return FTabControlGroups; }
    QPlainTextEdit *MemoInfos() const { return FMemoInfos; }
    QWidget *PanelLeft() const { return FPanelLeft; }
    QWidget *PanelRight() const { return FPanelRight; }
    QAction *MenuItem(const QString &name) const;
    // The field tree's dimension and text field entries, as the lookup dialog offers them.
    const QList<QTreeWidgetItem *> &LookupDimensions() const { return FLookupDimensions; }
    const QList<QTreeWidgetItem *> &LookupStrings() const { return FLookupStrings; }
    const QList<TVisualItemCommand> &Commands() const { return FCommands; }

protected:
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus(QMenuBar *bar);
    QMenuBar *NewTreeBar(QTreeWidget *tree, const QString &prefix, bool find);
    QAction *AddAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &key, const std::function<void()> &run);
    void UpdateFields();
    void UpdateCommands();
    void LoadVisual(const QStringList &script);
    void UpdateInfos();
    void UpdateFieldTexts();
    void MemoInfosChange();
    void TabControlGroupsChange();
    bool CheckGroups();
    void ColorClick(TMainColor color);
    bool MemoFocused() const;
    // The field entry dragged onto the tab control when it may start a calculation.
    std::optional<TVisualDropEntry> TabDropEntry(const QDropEvent &event) const;

    bool FUpdate = false;
    QPointer<QObject> FFrame;
    QPointer<QObject> FObject;
    QString FPropName;
    QStringList *FVisual = nullptr;
    QString FField;
    QStringList FFields;
    QList<QTreeWidgetItem *> FLookupDimensions;
    QList<QTreeWidgetItem *> FLookupStrings;
    QList<TVisualItemCommand> FCommands;
    // What the opened script held that could not be read: saving drops it.
    QStringList FUnread;

    // The stored widths of the side panels and height of the description, applied when the
    // window first shows (a splitter scales sizes given before it has its own).
    int FPanelLeftWidth = 200;
    int FPanelRightWidth = 200;
    int FMemoInfosHeight = 100;
    bool FSized = false;
    QPointer<QSplitter> FSplitter;
    QPointer<QSplitter> FSplitterInfos;
    QPointer<QWidget> FPanelLeft;
    QPointer<QWidget> FPanelRight;
    QPointer<QTreeWidget> FTreeFields;
    QPointer<QTreeWidget> FTreeCommands;
    QPointer<QTabWidget> FTabControlGroups;
    QPointer<QPlainTextEdit> FMemoInfos;
    QPointer<QMenu> FPopupGroups;
    QPointer<QMenu> FPopupItems;
};
