#pragma once

#include "ChartClasses.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"

#include <QStringList>

// The worksheet's own filters as its text sets them up: named, on a reference, with a stored
// selection (no message to the data objects, as while a worksheet is read). The data objects
// find them among the worksheet's components by their registered classes, which the program
// registers at start-up with the other classes of the charts library.
inline TIntItemsFilter *NewItemsFilter(QWidget *parent, const QString &name,
                                       const QString &dimension, const QStringList &items = {})
{
    RegisterChartClasses();
    auto *filter = new TIntItemsFilter(parent);
    filter->setObjectName(name);
    filter->Loading();
    filter->SetReference(dimension);
    filter->SetItemsProperty(items);
    filter->Loaded();
    return filter;
}

inline TIntFieldFilter *NewFieldFilter(QWidget *parent, const QString &name, const QString &field,
                                       const QString &item)
{
    RegisterChartClasses();
    auto *filter = new TIntFieldFilter(parent);
    filter->setObjectName(name);
    filter->Loading();
    filter->SetReference(field);
    filter->SetItemProperty(item);
    filter->Loaded();
    return filter;
}
