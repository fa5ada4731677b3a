/*
 * Lets column code run without a real table behind it. A test sets the flags that the column reads
 * back, and the column's calls are only counted, so nothing connects, repaints or recomputes
 * widths.
 */
#pragma once

#include "IntTableColumn.h"

#include <QObject>
#include <QStringList>

// A record table as its columns see it: records what the columns ask of it.
class TTestColumnTable : public QObject, public IIntTableColumnHost
{
    Q_OBJECT
    Q_INTERFACES(IIntTableColumnHost)

public:
    bool Loading = false;
    bool AutoWidth = false;
    bool Active = false;
    QStringList Script;
    int CheckConnectCalls = 0;
    int AutoWidthCalls = 0;
    int ViewCalls = 0;
    int RepaintCalls = 0;
    int Resized = 0;
    QList<bool> ActiveChanges;

    bool ColumnsLoading() const override { return Loading; }
    bool ColumnAutoWidth() const override { return AutoWidth; }
    void UpdateColumnAutoWidth() override { ++AutoWidthCalls; }
    void CheckConnect() override { ++CheckConnectCalls; }
    bool ColumnsActive() const override { return Active; }
    void SetColumnsActive(bool active) override
    {
        // The new state is what ColumnsActive returns from now on. The list also keeps calls that
        // repeat the current value, in call order.
        Active = active;
        ActiveChanges.append(active);
    }
    void UpdateView() override { ++ViewCalls; }
    void RepaintColumns() override { ++RepaintCalls; }
    QStringList &ColumnsVisualScript() override { return Script; }
    void ColumnResized(TIntTableColumn *) override { ++Resized; }
};
