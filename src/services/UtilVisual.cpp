/*
 * Edits visual scripts as plain lists of name=value lines, turns them into request lines, and
 * keeps the table that tells which fields a data object offers. The group routines share one rule:
 * a block runs from its GROUP line to just before the next GROUP line or to the end of the list.
 * The request builder walks the script once and, for two particular inputs, asks filters on the
 * object's worksheet. Field sources sit in one table, filled by registration and searched by class
 * name.
 */
#include "UtilVisual.h"

#include "IntFilter.h"
#include "IntItemNames.h"
#include "UtilParse.h"
#include "UtilWorksheet.h"

#include <QHash>

namespace {

bool SameName(const QString &name, QStringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

QString InputLine(const QString &text)
{
    return u"VISUALITEMINPUT=" + text;
}

// The selected item names of the items or tree filter of that name; empty for anything else.
QString FilterInput(const QObject *worksheet, const QString &name)
{
    // A name that finds no component, or one without item names, casts to null and ends as an
    // empty text.
    const IIntItemNames *filter =
        qobject_cast<IIntItemNames *>(FindWorksheetComponent(worksheet, name));
    return filter ? filter->ItemsString() : QString();
}

// The query lines of the named filters, joined by ",".
QString LookupInput(const QObject *worksheet, const QString &names)
{
    QStringList texts;
    for (const QString &name : SplitList(names)) {
        const IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(worksheet, name));
        if (!filter)
            continue;
        const QString text = filter->QueryLine();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(u',');
}

bool IsGroupLine(const QString &line, const QString &caption)
{
    // The whole line is compared: for the caption Sales, "group=SALES" matches, but "GROUP =
    // Sales" does not.
    return SameName(line, QString(u"GROUP=" + caption));
}

int FindGroupLine(const QStringList &script, const QString &caption)
{
    for (int i = 0; i < script.size(); ++i) {
        if (IsGroupLine(script.at(i), caption))
            return i;
    }
    return -1;
}

// The index of the next line after from whose name is GROUP, or the script's size.
int BlockEnd(const QStringList &script, int from)
{
    // With GROUP lines at 0 and 4, a search from 0 gives 4, so end minus start is the block's
    // length with its GROUP line.
    for (int i = from + 1; i < script.size(); ++i) {
        if (SameName(KeyOf(script.at(i)), u"GROUP"))
            return i;
    }
    return static_cast<int>(script.size());
}

QHash<QString, TVisualFieldSource> &FieldSources()
{
    // Built on first use, so a registration that runs during static initialisation finds it ready.
    static QHash<QString, TVisualFieldSource> sources;
    return sources;
}

} // namespace

void RegisterVisualFieldSource(const QString &className, const TVisualFieldSource &source)
{
    // An empty source is not stored, so VisualFieldsOf can call what it finds without a test. A
    // second registration for a class name replaces the first.
    if (source)
        FieldSources().insert(className, source);
}

QString VisualFieldCaption(const QString &field, const QString &caption)
{
    return caption.isEmpty() ? field : caption;
}

bool HasVisualFieldSource(const QString &className)
{
    return FieldSources().contains(className);
}

QList<TVisualField> VisualFieldsOf(const QObject *object)
{
    if (!object)
        return {};
    // Climbs from the object's own class through its bases, so the nearest registered class
    // decides.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const auto found = FieldSources().constFind(QString::fromLatin1(meta->className()));
        if (found != FieldSources().constEnd())
            return (*found)(object);
    }
    return {};
}

void AddVisualParameters(const QObject *object, const QStringList &script, QStringList &lines)
{
    const QObject *worksheet = PlacedOnWorksheet(object);
    QString node;
    // The number of ITEMINPUT lines seen in the current node, the first counting as 1; GROUP and
    // ITEM lines set it back.
    int input = 0;
    for (const QString &line : script) {
        // Only the first equal sign splits the line: "ITEMINPUT=a=b" has the value "a=b".
        const qsizetype equal = line.indexOf(u'=');
        if (equal <= 0)
            continue;
        // The names are the writer's own upper-case keys: anything spelt otherwise passes as
        // written and takes no part in the node's inputs.
        const QString name = line.left(equal);
        const QString value = line.mid(equal + 1);
        if (name == u"GROUP") {
            node.clear();
            input = 0;
        } else if (name == u"ITEM") {
            node = value;
            input = 0;
        } else if (name == u"GROUPINFOS" || name == u"ITEMCOLOR" || name == u"ITEMX" ||
                   name == u"ITEMY") {
            continue;
        } else if (name == u"ITEMINPUT") {
            ++input;
            const bool filter = node == u"Filter" && input == 4;
            const bool lookup = node == u"Lookup" && input == 10;
            if (filter || lookup) {
                // Off a worksheet there are no filters to ask, and the line is left out.
                if (worksheet)
                    lines.append(InputLine(filter ? FilterInput(worksheet, value)
                                                  : LookupInput(worksheet, value)));
                // The filter's own line must not follow in its raw form as well.
                continue;
            }
        }
        lines.append(u"VISUAL" + name + u'=' + value);
    }
}

void ReplaceVisualGroup(QStringList &script, const QString &old, const QString &givenNew)
{
    if (old.isEmpty() || givenNew.isEmpty())
        return;
    for (QString &line : script) {
        if (IsGroupLine(line, old))
            line = u"GROUP=" + givenNew;
    }
}

void CopyVisualGroup(QStringList &script, const QString &old, const QString &givenNew)
{
    if (old.isEmpty() || givenNew.isEmpty())
        return;
    const int start = FindGroupLine(script, old);
    if (start < 0)
        return;
    const int end = BlockEnd(script, start);
    QStringList block{u"GROUP=" + givenNew};
    block.append(script.mid(start + 1, end - start - 1));
    script.append(block);
}

void RemoveVisualGroup(QStringList &script, const QString &caption)
{
    if (caption.isEmpty())
        return;
    // The search starts again after each removal because the indexes have shifted. It ends because
    // each pass removes at least the GROUP line it found.
    for (int start = FindGroupLine(script, caption); start >= 0;
         start = FindGroupLine(script, caption)) {
        const int end = BlockEnd(script, start);
        script.remove(start, end - start);
    }
}
