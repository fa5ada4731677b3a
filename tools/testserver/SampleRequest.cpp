/*
 * Turns the lines of a request into a SampleRequest. parseSampleRequest takes the first line as
 * the command, splits each other line at its equals sign and passes it to readLine, which picks
 * the reader for the keyword. A reader returns false for a value of the wrong form, while a
 * readable line that cannot be honoured returns true and sets the request's error. Parsing stops
 * at the first error, so a caller must look at the error before using the other members, which may
 * be half filled. The bracket, number and division helpers at the end can also be called on their
 * own.
 */
#include "SampleRequest.h"

#include <cmath>

namespace {

// readLine, readFieldLine and isKnownKeyword share this list, so a word added here is accepted at
// once both alone and with GROUP in front.
const QStringList &valueKeywords()
{
    static const QStringList words{QStringLiteral("SUM"),        QStringLiteral("AVERAGE"),
                                   QStringLiteral("COUNT"),      QStringLiteral("COUNTITEMS"),
                                   QStringLiteral("MAX"),        QStringLiteral("MIN"),
                                   QStringLiteral("CALCDOUBLE"), QStringLiteral("CALCSTRING")};
    return words;
}

// Splits "[a].[b],[c].[d]" into its comma-separated lists of bracketed parts; false when the
// text is not of that form.
bool bracketLists(const QString &text, QList<QStringList> &lists)
{
    lists.clear();
    QStringList current;
    qsizetype at = 0;
    // Each round reads one bracketed part and the separator behind it. "[a].[b],[c]" puts a and b
    // into the first list, and the comma closes that list before c starts the second.
    while (at < text.size()) {
        if (text.at(at) != u'[')
            return false;
        // The first closing bracket ends the part, so a bracket inside a name has to come as a
        // character reference. Decoding waits until the part is cut out for the same reason.
        const qsizetype close = text.indexOf(u']', at + 1);
        if (close < 0)
            return false;
        current.append(sampleDecodeReferences(text.mid(at + 1, close - at - 1)));
        at = close + 1;
        if (at == text.size())
            break;
        if (text.at(at) == u',') {
            lists.append(current);
            current.clear();
        } else if (text.at(at) != u'.') {
            return false;
        }
        ++at;
        // A text that ends in a dot or comma promises another part and is refused.
        if (at == text.size())
            return false;
    }
    // Only an empty text gets here without a part.
    if (current.isEmpty())
        return false;
    lists.append(current);
    return true;
}

bool readFieldLine(const QString &keyword, const QString &value, SampleFieldLine &field)
{
    QList<QStringList> lists;
    // The first list is field, caption and a third part, which is the item format for a dimension
    // and the division for a value.
    if (!bracketLists(value, lists) || lists.first().size() != 3)
        return false;
    field.keyword = keyword;
    field.field = lists.first().at(0).trimmed();
    field.caption = lists.first().at(1).trimmed();
    field.third = lists.first().at(2).trimmed();
    if (keyword.startsWith(u"GROUP")) {
        // GROUPSUM is stored as SUM, so the code behind it sees the plain keyword and tells a
        // grouped line by its groups.
        field.keyword = keyword.mid(5);
        // The second list is the date offset and calculation; the groups follow.
        if (lists.size() < 2 || lists.at(1).size() != 2)
            return false;
        bool isNumber = false;
        const int offset = lists.at(1).at(0).trimmed().toInt(&isNumber);
        // An empty offset counts as 0, while any other text that is not a whole number makes the
        // line unreadable.
        if (!isNumber && !lists.at(1).at(0).trimmed().isEmpty())
            return false;
        const QString dateCalc = lists.at(1).at(1).trimmed();
        // The line is well formed, so it is only marked here; readLine turns the mark into an
        // error that names the field.
        if (offset != 0 ||
            (!dateCalc.isEmpty() && dateCalc.compare(u"None", Qt::CaseInsensitive) != 0))
            field.dateRefused = true;
        // Each further list is one group of two or three parts and is kept whole.
        for (qsizetype i = 2; i < lists.size(); ++i) {
            if (lists.at(i).size() != 2 && lists.at(i).size() != 3)
                return false;
            field.groups.append(lists.at(i));
        }
    } else if (lists.size() != 1) {
        return false;
    }
    return !field.field.isEmpty() &&
           (valueKeywords().contains(field.keyword) || field.keyword == u"DIMENSION");
}

bool readFilter(const QString &keyword, const QString &value, SampleFilter &filter)
{

    const QStringList parts = sampleBracketParts(value);
    if (keyword == u"FILTER" || keyword == u"ITEM") {
        // An item filter has no tree, so its tree stays empty. The other kinds need three parts.
        if (parts.size() != 2)
            return false;
        filter = {SampleFilter::Kind::Item, parts.at(0), QString(), parts.at(1)};
        return true;
    }
    if (parts.size() != 3)
        return false;
    // For a data request only FILTERFIELD reaches the last branch, because isKnownKeyword has
    // already turned away other words that begin with FILTER.
    if (keyword == u"FILTERTREE" || keyword == u"FILTERTREEFACTOR")
        filter.kind = SampleFilter::Kind::TreeNode;
    else if (keyword == u"FILTERATTRIBUTE")
        filter.kind = SampleFilter::Kind::Attribute;
    else
        filter.kind = SampleFilter::Kind::Field;
    filter.dimension = parts.at(0);
    filter.tree = parts.at(1);
    filter.item = parts.at(2);
    return true;
}

bool readTreeLine(const QString &value, SampleRequest &request)
{
    const QStringList parts = sampleBracketParts(value);
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    request.treeDimension = parts.at(0);
    request.tree = parts.at(1);
    // value(2) gives an empty text when the top node is left out, which SampleQuery::tree() reads
    // as the whole tree.
    request.treeTop = parts.value(2);
    return true;
}

bool readWriteLine(const QString &keyword, const QString &value, SampleRequest &request)
{
    const QStringList parts = sampleBracketParts(value);
    if (parts.size() != 2)
        return false;
    // There is room for one write; a second value line replaces the first.
    request.writeKeyword = keyword;
    request.writeField = parts.at(0);
    request.writeValue = parts.at(1);
    return true;
}

void addVisualLine(const QString &keyword, const QString &value, SampleRequest &request)
{
    // Visual lines build on the ones before them: a group opens a list of items, and an id or
    // input belongs to the last item of the last group. A line whose group or item has not come
    // yet is dropped without an error. Inputs keep their surrounding blanks, the other values are
    // trimmed.
    if (keyword == u"VISUALGROUP") {
        request.visual.append({value.trimmed(), {}});
        return;
    }
    if (request.visual.isEmpty())
        return;
    QList<SampleVisualItem> &items = request.visual.last().items;
    if (keyword == u"VISUALITEM")
        items.append({value.trimmed(), QString(), {}});
    else if (items.isEmpty())
        return;
    else if (keyword == u"VISUALITEMID")
        items.last().id = value.trimmed();
    else if (keyword == u"VISUALITEMINPUT")
        items.last().inputs.append(value);
}

bool isDataCommand(const QString &command)
{
    // Decides how strict parsing is: an unknown line stops one of these commands and is passed
    // over in others. The comparison is exact, including case.
    return command == u"CONSOLIDATE RECORDS" || command == u"CONSOLIDATE TREE" ||
           command == u"SET RECORD" || command == u"SPREAD RECORDS";
}

// The keywords of the lines a data request may carry besides its value and field lines.
bool isKnownKeyword(const QString &keyword)
{
    // A word listed here that has no branch in readLine, such as UID or FORMAT, is accepted and
    // has no effect. A new keyword needs its entry here as well as its branch there, or data
    // requests that carry it are refused.
    static const QStringList words{QStringLiteral("UID"),
                                   QStringLiteral("TABLE"),
                                   QStringLiteral("SUBTABLE"),
                                   QStringLiteral("TABLECALCULATION"),
                                   QStringLiteral("MAXRECORDS"),
                                   QStringLiteral("NULLFACTOR"),
                                   QStringLiteral("NULLS"),
                                   QStringLiteral("GROUPSTOFILTERS"),
                                   QStringLiteral("PARALLEL"),
                                   QStringLiteral("DIMENSION"),
                                   QStringLiteral("SORT"),
                                   QStringLiteral("FILTER"),
                                   QStringLiteral("ITEM"),
                                   QStringLiteral("FILTERTREE"),
                                   QStringLiteral("FILTERTREEFACTOR"),
                                   QStringLiteral("FILTERATTRIBUTE"),
                                   QStringLiteral("FILTERFIELD"),
                                   QStringLiteral("TREE"),
                                   QStringLiteral("SUBTREE"),
                                   QStringLiteral("SUBTREEEXPAND"),
                                   QStringLiteral("LEVEL"),
                                   QStringLiteral("INVISIBLES"),
                                   QStringLiteral("ITEMFACTOR"),
                                   QStringLiteral("SUMSONLY"),
                                   QStringLiteral("FORMAT"),
                                   QStringLiteral("VALUE"),
                                   QStringLiteral("DISTRIBUTION"),
                                   QStringLiteral("FACTOR"),
                                   QStringLiteral("PERCENT"),
                                   QStringLiteral("TARGET"),
                                   QStringLiteral("CREATE"),
                                   QStringLiteral("NEEDALLDIMENSIONS"),
                                   QStringLiteral("DATEOFFSET")};
    return words.contains(keyword) || valueKeywords().contains(keyword) ||
           (keyword.startsWith(u"GROUP") && valueKeywords().contains(keyword.mid(5))) ||
           keyword.startsWith(u"VISUAL");
}

// A switch the server reads; `value` holds what it says.
bool readSwitch(const QString &text, bool &value)
{
    // The result says whether the text is a switch at all. Anything but True or False, in whatever
    // case, gives false and leaves the value off.
    const QString word = text.trimmed();
    value = word.compare(u"True", Qt::CaseInsensitive) == 0;
    return value || word.compare(u"False", Qt::CaseInsensitive) == 0;
}

// The switches whose default the server answers, and what it cannot answer otherwise: records
// turned into filters by their groups, and a tree's item factors.
bool readSwitchLine(const QString &keyword, const QString &value, SampleRequest &request)
{
    bool on = false;
    if (!readSwitch(value, on))
        return false;
    // Switches without a branch, such as NULLS or PARALLEL, are still checked for True or False
    // but change nothing in the request.
    if (keyword == u"SUMSONLY")
        request.sumsOnly = on;
    else if (keyword == u"SUBTREEEXPAND")
        request.subtreeExpand = on;
    else if (keyword == u"CREATE")
        request.create = on;
    else if ((keyword == u"GROUPSTOFILTERS" || keyword == u"ITEMFACTOR") && on)
        request.error = QStringLiteral("This server cannot answer %1=True.").arg(keyword);
    return true;
}

// Reads one "KEY=value" line into the request; false when its value has a wrong form. A line
// the server reads but cannot honour sets the request's error.
bool readLine(const QString &keyword, const QString &value, SampleRequest &request)
{
    if (keyword == u"TABLE" || keyword == u"SUBTABLE" || keyword == u"TABLECALCULATION") {
        const QStringList parts = sampleBracketParts(value);
        if (parts.size() != 1)
            return false;
        // The reference picks the member to fill, so the three keywords share one check of their
        // form.
        QString &target = keyword == u"TABLE"      ? request.table
                          : keyword == u"SUBTABLE" ? request.subtable
                                                   : request.tablecalculation;
        target = parts.first().trimmed();
        return true;
    }
    if (keyword == u"DIMENSION" || valueKeywords().contains(keyword) ||
        (keyword.startsWith(u"GROUP") && valueKeywords().contains(keyword.mid(5)))) {
        SampleFieldLine field;
        if (!readFieldLine(keyword, value, field))
            return false;
        if (!field.isDimension()) {
            // Only value lines have a division; the third part of a dimension line is its format
            // and must not be looked up here.
            const std::optional<double> factor = sampleDivisionFactor(field.third);
            if (!factor) {
                request.error = QStringLiteral("The division \"%1\" of \"%2\" is not known: a "
                                               "division is \"Default\", \"1000\", \"10000\", "
                                               "\"100000\", \"1000000\" or \"1000000000\".")
                                    .arg(field.third, field.name());
                // True, although the line is refused: its form was right, and the caller finds the
                // more exact error already set.
                return true;
            }
            field.factor = *factor;
        }
        if (field.dateRefused) {
            request.error = QStringLiteral("This server cannot answer the date offset of \"%1\".")
                                .arg(field.name());
        }
        request.fields.append(field);
        return true;
    }
    if (keyword == u"SORT") {
        const QStringList parts = sampleBracketParts(value);
        if (parts.size() != 2)
            return false;
        // Any direction other than "Desc" sorts ascending.
        request.sorts.append({parts.at(0), parts.at(1).compare(u"Desc", Qt::CaseInsensitive) == 0});
        return true;
    }
    if (keyword.startsWith(u"FILTER") || keyword == u"ITEM") {
        SampleFilter filter;
        if (!readFilter(keyword, value, filter))
            return false;
        request.filters.append(filter);
        return true;
    }
    if (keyword == u"TREE")
        return readTreeLine(value, request);
    if (keyword == u"VALUE" || keyword == u"DISTRIBUTION" || keyword == u"FACTOR" ||
        keyword == u"PERCENT" || keyword == u"TARGET")
        return readWriteLine(keyword, value, request);
    if (keyword == u"MAXRECORDS" || keyword == u"LEVEL") {
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        (keyword == u"LEVEL" ? request.level : request.maxRecords) = ok ? number : 0;
        return ok;
    }
    if (keyword == u"SUMSONLY" || keyword == u"NULLFACTOR" || keyword == u"NULLS" ||
        keyword == u"PARALLEL" || keyword == u"INVISIBLES" || keyword == u"SUBTREEEXPAND" ||
        keyword == u"CREATE" || keyword == u"NEEDALLDIMENSIONS" || keyword == u"GROUPSTOFILTERS" ||
        keyword == u"ITEMFACTOR")
        return readSwitchLine(keyword, value, request);
    if (keyword == u"SUBTREE") {
        const QStringList parts = sampleBracketParts(value);
        if (parts.size() != 1)
            return false;
        request.subtree = parts.first().trimmed();
        return true;
    }
    if (keyword == u"DATEOFFSET") {
        bool ok = false;
        const int offset = value.trimmed().toInt(&ok);
        // An offset of 0 asks for nothing special and is accepted.
        if (ok && offset != 0)
            request.error = QStringLiteral("This server cannot write at a date offset.");
        return ok;
    }
    if (keyword.startsWith(u"VISUAL"))
        addVisualLine(keyword, value, request);
    // Keywords without a branch count as read, so requests other than data requests can carry
    // lines of their own.
    return true;
}

} // namespace

