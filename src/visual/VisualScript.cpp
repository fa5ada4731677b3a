/*
 * Turns the text lines of calculation graphs into canvases with nodes and back, and packs a
 * group's description into a single line. On loading, each line is split into key and value; a
 * group line selects the canvas, and node lines go to a reader that holds one node until the next
 * node, the next group or the end. Links are made last, when all nodes are on their canvases.
 * Saving leaves the lines to each group.
 */
#include "VisualScript.h"

#include "UtilValue.h"
#include "VisualEditorHost.h"
#include "VisualGroup.h"
#include "VisualItem.h"

#include <array>

namespace {

// The characters the writer trims: everything up to and including the blank.
QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Works on code units up to U+0020, so a no-break space (U+00A0) survives here, although
    // QString::trimmed would remove it. Text of nothing but blanks ends with first equal to last
    // and gives an empty string.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

struct TNamedReference
{
    QStringView Name;
    char16_t Character;
};

constexpr std::array<TNamedReference, 6> NamedReferences = {{{u"amp", u'&'},
                                                             {u"lt", u'<'},
                                                             {u"gt", u'>'},
                                                             {u"quot", u'"'},
                                                             {u"apos", u'\''},
                                                             {u"nbsp", u'\u00A0'}}};

// The character of a reference body (between "&" and ";"), or false.
bool ReferenceText(QStringView body, QString &text)
{
    // For "&#x41;" the body is "#x41": the "#" and "x" are cut, "41" is read in base 16 as 65, and
    // the text becomes "A". A false result makes the caller keep the reference as written.
    if (body.startsWith(u'#')) {
        QStringView digits = body.mid(1);
        int base = 10;
        if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
            digits = digits.mid(1);
            base = 16;
        }
        // Eight digits fit 32 bits in either base, the largest being FFFFFFFF, so the conversion
        // below cannot overflow.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        for (QChar c : digits) {
            if (base == 10 ? !c.isDigit() : !isxdigit(c.toLatin1()))
                return false;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        // Surrogate halves and codes past the end of Unicode are no characters of their own.
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        const char32_t character = code;
        // A code above 0xFFFF becomes two QChars, a surrogate pair, which is why the result is a
        // string and not a single character.
        text = QString::fromUcs4(&character, 1);
        return true;
    }
    for (const TNamedReference &named : NamedReferences) {
        // Names must match in case: "&AMP;" stays as written.
        if (body == named.Name) {
            text = QChar(named.Character);
            return true;
        }
    }
    return false;
}

void ReplaceWords(QString &text)
{
    text.replace(QStringLiteral("<LineBreak>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<NewLine>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<Tab>"), QStringLiteral("\t"), Qt::CaseInsensitive);
}

} // namespace

// The value is a view into the line, so it is valid only while that line lives unchanged. Without
// "=" it is not assigned and keeps what it held before.
TVisualKey SplitVisualLine(const QString &line, QStringView &value)
{
    struct TKeyName
    {
        QStringView Name;
        TVisualKey Key;
    };
    static constexpr std::array<TKeyName, 8> keys = {{{u"GROUP", TVisualKey::Group},
                                                      {u"GROUPINFOS", TVisualKey::GroupInfos},
                                                      {u"ITEM", TVisualKey::Item},
                                                      {u"ITEMID", TVisualKey::ItemId},
                                                      {u"ITEMINPUT", TVisualKey::ItemInput},
                                                      {u"ITEMCOLOR", TVisualKey::ItemColor},
                                                      {u"ITEMX", TVisualKey::ItemX},
                                                      {u"ITEMY", TVisualKey::ItemY}}};
    // Splitting at the first "=" lets a value contain more of them: "ITEMID=a=b" gives the value
    // "a=b".
    const qsizetype equal = line.indexOf(u'=');
    if (equal < 0)
        return TVisualKey::None;
    value = QStringView(line).mid(equal + 1);
    const QStringView name = QStringView(line).left(equal).trimmed();
    for (const TKeyName &key : keys) {
        if (name.compare(key.Name, Qt::CaseInsensitive) == 0)
            return key.Key;
    }
    return TVisualKey::Other;
}

QString EscapeVisualInfos(const QStringList &lines)
{
    QString text = TrimControls(lines.join(QStringLiteral("\r\n")));
    // "&" first, so that the references written below stay as they are.
    text.replace(u'&', QStringLiteral("&#38;"));
    text.replace(u'\t', QStringLiteral("&#9;"));
    // The pair goes before the single characters, or one line break would be written as two
    // references. The lines "a=1" and "b" become "a&#61;1&#10;b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("&#10;"));
    text.replace(u'\n', QStringLiteral("&#10;"));
    text.replace(u'\r', QStringLiteral("&#13;"));
    text.replace(u'=', QStringLiteral("&#61;"));
    text.replace(u'[', QStringLiteral("&#91;"));
    text.replace(u']', QStringLiteral("&#93;"));
    text.replace(u'<', QStringLiteral("&#60;"));
    return text;
}

