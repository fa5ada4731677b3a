/*
 * Links a tile to a number column of a table object on its worksheet. LoadTile splits the stored
 * link, lists the table objects and selects the linked one; FillFields then lists the number
 * columns of whichever table is selected. Both lists keep the link's parts as item data, and the
 * two buttons end in WriteLink, which sets the link, marks the design as modified and closes the
 * form.
 */
#include "EditorTileSpark.h"

#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "UtilWorksheet.h"

#include <algorithm>

namespace {

constexpr int DefaultTablesWidth = 200;
const QString TablesWidthKey = QStringLiteral("TablesWidth");

// The tag is the value that goes into the link and is compared with it; the text is only for
// display and may differ, as it does for tables.
QListWidgetItem *NewTagged(const QString &text, const QString &tag)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, tag);
    return item;
}

} // namespace

TEditorTileSparkForm::TEditorTileSparkForm()
    : TEditorForm(QStringLiteral("EditorTileSparkForm"), QStringLiteral("Spark Link"), true)
{
    FSplitter = new QSplitter(PanelClient());
    FSplitter->setChildrenCollapsible(false);
    FListTables = new QListWidget;
    FListTables->setObjectName(QStringLiteral("ListTables"));
    FListFields = new QListWidget;
    FListFields->setObjectName(QStringLiteral("ListFields"));
    FPanelLeft = NewHeaderListPanel(QStringLiteral("EditTable"), QStringLiteral("Table"),
                                    FListTables, FSplitter);
    FPanelLeft->setMinimumWidth(100);
    FSplitter->addWidget(FPanelLeft);
    FSplitter->addWidget(NewHeaderListPanel(QStringLiteral("EditField"), QStringLiteral("Field"),
                                            FListFields, FSplitter));
    ClientLayout()->addWidget(FSplitter);
    AddButtonNone();
    // When the user changes the table there is no wanted column, so the empty name lets FillFields
    // fall back to the first one.
    connect(FListTables, &QListWidget::itemSelectionChanged, this,
            [this] { FillFields(QString()); });
    connect(FListFields, &QListWidget::itemDoubleClicked, this,
            &TEditorTileSparkForm::ButtonOkClick);
    resize(480, 360);
    FormCreate();
    double width = DefaultTablesWidth;
    if (DesktopMode)
        width = TRegistryIni(SettingsFileName).ReadFloat(objectName(), TablesWidthKey, width);
    // The two sizes share the 480 of the resize above: the default gives 200 to the tables and 280
    // to the fields.
    FSplitter->setSizes({static_cast<int>(width), 480 - static_cast<int>(width)});
}

void TEditorTileSparkForm::FormClose()
{
    if (DesktopMode)
        TRegistryIni(SettingsFileName)
            .WriteFloat(objectName(), TablesWidthKey, FPanelLeft->width());
    TEditorForm::FormClose();
}

QString TEditorTileSparkForm::SelectedTag(const QListWidget *list) const
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void TEditorTileSparkForm::LoadTile(TIntTile *tile)
{
    FTile = tile;
    const QString link = tile ? tile->SparkLink() : QString();
    const qsizetype equal = link.indexOf(u'=');
    // The first equals sign splits the link: "Table1=Amount" gives table "Table1" and field
    // "Amount". A link without the sign is taken as a table alone, with an empty field.
    const QString table = equal < 0 ? link : link.left(equal);
    const QString field = equal < 0 ? QString() : link.mid(equal + 1);
    QList<QListWidgetItem *> items;
    for (QObject *component : WorksheetComponents(WorksheetOf(tile))) {
        if (const auto *object = qobject_cast<const TIntTable *>(component))
            items.append(NewTagged(object->objectName() + u" (" + object->Table() + u')',
                                   object->objectName()));
    }
    // Sorted by the shown text without regard to case; entries with equal text keep the
    // worksheet's order.
    std::stable_sort(items.begin(), items.end(), [](const auto *a, const auto *b) {
        return CompareTextNoCase(a->text(), b->text()) < 0;
    });
    {
        // Clearing and selecting would otherwise run FillFields with an empty name for each
        // change. With the signals held back, the single call after this block fills the fields
        // with the linked column.
        const QSignalBlocker blocker(FListTables);
        FListTables->setUpdatesEnabled(false);
        FListTables->clear();
        for (QListWidgetItem *item : std::as_const(items)) {
            FListTables->addItem(item);
            if (item->data(Qt::UserRole).toString() == table)
                FListTables->setCurrentItem(item);
        }
        FListTables->setUpdatesEnabled(true);
    }
    FillFields(field);
}

void TEditorTileSparkForm::FillFields(const QString &field)
{
    FListFields->clear();
    const auto *table = qobject_cast<const TIntTable *>(
        FindWorksheetComponent(WorksheetOf(FTile), SelectedTag(FListTables)));
    // The lookup runs with whatever tag is selected, so the empty tag is checked as well: no
    // selection must not count as a found table. The fields were cleared before, so the list stays
    // empty.
    if (!table || SelectedTag(FListTables).isEmpty())
        return;
    for (const TIntTableColumn *column : table->Columns()) {
        if (column->IsDouble())
            FListFields->addItem(NewTagged(column->FieldCaption(), column->FieldCaption()));
    }
    for (int i = 0; i < FListFields->count(); ++i) {
        if (FListFields->item(i)->data(Qt::UserRole).toString() == field) {
            FListFields->setCurrentRow(i);
            return;
        }
    }
    // Reached when no column has the wanted caption, as after a change of table or of the caption.
    // The first number column is then preselected.
    if (FListFields->count() > 0)
        FListFields->setCurrentRow(0);
}

void TEditorTileSparkForm::WriteLink(const QString &link)
{
    // FTile turns null when the tile is destroyed while the form is open; the link is then
    // dropped, but the form still closes.
    if (FTile)
        FTile->SetSparkLink(link);
    DesignAddModified();
    done(mrOk);
}

void TEditorTileSparkForm::ButtonOkClick()
{
    const QString table = SelectedTag(FListTables);
    const QString field = SelectedTag(FListFields);
    // The table is checked first because without one the field list is empty too, and the message
    // should name the cause.
    if (table.isEmpty()) {
        ShowError(Ln(QStringLiteral("No table selected.")));
        return;
    }
    if (field.isEmpty()) {
        ShowError(Ln(QStringLiteral("No field selected.")));
        return;
    }
    WriteLink(table + u'=' + field);
}

void TEditorTileSparkForm::ButtonNoneClick()
{
    // An empty link stands for no link; LoadTile reads it back as an empty table and field.
    WriteLink(QString());
}
