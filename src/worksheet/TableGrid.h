#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QWidget>

class QLineEdit;
class QVariantAnimation;

// What the grid paints in one cell. The row object decides it cell by cell; painting more than
// text (colours, marks) grows this value, not the grid's questions.
struct TGridCell
{
    QString Text;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// How the texts of a grid's cells and headers look: the font and colour its object's text
// settings give them.
struct TGridTextLook
{
    QFont Font;
    QColor Color;
};

// The rows and columns a grid shows, asked for while it paints: the record table gives its
// view rows and columns, and so can any other object that shows rows. The grid keeps nothing
// of them but the row count it was last told.
class IGridRowSource
{
public:
    virtual ~IGridRowSource() = default;
    virtual int SourceRowCount() const = 0;
    // A group row is painted bold.
    virtual bool SourceGroupRow(int row) const = 0;
    virtual TGridCell SourceCell(int column, int row) const = 0;
    // Every column, shown or not, in grid order.
    virtual int SourceColumnCount() const = 0;
    virtual bool SourceColumnVisible(int column) const = 0;
    virtual double SourceColumnWidth(int column) const = 0;
    virtual QString SourceColumnHeader(int column) const = 0;
    // The user dragged the column's right edge to this width.
    virtual void SourceResizeColumn(int column, double width) = 0;

    // The look of the texts, given the grid's own font and text colour; by default those.
    virtual TGridTextLook SourceTextLook(const QFont &font, const QColor &text) const
    {
        return {font, text};
    }

    // A source that draws its cells itself (colours, shapes, small charts) switches the grid's
    // own drawing of texts off; its header row is then half as high again as a row.
    virtual bool SourcePaintsCells() const { return false; }
    // Draws a cell into the rectangle; text is the grid's text colour for the row and font its
    // font; the painter's background is the row's (selected, alternate or plain). The painter's
    // state is saved around the call and clipped to the cell.
    virtual void SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                                const QColor &text, const QFont &font) const
    {
    }
    virtual void SourceDrawHeader(QPainter &painter, const QRectF &rect, int column,
                                  const QColor &text, const QFont &font) const
    {
    }

    // What a user does to the grid besides selecting, resizing and scrolling. A source that
    // allows none of it keeps these defaults.
    // Whether the cell may be typed into; its text then opens the cell editor.
    virtual bool SourceCellEditable(int column, int row) const { return false; }
    virtual QString SourceEditText(int column, int row) const { return QString(); }
    // The user typed a value into the cell and confirmed it.
    virtual void SourceEnterValue(int column, int row, const QString &text) {}
    // A click on the header of the column (not on its edge, not after a drag).
    virtual void SourceHeaderClick(int column) {}
    // Whether the header may be dragged to move columns; the user dropped the column at the
    // grid position to.
    virtual bool SourceColumnMove() const { return false; }
    virtual void SourceMoveColumn(int column, int to) {}
    // The selected row changed (-1: none), by the user or by the object itself.
    virtual void SourceSelectionChanged(int row) {}
};

// A grid of a header of the columns' texts and the rows in sight, one row selected at a time.
// It holds no data: it asks its source for each cell it paints, so painting costs the same
// whatever the number of rows. Mouse presses in design mode go to the parent widget (the object
// the grid fills).
class TTableGrid : public QWidget
{
    Q_OBJECT

public:
    TTableGrid(IGridRowSource *source, QWidget *parent);

    int RowCount() const { return FRowCount; }
    // The rows start anew from the source's count (they were rebuilt): no row selected, first
    // row on top.
    void ResetRows();
    // The first row in sight; -1 without rows.
    int TopRow() const { return FRowCount > 0 ? FTopRow : -1; }
    // Puts the row on top as far as the rows below it fill the grid.
    void SetTopRow(int row);
    int Selected() const { return FSelected; }
    // Selects the row (-1: none) and scrolls it into sight.
    void SelectRow(int row);
    void ScrollToRow(int row);
    // Rows that fit wholly below the header.
    int VisibleRowCount() const;
    // How far the columns are scrolled to the left, in pixels: always the left edge of a column,
    // so that the first column in sight shows whole.
    int LeftOffset() const;
    // The shown column (counted among the shown columns of some width) at the left edge.
    int LeftColumn() const;
    // Scrolls the content, animated while the grid is in sight: sideways by whole columns, as
    // far as dx pixels reach without cutting a column at the left edge (one column at least),
    // and down (dy > 0) or up by as many whole rows as fit into dy, at least one. A second scroll
    // while one runs goes on from where the first was heading. Ends with Scrolled.
    void ScrollContentBy(int dx, int dy);

    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int height);
    bool AlternatingRows() const { return FAlternating; }
    void SetAlternatingRows(bool value);
    bool HeaderVisible() const { return FHeader; }
    void SetHeaderVisible(bool value);
    void SetLines(bool value);
    bool ColumnResize() const { return FResize; }
    void SetColumnResize(bool value);
    // The columns changed (count, width, visibility or header).
    void ColumnsChanged();
    // Nested holds of the scroll bars while the owner changes rows, columns and position together
    // (a query): the rows are laid out as the bars will be, and the bars themselves are shown,
    // placed and set once, when the last hold ends.
    void HoldScrollBars();
    void ReleaseScrollBars();
    // Whether a cell editor is open.
    bool Editing() const { return FEditor != nullptr; }
    // Opens the cell editor on the cell when the source allows it; true when it opened.
    bool EditCell(int column, int row);
    // Opens the cell editor on the selected row's first editable cell; true when it opened.
    bool EditSelectedRow();
    // The grid column whose cells lie at the x position; -1 for none.
    int ColumnAt(int x) const;
    // The width of a column whose cells show a text of that width whole.
    static double ColumnWidthFor(double textWidth);

