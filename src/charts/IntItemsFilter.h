#pragma once

#include "IntDrilldownFilter.h"
#include "IntFilterControl.h"

// The worksheet's filter on the items of one dimension: the data objects that name it ask the
// server only for the chosen items, one FILTER line per item.
class TIntItemsFilter : public TIntListFilter, public IIntDrilldownFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IIntItemNames IIntDrilldownFilter)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Fixed READ Fixed WRITE SetFixed)
    Q_CLASSINFO("Default.Fixed", "False")
    Q_PROPERTY(bool LoadActual READ LoadActual WRITE SetLoadActual)
    Q_CLASSINFO("Default.LoadActual", "False")
    Q_PROPERTY(int LoadActualOffset READ LoadActualOffset WRITE SetLoadActualOffset)
    Q_CLASSINFO("Default.LoadActualOffset", "0")
    Q_PROPERTY(bool Day READ Day WRITE SetDay)
    Q_CLASSINFO("Default.Day", "False")
    Q_PROPERTY(FilterTypes::TFilterDetails Details READ Details WRITE SetDetails)
    Q_CLASSINFO("Default.Details", "[]")
    Q_PROPERTY(FilterEnums::TFilterFormat Format READ Format WRITE SetFormat)
    Q_CLASSINFO("Default.Format", "ffName")
    Q_PROPERTY(FilterEnums::TFilterCaption FormatCaption READ FormatCaption WRITE SetFormatCaption)
    Q_CLASSINFO("Default.FormatCaption", "fcCaption1")
    Q_PROPERTY(FilterTypes::TFilterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Default.Orientation", "foVertical")
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_CLASSINFO("Default.MultiSelect", "True")
    Q_PROPERTY(bool NotEmpty READ NotEmpty WRITE SetNotEmpty)
    Q_CLASSINFO("Default.NotEmpty", "False")
    Q_PROPERTY(bool Print READ Print WRITE SetPrint)
    Q_CLASSINFO("Default.Print", "True")
    Q_PROPERTY(QStringList Items READ Items WRITE SetItemsProperty)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_CLASSINFO("Older.WordWrap", "TextSettings.WordWrap")

public:
    explicit TIntItemsFilter(QWidget *parent = nullptr);
    ~TIntItemsFilter() override;

    // Take the server's actual item when synchronising.
    bool LoadActual() const { return FLoadActual; }
    void SetLoadActual(bool value) { FLoadActual = value; }
    // The offset sent with the actual-item request.
    int LoadActualOffset() const { return FLoadActualOffset; }
    void SetLoadActualOffset(int value) { FLoadActualOffset = value; }
    // Show a run of consecutive days as one range.
    bool Day() const { return FDay; }
    void SetDay(bool value);

    // A row's item of the filter's dimension becomes the selection ("=" added to a bare name,
    // so the empty item gives "="); no item clears the selection.
    bool DrilldownItem(const QString &dimension, const std::optional<QString> &item) override;

    // The filtered dimension: the reference.
    QString Dimension() const override { return Reference(); }

    // The first line of Items (name and caption); empty when there is none.
    QString FirstItem() const override;

    // The designer's dimension picker; with givenNew, the actual item follows a confirmed choice.
    // False when not confirmed (or no picker is registered).
    bool DimensionReference(bool givenNew);
    // Selects the dimension's actual item when it is not the selection already, asking "Set actual
    // date?" first when ask; true when the selection changed. Sends nothing.
    bool UpdateActual(bool ask);

    void Query(QStringList &list) const override;
    QString QueryLine() const override;
    void InputQuery(QStringList &list, bool spread) const override;
    int FindItem(const QString &find) const override;

protected:
    QString SettingsPrefix() const override;
    QStringList ShownEntries() const override;
    bool SortedItems() const override { return true; }
    void ShowDialog() override;
    bool LoadSyncOwn() override;
    // A member of a table filter is selected as its table filter.
    QWidget *SelectionControl() override;

private:
    bool FLoadActual = false;
    int FLoadActualOffset = 0;
    bool FDay = false;

    // The actual item of the dimension as name "=" caption; false when the request failed.
    bool ActualItem(QString &line) const;
};
