#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class TIntGroupCollection;

namespace GroupCaptionEnums {
Q_NAMESPACE

// How a column's header or a series' title combines its caption with the selection of the
// filters its item groups follow.
enum TGroupCaption : int
{
    gcCaption,       // the caption alone
    gcCaptionFilter, // the caption, ": " and the filter text
    gcFilter         // the filter text alone
};
Q_ENUM_NS(TGroupCaption)

} // namespace GroupCaptionEnums

using GroupCaptionEnums::TGroupCaption;
using enum GroupCaptionEnums::TGroupCaption;

// The header or title of a value that shows item groups: the caption, or the selection texts
// of the items and tree filters its groups follow (joined by ", "), or both, by the mode. The
// caption alone when owner is not a worksheet or no followed filter has a selection.
QString GroupCaptionText(const QObject *owner, const QString &caption, TGroupCaption mode,
                         const TIntGroupCollection *groups);

// A grid whose columns can be fitted to its width: the record table, the tree and the sparkline
// grid, and the lists of two property editors. The grids implement it; the fitting routines
// find it by cast.
class IIntColumnGrid
{
public:
    virtual ~IIntColumnGrid() = default;
    // Whether the grid's worksheet is being read.
    virtual bool GridLoading() const = 0;
    // The grid object's ColumnAutoWidth; none for a grid that is no worksheet object.
    virtual std::optional<bool> GridColumnAutoWidth() const = 0;
    virtual double GridWidth() const = 0;
    virtual int GridColumnCount() const = 0;
    virtual bool GridColumnVisible(int column) const = 0;
    // The column's current width.
    virtual double GridColumnWidth(int column) const = 0;
    // The designed width (ColumnWidth) of a worksheet object's column; none for another column.
    virtual std::optional<double> GridColumnDesignedWidth(int column) const = 0;
    // The narrowest the column may be fitted: the room its widest number takes, so that no
    // number is cut to fit the width. 0 for a column without numbers.
    virtual double GridColumnMinimumWidth(int column) const
    {
        Q_UNUSED(column)
        return 0;
    }
    // Sets the column's width; with updating the column takes it as no user's resize.
    virtual void SetGridColumnWidth(int column, double width, bool updating) = 0;
    // Lets the user resize the columns, or not.
    virtual void SetGridColumnResize(bool resize) = 0;
};

// Room the vertical scroll bar takes beside fitted columns.
inline constexpr double ScrollBarAllowance = 20;

// Fits the visible columns of a grid with ColumnAutoWidth to its width in proportion to their
// designed widths (the first of them takes the remainder) and switches user resizing off. A
// column is never fitted narrower than its minimum width (but never wider than the whole room for
// it): on a narrow grid the columns then run past its right edge and are scrolled to, rather than
// their numbers cut.
void FixGridColumns(IIntColumnGrid &grid);
// Gives the columns of a grid without ColumnAutoWidth back their designed widths and switches
// user resizing on.
void FreeGridColumns(IIntColumnGrid &grid);

// Adds "name=colour" to an overview link list; a name already linked in another colour becomes
// "name=Yellow" (linked both ways). Nothing for an empty name.
void AddOverviewLink(QStringList &list, const QString &name, const QString &color);

// The image of the object's class in the designer's objects tree; -1 for a class without one.
int ObjectImageIndex(const QObject *object);