signals:
    // Another row (-1: none) became the selected one, by the user or by SelectRow.
    void SelectedChanged(int row);
    // A double click that opened no cell editor; the grid has taken it as a press (the object
    // around the grid never sees it, so it hears of it here).
    void DoubleClicked();
    // A scroll by ScrollContentBy reached its place.
    void Scrolled();
    // The rows start anew from the source's count (ResetRows).
    void RowsReset();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    IGridRowSource *FSource;
    QScrollBar *FVertical;
    QScrollBar *FHorizontal;
    int FRowCount = 0;
    int FTopRow = 0;
    int FSelected = -1;
    int FRowHeight = 24;
    bool FAlternating = false;
    bool FHeader = true;
    bool FLines = true;
    bool FResize = true;
    int FResizing = -1; // the column whose right edge the user drags
    int FResizeStart = 0;
    double FResizeWidth = 0;
    int FPressed = -1; // the column whose header was pressed
    int FPressX = 0;
    bool FDragging = false;
    QLineEdit *FEditor = nullptr; // the open cell editor, a child
    int FEditColumn = -1;
    int FEditRow = -1;
    // The bars' size hints, asked on every layout of the rows; kept until the style or the font
    // changes.
    mutable QSize FVerticalHint;
    mutable QSize FHorizontalHint;
    int FBarHolds = 0;
    // While held: the bars the rows were last laid out for, and what the release must do.
    bool FVerticalShown = false;
    bool FHorizontalShown = false;
    bool FBarsPending = false;
    bool FBarValuePending = false;
    // The selected row waits for room to be brought into sight (see ScrollToRow).
    bool FScrollPending = false;
    // The running scroll of ScrollContentBy: from the left offset and top row (x, y) to others.
    QVariantAnimation *FScrollAnimation = nullptr;
    // What a sideways wheel turned short of a whole column, kept for its next turn that way.
    int FWheelSideways = 0;

    QSize VerticalHint() const;
    QSize HorizontalHint() const;
    int HeaderHeight() const;
    // The area of the rows (without the header and the scroll bars).
    QRect RowArea() const;
    // A column's width as the grid lays it out: a width that is not finite or below 0 counts 0,
    // one beyond the largest a grid shows counts that largest.
    double ShownWidth(int column) const;
    double TotalWidth() const;
    // Where the view may start sideways: the left edge of every shown column of some width,
    // from the first column's left edge 0. The horizontal bar's value is an index into them.
    QList<double> ColumnStops() const;
    // The first stop from which all columns to the right fit into the room: the bar's maximum.
    static int LastStop(const QList<double> &stops, double total, int room);
    // The left edge of the view in unscrolled grid coordinates.
    double LeftEdge() const;
    // The stop a sideways scroll by dx pixels from the stop reaches.
    int StopAfter(int from, int dx) const;
    int MaxTopRow() const;
    // The column whose right edge lies at the x position (within a few pixels); -1 for none.
    int ColumnEdgeAt(int x) const;
    void UpdateScrollBars();
    void PaintRows(QPainter &painter, const QRect &area) const;
    void PaintHeader(QPainter &painter, const QRect &area) const;
    // The left edge of the column in grid coordinates (scrolled).
    double ColumnLeft(int column) const;
    void CloseEditor(bool commit);
    // Puts the content at the left offset and top row of the point.
    void ScrollTo(const QPoint &place);
    // Scrolls sideways by whole columns for a sideways wheel turn (angle delta, positive to the
    // left); false when the columns fit and there is nowhere to go.
    bool WheelSideways(int delta);
};
