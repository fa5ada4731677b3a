#pragma once

#include <QObject>
#include <QString>

#include <optional>

// What a worksheet filter offers to the rows that drill down into it: a selected row of a grid
// object hands its item text for one dimension, and the filter takes it when it filters that
// dimension. The items filter and the tree filter implement it; the grid objects find them by
// qobject_cast<IIntDrilldownFilter *> and leave any other filter alone.
class IIntDrilldownFilter
{
public:
    virtual ~IIntDrilldownFilter() = default;
    // Selects the item (its full "name=caption" text; an empty text is the empty item, and no
    // item at all, for no selected row, clears the selection) when the filter filters the
    // dimension (trimmed, any case); the filter announces its new selection itself. False when
    // the filter left the item alone.
    virtual bool DrilldownItem(const QString &dimension, const std::optional<QString> &item) = 0;
};

#define IIntDrilldownFilter_iid "korvel.IIntDrilldownFilter"
Q_DECLARE_INTERFACE(IIntDrilldownFilter, IIntDrilldownFilter_iid)
