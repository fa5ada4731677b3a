#include "IntTable.h"

#include "Language.h"
#include "UtilCommand.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilFormat.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>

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
// Table

TIntTable::TIntTable(QWidget *iParent)
    : TControl(iParent)
{
    // Made here, not in the initialiser list: adding a child already asks the members below.
    FFilters = new TIntFilterCollection(this);
    FGrid = new TTableGrid(this, this);
    FGrid->SetRowHeight(static_cast<int>(FRowHeight));
    FGrid->setGeometry(rect());
    ApplyOptions();
    AttachDesignerPopup(this);
    connect(this, &QObject::objectNameChanged, this, &TIntTable::NameChanged);
}

TIntTable::~TIntTable()
{
    FDestroying = true;
    FGrid->ResetRows();
    // The columns go first, while the table they ask is still whole.
    const QList<TIntTableColumn *> columns = Columns();
    for (TIntTableColumn *column : columns)
        delete column;
    TTableGrid *grid = FGrid;
    FGrid = nullptr;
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
    FGrid->SetAlternatingRows(FOptions.testFlag(AlternatingRowBackground));
    FGrid->SetLines(FOptions.testFlag(ColLines) || FOptions.testFlag(RowLines));
    FGrid->SetHeaderVisible(FOptions.testFlag(Header));
    FGrid->SetColumnResize(FOptions.testFlag(ColumnResize));
}

void TIntTable::SetRowHeight(double iValue)
{
    if (!(iValue >= 1) || iValue > 1000 || iValue == FRowHeight)
        return;
    FRowHeight = iValue;
    FGrid->SetRowHeight(static_cast<int>(iValue));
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
    FitColumns(iValue);
}

void TIntTable::FitColumns(bool fix)
{
    FFitting = true;
    if (fix)
        FixGridColumns(*this);
    else
        FreeGridColumns(*this);
    FFitting = false;
    if (FGrid)
        FGrid->ColumnsChanged();
}

// ---------------------------------------------------------------------------------------------
// Columns

QList<TIntTableColumn *> TIntTable::Columns() const
{
    // Gathered lazily: a column announces itself while it is still being made, before it can be
    // told from the table's other children.
    if (FColumnsStale) {
        FColumns.clear();
        for (QObject *child : children()) {
            if (auto *column = qobject_cast<TIntTableColumn *>(child))
                FColumns.append(column);
        }
        FColumnsStale = false;
    }
    return FColumns;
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
    if (!iEvent->added() && !iEvent->removed())
        return;
    FColumnsStale = true;
    // A column moved in from elsewhere asks this table from now on (a column made here already
    // does).
    if (iEvent->added()) {
        if (auto *column = qobject_cast<TIntTableColumn *>(iEvent->child()))
            column->SetTable(this);
    }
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
    for (TIntTableColumn *column : Columns()) {
        if (column->Table() != this)
            column->SetTable(this);
        connect(column, &TGridColumn::GridColumnChanged, this, &TIntTable::ScheduleSyncColumns,
                Qt::UniqueConnection);
    }
    FGrid->ColumnsChanged();
}

void TIntTable::RepaintColumns()
{
    if (FGrid)
        FGrid->update();
}

void TIntTable::ColumnResized(TIntTableColumn *)
{
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

void TIntTable::UpdateColumnAutoWidth()
{
    if (FColumnAutoWidth)
        FitColumns(true);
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
    if (!FFitting)
        FGrid->ColumnsChanged();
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

// ---------------------------------------------------------------------------------------------
// Grid rows

int TIntTable::TopRow() const
{
    return FGrid->TopRow();
}

void TIntTable::SetTopRow(int iRow)
{
    if (iRow >= 0 && iRow < RowCount())
        FGrid->SetTopRow(iRow);
}

int TIntTable::Selected() const
{
    return FGrid->Selected();
}

void TIntTable::SelectRow(int iRow)
{
    FGrid->SelectRow(iRow);
}

void TIntTable::UserResizeColumn(int iColumn, double iWidth)
{
    if (TIntTableColumn *column = Column(iColumn))
        column->UserResize(iWidth);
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
    FView.Clear();
    FCommand.Clear();
    FGrid->ResetRows();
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
    FGrid->ResetRows();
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

int TIntTable::SourceRowCount() const
{
    return FDestroying ? 0 : FView.RecordCount();
}

TGridCell TIntTable::SourceCell(int column, int row) const
{
    const TIntTableColumn *shown = Column(column);
    TGridCell cell;
    if (!shown)
        return cell;
    cell.Text = CellText(shown, row);
    if (shown->IsDouble())
        cell.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return cell;
}

QString TIntTable::SourceColumnHeader(int column) const
{
    const TIntTableColumn *shown = Column(column);
    return shown ? shown->Header() : QString();
}

bool TIntTable::IsGroupRow(int iRow) const
{
    const TViewRecordArray &rows = FView.Values();
    return iRow >= 0 && iRow < rows.size() && rows.at(iRow).Group;
}

TVariant TIntTable::CellValue(int iColumn, int iRow) const
{
    return CellValue(Column(iColumn), iRow);
}

TVariant TIntTable::CellValue(const TIntTableColumn *iColumn, int iRow) const
{
    if (FDestroying)
        return TVariant();
    const TViewRecordArray &rows = FView.Values();
    if (iRow < 0 || iRow >= rows.size())
        return TVariant();
    if (!iColumn)
        return TVariant();
    const TViewRecord &row = rows.at(iRow);
    const int field = iColumn->FieldIndex;
    if (field < 0 || field >= row.Values.size())
        return TVariant();
    if (iColumn->IsDouble() && !iColumn->IsSum() && row.Group)
        return TVariant();
    const TVariant &value = row.Values.at(field);
    if (iColumn->IsDouble())
        return TVariant(value.ToDouble());
    return TVariant(value.ToText());
}

QString TIntTable::CellText(int iColumn, int iRow) const
{
    return CellText(Column(iColumn), iRow);
}

QString TIntTable::CellText(const TIntTableColumn *iColumn, int iRow) const
{
    const TVariant value = CellValue(iColumn, iRow);
    if (value.IsEmpty())
        return QString();
    if (iColumn->IsDouble()) // a value was found: the column exists
        return FormatNumber(iColumn->Format(), value.AsDouble());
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
    return ReplyDirectValue(FCommand.Table(), FActive, iKind, iField, iFilters, iUseName);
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

void TIntTable::NormaliseLoaded()
{
    for (TIntTableColumn *column : Columns())
        column->NormaliseLoaded();
    UpdateColumnAutoWidth();
}
