#pragma once

#include "ComponentProperties.h"
#include "IntControl.h"
#include "IntFilter.h"
#include "IntItemNames.h"
#include "Messenger.h"
#include "TreeCellOperations.h"
#include "UtilFilter.h"
#include "UtilTypes.h"

#include <QString>
#include <QStringList>

// The types the filter objects publish besides those of the filter texts.
namespace FilterTypes {
Q_NAMESPACE

// Entries one per line, or on one line.
enum TFilterOrientation : int
{
    foVertical,
    foHorizontal
};
Q_ENUM_NS(TFilterOrientation)

// Which texts of an item the dialog shows as a second line: the name and captions 1 to 10. The
// bits are those JoinFilterCaptions reads (bit 0 the name, bits 1 to 10 the captions).
enum TFilterDetail : int
{
    fdName = 0x1,
    fdCaption1 = 0x2,
    fdCaption2 = 0x4,
    fdCaption3 = 0x8,
    fdCaption4 = 0x10,
    fdCaption5 = 0x20,
    fdCaption6 = 0x40,
    fdCaption7 = 0x80,
    fdCaption8 = 0x100,
    fdCaption9 = 0x200,
    fdCaption10 = 0x400
};
Q_DECLARE_FLAGS(TFilterDetails, TFilterDetail)
Q_FLAG_NS(TFilterDetails)

// What a field filter's field holds: numbers or texts.
enum TFilterKind : int
{
    fkNumber,
    fkText
};
Q_ENUM_NS(TFilterKind)

} // namespace FilterTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(FilterTypes::TFilterDetails)

using FilterTypes::TFilterDetail;
using FilterTypes::TFilterDetails;
using FilterTypes::TFilterKind;
using FilterTypes::TFilterOrientation;
using enum FilterTypes::TFilterOrientation;
using enum FilterTypes::TFilterDetail;
using enum FilterTypes::TFilterKind;

// What every filter object of a worksheet shares: a button in a cell, the side panel or a table
// filter whose text shows a header and the selection; a click opens the filter's dialog; a new
// selection makes the data objects that name the filter query again, in this worksheet and, for
// a same-named filter on the same reference, in every other open worksheet.
//
// The published properties are declared by each concrete class, in its own order; this class
// holds their values and the behaviour behind them.
class TIntFilterControl : public TControl,
                          public IIntFilter,
                          public IMessengerReceiver,
                          public IComponentLoading
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter)

public:
    // The border drawn around a coloured filter.
    static constexpr TAlphaColor BorderColor = 0xA0909090;
    // The most entries the button text lists; more end in "...".
    static constexpr int MaxTextEntries = 50;
    // The most entries ItemsText lists; more end in "...".
    static constexpr int MaxInfoEntries = 25;

    explicit TIntFilterControl(QWidget *parent = nullptr);
    ~TIntFilterControl() override;

    // The designer and user operations allowed on a filter (the same for every filter class).
    QString IntOptions() const;
    QString Caption() const { return FCaption; }
    // Trims; rebuilds the button text unless the worksheet is being read.
    void SetCaption(const QString &value);
    TAlphaColor Color() const { return FColor; }
    // 0xFF000000 means no colour: the plain button look.
    void SetColor(TAlphaColor value);
    bool Margin() const;
    void SetMargin(bool value);
    // The user cannot open the dialog and the filter takes no selection from other worksheets.
    bool Fixed() const { return FFixed; }
    void SetFixed(bool value);
    QString Reference() const override { return FReference; }
    // Trims and stores; unless loading, takes a same-named filter's selection from another
    // worksheet or starts afresh (caption from the reference, empty selection), then tells the
    // worksheet.
    void SetReference(const QString &value);
    bool Print() const override { return FPrint; }
    void SetPrint(bool value) { FPrint = value; }
    // Only the filters on items can refuse an empty selection.
    bool NotEmpty() const override { return false; }
    bool LoadSaveSettings() const { return FLoadSaveSettings; }
    void SetLoadSaveSettings(bool value) { FLoadSaveSettings = value; }

    // Font, colour, alignment and wrapping of the button text (a newly placed filter wraps).
    TTextSettings *TextSettings() const { return FTextSettings; }

    // The caption, or when it is empty what the reference names.
    QString Header() const;
    // The button's text as last built.
    QString Text() const { return FText; }

    // A filter just placed by the designer: fills its cell, no reference, word wrap on (the
    // field filter's off).
    void Init();
    // Copies caption, reference, button text and selection from a filter of the same class;
    // nothing from any other object.
    void Assign(const QObject *source);
    // Takes the selection of a same-named filter on the same reference in another open
    // worksheet; false when there is none or the filter is fixed. Sends nothing.
    virtual bool LoadSync();
    // Rebuilds the button text and tells the data objects: within this worksheet, then the
    // filters of this class in every other open worksheet.
    void UpdateFilter();
    // Rebuilds the button text.
    void UpdateText();
    void LoadTemplate() {}
    // Opens the filter's runtime dialog (nothing when fixed or when no dialogs are registered).
    void OpenDialog();
    // Renames the filter as the designer does: first the worksheet's data objects drop the old
    // name, then the filter takes a same-named filter's selection from another worksheet.
    void Rename(const QString &name);
    // Whether the worksheet text is being read into the filter (setters then only store).
    bool IsLoading() const { return FLoading; }
    // Whether the filter sits in a table filter, and that table filter (null otherwise).
    bool IsTableFilter() const;
    QWidget *TableFilter() const;

    // The stored class name of this object ("TIntItemsFilter" ...).
    QString FilterClassName() const;

    void SetMessenger(const TMessenger &messenger) override;
    void Loading() override;
    void Loaded() override;

