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
    if (body.startsWith(u'#')) {
        QStringView digits = body.mid(1);
        int base = 10;
        if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
            digits = digits.mid(1);
            base = 16;
        }
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        for (QChar c : digits) {
            if (base == 10 ? !c.isDigit() : !isxdigit(c.toLatin1()))
                return false;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        const char32_t character = code;
        text = QString::fromUcs4(&character, 1);
        return true;
    }
    for (const TNamedReference &named : NamedReferences) {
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

bool SplitVisualLine(const QString &line, QString &key, QString &value)
{
    const qsizetype equal = line.indexOf(u'=');
    if (equal < 0)
        return false;
    key = line.left(equal).trimmed().toUpper();
    value = line.mid(equal + 1);
    return true;
}

QString EscapeVisualInfos(const QStringList &lines)
{
    QString text = TrimControls(lines.join(QStringLiteral("\r\n")));
    // "&" first, so that the references written below stay as they are.
    text.replace(u'&', QStringLiteral("&#38;"));
    text.replace(u'\t', QStringLiteral("&#9;"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("&#10;"));
    text.replace(u'\n', QStringLiteral("&#10;"));
    text.replace(u'\r', QStringLiteral("&#13;"));
    text.replace(u'=', QStringLiteral("&#61;"));
    text.replace(u'[', QStringLiteral("&#91;"));
    text.replace(u']', QStringLiteral("&#93;"));
    text.replace(u'<', QStringLiteral("&#60;"));
    return text;
}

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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

TVisualNodeReader::TVisualNodeReader(TVisualGroup &group, bool selectNew)
    : FGroup(group)
    , FSelectNew(selectNew)
{
}

bool TVisualNodeReader::Read(const QString &key, const QString &value)
{
    if (key == u"ITEM") {
        FItem = nullptr;
        TVisualItemCommand command;
        if (FGroup.Editor() && FGroup.Editor()->FindCommand(value, command)) {
            FItem = FGroup.NewItem(command.Name, command.Caption, command.ItemInputs);
            FItem->SetSelected(FSelectNew);
            FGroup.AddItem(FItem);
        }
        return true;
    }
    const bool nodeLine = key == u"ITEMID" || key == u"ITEMINPUT" || key == u"ITEMCOLOR" ||
                          key == u"ITEMX" || key == u"ITEMY";
    if (!nodeLine || !FItem)
        return nodeLine;
    if (key == u"ITEMID") {
        // A blank id keeps the fresh one, or the node's links would be lost on saving.
        if (!value.trimmed().isEmpty())
            FItem->SetId(value);
    } else if (key == u"ITEMINPUT") {
        FItem->AddInput(value);
    } else if (key == u"ITEMCOLOR") {
        FItem->SetColor(ParseItemColor(value));
    } else {
        const double position = IsIntegerText(value) ? value.toInt() : 0;
        if (key == u"ITEMX")
            FItem->setX(position);
        else
            FItem->setY(position);
    }
    return true;
}

void LoadVisualScript(const QStringList &script, const IVisualEditor &editor,
                      const std::function<TVisualGroup *(const QString &field)> &addGroup)
{
    QList<TVisualGroup *> groups;
    TVisualGroup *group = nullptr;
    std::unique_ptr<TVisualNodeReader> nodes;
    QString key;
    QString value;
    for (const QString &line : script) {
        if (!SplitVisualLine(line, key, value))
            continue;
        if (key == u"GROUP") {
            group = nullptr;
            nodes.reset();
            if (!editor.FindField(value).isEmpty())
                group = addGroup(value);
            if (group) {
                groups.append(group);
                nodes = std::make_unique<TVisualNodeReader>(*group, false);
            }
        } else if (key == u"GROUPINFOS") {
            if (group)
                group->SetInfos(UnescapeVisualInfos(value));
        } else if (nodes) {
            nodes->Read(key, value);
        }
    }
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
