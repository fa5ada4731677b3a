/*
 * Two worksheet filters for tests of code that collects filter lines and selections, neither of
 * which needs a server or stored settings. The first is a filter on items: its selection can be
 * read, changed and cleared, and its query lines are whatever the test put in. The second offers
 * no item interface and an empty dimension, yet still adds write-back lines, so a test can tell
 * the two kinds apart.
 */
#pragma once

#include "IntFilter.h"
#include "IntItemNames.h"
#include "IntLabel.h"
#include "Messenger.h"
#include "RefreshRecorders.h"
#include "UtilParse.h"

#include <QStringList>

// A filter object of the worksheet: its request lines are given, its selection is a list.
class TTestTableFilter : public TIntLabel, public IIntFilter, public IIntItemNames
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IIntItemNames)

public:
    using TIntLabel::TIntLabel;

    QStringList Items;
    QStringList QueryLines;
    // Set by hand and independent of Items, so a test can combine a filter marked as not empty
    // with an empty selection.
    bool FNotEmpty = false;
    // The dimension it filters, and what it adds to a write-back request ("*" marks spreading).
    QString FilterDimension = QStringLiteral("Region");
    QStringList InputLines;
    bool Tree = false;
    bool Sums = false;

    bool Clear() override
    {
        const bool changed = !Items.isEmpty();
        Items.clear();
        return changed;
    }
    QString QueryLine() const override { return Items.join(u','); }
    void InputQuery(QStringList &list, bool spread) const override
    {
        // Lines are appended, so what other filters put in the list stays. With spreading, "A=1"
        // is added as "A=1*".
        for (const QString &line : InputLines)
            list.append(spread ? line + u'*' : line);
    }
    bool ItemsText(bool, QString &text) const override
    {
        // The text is overwritten even when nothing is selected; it is then empty and the result
        // is false.
        text = Items.join(QStringLiteral(", "));
        return !Items.isEmpty();
    }
    int FindItem(const QString &find) const override
    {
        // Only the searched text is trimmed, and the match is exact and case-sensitive; -1 means
        // not found.
        return static_cast<int>(Items.indexOf(find.trimmed()));
    }
    void LoadSettings(TRegistryIni &) override {}
    void SaveSettings(TRegistryIni &) const override {}
    void Query(QStringList &list) const override { list.append(QueryLines); }
    QString Reference() const override { return FilterDimension; }
    QString Dimension() const override { return FilterDimension; }
    bool Print() const override { return true; }
    bool NotEmpty() const override { return FNotEmpty; }
    bool SelectionEmpty() const override { return Items.isEmpty(); }
    QString ItemsString() const override { return Items.join(u','); }
    QString FirstItem() const override { return Items.value(0); }
    bool SetItems(const QString &givenItem) override
    {
        // The whole text becomes one item, so "North,South" is not split, and blank text clears
        // the selection.
        const QStringList items =
            givenItem.trimmed().isEmpty() ? QStringList() : QStringList{givenItem.trimmed()};
        // False tells the caller that nothing changed: " North " over a selection of North is
        // trimmed first and counts as the same.
        if (items == Items)
            return false;
        Items = items;
        return true;
    }
    bool TreeItems() const override { return Tree; }
    bool SumsOnly() const override { return Sums; }
};

// A filter that is not on items (a field filter): it has no dimension for write-back.
class TTestFieldFilter : public TIntLabel, public IIntFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter)

public:
    using TIntLabel::TIntLabel;

    QStringList InputLines;

    bool Clear() override { return false; }
    QString QueryLine() const override { return QString(); }
    void InputQuery(QStringList &list, bool spread) const override
    {
        for (const QString &line : InputLines)
            list.append(spread ? line + u'*' : line);
    }
    bool ItemsText(bool, QString &text) const override
    {
        text.clear();
        return false;
    }
    int FindItem(const QString &) const override { return -1; }
    void LoadSettings(TRegistryIni &) override {}
    void SaveSettings(TRegistryIni &) const override {}
    void Query(QStringList &) const override {}
    QString Reference() const override { return QStringLiteral("Region"); }
    QString Dimension() const override { return QString(); }
    bool Print() const override { return false; }
    bool NotEmpty() const override { return false; }
    // The write-back lines stand for the selection here, so giving the filter any InputLines makes
    // it count as selected.
    bool SelectionEmpty() const override { return InputLines.isEmpty(); }
};
