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
    bool FNotEmpty = false;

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
    QString Reference() const override { return QStringLiteral("Region"); }
    QString Dimension() const override { return QStringLiteral("Region"); }
    bool Print() const override { return true; }
    bool NotEmpty() const override { return FNotEmpty; }
    bool SelectionEmpty() const override { return Items.isEmpty(); }
    QString ItemsString() const override { return Items.join(u','); }
};
