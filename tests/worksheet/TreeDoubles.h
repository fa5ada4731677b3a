#pragma once

#include "IntFilter.h"
#include "IntLabel.h"
#include "IntTree.h"
#include "TreeCellOperations.h"

#include <QStringList>

// Stand-ins for the filters of the charts library that a tree drills into and starts from. The
// tree tells them apart by their reference: a tree filter's names dimension "=" tree.
class TTreeTestFilter : public TIntLabel, public IIntFilter, public IDrilldownFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IDrilldownFilter)

public:
    using TIntLabel::TIntLabel;

    QString Ref;
    QStringList Items;
    QStringList QueryLines;
    bool SumsOnly = false;
    int Selections = 0;

    bool Clear() override
    {
        const bool changed = !Items.isEmpty();
        Items.clear();
        return changed;
    }
    QString QueryLine() const override { return Items.join(u','); }
    void InputQuery(QStringList &, bool) const override {}
    bool ItemsText(bool, QString &text) const override
    {
        text = Items.join(QStringLiteral(", "));
        return !Items.isEmpty();
    }
    int FindItem(const QString &find) const override
    {
        return static_cast<int>(Items.indexOf(find.trimmed()));
    }
    void LoadSettings(TRegistryIni &) override {}
    void SaveSettings(TRegistryIni &) const override {}
    void Query(QStringList &list) const override { list.append(QueryLines); }
    QString Reference() const override { return Ref; }
    QString Dimension() const override { return Ref.section(u'=', 0, 0); }
    bool Print() const override { return true; }
    bool NotEmpty() const override { return false; }
    bool SelectionEmpty() const override { return Items.isEmpty(); }

    QString DrilldownReference() const override { return Ref; }
    QStringList DrilldownItems() const override { return Items; }
    bool DrilldownSumsOnly() const override { return SumsOnly; }
    void DrilldownSelect(const QString &item) override
    {
        ++Selections;
        Items = item.isEmpty() ? QStringList() : QStringList{item};
    }
};

class TTestItemsFilter : public TTreeTestFilter
{
    Q_OBJECT

public:
    using TTreeTestFilter::TTreeTestFilter;
};

class TTestTreeFilter : public TTreeTestFilter
{
    Q_OBJECT

public:
    using TTreeTestFilter::TTreeTestFilter;
};

// The write-back and the dialogs a tree opens: notes every call and answers as told.
class TTestTreeCellOperations : public ITreeCellOperations
{
public:
    QStringList Calls;
    bool Confirm = true;
    QString Result;

    bool WriteTreeCell(TIntTree *, int column, int row, const QString &text) override
    {
        Calls.append(QStringLiteral("write %1 %2 %3").arg(column).arg(row).arg(text));
        return true;
    }
    bool OpenTreeInput(TIntTree *, const QString &table, int row) override
    {
        Calls.append(QStringLiteral("input %1 %2").arg(table).arg(row));
        return Confirm;
    }
    bool OpenTreeText(TIntTree *, int column, int row, const QString &caption, const QString &text,
                      bool readOnly, QString &result) override
    {
        Calls.append(
            QStringLiteral("text %1 %2 %3 %4 %5")
                .arg(column)
                .arg(row)
                .arg(caption, text, readOnly ? QStringLiteral("ro") : QStringLiteral("rw")));
        result = Result;
        return Confirm;
    }
};
