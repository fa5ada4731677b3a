#pragma once

#include "IntFilterControl.h"
#include "IntGrid.h"

#include <QStringList>

class TIntFilterControl;

// The filters of one server table, one per dimension, in one column or one row of a cell layout.
// The members are ordinary filters of the worksheet (owned by it, obeyed by the data objects that
// name them); the container lays them out, keeps their order and lets each member's dialog offer
// only what the other members' selections leave. It sends no request of its own.
class TIntTableFilter : public TIntGrid
{
    Q_OBJECT
    Q_PROPERTY(FilterTypes::TFilterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Default.Orientation", "foVertical")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(bool AllFilters READ AllFilters WRITE SetAllFilters)
    Q_CLASSINFO("Default.AllFilters", "True")

public:
    // The database panel's kind of a dimension, the one thing a container takes by drop.
    static constexpr int DimensionKind = 13;

    explicit TIntTableFilter(QWidget *parent = nullptr);
    ~TIntTableFilter() override;

    // Members in one column (foVertical) or one row (foHorizontal). A change rearranges the
    // members, unless the worksheet text is being read.
    TFilterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TFilterOrientation value);
    // The server table whose dimensions the members filter, and an optional subtable of it.
    QString Table() const { return FTable; }
    void SetTable(const QString &value) { FTable = value.trimmed(); }
    QString Subtable() const { return FSubtable; }
    void SetSubtable(const QString &value) { FSubtable = value.trimmed(); }
    // A member's dialog is narrowed by all other members (true) or only by those before it.
    bool AllFilters() const { return FAllFilters; }
    void SetAllFilters(bool value) { FAllFilters = value; }

    // The controls of the layout, in the order of its control collection.
    QList<QWidget *> Members() const;
    int MemberCount() const { return static_cast<int>(Members().size()); }
    QWidget *Member(int index) const { return Members().value(index); }

    // A container just placed by the designer: fills its cell, one column, no rows.
    void Init();
    // After the designer placed it: the table picker, then the dimension chooser. False when
    // the table was not chosen (the designer then removes the container again).
    bool AfterDrop();
    // Index of the member for the dimension (items filter: its reference; tree filter: the
    // part before "="), compared upper-cased; -1 when none.
    int FindFilter(const QString &givenDimension) const;
    // A new member for the dimension: a tree filter on dimension "=" tree when a tree is given,
    // else an items filter, in a new row (column). Null when the dimension has a member.
    TIntFilterControl *AddFilter(const QString &dimension, const QString &tree);
    // Frees the member at the index (its data objects drop it) and removes its row (column);
    // nothing for an index out of range.
    void DeleteFilter(int index);
    // Swaps the member's cell with the one before (up) or after it; nothing at the ends.
    void MoveFilter(int index, bool up);
    // Appends the request lines of the items and tree filter members other than the sender;
    // with AllFilters false it stops at the sender.
    void Query(const QObject *sender, QStringList &list) const;
    // The container's editor, in design mode only (one per container).
    void OpenEditor();

    void Loading() override;
    void Loaded() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TFilterOrientation FOrientation = foVertical;
    QString FTable;
    QString FSubtable;
    bool FAllFilters = true;
    bool FReadingText = false;

    // Moves the members into one row (horizontal) or one column.
    void ArrangeFilters(bool horizontal);
    // The dimension a member filters; empty for anything but an items or tree filter.
    static QString MemberDimension(const QObject *member);
    // The dimension dragged from the database panel, empty when the drag holds none.
    static QString DraggedDimension(const QMimeData *data);
};

// Every column (row) of the collection gets the percentage style and 100 / count.
void EqualSizes(TCellSizeCollection *collection);
