#include "UtilDataRequest.h"

#include "Command.h"
#include "ComponentProperties.h"
#include "ComponentWriter.h"
#include "Language.h"
#include "RequestLine.h"
#include "UtilMessage.h"
#include "UtilWorksheet.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool EndsPiece(QChar c)
{
    return c == u'[' || c == u']' || c == u'=' || c == u',' || c == u'\t';
}

// The piece of the line around its first line separator, out to the nearest bracket, "=", ","
// or tab on either side: the part of a value that broke the line, as the value holds it.
QString BrokenPiece(const QString &line)
{
    qsizetype at = 0;
    while (at < line.size() && !IsLineSeparator(line.at(at)))
        ++at;
    qsizetype first = at;
    while (first > 0 && !EndsPiece(line.at(first - 1)))
        --first;
    qsizetype last = at;
    while (last < line.size() && !EndsPiece(line.at(last)))
        ++last;
    return line.mid(first, last - first);
}

// What a value must match: first the whole value standing in the broken line (the property
// that went into the request as it is), then any value holding the piece (one that went in cut
// or changed). A caption shown on screen that merely repeats the value is not taken for it.
struct TMatch
{
    QString Line;
    QString Piece;
    bool Whole = true;
};

bool HoldsPiece(const QString &value, const TMatch &match)
{
    return HasLineBreak(value) &&
           (match.Whole ? match.Line.contains(value) : value.contains(match.Piece));
}

// The path of a stored text among the property lines that matches. The lines run in declaration
// order, the class's own properties (those its requests carry) after the inherited ones (such as
// a shown caption that repeats them): the last match is named.
bool FindPiece(const std::vector<TTextProperty> &properties, const TMatch &match,
               const QString &prefix, QString &path)
{
    for (auto line = properties.rbegin(); line != properties.rend(); ++line) {
        const TTextProperty &property = *line;
        const TTextValue &value = property.Value;
        switch (value.Kind) {
        case TTextValue::TKind::String:
            if (HoldsPiece(value.Text, match)) {
                path = prefix + property.Path;
                return true;
            }
            break;
        case TTextValue::TKind::List: {
            const auto holds = [&match](const QString &text) { return HoldsPiece(text, match); };
            if (std::any_of(value.Lines.cbegin(), value.Lines.cend(), holds) ||
                std::any_of(value.Items.cbegin(), value.Items.cend(),
                            [&holds](const TTextValue &item) { return holds(item.Text); })) {
                QString name = property.Path;
                name.chop(name.endsWith(".Strings"_L1) ? 8 : 0);
                path = prefix + name;
                return true;
            }
            break;
        }
        case TTextValue::TKind::Collection:
            for (size_t i = 0; i < value.CollectionItems.size(); ++i) {
                const QString itemPrefix =
                    prefix + property.Path + u'[' + QString::number(i) + u"]."_s;
                if (FindPiece(value.CollectionItems.at(i), match, itemPrefix, path))
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// The object first, then what it owns (a table's columns), then the other objects of its
// worksheet (the filters it obeys put their selections into its request).
bool FindBrokenProperty(QObject *object, const QString &line, QString &owner, QString &path)
{
    QList<QObject *> candidates{object};
    ForEachOwnedComponent(object, [&candidates](QObject *part) { candidates.append(part); });
    QObject *worksheet = WorksheetOf(object);
    if (worksheet) {
        ForEachOwnedComponent(worksheet, [&candidates](QObject *component) {
            if (!candidates.contains(component))
                candidates.append(component);
        });
    }
    TComponentWriter writer(worksheet ? worksheet : object);
    for (const bool whole : {true, false}) {
        const TMatch match{line, BrokenPiece(line), whole};
        for (QObject *candidate : std::as_const(candidates)) {
            if (FindPiece(writer.WriteProperties(candidate), match, QString(), path)) {
                owner = candidate->objectName();
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool RunDataRequest(QObject *object, TCommand &command)
{
    const qsizetype broken = FindBrokenLine(command.Input());
    if (broken < 0 || !object)
        return command.Run(true);
    const QString line = command.Input().at(broken);
    QString owner;
    QString path;
    const QString message =
        FindBrokenProperty(object, line, owner, path)
            ? LnFormat(u"%s: the property %s holds a line break, so nothing was sent."_s,
                       {owner, path})
            : LnFormat(u"%s: the request line %s holds a line break, so nothing was sent."_s,
                       {object->objectName(), RequestLineName(line)});
    command.Output() = QStringList{message};
    command.Statistic().clear();
    command.Table().Clear();
    ShowError(message);
    return false;
}
