#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class TIntListFilter;

// The list of the filter dialogs: one row per item or tree node with a check box in front of
// its text. Only the box toggles a row; a click on the text selects it. Each row carries the
// name and the ten captions of what it shows, and the tree dialog's rows also their level,
// node type and parent row.
//
// The list may show its own search box above the rows: typing there hides the rows whose text
// does not contain the typed text (any case). ClearListView empties the box with the rows.
class TFilterListView : public QListWidget
{
    Q_OBJECT

public:
    // The data a row carries.
    enum TRowRole
    {
        NameRole = Qt::UserRole + 1, // QString: the item or node name
        CaptionsRole,                // QStringList: captions 1 to 10
        LevelRole,                   // int: the node's level (tree rows)
        TypeRole,                    // QString: "Sum" or "Item" (tree rows)
        ParentRole                   // int: the row of the node's parent sum, -1 for none
    };

    TFilterListView(QWidget *parent, bool searchBox);

    // The list's own search box; none when the list was made without one.
    QLineEdit *SearchBox() const { return FSearchBox; }

    // The height of every row; new rows take it, existing rows are changed too.
    void SetRowHeight(int height);
    int RowHeight() const { return FRowHeight; }

    // Appends a row with a check box.
    QListWidgetItem *AddRow(const QString &text, bool checked);

    static QString RowName(const QListWidgetItem *row);
    static QStringList RowCaptions(const QListWidgetItem *row);
    static bool RowChecked(const QListWidgetItem *row);

    // Empties the search box, showing every row.
    void ClearSearch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Whether the search text hides a row of this text.
    bool SearchHides(const QString &text) const;
    void ApplySearch();
    void PlaceSearchBox();

    QPointer<QLineEdit> FSearchBox;
    int FRowHeight = 24;
};

// What the items and tree dialogs share in filling the list from a reply.

// The text of a row: the item as the filter's format shows it with the filter's caption and,
// when the filter's details choose any text, those below it (the list shows one row per line
// of the text); both lines behind indent.
QString FilterRowText(const TIntListFilter &filter, const QString &name,
                      const QStringList &captions, const QString &indent = QString());
