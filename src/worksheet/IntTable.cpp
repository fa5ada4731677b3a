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
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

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
// Grid

namespace {

constexpr int CellPadding = 4;
constexpr int EdgeGrip = 4;
constexpr double MinimumColumnWidth = 10;
const QColor LineColor(0xD0, 0xD0, 0xD0);
const QColor HeaderColor(0xF0, 0xF0, 0xF0);
const QColor AlternateColor(0xF5, 0xF5, 0xF5);

} // namespace

TTableGrid::TTableGrid(TIntTable *iTable)
    : QWidget(iTable)
    , FTable(iTable)
    , FVertical(new QScrollBar(Qt::Vertical, this))
    , FHorizontal(new QScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FVertical->hide();
    FHorizontal->hide();
    connect(FVertical, &QScrollBar::valueChanged, this, [this](int iValue) {
        if (iValue == FTopRow)
            return;
        FTopRow = iValue;
        update();
    });
    connect(FHorizontal, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void TTableGrid::ResetRows(int iRowCount)
{
    FRowCount = iRowCount < 0 ? 0 : iRowCount;
    FTopRow = 0;
    FSelected = -1;
    UpdateScrollBars();
    update();
}

int TTableGrid::VisibleRowCount() const
{
    return std::max(1, RowArea().height() / FRowHeight);
}

int TTableGrid::MaxTopRow() const
{
    return std::max(0, FRowCount - VisibleRowCount());
}

void TTableGrid::SetTopRow(int iRow)
{
    const int row = std::clamp(iRow, 0, MaxTopRow());
    if (row == FTopRow)
        return;
    FTopRow = row;
    FVertical->setValue(row);
    update();
}

void TTableGrid::SelectRow(int iRow)
{
    const int row = iRow >= 0 && iRow < FRowCount ? iRow : -1;
    if (row != FSelected) {
        FSelected = row;
        update();
    }
    if (row >= 0)
        ScrollToRow(row);
}

void TTableGrid::ScrollToRow(int iRow)
{
    if (iRow < 0 || iRow >= FRowCount)
        return;
    if (iRow < FTopRow)
        SetTopRow(iRow);
    else if (iRow >= FTopRow + VisibleRowCount())
        SetTopRow(iRow - VisibleRowCount() + 1);
}

void TTableGrid::SetRowHeight(int iHeight)
{
    FRowHeight = std::max(1, iHeight);
    UpdateScrollBars();
    update();
}

void TTableGrid::SetAlternatingRows(bool iValue)
{
    FAlternating = iValue;
    update();
}

void TTableGrid::SetHeaderVisible(bool iValue)
{
    FHeader = iValue;
    UpdateScrollBars();
    update();
}

void TTableGrid::SetLines(bool iValue)
{
    FLines = iValue;
    update();
}

void TTableGrid::SetColumnResize(bool iValue)
{
    FResize = iValue;
    if (!iValue)
        FResizing = -1;
}

void TTableGrid::ColumnsChanged()
{
    UpdateScrollBars();
    update();
}

QRect TTableGrid::RowArea() const
{
    const int right = width() - (FVertical->isVisible() ? FVertical->sizeHint().width() : 0);
    const int bottom = height() - (FHorizontal->isVisible() ? FHorizontal->sizeHint().height() : 0);
    return QRect(QPoint(0, HeaderHeight()), QPoint(right - 1, bottom - 1));
}

int TTableGrid::TotalWidth() const
{
    double total = 0;
    for (const TIntTableColumn *column : FTable->Columns()) {
        if (column->Visible())
            total += column->Width();
    }
    return SaneInt(std::ceil(total));
}

void TTableGrid::UpdateScrollBars()
{
    // The vertical bar shows when the rows do not fit; the horizontal one when the columns do
    // not. Each takes room from the other, so decide twice.
    const int barWidth = FVertical->sizeHint().width();
    const int barHeight = FHorizontal->sizeHint().height();
    const int total = TotalWidth();
    bool vertical = false;
    bool horizontal = false;
    for (int pass = 0; pass < 2; ++pass) {
        const int rowsHeight = height() - HeaderHeight() - (horizontal ? barHeight : 0);
        vertical = FRowCount * FRowHeight > rowsHeight;
        horizontal = total > width() - (vertical ? barWidth : 0);
    }
    FVertical->setVisible(vertical);
    FHorizontal->setVisible(horizontal);
    const QRect area = RowArea();
    FVertical->setGeometry(area.right() + 1, 0, barWidth, area.bottom() + 1);
    FHorizontal->setGeometry(0, area.bottom() + 1, area.right() + 1, barHeight);
    {
        const QSignalBlocker blocker(FVertical);
        FVertical->setRange(0, MaxTopRow());
        FVertical->setPageStep(VisibleRowCount());
        FTopRow = std::clamp(FTopRow, 0, MaxTopRow());
        FVertical->setValue(FTopRow);
    }
    FHorizontal->setRange(0, std::max(0, total - area.width()));
    FHorizontal->setPageStep(std::max(1, area.width()));
}

void TTableGrid::resizeEvent(QResizeEvent *iEvent)
{
    QWidget::resizeEvent(iEvent);
    UpdateScrollBars();
}

void TTableGrid::paintEvent(QPaintEvent *iEvent)
{
    QPainter painter(this);
    const QRect area = RowArea();
    painter.fillRect(rect(), palette().base());
    const QList<TIntTableColumn *> columns = FTable->Columns();
    const int left = -FHorizontal->value();
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::HighlightedText);

    // Rows in sight only: the number of rows never matters here.
    const int last = std::min(FRowCount - 1, FTopRow + area.height() / FRowHeight);
    painter.setClipRect(area.intersected(iEvent->rect()));
    for (int row = FTopRow; row <= last; ++row) {
        const int top = area.top() + (row - FTopRow) * FRowHeight;
        const QRect line(area.left(), top, area.width(), FRowHeight);
        const bool selected = row == FSelected;
        if (selected)
            painter.fillRect(line, highlight);
        else if (FAlternating && row % 2 == 1)
            painter.fillRect(line, AlternateColor);
        painter.setFont(FTable->IsGroupRow(row) ? bold : plain);
        painter.setPen(selected ? highlightText : text);
        double x = left;
        for (int c = 0; c < columns.size(); ++c) {
            const TIntTableColumn *column = columns.at(c);
            if (!column->Visible())
                continue;
            const double width = column->Width();
            if (x + width >= 0 && x <= area.right()) {
                const QRect cell(SaneInt(x) + CellPadding, top, SaneInt(width) - 2 * CellPadding,
                                 FRowHeight);
                const QString value = FTable->CellText(column, row);
                if (!value.isEmpty()) {
                    const Qt::Alignment align =
                        (column->IsDouble() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                    painter.drawText(
                        cell, static_cast<int>(align),
                        painter.fontMetrics().elidedText(value, Qt::ElideRight, cell.width()));
                }
            }
            x += width;
            if (FLines) {
                painter.setPen(LineColor);
                painter.drawLine(QPointF(x - 1, top), QPointF(x - 1, top + FRowHeight - 1));
                painter.setPen(selected ? highlightText : text);
            }
        }
        if (FLines) {
            painter.setPen(LineColor);
            painter.drawLine(area.left(), top + FRowHeight - 1, area.right(), top + FRowHeight - 1);
        }
    }

    painter.setClipping(false);
    if (!FHeader)
        return;
    const QRect header(0, 0, area.width(), HeaderHeight());
    painter.fillRect(header, HeaderColor);
    painter.setFont(plain);
    double x = left;
    for (const TIntTableColumn *column : columns) {
        if (!column->Visible())
            continue;
        const double width = column->Width();
        const QRect cell(SaneInt(x) + CellPadding, 0, SaneInt(width) - 2 * CellPadding,
                         HeaderHeight());
        painter.setPen(text);
        painter.drawText(
            cell, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(column->Header(), Qt::ElideRight, cell.width()));
        x += width;
        painter.setPen(LineColor);
        painter.drawLine(QPointF(x - 1, 0), QPointF(x - 1, HeaderHeight() - 1));
    }
    painter.setPen(LineColor);
    painter.drawLine(0, HeaderHeight() - 1, header.right(), HeaderHeight() - 1);
}

int TTableGrid::ColumnEdgeAt(int iX) const
{
    double x = -FHorizontal->value();
    const QList<TIntTableColumn *> columns = FTable->Columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns.at(c)->Visible())
            continue;
        x += columns.at(c)->Width();
        if (std::abs(iX - x) <= EdgeGrip)
            return c;
    }
    return -1;
}

