/*
 * A test filter that also offers its selection through IIntItemNames, working on the same Items
 * list as its base.
 */
#pragma once

#include "IntItemNames.h"
#include "ServicesDoubles.h"
#include "UtilParse.h"

// An items or tree filter: a filter whose selection also reads as plain item names.
class TTestItemsFilter : public TTestFilter, public IIntItemNames
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IIntItemNames)

public:
    using TTestFilter::TTestFilter;

    QString ItemsString() const override
    {
        QStringList names;
        for (const QString &item : Items)
            names.append(KeyOf(item));
        return names.join(u',');
    }
    // value(0) gives an empty string when nothing is selected.
    QString FirstItem() const override { return Items.value(0); }
    // Replaces the whole selection by one trimmed item, or by none for blank text. False means
    // that nothing changed.
    bool SetItems(const QString &givenItem) override
    {
        const QStringList items =
            givenItem.trimmed().isEmpty() ? QStringList() : QStringList{givenItem.trimmed()};
        if (items == Items)
            return false;
        Items = items;
        return true;
    }
};
