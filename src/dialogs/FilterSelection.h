#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TIntListFilter;

// The working selection of a filter dialog: one entry per chosen item or node, its name, "="
// and its caption. A sorted selection keeps its entries in the order of the one comparison
// without regard to case, as the filter objects keep theirs, so that an unchanged choice
// reads back as the same text; an unsorted one keeps the order of adding. Names are found
// without regard to case, and an entry is never added twice under one name.
class TFilterSelection
{
public:
    explicit TFilterSelection(bool sorted);

    bool Sorted() const { return FSorted; }
    const QStringList &Lines() const { return FLines; }
    int Count() const { return int(FLines.size()); }
    bool IsEmpty() const { return FLines.isEmpty(); }

    void Clear();
    // Adds every line as given (the filter's own lines): a line whose name is already there is
    // dropped.
    void Assign(const QStringList &lines);
    // Adds name "=" caption unless an entry of that name exists; true when it was added.
    bool Add(const QString &name, const QString &caption);
    // Removes the entry of that name; true when there was one.
    bool Remove(const QString &name);
    bool Contains(const QString &name) const;
    // The entry of that name as stored, or empty.
    QString Line(const QString &name) const;

    // The OK of a filter dialog: refuses to leave a filter that needs a selection without one
    // ("Filter is empty.", false); otherwise writes the entries into the filter (which notifies
    // only when they changed) and gives true.
    bool ApplyTo(TIntListFilter &filter) const;

    // The name part of an entry (the whole entry when it has no "=").
    static QString NameOf(const QString &line);

private:
    static QString Key(const QString &name);
    void Insert(const QString &line);

    bool FSorted;
    QStringList FLines;
    QSet<QString> FNames; // the case-folded names of the entries
};
