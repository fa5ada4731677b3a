#pragma once

#include <QObject>

// Stand-ins named like the worksheet classes.
namespace ImageStandIns {
class TIntTable : public QObject
{
    Q_OBJECT
};
class TIntItemsFilter : public QObject
{
    Q_OBJECT
};
} // namespace ImageStandIns
