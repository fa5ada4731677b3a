#pragma once

#include "IntFilterControl.h"

// The worksheet's filter on one field of the data objects' table: an operator and one value,
// kept in Item as the operator key, "=" and the value. The data objects that name it send one
// FILTERFIELD line.
class TIntFieldFilter : public TIntFilterControl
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
    Q_PROPERTY(FilterTypes::TFilterKind FilterKind READ FilterKind WRITE SetFilterKind)
    Q_CLASSINFO("Default.FilterKind", "fkNumber")
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(bool Print READ Print WRITE SetPrint)
    Q_CLASSINFO("Default.Print", "True")
    Q_PROPERTY(QString Item READ Item WRITE SetItemProperty)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_CLASSINFO("Older.WordWrap", "TextSettings.WordWrap")

public:
    explicit TIntFieldFilter(QWidget *parent = nullptr);
    ~TIntFieldFilter() override;

    // Numbers or texts; a change makes the data objects query again, Item stays.
    TFilterKind FilterKind() const { return FFilterKind; }
    void SetFilterKind(TFilterKind value);
    // The condition: operator key, "=", value (a number with the decimal point "."); empty for
    // none.
    QString Item() const { return FItem; }
    // The stored value of Item, as the worksheet text sets it: no message.
    void SetItemProperty(const QString &value);
    // A new condition, trimmed: when it differs from Item it is stored and the filter notifies
    // (UpdateFilter); true then, false otherwise.
    bool SetItem(const QString &givenItem);
    bool Clear() override;
    // Item unchanged.
    QString ItemsString() const { return FItem; }

    // A filter on a field filters no dimension.
    QString Dimension() const override { return QString(); }
    bool SelectionEmpty() const override { return FItem.isEmpty(); }

    // The designer's field picker; false when not confirmed (or no picker is registered).
    bool FieldReference();

    void Query(QStringList &list) const override;
    QString QueryLine() const override;
    void InputQuery(QStringList &, bool) const override {}
    int FindItem(const QString &) const override { return -1; }
    bool ItemsText(bool info, QString &text) const override;
    void LoadSettings(TRegistryIni &registry) override;
    void SaveSettings(TRegistryIni &registry) const override;

    // The operator and value parts of Item (before and after its first "=").
    QString Operator() const;
    QString Value() const;
    // The value as the user reads it: a number in the user's own format (fkNumber; a value that
    // is no number as stored), the text unchanged (fkText).
    QString ShownValue() const;

protected:
    QString SettingsPrefix() const override;
    QString InfoPrefix() const override { return Reference(); }
    QStringList ShownEntries() const override;
    void ClearSelection() override { FItem.clear(); }
    void AssignSelection(const TIntFilterControl &source) override;
    bool BreakAfterHeader() const override { return true; }
    bool WrapsWhenPlaced() const override { return false; }
    void ShowDialog() override;
    // A field filter inside a table filter is selected as its table filter.
    QWidget *SelectionControl() override;

private:
    TFilterKind FFilterKind = fkNumber;
    QString FItem;

    // The operator's display text, a blank and the shown value.
    QString ConditionText() const;
};
