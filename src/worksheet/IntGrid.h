#pragma once

#include "ComponentProperties.h"
#include "GridLayout.h"
#include "IntControl.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilCollection.h"
#include "UtilDesign.h"
#include "UtilTypes.h"

#include <QPointer>

// One column or row of a cell layout: how its size is given.
class TCellSizeItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(TSizeStyle SizeStyle READ SizeStyle WRITE SetSizeStyle)
    Q_CLASSINFO("Default.SizeStyle", "Percent")
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    enum TSizeStyle
    {
        Absolute,
        Percent,
        Auto
    };
    Q_ENUM(TSizeStyle)

    using TCollectionItem::TCollectionItem;
    TSizeStyle SizeStyle() const { return FSizeStyle; }
    void SetSizeStyle(TSizeStyle value);
    double Value() const { return FValue; }
    void SetValue(double value);
    TCellSize CellSize() const;

private:
    TSizeStyle FSizeStyle = Percent;
    double FValue = 0;
};

class TCellSizeCollection : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;
    TCellSizeItem *SizeItem(int index) const { return static_cast<TCellSizeItem *>(Item(index)); }
    TCellSizeItem *AddSize(TCellSizeItem::TSizeStyle style, double value);
    QList<TCellSize> CellSizes() const;
    // A column or row of a layout goes as the layout deletes it (TIntGrid::DeleteCellSize).
    bool DesignDelete(int index, QString &error) override;

protected:
    TCollectionItem *CreateItem() override { return new TCellSizeItem(this); }
};

// One placed object of a cell layout: the object and the cells it covers.
class TControlItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(int Column READ Column WRITE SetColumn)
    Q_CLASSINFO("Default.Column", "0")
    Q_PROPERTY(int ColumnSpan READ ColumnSpan WRITE SetColumnSpan)
    Q_CLASSINFO("Default.ColumnSpan", "1")
    Q_PROPERTY(QWidget *Control READ Control WRITE SetControl)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_CLASSINFO("Default.Row", "0")
    Q_PROPERTY(int RowSpan READ RowSpan WRITE SetRowSpan)
    Q_CLASSINFO("Default.RowSpan", "1")

public:
    using TCollectionItem::TCollectionItem;
    int Column() const { return FColumn; }
    void SetColumn(int value);
    int ColumnSpan() const { return FColumnSpan; }
    void SetColumnSpan(int value);
    QWidget *Control() const { return FControl; }
    void SetControl(QWidget *value);
    int Row() const { return FRow; }
    void SetRow(int value);
    int RowSpan() const { return FRowSpan; }
    void SetRowSpan(int value);
    TCellItem CellItem() const;

private:
    int FColumn = 0;
    int FColumnSpan = 1;
    QPointer<QWidget> FControl;
    int FRow = 0;
    int FRowSpan = 1;
};

class TControlCollection : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;
    TControlItem *ControlItem(int index) const { return static_cast<TControlItem *>(Item(index)); }
    TControlItem *AddControl(QWidget *control, int column, int row);
    QList<TCellItem> CellItems() const;

protected:
    TCollectionItem *CreateItem() override { return new TControlItem(this); }
};

// The cell layout of a worksheet: columns and rows whose cells each hold at most one object, an
// object covering one or more whole cells.
class TIntGrid : public TControl,
                 public IMessengerReceiver,
                 public IComponentLoading,
                 public ITemplateObject
{
    Q_OBJECT
    Q_PROPERTY(TCellSizeCollection *ColumnCollection READ ColumnCollection)
    Q_PROPERTY(TCellSizeCollection *RowCollection READ RowCollection)
    Q_PROPERTY(TControlCollection *ControlCollection READ ControlCollection)
    Q_PROPERTY(TExpandStyle ExpandStyle READ ExpandStyle WRITE SetExpandStyle)
    Q_CLASSINFO("Default.ExpandStyle", "AddRows")
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")

public:
    enum TExpandStyle
    {
        AddRows,
        AddColumns,
        FixedSize
    };
    Q_ENUM(TExpandStyle)

    explicit TIntGrid(QWidget *parent = nullptr);

    TCellSizeCollection *ColumnCollection() const { return FColumns; }
    TCellSizeCollection *RowCollection() const { return FRows; }
    TControlCollection *ControlCollection() const { return FControls; }
    TExpandStyle ExpandStyle() const { return FExpandStyle; }
    void SetExpandStyle(TExpandStyle value) { FExpandStyle = value; }
    QString IntOptions() const { return FIntOptions; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    bool Margin() const;
    void SetMargin(bool value);

    // No item holds an object.
    bool IsEmpty() const;
    // Cells that no item holding an object covers.
    int EmptyCount() const;

    // A new layout: columns, rows and whether a fixed first row, from the settings file's
    // section "Grid", white.
    void Init();
    void Init(int columns, int rows, bool fixed, TAlphaColor color);

    TControlItem *FindControl(const QWidget *control) const;
    bool FindControl(const QWidget *control, QPoint &cell) const;
    bool FindControl(const QWidget *control, QRect &cells) const;

    // Whether an object could be placed at the point: the cell under it is free, or another is.
    bool CanPlaceControl(const QPointF &point) const;
    // Places the object at the point with the size mode (0 one cell, 1 down, 2 right, 3 right
    // and down). A covered cell or a point outside puts it into the first free cell; with no
    // free cell nothing changes and the result is false.
    bool PlaceControl(QWidget *control, int size, const QPointF &point);
    // Puts the object into the first free cell; when there is none, the expand style gives the
    // layout a new row (AddRows) or column (AddColumns) for it. Null with a fixed size and no
    // free cell.
    TControlItem *AddControlExpanding(QWidget *control);
    // Takes the object out of the layout (its item goes, the object stays).
    void RemoveControl(const QWidget *control);
    // Removes the column (row) at the index: refused with the layout's message when an object
    // stands in it; otherwise the objects behind it move back by one. True when removed.
    bool DeleteCellSize(bool columns, int index, QString &error);

    QPoint MouseCell(const QPointF &point) const;
    int MouseColumn(double x) const;
    int MouseRow(double y) const;

    // Current pixel sizes of the columns and rows.
    QList<double> ColumnExtents() const;
    QList<double> RowExtents() const;
    // The rectangle of the cells of an item, in the layout's coordinates.
    QRectF ItemRect(const TControlItem *item) const;

    void OpenEditor();
    void LoadTemplate() override {}

    void AlignChildren() override;
    void SetMessenger(const TMessenger &messenger) override;
    void Loading() override;
    void Loaded() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TCellSizeCollection *FColumns;
    TCellSizeCollection *FRows;
    TControlCollection *FControls;
    TExpandStyle FExpandStyle = FixedSize;
    QString FIntOptions;
    TAlphaColor FColor = 0xFF000000;
    bool FReading = false;

    // Objects parented to the layout without an item get the first free cell.
    void PlaceStrays();
    QList<double> AutoExtents(bool columns) const;
    TDropRule DropRule() const;
};