void TTableGrid::mousePressEvent(QMouseEvent *iEvent)
{
    if (DesignMousePress(FTable, iEvent))
        return;
    if (iEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(iEvent);
        return;
    }
    const QPoint position = iEvent->position().toPoint();
    if (position.y() < HeaderHeight()) {
        FResizing = FResize ? ColumnEdgeAt(position.x()) : -1;
        if (FResizing >= 0) {
            FResizeStart = position.x();
            FResizeWidth = FTable->Columns().at(FResizing)->Width();
        }
        return;
    }
    const QRect area = RowArea();
    if (!area.contains(position))
        return;
    SelectRow(FTopRow + (position.y() - area.top()) / FRowHeight);
}

void TTableGrid::mouseMoveEvent(QMouseEvent *iEvent)
{
    const QPoint position = iEvent->position().toPoint();
    if (FResizing >= 0) {
        const double width =
            std::max(MinimumColumnWidth, FResizeWidth + position.x() - FResizeStart);
        FTable->UserResizeColumn(FResizing, width);
        return;
    }
    const bool edge = FResize && position.y() < HeaderHeight() && ColumnEdgeAt(position.x()) >= 0;
    if (edge)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void TTableGrid::mouseReleaseEvent(QMouseEvent *iEvent)
{
    FResizing = -1;
    QWidget::mouseReleaseEvent(iEvent);
}

void TTableGrid::wheelEvent(QWheelEvent *iEvent)
{
    const int steps = iEvent->angleDelta().y() / 40;
    if (steps != 0)
        SetTopRow(FTopRow - steps);
    iEvent->accept();
}

void TTableGrid::keyPressEvent(QKeyEvent *iEvent)
{
    if (FRowCount == 0) {
        QWidget::keyPressEvent(iEvent);
        return;
    }
    const int page = VisibleRowCount();
    int row = FSelected < 0 ? FTopRow : FSelected;
    switch (iEvent->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = FRowCount - 1;
        break;
    default:
        QWidget::keyPressEvent(iEvent);
        return;
    }
    SelectRow(std::clamp(row, 0, FRowCount - 1));
}

// ---------------------------------------------------------------------------------------------
// Table

TIntTable::TIntTable(QWidget *iParent)
    : TControl(iParent)
{
    // Made here, not in the initialiser list: adding a child already asks the members below.
    FFilters = new TIntFilterCollection(this);
    FGrid = new TTableGrid(this);
    FGrid->SetRowHeight(static_cast<int>(FRowHeight));
    FGrid->setGeometry(rect());
    ApplyOptions();
    AttachDesignerPopup(this);
    connect(this, &QObject::objectNameChanged, this, &TIntTable::NameChanged);
}

TIntTable::~TIntTable()
{
    FDestroying = true;
    FGrid->ResetRows(0);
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
    for (TIntTableColumn *column : Columns()) {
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
    FGrid->ResetRows(0);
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
    FGrid->ResetRows(rows);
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

void TIntTable::NormaliseLoaded()
{
    for (TIntTableColumn *column : Columns())
        column->NormaliseLoaded();
    UpdateColumnAutoWidth();
}