QString sampleUnknownLine(const QString &line)
{
    // The line is cut because it may be very long; errorReply shortens quoted text further.
    return QStringLiteral("The request line \"%1\" is not known to this server.")
        .arg(line.left(200));
}

std::optional<double> sampleDivisionFactor(const QString &key)
{
    static const QList<QPair<QString, double>> divisions{
        {QStringLiteral("Default"), 1},   {QStringLiteral("1000"), 1e3},
        {QStringLiteral("10000"), 1e4},   {QStringLiteral("100000"), 1e5},
        {QStringLiteral("1000000"), 1e6}, {QStringLiteral("1000000000"), 1e9}};
    for (const auto &[name, factor] : divisions) {
        // The key must match exactly: "1000" gives 1000, while "2000" or an empty text gives none.
        if (key == name)
            return factor;
    }
    return std::nullopt;
}

bool sampleReadNumber(const QString &text, double &number)
{
    number = 0;
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return false;
    }
    bool ok = false;
    const double read = trimmed.toDouble(&ok);
    // An empty text or one like "1e999", which is too large for a double, is refused, and number
    // stays 0.
    if (!ok || !std::isfinite(read))
        return false;
    number = read;
    return true;
}

QString sampleDecodeReferences(QString text)
{
    // None of the inserted characters can form part of another reference, so the order of the
    // replacements does not matter.
    text.replace(QStringLiteral("&#9;"), QStringLiteral("\t"));
    text.replace(QStringLiteral("&#10;"), QStringLiteral("\n"));
    text.replace(QStringLiteral("&#13;"), QStringLiteral("\r"));
    text.replace(QStringLiteral("&#61;"), QStringLiteral("="));
    text.replace(QStringLiteral("&#91;"), QStringLiteral("["));
    text.replace(QStringLiteral("&#93;"), QStringLiteral("]"));
    return text;
}

