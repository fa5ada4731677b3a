#include "UtilText.h"

#include <QCollator>
#include <QLocale>

namespace {

// A collator is not safe to share between threads, so every thread gets its own, made once for
// the locale in force when it is first needed.
QCollator &NoCaseCollator()
{
    thread_local QCollator collator = [] {
        QCollator result{QLocale()};
        result.setCaseSensitivity(Qt::CaseInsensitive);
        result.setNumericMode(false);
        result.setIgnorePunctuation(false);
        return result;
    }();
    return collator;
}

} // namespace

int CompareTextNoCase(const QString &a, const QString &b)
{
    return NoCaseCollator().compare(a.toCaseFolded(), b.toCaseFolded());
}

bool SameTextNoCase(const QString &a, const QString &b)
{
    return CompareTextNoCase(a, b) == 0;
}

QCollatorSortKey SortKeyNoCase(const QString &text)
{
    return NoCaseCollator().sortKey(text.toCaseFolded());
}
