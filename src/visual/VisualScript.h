#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IVisualEditor;
class TVisualGroup;
class TVisualItem;

// The text lines of calculation graphs: "GROUP" (the calculated field), "GROUPINFOS" (its
// description), then per node "ITEM" (kind), "ITEMID", its "ITEMINPUT" lines, "ITEMCOLOR",
// "ITEMX" and "ITEMY". The reader is lenient: keys are trimmed and compared without regard to
// case, unknown lines are skipped and bad numbers read as 0.

// The keys of script lines.
enum class TVisualKey
{
    None, // no "=" in the line
    Other,
    Group,
    GroupInfos,
    Item,
    ItemId,
    ItemInput,
    ItemColor,
    ItemX,
    ItemY
};

// The key of a line (the text before its first "=", trimmed, without regard to case) and its
// untrimmed value.
TVisualKey SplitVisualLine(const QString &line, QStringView &value);

// The description as one line: joined with CR LF, trimmed of control characters and blanks, and
// "&", TAB, line breaks, "=", "[", "]" and "<" written as decimal character references.
QString EscapeVisualInfos(const QStringList &lines);
// The reverse: "<LineBreak>", "<NewLine>" and "<Tab>" typed by hand (any case), then character
// references, then lines split at CR LF, CR or LF.
QStringList UnescapeVisualInfos(const QString &value);
// Decodes decimal, hexadecimal and the common named character references; anything else is
// left as written.
QString DecodeCharacterReferences(const QString &text);

// Reads node lines into a canvas: creates a node for every "ITEM" of a kind the catalogue knows
// and gives it the lines that follow.
class TVisualNodeReader
{
public:
    // Pasted nodes are selected as they are made; the kind of every node the catalogue lacks is
    // appended to unread, when given.
    TVisualNodeReader(TVisualGroup &group, bool selectNew, QStringList *unread = nullptr);
    ~TVisualNodeReader();
    // Takes one line; false when the key is no node line.
    bool Read(TVisualKey key, QStringView value);
    // Puts the last node read on the canvas; the destructor does it too.
    void Finish();

private:
    TVisualGroup &FGroup;
    bool FSelectNew;
    QStringList *FUnread;
    // The node being read; it joins the canvas once complete, so that it is placed once.
    std::unique_ptr<TVisualItem> FItem;
};

// Reads a whole script: a group for every "GROUP" whose field the editor offers (made by
// `addGroup` with the value as written), its description and nodes, then the links of every
// group from the ids of its inputs. What is dropped, a calculation of a field the editor does not
// offer or a node of a kind the catalogue lacks, is appended to unread (when given), once each:
// "Field" and the field in quotes, or the kind.
void LoadVisualScript(const QStringList &script, const IVisualEditor &editor,
                      const std::function<TVisualGroup *(const QString &field)> &addGroup,
                      QStringList *unread = nullptr);
// Appends the lines of the groups, in the order given.
void SaveVisualGroups(const QList<TVisualGroup *> &groups, QStringList &script);
