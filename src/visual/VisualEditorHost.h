#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QDropEvent;
class TVisualItem;

// One command of the server's catalogue of calculation nodes.
struct TVisualItemCommand
{
    QString Name;
    QString Caption;
    int ItemInputs = 0;
    QString Group;
};

// A tree entry dragged from the editor's field or command tree onto a canvas.
struct TVisualDropEntry
{
    bool Command = false; // from the command tree; else from the field tree
    QString Value;        // the entry's hidden value: a field caption or a command name
    QString Text;         // the entry's text: the command's caption
    int Tag = 0;          // a command's number of inputs; a field entry's kind tag
};

// The field tree's tag of its folders ("Fields", "Variables").
inline constexpr int VisualFolderTag = 17;

// What canvases and nodes need of the editor window that holds them: the look-ups of the fields
// that may be calculated and of the command catalogue, its two grid settings, the entries that
// may be dropped, and the node dialogs. The editor window implements it and outlives every
// canvas it creates.
class IVisualEditor
{
public:
    virtual ~IVisualEditor() = default;

    // The field as the editor spells it, trimmed and compared without regard to case; "" when
    // it may not be calculated.
    virtual QString FindField(const QString &field) const = 0;
    // The catalogue's command of that name (trimmed, without regard to case); false for none.
    virtual bool FindCommand(const QString &command, TVisualItemCommand &found) const = 0;
    // The ticks of "Grid Visible" and "Automatic Align".
    virtual bool GridVisible() const { return true; }
    virtual bool AutomaticAlign() const { return true; }
    // The entry being dragged when it is one a canvas takes (level 2 of either tree); a host
    // without trees takes none.
    virtual std::optional<TVisualDropEntry> DropEntry(const QDropEvent &) const
    {
        return std::nullopt;
    }

    // The node dialogs, modal; each returns true for OK. The field dialog shows the field tree
    // with its format page; the list dialog edits the list itself; the filter, lookup and
    // operator dialogs set the node themselves. A host without dialogs answers Cancel.
    virtual bool EditFieldNode(const QString &field, const QString &format, QString &newField,
                               QString &newFormat)
    {
        return false;
    }
    virtual bool EditNumberNode(double value, double &newValue) { return false; }
    virtual bool EditListNode(const QString &caption, QStringList &list) { return false; }
    virtual bool EditFilterNode(TVisualItem &item) { return false; }
    virtual bool EditLookupNode(TVisualItem &item) { return false; }
    virtual bool EditOperatorNode(TVisualItem &item) { return false; }
};
