/*
 * Answers canvases and nodes in place of the editor window, without showing a dialog. The
 * constructor fills the catalogue and the field list, which FindCommand and FindField then search.
 * The dialog methods log their call in Dialogs and return Accept, so a test sets the public
 * members before it acts and reads the log afterwards.
 */
#include "VisualTestDoubles.h"

#include "UtilValue.h"
#include "VisualItem.h"

TVisualEditorDouble::TVisualEditorDouble()
{
    // The number of inputs is not the number of ITEMINPUT lines a node writes: Lookup has 1 here
    // but writes 13.
    const auto add = [this](const char16_t *name, const char16_t *caption, int inputs,
                            const char16_t *group) {
        Commands.append({QString::fromUtf16(name), QString::fromUtf16(caption), inputs,
                         QString::fromUtf16(group)});
    };
    add(u"Field", u"Field", 0, u"Fields");
    add(u"FieldSum", u"Field Sum", 0, u"Fields");
    add(u"FieldMax", u"Field Max", 0, u"Fields");
    add(u"FieldMin", u"Field Min", 0, u"Fields");
    add(u"CumulatedSum", u"Cumulated Sum", 0, u"Fields");
    add(u"Filter", u"Filter", 0, u"Values");
    add(u"Lookup", u"Lookup", 1, u"Values");
    add(u"Number", u"Number", 0, u"Values");
    add(u"Text", u"Text", 0, u"Values");
    add(u"Case", u"Case", 2, u"Logic");
    add(u"In", u"In", 1, u"Logic");
    add(u"Addition", u"Addition", 2, u"Operators");
    add(u"Subtraction", u"Subtraction", 2, u"Operators");
    add(u"Multiplication", u"Multiplication", 2, u"Operators");
    add(u"Division", u"Division", 2, u"Operators");
    add(u"Percent", u"Percent", 2, u"Operators");
    add(u"Greater", u"Greater", 2, u"Operators");
    add(u"And", u"And", 2, u"Operators");
    add(u"If", u"If", 3, u"Logic");
    add(u"Maximum", u"Maximum", 4, u"Functions");
    add(u"Round", u"Round", 1, u"Functions");
    add(u"Today", u"Today", 0, u"Functions");
    Fields = {QStringLiteral("Revenue"), QStringLiteral("Cost"), QStringLiteral("Units"),
              QStringLiteral("Margin")};
    // Runs to Var20 inclusive. The script tests use Var21 as an unknown group, so a longer list
    // would break them.
    for (int i = 1; i <= 20; ++i)
        Fields.append(u"Var" + QString::number(i));
}

// Ignores case and outer blanks but returns the list's own spelling: " cost " gives "Cost". An
// unknown field gives a null string.
QString TVisualEditorDouble::FindField(const QString &field) const
{
    const QString wanted = field.trimmed();
    for (const QString &each : Fields) {
        if (each.compare(wanted, Qt::CaseInsensitive) == 0)
            return each;
    }
    return QString();
}

// Compares like FindField. On a miss, found keeps what the caller put in.
bool TVisualEditorDouble::FindCommand(const QString &command, TVisualItemCommand &found) const
{
    const QString wanted = command.trimmed();
    for (const TVisualItemCommand &each : Commands) {
        if (each.Name.compare(wanted, Qt::CaseInsensitive) == 0) {
            found = each;
            return true;
        }
    }
    return false;
}

std::optional<TVisualDropEntry> TVisualEditorDouble::DropEntry(const QDropEvent &) const
{
    // The event is not looked at; the test decides by setting Drop.
    return Drop;
}

bool TVisualEditorDouble::EditFieldNode(const QString &field, const QString &format,
                                        QString &newField, QString &newFormat)
{
    Dialogs.append(u"Field:" + field + u'|' + format);
    // Filled in even when the answer is Cancel, so a caller must go by the return value before
    // using them.
    newField = ResultField;
    newFormat = ResultFormat;
    return Accept;
}

bool TVisualEditorDouble::EditNumberNode(double value, double &newValue)
{
    Dialogs.append(u"Number:" + FloatToText(value));
    newValue = ResultNumber;
    return Accept;
}

bool TVisualEditorDouble::EditListNode(const QString &caption, QStringList &list)
{
    Dialogs.append(u"List:" + caption);
    // Unlike the field and number dialogs, a cancelled one leaves the caller's list untouched.
    if (Accept)
        list = {QStringLiteral("North"), QStringLiteral("South")};
    return Accept;
}

bool TVisualEditorDouble::EditFilterNode(TVisualItem &item)
{
    Dialogs.append(u"Filter:" + item.Filter());
    // The node itself is changed here, and only on OK.
    if (Accept)
        item.SetFilter(QStringLiteral("FilterRegion"));
    return Accept;
}

bool TVisualEditorDouble::EditLookupNode(TVisualItem &item)
{
    Dialogs.append(u"Lookup:" + item.Table());
    // Accepting leaves the node as it was; only the answer and the log entry can be tested. The
    // same goes for EditOperatorNode.
    return Accept;
}

bool TVisualEditorDouble::EditOperatorNode(TVisualItem &item)
{
    Dialogs.append(u"Operator:" + item.Name());
    return Accept;
}
