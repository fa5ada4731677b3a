/*
 * Setters store the new header value first and only then call the object's virtual CheckConnect or
 * SetActive, so a request built in that call already reads the new state.
 */
#include "RequestHeader.h"

#include "UtilDataObject.h"
#include "UtilDesign.h"

void TRequestHeader::SetTable(const QString &value)
{
    if (AssignTrimmed(FTable, value))
        SetActive(false);
}

void TRequestHeader::SetSubtable(const QString &value)
{
    if (AssignTrimmed(FSubtable, value))
        CheckConnect();
}

void TRequestHeader::SetTablecalculation(const QString &value)
{
    if (AssignTrimmed(FTablecalculation, value))
        CheckConnect();
}

void TRequestHeader::SetTableSubtable(const QString &givenTable, const QString &givenSubtable)
{
    if (!AssignTablePair(FTable, FSubtable, givenTable, givenSubtable))
        return;
    // Unlike SetTable, a new table given here leaves an active object active and queries again,
    // since table and subtable are already stored as a pair.
    CheckConnect();
    DesignAddModified();
}

void TRequestHeader::SetTableTablecalculation(const QString &givenTable,
                                              const QString &givenCalculation)
{
    if (AssignTablePair(FTable, FTablecalculation, givenTable, givenCalculation))
        CheckConnect();
}

void TRequestHeader::ChangeFlag(bool &field, bool value)
{
    // Setting FNulls to true while it still has its default true ends here, without a request.
    if (value == field)
        return;
    field = value;
    CheckConnect();
}

void TRequestHeader::SetGroupsToFilters(bool value)
{
    ChangeFlag(FGroupsToFilters, value);
}

void TRequestHeader::SetNullFactor(bool value)
{
    ChangeFlag(FNullFactor, value);
}

void TRequestHeader::SetNulls(bool value)
{
    ChangeFlag(FNulls, value);
}

void TRequestHeader::SetParallel(bool value)
{
    ChangeFlag(FParallel, value);
}
