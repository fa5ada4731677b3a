#include "IntTable.h"

#include "Language.h"
#include "UtilCommand.h"
#include "UtilDesign.h"
#include "UtilFormat.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

ITableViewFilterEditor *RegisteredViewFilterEditor = nullptr;

QString Bracketed(const QString &iText)
{
    return u'[' + iText + u']';
}

TVariant Answer(const QString &iText)
{
    return TVariant(iText);
}

// Holds the grid's repaints while the table changes several things at once.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(TIntTable *iTable)
        : FTable(iTable)
    {
        FTable->BeginUpdate();
    }
    ~TUpdateBracket() { FTable->EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    TIntTable *FTable;
};

} // namespace

void SetTableViewFilterEditor(ITableViewFilterEditor *iEditor)
{
    RegisteredViewFilterEditor = iEditor;
}

ITableViewFilterEditor *TableViewFilterEditor()
{
    return RegisteredViewFilterEditor;
}

QString TableIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,"
        "ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,"
        "ioLayout,ioObjectCustomize,ioObjectFilter,ioObjectPrint,ioObjectLine,ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Grid model and view

TTableGridModel::TTableGridModel(TIntTable *iTable)
    : QAbstractTableModel(iTable)
    , FTable(iTable)
{
}

int TTableGridModel::rowCount(const QModelIndex &iParent) const
{
    return iParent.isValid() ? 0 : FRows;
}

int TTableGridModel::columnCount(const QModelIndex &iParent) const
{
    return iParent.isValid() ? 0 : static_cast<int>(FTable->Columns().size());
}

