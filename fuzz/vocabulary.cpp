// The words that stored worksheets and view settings hold (sort orders, division keys,
// comparison operators, table-calculation kinds) on arbitrary text: they must never crash,
// always give a value of their enumeration, and the value's own word must read back to it.
#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilFilter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const TSortOrder order = ParseSortOrder(text);
    if (order < soNone || order > soDesc || ParseSortOrder(SortOrderText(order)) != order)
        std::abort();

    const TDivision division = ParseDivision(text);
    if (division < dvDefault || division > dvBillion ||
        ParseDivision(DivisionText(division)) != division)
        std::abort();

    if (FilterOperatorText(text).isEmpty())
        std::abort();

    const double value = TableCalcValue(text, 3, 0);
    if (!std::isfinite(value))
        std::abort();
    (void)FilterItemText(ffNameCaption, text, text.left(3));
    return 0;
}