// Makes one pass and never rescans what it has decoded, so "&#38;lt;" gives "&lt;" and not "<".
// This is what lets text that was escaped with "&" first come back unchanged.
QString DecodeCharacterReferences(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'&') {
            const qsizetype end = text.indexOf(u';', i + 1);
            QString decoded;
            // Rules out a missing ";" (end is -1), an empty "&;" and bodies of more than 11
            // characters. On failure just the "&" is copied and the scan resumes behind it, so in
            // "&&amp;" the second one is still decoded and the result is "&&".
            if (end > i + 1 && end - i <= 12 &&
                ReferenceText(QStringView(text).mid(i + 1, end - i - 1), decoded)) {
                result += decoded;
                i = end + 1;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

QStringList UnescapeVisualInfos(const QString &value)
{
    // Hand-typed words first, so that a "<" written as a reference stays a "<".
    QString text = value;
    ReplaceWords(text);
    text = DecodeCharacterReferences(text);
    // Pairs first, or each CR LF would split into two lines. An empty value gives a list of one
    // empty line, not an empty list.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

namespace {

// Names each dropped part once.
void AppendUnread(QStringList &unread, const QString &part)
{
    // The first spelling met is the one kept.
    if (!unread.contains(part, Qt::CaseInsensitive))
        unread.append(part);
}

} // namespace

// The canvas and the unread list are held, not copied, and the destructor still uses the canvas,
// so both must outlive the reader.
TVisualNodeReader::TVisualNodeReader(TVisualGroup &group, bool selectNew, QStringList *unread)
    : FGroup(group)
    , FSelectNew(selectNew)
    , FUnread(unread)
{
}

TVisualNodeReader::~TVisualNodeReader()
{
    Finish();
}

void TVisualNodeReader::Finish()
{
    if (!FItem)
        return;
    // No id or a blank one: a fresh id, or the node's links would be lost on saving.
    if (FItem->Id().trimmed().isEmpty())
        FItem->SetId(NewGuidString());
    // Ownership passes to the canvas and FItem becomes null, so calling this again, or destroying
    // the reader afterwards, adds nothing twice.
    FGroup.AddItem(FItem.release());
}

bool TVisualNodeReader::Read(TVisualKey key, QStringView value)
{
    switch (key) {
    case TVisualKey::Item: {
        // The previous node is closed even when the new kind is unknown. FItem is then null and
        // the lines that follow are swallowed, instead of changing the previous node.
        Finish();
        TVisualItemCommand command;
        // A canvas without an editor has no catalogue, so each of its nodes counts as unread.
        if (FGroup.Editor() && FGroup.Editor()->FindCommand(value.toString(), command)) {
            FItem.reset(FGroup.NewItem(command.Name, command.Caption, command.ItemInputs, false));
            FItem->SetSelected(FSelectNew);
        } else if (FUnread) {
            AppendUnread(*FUnread, value.trimmed().toString());
        }
        return true;
    }
    case TVisualKey::ItemId:
        // A blank id is ignored here; Finish supplies one if the node still has none.
        if (FItem && !value.trimmed().isEmpty())
            FItem->SetId(value.toString());
        return true;
    case TVisualKey::ItemInput:
        if (FItem)
            FItem->AddInput(value.toString());
        return true;
    case TVisualKey::ItemColor:
        if (FItem)
            FItem->SetColor(ParseItemColor(value.toString()));
        return true;
    case TVisualKey::ItemX:
    case TVisualKey::ItemY:
        if (FItem) {
            const QString text = value.toString();
            const double place = IsIntegerText(text) ? text.toInt() : 0;
            if (key == TVisualKey::ItemX)
                FItem->setX(place);
            else
                FItem->setY(place);
        }
        return true;
    default:
        return false;
    }
}

void LoadVisualScript(const QStringList &script, const IVisualEditor &editor,
                      const std::function<TVisualGroup *(const QString &field)> &addGroup,
                      QStringList *unread)
{
    QList<TVisualGroup *> groups;
    TVisualGroup *group = nullptr;
    std::unique_ptr<TVisualNodeReader> nodes;
    QStringView value;
    for (const QString &line : script) {
        const TVisualKey key = SplitVisualLine(line, value);
        if (key == TVisualKey::Group) {
            group = nullptr;
            // Destroying the reader puts the last node on the old canvas. With both variables
            // empty, the description and nodes of a dropped group are skipped, as are lines ahead
            // of the first group.
            nodes.reset();
            const QString field = value.toString();
            if (!editor.FindField(field).isEmpty())
                group = addGroup(field);
            // Covers both an unknown field and an addGroup that returned null.
            if (group) {
                groups.append(group);
                nodes = std::make_unique<TVisualNodeReader>(*group, false, unread);
            } else if (unread) {
                AppendUnread(*unread, u"Field \"" + field.trimmed() + u'"');
            }
        } else if (key == TVisualKey::GroupInfos) {
            if (group)
                group->SetInfos(UnescapeVisualInfos(value.toString()));
        } else if (nodes) {
            nodes->Read(key, value);
        }
    }
    // The last node joins its canvas only here, so this must precede LinkItems. Linking waits for
    // the end because an input may name a node that comes later in the script.
    nodes.reset();
    for (TVisualGroup *each : groups) {
        each->LinkItems();
        each->UpdateSceneRect();
    }
}

void SaveVisualGroups(const QList<TVisualGroup *> &groups, QStringList &script)
{
    for (TVisualGroup *group : groups)
        group->SaveVisual(script);
}