QVariant TTableGridModel::data(const QModelIndex &iIndex, int iRole) const
{
    if (!iIndex.isValid())
        return QVariant();
    const int row = iIndex.row();
    const int column = iIndex.column();
    switch (iRole) {
    case Qt::DisplayRole:
        return FTable->CellText(column, row);
    case Qt::FontRole:
        if (FTable->IsGroupRow(row)) {
            QFont font = FTable->font();
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole: {
        const TIntTableColumn *tableColumn = FTable->Column(column);
        if (tableColumn && tableColumn->IsDouble())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

QVariant TTableGridModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const
{
    if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole)
        return QVariant();
    const TIntTableColumn *column = FTable->Column(iSection);
    return column ? column->Header() : QString();
}

void TTableGridModel::Reset(int iRowCount)
{
    beginResetModel();
    FRows = iRowCount < 0 ? 0 : iRowCount;
    endResetModel();
}

void TTableGridModel::ColumnsChanged()
{
    beginResetModel();
    endResetModel();
}

TTableGridView::TTableGridView(QWidget *iParent)
    : QTableView(iParent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------------------------
// Table

TIntTable::TIntTable(QWidget *iParent)
    : TControl(iParent)
{
    // Made here, not in the initialiser list: adding a child already asks the members below.
    FFilters = new TIntFilterCollection(this);
    FModel = new TTableGridModel(this);
    FGrid = new TTableGridView(this);
    FGrid->setModel(FModel);
    FGrid->verticalHeader()->setDefaultSectionSize(static_cast<int>(FRowHeight));
    FGrid->setGeometry(rect());
    FGrid->viewport()->installEventFilter(this);
    ApplyOptions();
    AttachDesignerPopup(this);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int iSection, int, int iNewSize) {
                if (FSettingWidths)
                    return;
                if (TIntTableColumn *column = Column(iSection))
                    column->UserResize(iNewSize);
            });
    connect(this, &QObject::objectNameChanged, this, &TIntTable::NameChanged);
}

TIntTable::~TIntTable()
{
    FDestroying = true;
    FModel->Reset(0);
    // The columns go first, while the table they ask is still whole.
    const QList<TIntTableColumn *> columns = Columns();
    for (TIntTableColumn *column : columns)
        delete column;
    TTableGridView *grid = FGrid;
    FGrid = nullptr;
    grid->viewport()->removeEventFilter(this);
    delete grid;
}

QString TIntTable::IntOptions() const
{
    return TableIntOptions();
}

bool TIntTable::Margin() const
{
    return ControlMargin(this);
}

void TIntTable::SetMargin(bool iValue)
{
    SetControlMargin(this, iValue);
}

void TIntTable::Init()
{
    SetAlign(Client);
    SetOptions(FOptions | AlternatingRowBackground | RowSelect);
}

void TIntTable::SetOptions(TGridOptions iValue)
{
    iValue &= ~TGridOptions(Editing); // cells are not edited in place
    if (iValue == FOptions)
        return;
    FOptions = iValue;
    ApplyOptions();
}

void TIntTable::ApplyOptions()
{
    if (!FGrid)
        return;
    FGrid->setAlternatingRowColors(FOptions.testFlag(AlternatingRowBackground));
    FGrid->setSelectionBehavior(FOptions.testFlag(RowSelect) ? QAbstractItemView::SelectRows
                                                             : QAbstractItemView::SelectItems);
    FGrid->setShowGrid(FOptions.testFlag(ColLines) || FOptions.testFlag(RowLines));
    FGrid->horizontalHeader()->setVisible(FOptions.testFlag(Header));
    FGrid->horizontalHeader()->setSectionResizeMode(
        FOptions.testFlag(ColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TIntTable::SetRowHeight(double iValue)
{
    if (!(iValue >= 1) || iValue > 1000 || iValue == FRowHeight)
        return;
    FRowHeight = iValue;
    FGrid->verticalHeader()->setDefaultSectionSize(static_cast<int>(iValue));
}

void TIntTable::SetActive(bool iValue)
{
    if (FReading || iValue == FActive)
        return;
    if (iValue)
        Connect();
    else
        Disconnect();
}

void TIntTable::SetTable(const QString &iValue)
{
    const QString value = iValue.trimmed();
    if (value == FTable)
        return;
    FTable = value;
    SetActive(false);
}

void TIntTable::SetSubtable(const QString &iValue)
{
    const QString value = iValue.trimmed();
    if (value == FSubtable)
        return;
    FSubtable = value;
    CheckConnect();
}

void TIntTable::SetTablecalculation(const QString &iValue)
{
    const QString value = iValue.trimmed();
    if (value == FTablecalculation)
        return;
    FTablecalculation = value;
    CheckConnect();
}

void TIntTable::SetTableSubtable(const QString &iTable, const QString &iSubtable)
{
    const QString table = iTable.trimmed();
    const QString subtable = iSubtable.trimmed();
    if (table == FTable && subtable == FSubtable)
        return;
    FTable = table;
    FSubtable = subtable;
    CheckConnect();
}

void TIntTable::SetTableTablecalculation(const QString &iTable, const QString &iTablecalculation)
{
    const QString table = iTable.trimmed();
    const QString calculation = iTablecalculation.trimmed();
    if (table == FTable && calculation == FTablecalculation)
        return;
    FTable = table;
    FTablecalculation = calculation;
    CheckConnect();
}

void TIntTable::SetGroupsToFilters(bool iValue)
{
    if (iValue == FGroupsToFilters)
        return;
    FGroupsToFilters = iValue;
    CheckConnect();
}

void TIntTable::SetNullFactor(bool iValue)
{
    if (iValue == FNullFactor)
        return;
    FNullFactor = iValue;
    CheckConnect();
}

void TIntTable::SetNulls(bool iValue)
{
    if (iValue == FNulls)
        return;
    FNulls = iValue;
    CheckConnect();
}

void TIntTable::SetParallel(bool iValue)
{
    if (iValue == FParallel)
        return;
    FParallel = iValue;
    CheckConnect();
}

void TIntTable::SetVisualScript(const QStringList &iValue)
{
    if (iValue.join(u'\n') == FVisualScript.join(u'\n'))
        return;
    FVisualScript = iValue;
    CheckConnect();
}

void TIntTable::SetMaxRecords(int iValue)
{
    const int value = iValue < 0 ? 0 : iValue;
    if (value == FMaxRecords)
        return;
    FMaxRecords = value;
    CheckConnect();
}

void TIntTable::SetColumnAutoWidth(bool iValue)
{
    if (iValue == FColumnAutoWidth)
        return;
    FColumnAutoWidth = iValue;
    if (iValue)
        FixGridColumns(*this);
    else
        FreeGridColumns(*this);
}

// ---------------------------------------------------------------------------------------------
// Columns

QList<TIntTableColumn *> TIntTable::Columns() const
{
    QList<TIntTableColumn *> columns;
    for (QObject *child : children()) {
        if (auto *column = qobject_cast<TIntTableColumn *>(child)) {
            if (column->Table() != this)
                column->SetTable(const_cast<TIntTable *>(this));
            columns.append(column);
        }
    }
    return columns;
}

TIntTableColumn *TIntTable::Column(int iIndex) const
{
    const QList<TIntTableColumn *> columns = Columns();
    return iIndex >= 0 && iIndex < columns.size() ? columns.at(iIndex) : nullptr;
}

TIntTableColumn *TIntTable::FindColumn(const QString &iField) const
{
    const QString field = iField.trimmed();
    for (TIntTableColumn *column : Columns()) {
        if (column->FieldCaption().compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

void TIntTable::childEvent(QChildEvent *iEvent)
{
    TControl::childEvent(iEvent);
    if (iEvent->added() || iEvent->removed())
        ScheduleSyncColumns();
}

void TIntTable::ScheduleSyncColumns()
{
    if (FColumnsPending || FDestroying)
        return;
    FColumnsPending = true;
    QMetaObject::invokeMethod(this, &TIntTable::SyncColumns, Qt::QueuedConnection);
}

void TIntTable::SyncColumns()
{
    FColumnsPending = false;
    if (FDestroying || !FGrid)
        return;
    const QList<TIntTableColumn *> columns = Columns();
    if (FGrid->horizontalHeader()->count() != columns.size())
        FModel->ColumnsChanged();
    FSettingWidths = true;
    for (int i = 0; i < columns.size(); ++i) {
        TIntTableColumn *column = columns.at(i);
        connect(column, &TGridColumn::GridColumnChanged, this, &TIntTable::ScheduleSyncColumns,
                Qt::UniqueConnection);
        FGrid->setColumnHidden(i, !column->Visible());
        FGrid->setColumnWidth(i, qRound(column->Width()));
    }
    FSettingWidths = false;
    if (!columns.isEmpty())
        emit FModel->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns.size()) - 1);
}

void TIntTable::RepaintColumns()
{
    if (FGrid)
        FGrid->viewport()->update();
}

void TIntTable::ColumnResized(TIntTableColumn *)
{
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

void TIntTable::UpdateColumnAutoWidth()
{
    if (FColumnAutoWidth)
        FixGridColumns(*this);
}

int TIntTable::GridColumnCount() const
{
    return static_cast<int>(Columns().size());
}

bool TIntTable::GridColumnVisible(int iColumn) const
{
    const TIntTableColumn *column = Column(iColumn);
    return column && column->Visible();
}

double TIntTable::GridColumnWidth(int iColumn) const
{
    const TIntTableColumn *column = Column(iColumn);
    return column ? column->Width() : 0;
}

std::optional<double> TIntTable::GridColumnDesignedWidth(int iColumn) const
{
    const TIntTableColumn *column = Column(iColumn);
    if (!column)
        return std::nullopt;
    return column->ColumnWidth();
}

void TIntTable::SetGridColumnWidth(int iColumn, double iWidth, bool iUpdating)
{
    TIntTableColumn *column = Column(iColumn);
    if (!column)
        return;
    const bool update = column->Update;
    column->Update = update || iUpdating;
    column->SetWidth(iWidth);
    column->Update = update;
    FSettingWidths = true;
    FGrid->setColumnWidth(iColumn, qRound(iWidth));
    FSettingWidths = false;
}

void TIntTable::SetGridColumnResize(bool iResize)
{
    TGridOptions options = FOptions;
    options.setFlag(ColumnResize, iResize);
    SetOptions(options);
}

void TIntTable::resizeEvent(QResizeEvent *iEvent)
{
    TControl::resizeEvent(iEvent);
    if (FGrid)
        FGrid->setGeometry(rect());
    UpdateColumnAutoWidth();
    DesignControlResize(this);
}

bool TIntTable::eventFilter(QObject *iWatched, QEvent *iEvent)
{
    if (FGrid && iWatched == FGrid->viewport() && iEvent->type() == QEvent::MouseButtonPress) {
        if (DesignMousePress(this, static_cast<QMouseEvent *>(iEvent)))
            return true;
    }
    return TControl::eventFilter(iWatched, iEvent);
}

// ---------------------------------------------------------------------------------------------
// Grid rows

int TIntTable::TopRow() const
{
    if (RowCount() == 0)
        return -1;
    FGrid->LayoutNow();
    return FGrid->verticalScrollBar()->value();
}

void TIntTable::SetTopRow(int iRow)
{
    if (iRow < 0 || iRow >= RowCount())
        return;
    FGrid->LayoutNow();
    FGrid->verticalScrollBar()->setValue(iRow);
}

int TIntTable::Selected() const
{
    const QModelIndex current = FGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TIntTable::SelectRow(int iRow)
{
    if (iRow < 0 || iRow >= RowCount()) {
        FGrid->selectionModel()->clear();
        return;
    }
    const QModelIndex index = FModel->index(iRow, 0);
    FGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    FGrid->LayoutNow();
    FGrid->scrollTo(index);
}

void TIntTable::BeginUpdate()
{
    if (FUpdateCount++ == 0 && FGrid)
        FGrid->setUpdatesEnabled(false);
}

void TIntTable::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FGrid)
        FGrid->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Query

void TIntTable::CheckConnect()
{
    if (FActive)
        Connect();
}

void TIntTable::ClearAll()
{
    if (Selected() >= 0)
        SelectRow(-1);
    FModel->Reset(0);
    FCommand.Clear();
    FView.Clear();
}

void TIntTable::BuildRequest(QStringList &iLines) const
{
    iLines.append(QStringLiteral("CONSOLIDATE RECORDS"));
    iLines.append(u"TABLE=" + Bracketed(FTable));
    if (!FSubtable.isEmpty())
        iLines.append(u"SUBTABLE=" + Bracketed(FSubtable));
    if (!FTablecalculation.isEmpty())
        iLines.append(u"TABLECALCULATION=" + Bracketed(FTablecalculation));
    iLines.append(u"MAXRECORDS=" + QString::number(FMaxRecords));
    iLines.append(u"NULLFACTOR=" + BoolToText(FNullFactor));
    iLines.append(u"NULLS=" + BoolToText(FNulls));
    iLines.append(u"GROUPSTOFILTERS=" + BoolToText(FGroupsToFilters));
    iLines.append(u"PARALLEL=" + BoolToText(FParallel));
    AddColumnLines(Columns(), this, iLines);
    AddVisualParameters(this, FVisualScript, iLines);
}

void TIntTable::Connect()
{
    FDrilldown = false;
    ShowWait();
    BeginUpdate();
    FActive = false;
    const int topRow = TopRow();
    const int selected = Selected();
    ClearAll();
    SyncColumns();
    if (FTable.trimmed().isEmpty()) {
        ShowError(Ln(QStringLiteral("No table.")));
    } else if (!Columns().isEmpty()) {
        QStringList &input = FCommand.Input();
        BuildRequest(input);
        const bool success =
            AddFilterLines(WorksheetOf(this), *FFilters, input) && FCommand.Run(true);
        if (success) {
            Bind();
            FActive = true;
            UpdateView();
        } else {
            FCommand.Clear(); // an inactive table holds no request
        }
        SyncColumns(); // the headers were refreshed with the request
        RestorePosition(topRow, selected);
        UpdateColumnAutoWidth();
    }
    SendDirectRefresh();
    EndUpdate();
    HideWait();
    FDrilldown = true;
}

void TIntTable::Disconnect()
{
    if (!FActive)
        return;
    FActive = false;
    {
        TUpdateBracket bracket(this);
        ClearAll();
    }
    SendDirectRefresh();
}

void TIntTable::Bind()
{
    TCommandTable &table = FCommand.Table();
    for (int field = 0; field < table.FieldCount(); ++field)
        table.SetFieldLink(field, nullptr);
    // A column reads the field its request line asked for; a column that sent no line reads
    // none, so the fields after it stay with their own columns.
    for (TIntTableColumn *column : Columns()) {
        if (column->FieldIndex >= 0 && column->FieldIndex < table.FieldCount())
            table.SetFieldLink(column->FieldIndex, column);
    }
}

void TIntTable::UpdateView()
{
    if (!FActive || FUpdate)
        return;
    TUpdateBracket bracket(this);
    const int rows = FView.Load(&FCommand.Table(), FViewFilter);
    FModel->Reset(rows);
    if (rows > 0) {
        SetTopRow(0);
        SelectRow(0);
    }
}

void TIntTable::RestorePosition(int iTopRow, int iSelected)
{
    const int rows = RowCount();
    if (rows == 0) {
        if (Selected() >= 0)
            SelectRow(-1);
        return;
    }
    int selected = iSelected;
    if (selected < 0 || selected > rows - 1 || IsGroupRow(selected)) {
        selected = -1;
        for (int row = 0; row < rows; ++row) {
            if (!IsGroupRow(row)) {
                selected = row;
                break;
            }
        }
    }
    if (iTopRow > 0 && iTopRow <= rows - 1)
        SetTopRow(iTopRow);
    if (selected > 0 && selected <= rows - 1 && selected != Selected())
        SelectRow(selected);
}

void TIntTable::SendDirectRefresh()
{
    SendLocalMessage(mkDirectRefresh, this, objectName(),
                     {QStringLiteral("TIntTile"), QStringLiteral("TIntWaterfall")});
}

void TIntTable::NameChanged()
{
    if (!FReading && !FDestroying)
        SendDirectRefresh();
}

void TIntTable::Filter()
{
    ITableViewFilterEditor *editor = TableViewFilterEditor();
    if (editor && editor->EditTableViewFilter(this))
        UpdateView();
}

void TIntTable::ChangeDivision(TDivision iDivision)
{
    bool changed = false;
    for (TIntTableColumn *column : Columns()) {
        if (!column->IsDouble() || column->DivisionFixed() || column->Division() == iDivision)
            continue;
        column->Update = true;
        column->SetDivision(iDivision);
        column->Update = false;
        changed = true;
    }
    if (changed)
        CheckConnect();
}

// ---------------------------------------------------------------------------------------------
// Cells and direct values

bool TIntTable::IsGroupRow(int iRow) const
{
    const TViewRecordArray &rows = FView.Values();
    return iRow >= 0 && iRow < rows.size() && rows.at(iRow).Group;
}

TVariant TIntTable::CellValue(int iColumn, int iRow) const
{
    if (FDestroying)
        return TVariant();
    const TViewRecordArray &rows = FView.Values();
    if (iRow < 0 || iRow >= rows.size())
        return TVariant();
    const TIntTableColumn *column = Column(iColumn);
    if (!column)
        return TVariant();
    const TViewRecord &row = rows.at(iRow);
    const int field = column->FieldIndex;
    if (field < 0 || field >= row.Values.size())
        return TVariant();
    if (column->IsDouble() && !column->IsSum() && row.Group)
        return TVariant();
    const TVariant &value = row.Values.at(field);
    if (column->IsDouble())
        return TVariant(value.ToDouble());
    return TVariant(value.ToText());
}

QString TIntTable::CellText(int iColumn, int iRow) const
{
    const TVariant value = CellValue(iColumn, iRow);
    if (value.IsEmpty())
        return QString();
    const TIntTableColumn *column = Column(iColumn);
    if (column && column->IsDouble())
        return FormatNumber(column->Format(), value.AsDouble());
    return value.ToText();
}

void TIntTable::DirectFields(const TFieldKindArray &iKinds, QStringList &iList) const
{
    iList.clear();
    for (const TIntTableColumn *column : Columns()) {
        if (InFieldKinds(column->Kind(), iKinds))
            iList.append(column->FieldCaption());
    }
}

TVariant TIntTable::DirectValue(TDirectKind iKind, const QString &iField,
                                const QStringList &iFilters, bool iUseName) const
{
    if (!FActive)
        return Answer(QStringLiteral("#Inactive"));
    const TCommandTable &table = FCommand.Table();
    int field = -1;
    if (iKind != dkCount) {
        field = table.FindFieldIndex(iField);
        if (field < 0)
            return Answer(u"#FieldNotFound: " + iField);
    }
    TFieldFilterArray filters;
    for (const QString &line : iFilters) {
        QString name;
        QString text;
        SplitKeyValue(line, name, text);
        const int index = table.FindFieldIndex(name);
        if (index < 0)
            return Answer(u"#FieldNotFound: " + name);
        if (table.Fields().at(index).FieldType != ftString)
            return Answer(u"#WrongField: " + name);
        filters.append({index, text});
    }
    TVariant value;
    table.DirectValue(iKind, field, filters, iUseName, value);
    return value;
}

TVariant TIntTable::DirectRecord(const QString &iField, int iRecord) const
{
    if (!FActive)
        return Answer(QStringLiteral("#Inactive"));
    const TIntTableColumn *column = FindColumn(iField);
    if (!column)
        return Answer(u"#FieldNotFound: " + iField);
    const TCommandTable &table = FCommand.Table();
    if (iRecord < 0 || iRecord >= table.RecordCount())
        return Answer(u"#InvalidNumber: " + QString::number(qint64(iRecord) + 1));
    const TVariant value = table.GetValue(iRecord, column->FieldIndex);
    if (column->IsDimension())
        return TVariant(ValueOrText(value.ToText()));
    return value;
}

TVariant TIntTable::DirectRecordCount() const
{
    if (!FActive)
        return Answer(QStringLiteral("#Inactive"));
    return TVariant(static_cast<qint32>(FCommand.Table().RecordCount()));
}

// ---------------------------------------------------------------------------------------------
// Messages and reading

bool TIntTable::SameWorksheet(QObject *iSender)
{
    if (!iSender)
        return false;
    QObject *worksheet = WorksheetOf(this);
    return worksheet && WorksheetOf(iSender) == worksheet;
}

bool TIntTable::NamesFilter(const QString &iName) const
{
    if (FFilters->FindName(iName) != -1)
        return true;
    for (const TIntTableColumn *column : Columns()) {
        if (column->Groups()->FindFilter(iName))
            return true;
    }
    for (const QString &line : FVisualScript) {
        if (line.contains(iName, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void TIntTable::SetMessenger(const TMessenger &iMessenger)
{
    if (FDestroying)
        return;
    QObject *sender = iMessenger.Sender();
    switch (iMessenger.Kind()) {
    case mkFilterChange: {
        if (!SameWorksheet(sender))
            return;
        const QString name = sender->objectName();
        bool removed = FFilters->DeleteName(name);
        for (TIntTableColumn *column : Columns())
            removed = column->Groups()->DeleteFilter(name) || removed;
        if (removed)
            CheckConnect();
        return;
    }
    case mkFilterEdit:
        if (FActive && SameWorksheet(sender) && !sender->objectName().isEmpty() &&
            NamesFilter(sender->objectName()))
            CheckConnect();
        return;
    case mkFrameLoaded:
        SetActive(true);
        return;
    case mkFrameRefresh:
        Connect();
        return;
    default:
        return; // mkTemplate: nothing of the table depends on the template
    }
}

void TIntTable::Loading()
{
    FReading = true;
}

void TIntTable::Loaded()
{
    FReading = false;
    SyncColumns();
}
