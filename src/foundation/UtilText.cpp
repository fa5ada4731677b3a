#include "UtilText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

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

QStringList SortedTextNoCase(const QStringList &texts, bool withoutRepeats)
{
    struct TKeyed
    {
        QCollatorSortKey Key;
        qsizetype Index;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        keyed.push_back({SortKeyNoCase(texts.at(i)), i});
    // Equal lines keep their order (the first of them is kept), told apart by their places.
    std::sort(keyed.begin(), keyed.end(), [](const TKeyed &a, const TKeyed &b) {
        const int order = a.Key.compare(b.Key);
        return order < 0 || (order == 0 && a.Index < b.Index);
    });
    QStringList sorted;
    sorted.reserve(texts.size());
    const QCollatorSortKey *previous = nullptr;
    for (const TKeyed &entry : keyed) {
        if (withoutRepeats && previous && previous->compare(entry.Key) == 0)
            continue;
        sorted.append(texts.at(entry.Index));
        previous = &entry.Key;
    }
    return sorted;
}
