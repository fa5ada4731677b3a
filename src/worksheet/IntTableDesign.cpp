/*
 * Runs the steps after a table object is dropped: the table is chosen first, then filters are
 * assigned on request, then fields.
 */
#include "IntTable.h"

#include "DropClasses.h"
#include "UtilLookup.h"
#include "UtilWorksheet.h"

bool TIntTable::AfterDrop(bool defaultFilter)
{
    if (!ChooseTable(this, FTable))
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    return ChooseFields(this, FTable);
}
