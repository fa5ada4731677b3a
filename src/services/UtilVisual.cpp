#include "UtilVisual.h"

#include "IntFilter.h"
#include "IntItemNames.h"
#include "UtilParse.h"
#include "UtilWorksheet.h"

namespace {

bool SameName(const QString &iName, QStringView iWanted)
{
    return iName.compare(iWanted, Qt::CaseInsensitive) == 0;
}

QString InputLine(const QString &iText)
{
    return u"VISUALITEMINPUT=" + iText;
}

// The selected item names of the items or tree filter of that name; empty for anything else.
QString FilterInput(const QObject *iWorksheet, const QString &iName)
{
    const IIntItemNames *filter =
        qobject_cast<IIntItemNames *>(FindWorksheetComponent(iWorksheet, iName));
    return filter ? filter->ItemsString() : QString();
}

// The query lines of the named filters, joined by ",".
QString LookupInput(const QObject *iWorksheet, const QString &iNames)
{
    QStringList texts;
    for (const QString &name : SplitList(iNames)) {
        const IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(iWorksheet, name));
        if (!filter)
            continue;
        const QString text = filter->QueryLine();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(u',');
}

bool IsGroupLine(const QString &iLine, const QString &iCaption)
{
    return SameName(iLine, QString(u"GROUP=" + iCaption));
}

int FindGroupLine(const QStringList &iScript, const QString &iCaption)
{
    for (int i = 0; i < iScript.size(); ++i) {
        if (IsGroupLine(iScript.at(i), iCaption))
            return i;
    }
    return -1;
}

// The index of the next line after iFrom whose name is GROUP, or the script's size.
int BlockEnd(const QStringList &iScript, int iFrom)
{
    for (int i = iFrom + 1; i < iScript.size(); ++i) {
        if (SameName(KeyOf(iScript.at(i)), u"GROUP"))
            return i;
    }
    return static_cast<int>(iScript.size());
}

} // namespace

void AddVisualParameters(const QObject *iObject, const QStringList &iScript, QStringList &iLines)
{
    const QObject *worksheet = PlacedOnWorksheet(iObject);
    QString node;
    int input = 0;
    for (const QString &line : iScript) {
        const qsizetype equal = line.indexOf(u'=');
        if (equal <= 0)
            continue;
        const QString name = line.left(equal);
        const QString value = line.mid(equal + 1);
        if (SameName(name, u"GROUP")) {
            node.clear();
            input = 0;
        } else if (SameName(name, u"ITEM")) {
            node = value;
            input = 0;
        } else if (SameName(name, u"GROUPINFOS") || SameName(name, u"ITEMCOLOR") ||
                   SameName(name, u"ITEMX") || SameName(name, u"ITEMY")) {
            continue;
        } else if (SameName(name, u"ITEMINPUT")) {
            ++input;
            if (node == u"Filter" && input == 4) {
                iLines.append(InputLine(worksheet ? FilterInput(worksheet, value) : QString()));
                continue;
            }
            if (node == u"Lookup" && input == 10) {
                iLines.append(InputLine(worksheet ? LookupInput(worksheet, value) : QString()));
                continue;
            }
        }
        iLines.append(u"VISUAL" + name + u'=' + value);
    }
}

void ReplaceVisualGroup(QStringList &iScript, const QString &iOld, const QString &iNew)
{
    if (iOld.isEmpty() || iNew.isEmpty())
        return;
    for (QString &line : iScript) {
        if (IsGroupLine(line, iOld))
            line = u"GROUP=" + iNew;
    }
}

void CopyVisualGroup(QStringList &iScript, const QString &iOld, const QString &iNew)
{
    if (iOld.isEmpty() || iNew.isEmpty())
        return;
    const int start = FindGroupLine(iScript, iOld);
    if (start < 0)
        return;
    const int end = BlockEnd(iScript, start);
    QStringList block{u"GROUP=" + iNew};
    block.append(iScript.mid(start + 1, end - start - 1));
    iScript.append(block);
}

void RemoveVisualGroup(QStringList &iScript, const QString &iCaption)
{
    if (iCaption.isEmpty())
        return;
    for (int start = FindGroupLine(iScript, iCaption); start >= 0;
         start = FindGroupLine(iScript, iCaption)) {
        const int end = BlockEnd(iScript, start);
        iScript.remove(start, end - start);
    }
}