protected:
    // The start of the view-settings section ("ItemsFilter_" ...).
    virtual QString SettingsPrefix() const = 0;
    // What the header shows when the caption is empty, and what the reference setter makes the
    // caption: the reference, or a part of it.
    virtual QString ReferenceCaption() const { return FReference; }
    // The selection's entries as the button text and ItemsText show them.
    virtual QStringList ShownEntries() const = 0;
    // Whether nothing is selected.
    bool SelectionEmpty() const override = 0;
    // Empties the selection without any message.
    virtual void ClearSelection() = 0;
    // Copies the selection of a filter of the same class.
    virtual void AssignSelection(const TIntFilterControl &source) = 0;
    // Entries on one line, or one per line.
    virtual bool Horizontal() const { return false; }
    // Whether the header ends the button text's first line (else a blank follows it).
    virtual bool BreakAfterHeader() const { return !Horizontal(); }
    // Whether a newly placed filter wraps its button text.
    virtual bool WrapsWhenPlaced() const { return true; }
    // What ItemsText puts before ": " when asked for the prefix.
    virtual QString InfoPrefix() const { return Dimension(); }
    // Opens the class's dialog through the registered dialogs.
    virtual void ShowDialog() = 0;
    // The items filter's own first step of LoadSync (its actual item); false to go on.
    virtual bool LoadSyncOwn() { return false; }
    // The frame of ItemsText: the prefix when info, then the entries.
    bool FrameItemsText(bool info, QString &text) const;
    // What the designer selects when the filter is pressed: the filter itself.
    virtual QWidget *SelectionControl();
    // Called first by the destructor of each concrete class, while the filter is still whole:
    // empties the selection and, unless its worksheet goes as a whole, tells the worksheet that
    // the filter is gone.
    void BeforeDestroy();
    // Sends mkFilterEdit within the worksheet.
    void SendLocalEdit();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString FCaption;
    TAlphaColor FColor = 0xFF000000;
    bool FFixed = false;
    QString FReference;
    bool FPrint = true;
    bool FLoadSaveSettings = true;
    QString FText;
    TTextSettings *FTextSettings; // owned as Qt child
    bool FLoading = false;
    bool FPressed = false;
    QString FKnownName; // the name the worksheet's data objects know the filter by

    void SendFilterChange();
    void NameChanged(const QString &name);
    // Whether other is another filter of this class with the same name and reference (any
    // case): the filter whose selection this one follows.
    bool IsTwin(const TIntFilterControl *other) const;
};

// The filters whose selection is a list of lines (items, tree and attributes filters): the
// list, its orientation and its view settings.
class TIntLinesFilter : public TIntFilterControl
{
    Q_OBJECT

public:
    explicit TIntLinesFilter(QWidget *parent = nullptr);
    ~TIntLinesFilter() override;

