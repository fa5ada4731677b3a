/*
 * Edits the column and row definitions of a grid as two lists of text lines, while the inspector
 * edits the selected definition. Both pages share their handlers through a columns flag, which
 * Page and Sizes turn into the page and its collection. A command changes the collection, calls
 * Reload to rebuild the lines and Changed to mark the worksheet modified and repaint the grid.
 * Reload selects the definition the inspector holds, so a command that wants another line selected
 * must load it there first.
 */
#include "EditorGrid.h"

#include "IntGrid.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilFormat.h"
#include "UtilMessage.h"
#include "WorkInspector.h"

#include <cmath>

TEditorGridForm::TEditorGridForm()
    : TEditorContentForm(QStringLiteral("EditorGridForm"))
{
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("TabControl"));
    FColumns =
        new TEditorListPage(QStringLiteral("MenuBarColumns"), QStringLiteral("ListBoxColumns"),
                            QStringLiteral("PopupColumns"), FTabs);
    FColumns->setObjectName(QStringLiteral("TabColumns"));
    FRows = new TEditorListPage(QStringLiteral("MenuBarSeries"), QStringLiteral("ListBoxRows"),
                                QStringLiteral("PopupRows"), FTabs);
    FRows->setObjectName(QStringLiteral("TabRows"));
    FTabs->addTab(FColumns, Ln(QStringLiteral("Columns")));
    FTabs->addTab(FRows, Ln(QStringLiteral("Rows")));
    // The flag is captured by value, so each command stays tied to the page it was added to.
    for (const bool columns : {true, false}) {
        TEditorListPage *page = Page(columns);
        page->AddCommand(QStringLiteral("New"), [this, columns] { NewClick(columns); });
        page->AddCommand(QStringLiteral("Delete"), [this, columns] { DeleteClick(columns); });
        page->AddCommand(
            QStringLiteral("Same Percent Value"), [this, columns] { SamePercentClick(columns); },
            true);
        AddMoveCommands(page, [this, columns](TListMove move) { MoveClick(columns, move); });
        page->SetDeleteCommand([this, columns] { DeleteClick(columns); });
        connect(page, &TEditorListPage::SelectionChanged, this, &TEditorGridForm::SyncInspector);
    }
    connect(FTabs, &QTabWidget::currentChanged, this, &TEditorGridForm::SyncInspector);
    ClientLayout()->addWidget(FTabs);
    resize(300, 340);
}

void TEditorGridForm::LoadGrid(TIntGrid *grid)
{
    FGrid = grid;
    LoadObject(grid, FTabs);
}

TCellSizeCollection *TEditorGridForm::Sizes(bool columns) const
{
    // The grid pointer is guarded: callers get null when no grid is loaded or it has been
    // destroyed, and must test for it.
    if (!FGrid)
        return nullptr;
    return columns ? FGrid->ColumnCollection() : FGrid->RowCollection();
}

QString TEditorGridForm::ItemText(int index, int style, double value)
{
    QString word = QStringLiteral("Absolute");
    if (style == TCellSizeItem::Percent)
        word = QStringLiteral("Percent");
    else if (style == TCellSizeItem::Auto)
        word = QStringLiteral("Auto");
    // The index counts from 0 and the line from 1: index 0 with Percent 12.5 reads "1 - Percent:
    // 12.5" before translation.
    return QString::number(index + 1) + QStringLiteral(" - ") + Ln(word) + QStringLiteral(": ") +
           FormatNumberFixed(QStringLiteral("0.##"), value, frHalfEven);
}

void TEditorGridForm::Reload()
{
    const TWorkInspector *inspector = WorkInspector();
    const QObject *inspected = inspector ? inspector->InspectedObject() : nullptr;
    for (const bool columns : {true, false}) {
        QStringList lines;
        // Stays -1, for no selection, when the inspected object is not a definition of this page.
        int select = -1;
        if (const TCellSizeCollection *sizes = Sizes(columns)) {
            for (int i = 0; i < sizes->Count(); ++i) {
                const TCellSizeItem *item = sizes->SizeItem(i);
                lines.append(ItemText(i, item->SizeStyle(), item->Value()));
                if (item == inspected)
                    select = i;
            }
        }
        Page(columns)->Fill(lines, select);
    }
}

void TEditorGridForm::FormActivate()
{
    SyncInspector();
}

void TEditorGridForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    // Filling a list changes its selection. Acting on that would load the inspector with passing
    // states while Reload still takes the selection from it.
    if (!inspector || !FTabs || Page(true)->Filling() || Page(false)->Filling())
        return;
    // Tab 0 is the columns page, added first by the constructor.
    const bool columns = FTabs->currentIndex() == 0;
    const TCellSizeCollection *sizes = Sizes(columns);
    const int index = Page(columns)->Selected();
    if (index < 0)
        inspector->ClearAll(false);
    else if (sizes && index < sizes->Count())
        inspector->Load(sizes->Item(index), true);
}

void TEditorGridForm::Changed()
{
    DesignAddModified();
    if (FGrid)
        FGrid->update();
}

namespace {

// At least one Percent definition, and all of them the same when rounded to a whole number.
bool PercentsShareOneValue(const TCellSizeCollection *sizes)
{
    bool any = false;
    double shared = 0;
    for (int i = 0; i < sizes->Count(); ++i) {
        const TCellSizeItem *item = sizes->SizeItem(i);
        if (item->SizeStyle() != TCellSizeItem::Percent)
            continue;
        // 33.3 and 33.4 both become 33 and count as equal; 33.4 and 33.6 become 33 and 34 and do
        // not.
        const double whole = std::nearbyint(item->Value()); // halves to even
        if (any && whole != shared)
            return false;
        any = true;
        shared = whole;
    }
    return any;
}

// Every Percent definition gets the value 1; false when there is none.
bool SetPercentsToOne(TCellSizeCollection *sizes)
{
    bool any = false;
    // NewClick calls this inside its own update pair, so the two pairs nest and each needs its own
    // EndUpdate.
    sizes->BeginUpdate();
    for (int i = 0; i < sizes->Count(); ++i) {
        if (sizes->SizeItem(i)->SizeStyle() == TCellSizeItem::Percent) {
            sizes->SizeItem(i)->SetValue(1);
            any = true;
        }
    }
    sizes->EndUpdate();
    return any;
}

} // namespace

void TEditorGridForm::NewClick(bool columns)
{
    TCellSizeCollection *sizes = Sizes(columns);
    if (!sizes)
        return;
    sizes->BeginUpdate();
    // Tested before the new definition joins, as its 20 would spoil the comparison. With 50 and 50
    // all three end at 1; with 30 and 70 those stay and the new one keeps 20.
    const bool equal = PercentsShareOneValue(sizes);
    TCellSizeItem *added = sizes->AddSize(TCellSizeItem::Percent, 20);
    if (equal)
        SetPercentsToOne(sizes);
    sizes->EndUpdate();
    // Loaded before Reload, so that the new line becomes the selected one.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->Load(added, true);
    Reload();
    Changed();
}

void TEditorGridForm::DeleteClick(bool columns)
{
    const int index = Page(columns)->Selected();
    if (index < 0 || !FGrid)
        return;
    QString error;
    // The grid can refuse the deletion. Its reason is shown, and the list and the inspector stay
    // as they are.
    if (!FGrid->DeleteCellSize(columns, index, error)) {
        ShowError(error);
        return;
    }
    TWorkInspector *inspector = WorkInspector();
    const TCellSizeCollection *sizes = Sizes(columns);
    if (inspector) {
        inspector->ClearAll(false);
        // The definition that moved up is selected, or the last one if the end was deleted:
        // deleting index 2 of 3 leaves two, and min(2, 1) selects index 1.
        if (sizes->Count() > 0)
            inspector->Load(sizes->Item(std::min(index, sizes->Count() - 1)), true);
    }
    Reload();
    Changed();
}

void TEditorGridForm::SamePercentClick(bool columns)
{
    TCellSizeCollection *sizes = Sizes(columns);
    // Without a Percent definition nothing has changed, so the worksheet is not marked modified.
    if (!sizes || !SetPercentsToOne(sizes))
        return;
    Reload();
    if (TWorkInspector *inspector = WorkInspector())
        inspector->CheckRefresh(FGrid);
    // The stored layout changed: the worksheet must be saved again.
    Changed();
}

void TEditorGridForm::MoveClick(bool columns, TListMove move)
{
    TCellSizeCollection *sizes = Sizes(columns);
    const int index = Page(columns)->Selected();
    // A negative target means there is nothing to do: no collection, or a move that MoveTarget
    // does not allow.
    const int target = sizes ? MoveTarget(move, index, sizes->Count()) : -1;
    if (target < 0)
        return;
    // The objects keep their cell numbers: each takes the size of the definition now there.
    sizes->Move(index, target);
    Reload();
    // The saved order changed: the worksheet must be saved again.
    Changed();
}

void OpenGridEditor(TIntGrid *grid)
{
    ShowContentEditor<TEditorGridForm>(grid,
                                       [grid](TEditorGridForm *form) { form->LoadGrid(grid); });
}
