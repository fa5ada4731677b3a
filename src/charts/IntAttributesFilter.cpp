/*
 * Turns the chosen attribute lines into bracketed value paths, which Query sends one per request
 * line and QueryLine joins with commas. Clicks and the designer's picker go to registered
 * interfaces, which are looked up at each call and may be null.
 */
#include "IntAttributesFilter.h"

#include "FilterDialogs.h"
#include "UtilInput.h"
#include "UtilParse.h"

using namespace Qt::StringLiterals;

TIntAttributesFilter::TIntAttributesFilter(QWidget *parent)
    : TIntLinesFilter(parent)
{
}

TIntAttributesFilter::~TIntAttributesFilter()
{
    // Called in this destructor because virtual calls made from it still reach this class's
    // overrides; from a base destructor they would not.
    BeforeDestroy();
}

bool TIntAttributesFilter::DimensionReference()
{
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    return editors && editors->EditAttributesDimensionReference(this);
}

void TIntAttributesFilter::Query(QStringList &list) const
{
    for (const QString &path : ValuePaths())
        list.append("FILTERATTRIBUTE="_L1 + path);
}

QString TIntAttributesFilter::QueryLine() const
{
    return ValuePaths().join(u',');
}

int TIntAttributesFilter::FindItem(const QString &find) const
{
    return FindLineByName(find);
}

QString TIntAttributesFilter::SettingsPrefix() const
{
    return u"AttributesFilter_"_s;
}

void TIntAttributesFilter::ShowDialog()
{
    if (IFilterDialogs *dialogs = FilterDialogs())
        dialogs->OpenAttributesFilter(this);
}

QStringList TIntAttributesFilter::ValuePaths() const
{
    QStringList paths;
    // With Reference Shop, a line for attribute Color with the values Red and Blue gives
    // [Shop].[Color].[Red] and [Shop].[Color].[Blue]; a line without an attribute or values gives
    // nothing.
    for (const QString &line : Items()) {
        QString attribute, list;
        SplitKeyValue(line, attribute, list);
        if (attribute.isEmpty())
            continue;
        // The values are what a user typed: escaped, so that a bracket or a line break in one
        // cannot end the request value.
        for (const QString &value : SplitList(list)) {
            if (value.isEmpty())
                continue;
            paths.append(u'[' + Reference() + "].["_L1 + attribute + "].["_L1 +
                         EscapeInputText(value) + u']');
        }
    }
    return paths;
}
