#pragma once

#include "IntDrilldownFilter.h"
#include "IntFilterControl.h"

// The worksheet's filter on a dimension through one of its trees: a chosen sum restricts the data
// objects to everything below it (FILTERTREE), a chosen item to itself (FILTER); with UseFactor
// every node is sent as FILTERTREEFACTOR.
class TIntTreeFilter : public TIntListFilter, public IIntDrilldownFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IIntItemNames IIntDrilldownFilter)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(FilterTypes::TFilterDetails Details READ Details WRITE SetDetails)
    Q_CLASSINFO("Default.Details", "[]")
    Q_PROPERTY(bool Fixed READ Fixed WRITE SetFixed)
    Q_CLASSINFO("Default.Fixed", "False")
    Q_PROPERTY(FilterEnums::TFilterFormat Format READ Format WRITE SetFormat)
    Q_CLASSINFO("Default.Format", "ffName")
    Q_PROPERTY(FilterEnums::TFilterCaption FormatCaption READ FormatCaption WRITE SetFormatCaption)
    Q_CLASSINFO("Default.FormatCaption", "fcCaption1")
    Q_PROPERTY(int Level READ Level WRITE SetLevel)
    Q_CLASSINFO("Default.Level", "0")
    Q_PROPERTY(bool SumsOnly READ SumsOnly WRITE SetSumsOnly)
    Q_CLASSINFO("Default.SumsOnly", "False")
    Q_PROPERTY(bool Invisibles READ Invisibles WRITE SetInvisibles)
    Q_CLASSINFO("Default.Invisibles", "True")
    Q_PROPERTY(FilterTypes::TFilterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Default.Orientation", "foVertical")
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(QString Subtree READ Subtree WRITE SetSubtree)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_CLASSINFO("Default.MultiSelect", "True")
    Q_PROPERTY(bool NotEmpty READ NotEmpty WRITE SetNotEmpty)
    Q_CLASSINFO("Default.NotEmpty", "False")
    Q_PROPERTY(bool Print READ Print WRITE SetPrint)
    Q_CLASSINFO("Default.Print", "True")
    Q_PROPERTY(bool UseFactor READ UseFactor WRITE SetUseFactor)
    Q_CLASSINFO("Default.UseFactor", "False")
    Q_PROPERTY(QStringList Items READ Items WRITE SetItemsProperty)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_CLASSINFO("Older.WordWrap", "TextSettings.WordWrap")

public:
    // A row's item of the filter's dimension becomes the selection as "Item:" + the item ("="
    // added to a bare name, so the empty item gives "Item:="); no item clears the selection; a
    // filter of sums only is left alone.
    bool DrilldownItem(const QString &dimension, const std::optional<QString> &item) override;

    // The deepest level the dialog opens the tree to.
    static constexpr int MaxLevel = 10;

    explicit TIntTreeFilter(QWidget *parent = nullptr);
    ~TIntTreeFilter() override;

    // Depth to which the dialog opens the tree (0: all levels); clamped to 0 .. 10.
    int Level() const { return FLevel; }
    void SetLevel(int value);
    // Passed by the dialog to the server when it lists the tree.
    bool SumsOnly() const override { return FSumsOnly; }
    bool TreeItems() const override { return true; }
    void SetSumsOnly(bool value) { FSumsOnly = value; }
    bool DrilldownSumsOnly() const override { return FSumsOnly; }
    bool Invisibles() const { return FInvisibles; }
    void SetInvisibles(bool value) { FInvisibles = value; }
    // When not empty, the dialog lists only this subtree.
    QString Subtree() const { return FSubtree; }
    void SetSubtree(const QString &value) { FSubtree = value; }
    // Send every node as FILTERTREEFACTOR; switching it notifies.
    bool UseFactor() const { return FUseFactor; }
    void SetUseFactor(bool value);

    // The dimension: the part of Reference before its first "=".
    QString Dimension() const override;
    // The tree: the part of Reference after its first "=".
    QString Tree() const;

    // The parts of the line at index: "Sum" for a "SUM:" line, "Item" for an "ITEM:" line (the
    // prefix removed from the name), empty for any other; the name and caption split at the first
    // "=". A line without "=" is a name alone. False for an index out of range.
    bool ParseItem(int index, QString &type, QString &name, QString &caption) const;
    // The first "ITEM:" line without its prefix; empty when there is none.
    QString FirstItem() const override;
    // The designer's tree picker; true when confirmed.
    bool TreeFilterReference();

    void Query(QStringList &list) const override;
    QString QueryLine() const override;
    void InputQuery(QStringList &list, bool spread) const override;
    int FindItem(const QString &givenFind) const override;

protected:
    QString SettingsPrefix() const override;
    QString ReferenceCaption() const override { return Dimension(); }
    QStringList ShownEntries() const override;
    bool SortedItems() const override { return false; }
    void ShowDialog() override;

private:
    int FLevel = 0;
    bool FSumsOnly = false;
    bool FInvisibles = true;
    QString FSubtree;
    bool FUseFactor = false;
};

// The parts of one tree filter line (see TIntTreeFilter::ParseItem).
void ParseTreeFilterLine(const QString &line, QString &type, QString &name, QString &caption);
