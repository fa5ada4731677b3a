#pragma once

#include <QString>

// What every data object of a worksheet (record table, tree, sparkline grid, business chart, map
// chart, key-figure value) puts at the head of its request: the table, its subtable or table
// calculation, and the flags every request carries. The state and its setters live here once;
// each object builds its own request lines from them and publishes the properties itself, so
// their stored order stays its own.
class TRequestHeader
{
public:
    virtual ~TRequestHeader() = default;

    // What a changed header asks of the object: a re-query when it is active, and, for another
    // table, to stop showing the old one's reply.
    virtual void CheckConnect() = 0;
    virtual void SetActive(bool value) = 0;

    QString Table() const { return FTable; }
    // Another table deactivates the object.
    void SetTable(const QString &value);
    QString Subtable() const { return FSubtable; }
    void SetSubtable(const QString &value);
    QString Tablecalculation() const { return FTablecalculation; }
    void SetTablecalculation(const QString &value);
    // Both at once (one request); a change flags the worksheet as modified.
    void SetTableSubtable(const QString &givenTable, const QString &givenSubtable);
    // Both at once (one request); the caller flags the worksheet.
    void SetTableTablecalculation(const QString &givenTable, const QString &givenCalculation);

    bool GroupsToFilters() const { return FGroupsToFilters; }
    void SetGroupsToFilters(bool value);
    bool NullFactor() const { return FNullFactor; }
    void SetNullFactor(bool value);
    bool Nulls() const { return FNulls; }
    void SetNulls(bool value);
    bool Parallel() const { return FParallel; }
    void SetParallel(bool value);

protected:
    // Every value is trimmed where it is a name.
    QString FTable;
    QString FSubtable;
    QString FTablecalculation;
    bool FGroupsToFilters = false;
    bool FNullFactor = true;
    bool FNulls = true;
    bool FParallel = true;

private:
    // Stores a changed flag and re-queries.
    void ChangeFlag(bool &field, bool value);
};
