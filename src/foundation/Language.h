#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <vector>

// The built-in text table. Every text the program shows is written in English in the code and
// passes through it: in German the table gives the German text; in English texts are shown as
// written, except that the property inspector shows property identifiers ("AreaLinesPen") in the
// readable English form the table holds for them ("Area Lines Pen").
//
// Rows are (key, English display text, German text). Keys are matched without regard to case
// (CompareTextNoCase); when several rows match, the first one wins.
class TLanguage
{
public:
    TLanguage();

    // "EN" or "DE"; "EN" after creation.
    QString Id() const;
    // Upper-cases the id; anything but "EN" and "DE" becomes "EN". Only later lookups change.
    void SetId(const QString &id);

    // The text in the current language. With inspector false, English returns the text unchanged
    // without a search; with inspector true, English gives the row's English display text.
    QString LnStr(const QString &text, bool inspector) const;
    // Whether the text is a key of the table; never for the empty text and "-".
    bool HasLn(const QString &text) const;

    // The table itself, row by row in its fixed order.
    int RowCount() const;
    QString KeyAt(int row) const;
    QString EnglishAt(int row) const;
    QString GermanAt(int row) const;
    // The first row whose key matches the text without regard to case, or -1.
    int FindRow(const QString &text) const;

private:
    struct TIndexEntry
    {
        QCollatorSortKey Key;
        int Row;
    };

    void AddRow(const QString &key, const QString &english, const QString &german);
    // Builds FIndex on the first search: in English the program may never search.
    void EnsureIndex() const;

    QString FId;
    QStringList FListDefault; // the key column: the English text as the code writes it
    QStringList FListEn;      // the English display column
    QStringList FListDe;      // the German column
    // Every row's key ordered by sort key, then by row: the first entry equal to a text's sort key
    // is the first matching row, exactly as a search from the top would find it. Empty until the
    // first search.
    mutable std::vector<TIndexEntry> FIndex;
};

// The text translated through GlobalLanguage; unchanged when there is no table, the text is empty
// or "-", it has no row, or the language is English.
QString Ln(const QString &text);

// Ln of the format, then each "%s" (or "%d") filled with the next argument, in order; "%%" gives
// "%". Arguments are inserted as they are and never scanned for placeholders themselves; a
// placeholder without an argument stays as written.
QString LnFormat(const QString &format, const QStringList &args);

// For the property inspector: with inspector true a property identifier gets its readable label
// also in English.
QString LnInspector(const QString &identifier, bool inspector);

// Whether the text is a key of GlobalLanguage's table.
bool HasLnText(const QString &text);