    // The selection, one line per entry.
    QStringList Items() const { return FItems; }
    // The stored value of Items, as the worksheet text sets it: no message.
    void SetItemsProperty(const QStringList &value);
    // A new selection: when its text differs from that of Items it is copied and the filter
    // notifies (UpdateFilter); true then, false otherwise.
    bool SetItems(const QStringList &items);
    // The trimmed text as a one-line selection (an empty text: no selection), then as above.
    bool SetItems(const QString &givenItem);
    bool Clear() override;

    TFilterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TFilterOrientation value);

    bool SelectionEmpty() const override { return FItems.isEmpty(); }
    bool ItemsText(bool info, QString &text) const override;
    void LoadSettings(TRegistryIni &registry) override;
    void SaveSettings(TRegistryIni &registry) const override;

protected:
    // Sorted without regard to case and without repeats, or as given.
    virtual bool SortedItems() const = 0;
    void ClearSelection() override { FItems.clear(); }
    void AssignSelection(const TIntFilterControl &source) override;
    bool Horizontal() const override { return FOrientation == foHorizontal; }
    // Stores the lines (sorted when the class keeps them so) without any message.
    void StoreItems(const QStringList &lines);
    // Keeps the first count lines only, without any message.
    void TruncateItems(qsizetype count);
    // The name part of a line (before its first "="); the whole line when it has none.
    static QString NameOfLine(const QString &line);
    // Index of the first line whose name part equals givenFind (both trimmed, any case); -1 when
    // none.
    int FindLineByName(const QString &givenFind) const;

private:
    QStringList FItems;
    TFilterOrientation FOrientation = foVertical;
};

// The filters on items (items and tree filters): their display options, the selection as
// plain item names, and what a tree's drill-down reads and sets.
class TIntListFilter : public TIntLinesFilter, public IIntItemNames, public IDrilldownFilter
{
    Q_OBJECT
    Q_INTERFACES(IIntFilter IIntItemNames IDrilldownFilter)

public:
    explicit TIntListFilter(QWidget *parent = nullptr);
    ~TIntListFilter() override;

    bool MultiSelect() const { return FMultiSelect; }
    // Switched off, keeps only the first entry and notifies when there were more.
    void SetMultiSelect(bool value);
    bool NotEmpty() const override { return FNotEmpty; }
    // Tells the worksheet, so that its data objects check their filters again.
    void SetNotEmpty(bool value);
    TFilterFormat Format() const { return FFormat; }
    void SetFormat(TFilterFormat value);
    TFilterCaption FormatCaption() const { return FFormatCaption; }
    void SetFormatCaption(TFilterCaption value) { FFormatCaption = value; }
    TFilterDetails Details() const { return FDetails; }
    void SetDetails(TFilterDetails value) { FDetails = value; }
    // The details as the bit mask of JoinFilterCaptions.
    quint16 DetailsMask() const { return static_cast<quint16>(FDetails.toInt()); }

    // The name part of every line (a tree filter's with its prefix), joined by "," without
    // blanks.
    QString ItemsString() const override;
    using TIntLinesFilter::SetItems;
    bool SetItems(const QString &givenItem) override
    {
        return TIntLinesFilter::SetItems(givenItem);
    }

    QString DrilldownReference() const override { return Reference(); }
    QStringList DrilldownItems() const override { return Items(); }
    bool DrilldownSumsOnly() const override { return false; }
    void DrilldownSelect(const QString &item) override { SetItems(item); }

private:
    bool FMultiSelect = true;
    bool FNotEmpty = false;
    TFilterFormat FFormat = ffName;
    TFilterCaption FFormatCaption = fcCaption1;
    TFilterDetails FDetails;
};

// The section of a filter's view settings: prefix, name, "_", reference.
QString FilterSettingsSection(const QString &prefix, const QString &name, const QString &reference);

// Selects one item in a worksheet filter, as a button's filter action does: the trimmed text;
// a bare item gets its caption part (attributes and tree filters "=", an items filter the
// caption the server gives for it with "SHOW ITEM", silently left bare when it gives none);
// an empty text empties the selection. Objects that are no filter are left alone.
void SelectFilterItem(QObject *filter, const QString &text);
