#pragma once

#include "IntFilterControl.h"

// The worksheet's filter on the attributes of a dimension's items: one line per chosen attribute
// (the attribute's name, "=", its values as a list); the data objects that name it send one
// FILTERATTRIBUTE line per value.
class TIntAttributesFilter : public TIntLinesFilter
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Fixed READ Fixed WRITE SetFixed)
    Q_CLASSINFO("Default.Fixed", "False")
    Q_PROPERTY(FilterTypes::TFilterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Default.Orientation", "foVertical")
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(bool Print READ Print WRITE SetPrint)
    Q_CLASSINFO("Default.Print", "True")
    Q_PROPERTY(QStringList Items READ Items WRITE SetItemsProperty)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_CLASSINFO("Older.WordWrap", "TextSettings.WordWrap")

public:
    explicit TIntAttributesFilter(QWidget *parent = nullptr);
    ~TIntAttributesFilter() override;

    // The filtered dimension: the reference.
    QString Dimension() const override { return Reference(); }

    // The designer's dimension picker; false when not confirmed (or no picker is registered).
    bool DimensionReference();

    void Query(QStringList &list) const override;
    QString QueryLine() const override;
    void InputQuery(QStringList &, bool) const override {}
    // The line whose attribute name equals find (trimmed, any case); -1 when none.
    int FindItem(const QString &find) const override;

protected:
    QString SettingsPrefix() const override;
    QStringList ShownEntries() const override { return Items(); }
    bool SortedItems() const override { return true; }
    bool BreakAfterHeader() const override { return true; }
    void ShowDialog() override;

private:
    // Each qualifying attribute value as "[" Reference "].[" attribute "].[" value "]", in the
    // order of the lines and of each line's list.
    QStringList ValuePaths() const;
};
