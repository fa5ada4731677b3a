#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The one comparison for texts that are compared without regard to case: locale-aware (the user's
// collation rules) and case-insensitive. Both texts are case-folded first, so the comparison, the
// equality test and the sort keys agree in every locale, the plain "C" locale included. Sorting
// and binary searching of such texts must use these routines and nothing else.

// Negative, zero or positive, as a sorts before, equal to or after b.
int CompareTextNoCase(const QString &a, const QString &b);

// True when a and b are the same text without regard to case.
bool SameTextNoCase(const QString &a, const QString &b);

// The sort key of a text for CompareTextNoCase: two keys compare as their texts do. Keys are only
// comparable within the thread that made them.
QCollatorSortKey SortKeyNoCase(const QString &text);

// The texts sorted by CompareTextNoCase in one sort of their keys, however many there are; texts
// that compare equal keep their order. With withoutRepeats, only the first of them stays.
QStringList SortedTextNoCase(const QStringList &texts, bool withoutRepeats);