QStringList sampleBracketParts(const QString &text)
{
    QList<QStringList> lists;
    // An empty list means that the text is not one list of bracketed parts; "[a],[b]" is two lists
    // and is refused too. Callers tell a wrong form by the number of parts.
    if (!bracketLists(text.trimmed(), lists) || lists.size() != 1)
        return {};
    return lists.first();
}

SampleRequest parseSampleRequest(const QStringList &lines)
{
    SampleRequest request;
    if (lines.isEmpty()) {
        request.error = QStringLiteral("The request is empty.");
        return request;
    }
    request.command = lines.first().trimmed();
    const bool data = isDataCommand(request.command);
    // The loop starts at the command line so that its length is checked as well; it is skipped
    // only after that.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.size() > SampleMaxLineLength) {
            request.error = QStringLiteral("Line %1 of the request is longer than %2 characters.")
                                .arg(i + 1)
                                .arg(SampleMaxLineLength);
            return request;
        }
        if (i == 0)
            continue;
        // The first equals sign splits the line, so later ones belong to the value. The keyword is
        // put in upper case and may be written in any case, unlike the command.
        const qsizetype equals = line.indexOf(u'=');
        const QString keyword = line.left(equals).trimmed().toUpper();
        if (equals <= 0 || (data && !isKnownKeyword(keyword))) {
            // Other requests pass over what they do not know; a data request answers every
            // line or none.
            if (data && !line.trimmed().isEmpty()) {
                request.error = sampleUnknownLine(line);
                return request;
            }
            continue;
        }
        if (!readLine(keyword, line.mid(equals + 1), request)) {
            // The general message is used only when the reader has not set a more exact one.
            if (request.error.isEmpty())
                request.error = QStringLiteral("The request line \"%1\" cannot be read.").arg(line);
            return request;
        }
        // A line that was read but cannot be honoured ends the parsing here, before a later line
        // could replace its error.
        if (!request.error.isEmpty())
            return request;
    }
    return request;
}
