/*
 * Draws a filter as a button, keeps its selection in step with its twins on other worksheets and
 * tells the data objects to query again. An edit runs through UpdateFilter, which rebuilds the
 * text and sends one message within the worksheet and one to the others. There SetMessenger copies
 * the twin with Assign and passes on a local message. Between Loading and Loaded, a new reference
 * or list option is stored without a message, and Loaded then builds the text. The lines and list
 * filters add a selection of several lines on top of this.
 */
#include "IntFilterControl.h"

#include "ClassRegistry.h"
#include "Command.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room between the button's edge and its text.
constexpr int TextInset = 6;

bool SameUpper(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

// Entries joined by the separator, at most iMax of them; "..." follows the last one shown
// directly when there are more.
QString JoinLimited(const QStringList &entries, const QString &separator, int max)
{
    // With a limit of 2 and a comma as separator, the entries a, b and c give "a,b...".
    if (entries.size() <= max)
        return entries.join(separator);
    return entries.mid(0, max).join(separator) + "..."_L1;
}

} // namespace

QString FilterSettingsSection(const QString &prefix, const QString &name, const QString &reference)
{
    // Prefix FieldFilter_, name F1 and reference Sales give FieldFilter_F1_Sales, so a renamed
    // filter, or one with another reference, reads and writes a different section.
    return prefix + name + u'_' + reference;
}

// --- TIntFilterControl -------------------------------------------------------------------------

TIntFilterControl::TIntFilterControl(QWidget *parent)
    : TControl(parent)
    , FTextSettings(new TFilterTextSettings(this))
{
    // Text settings affect the painting and not FText, so a repaint is enough.
    connect(FTextSettings, &TTextSettings::Changed, this, qOverload<>(&QWidget::update));
    AttachDesignerPopup(this);
    // The object name can also be set without Rename; NameChanged catches that case.
    connect(this, &QObject::objectNameChanged, this, &TIntFilterControl::NameChanged);
}

TIntFilterControl::~TIntFilterControl() = default;

QString TIntFilterControl::IntOptions() const
{
    return u"ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,"
           "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioOverview"_s;
}

void TIntFilterControl::SetCaption(const QString &value)
{
    const QString caption = value.trimmed();
    if (caption == FCaption)
        return;
    FCaption = caption;
    if (!FLoading)
        UpdateText();
}

void TIntFilterControl::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

bool TIntFilterControl::Margin() const
{
    return ControlMargin(this);
}

void TIntFilterControl::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntFilterControl::SetFixed(bool value)
{
    FFixed = value;
}

void TIntFilterControl::SetReference(const QString &value)
{
    const QString reference = value.trimmed();
    if (reference == FReference)
        return;
    FReference = reference;
    if (FLoading)
        return;
    // FReference is already stored at this point because LoadSync finds twins by it. A twin
    // supplies caption, selection and text; without one the caption is taken from the new
    // reference and the selection, which belonged to the former one, is dropped.
    if (!LoadSync()) {
        SetCaption(ReferenceCaption());
        ClearSelection();
        UpdateText();
    }
    SendLocalEdit();
}

QString TIntFilterControl::Header() const
{
    return FCaption.isEmpty() ? ReferenceCaption() : FCaption;
}

void TIntFilterControl::Init()
{
    SetAlign(Client);
    SetReference(QString());
    FTextSettings->SetWordWrap(WrapsWhenPlaced());
}

void TIntFilterControl::Assign(const QObject *source)
{
    const auto *filter = qobject_cast<const TIntFilterControl *>(source);
    // Filters of different classes keep their selections in different members, and AssignSelection
    // casts without a check, so the classes must be identical.
    if (!filter || filter == this || filter->metaObject() != metaObject())
        return;
    FCaption = filter->FCaption;
    FReference = filter->FReference;
    // The text is copied ready made, so no UpdateText follows. Messages are left to the caller.
    FText = filter->FText;
    AssignSelection(*filter);
    update();
}

// Returns true once a selection was taken over. A fixed filter takes none, LoadSyncOwn goes first,
// and after it the first twin found on the other visible worksheets wins.
bool TIntFilterControl::LoadSync()
{
    if (FFixed)
        return false;
    if (LoadSyncOwn())
        return true;
    const IMessengerWorkbench *workbench = MessengerWorkbench();
    if (!workbench)
        return false;
    const QObject *own = MessengerFrameOf(this);
    for (QObject *frameObject : workbench->MessengerVisibleFrames()) {
        const auto *frame = dynamic_cast<const IMessengerFrame *>(frameObject);
        if (!frame || frameObject == own)
            continue;
        for (QObject *component : frame->MessengerComponents()) {
            const auto *other = qobject_cast<const TIntFilterControl *>(component);
            // IsTwin accepts null, which the cast yields for components that are no filters.
            if (IsTwin(other)) {
                Assign(other);
                return true;
            }
        }
    }
    return false;
}

void TIntFilterControl::UpdateFilter()
{
    // This worksheet's objects and every other worksheet's re-query for one click.
    const TUserAction action;
    ShowWaitGlyph(true);
    // The text must be rebuilt before the messages go out, since a twin copies it along with the
    // selection.
    UpdateText();
    SendLocalEdit();
    SendGlobalMessage(mkFilterEdit, this, QString(), MessengerFrameOf(this), {FilterClassName()});
    HideWaitGlyph(true);
}

void TIntFilterControl::UpdateText()
{
    const QStringList entries = ShownEntries();
    const QString separator = Horizontal() ? u", "_s : u"\n"_s;
    // With the header Region, no break after it and a horizontal layout, the entries North and
    // South give "Region: North, South". An empty selection shows the word for All in brackets
    // instead.
    QString text = Header() + u':' + (BreakAfterHeader() ? u'\n' : u' ');
    if (entries.isEmpty())
        text += u'(' + Ln(u"All"_s) + u')';
    else
        text += JoinLimited(entries, separator, MaxTextEntries);
    FText = text;
    update();
}

void TIntFilterControl::OpenDialog()
{
    if (FFixed)
        return;
    ShowDialog();
}

void TIntFilterControl::Rename(const QString &name)
{
    if (name == objectName())
        return;
    // The message carries the current object name, so it has to go out before the new name is set.
    if (!FLoading)
        SendFilterChange();
    // Set ahead of the object name, so that NameChanged recognises a rename that was already
    // announced.
    FKnownName = name;
    setObjectName(name);
}

bool TIntFilterControl::IsTableFilter() const
{
    return TableFilter() != nullptr;
}

QWidget *TIntFilterControl::TableFilter() const
{
    QWidget *parent = parentWidget();
    if (parent && GlobalClassRegistry().StoredClassName(parent) == "TIntTableFilter"_L1)
        return parent;
    return nullptr;
}

QString TIntFilterControl::FilterClassName() const
{
    return GlobalClassRegistry().StoredClassName(this);
}

void TIntFilterControl::SetMessenger(const TMessenger &messenger)
{
    switch (messenger.Kind()) {
    case mkFilterEdit: {
        const auto *sender = qobject_cast<const TIntFilterControl *>(messenger.Sender());
        // A fixed filter keeps its own selection, and an edit from anything but a twin does not
        // concern this one.
        if (FFixed || !IsTwin(sender))
            return;
        Assign(sender);
        // Only this worksheet is told: a global message from here would set the twins answering
        // each other.
        SendLocalEdit();
        return;
    }
    case mkFilterSync:
        LoadSync();
        return;
    case mkFrameLoaded:
        UpdateText();
        return;
    case mkTemplate:
        LoadTemplate();
        return;
    default:
        return;
    }
}

void TIntFilterControl::Loading()
{
    FLoading = true;
}

void TIntFilterControl::Loaded()
{
    FLoading = false;
    // The name read from the worksheet becomes the known one, so that only later changes count as
    // renames.
    FKnownName = objectName();
    UpdateText();
}

bool TIntFilterControl::IsTwin(const TIntFilterControl *other) const
{
    // Equal meta-objects mean exactly the same class, so a filter of a derived class is no twin.
    // Name and reference are compared regardless of case.
    return other && other != this && other->metaObject() == metaObject() &&
           SameUpper(other->objectName(), objectName()) &&
           SameUpper(other->Reference(), FReference);
}

bool TIntFilterControl::FrameItemsText(bool info, QString &text) const
{
    // Emptied first, so that a caller who gets false finds no leftover text.
    text.clear();
    if (SelectionEmpty())
        return false;
    if (info)
        text = InfoPrefix() + ": "_L1;
    text += JoinLimited(ShownEntries(), u", "_s, MaxInfoEntries);
    return true;
}

void TIntFilterControl::BeforeDestroy()
{
    // Cleared before the message, so that a receiver asking this filter finds no selection.
    // ClearSelection is virtual, which is why the call belongs in the destructor of the derived
    // class.
    ClearSelection();
    // A worksheet that is being freed or cleared as a whole takes its data objects with it:
    // only a filter removed on its own detaches itself from them.
    const auto *frame = qobject_cast<const QWidget *>(MessengerFrameOf(this));
    // Switched-off updates are taken as the sign that the whole worksheet is going; without a
    // frame nothing is sent either.
    if (frame && frame->updatesEnabled())
        SendFilterChange();
}

void TIntFilterControl::SendLocalEdit()
{
    SendLocalKind(mkFilterEdit, this);
}

void TIntFilterControl::SendFilterChange()
{
    SendLocalMessage(mkFilterChange, this, objectName(), TStringArray());
}

// Tells three cases apart. While loading, the name is only recorded. After Rename, FKnownName
// already matches, and just the search for a twin under the new name remains. Any other change
// first announces the old name and then searches.
void TIntFilterControl::NameChanged(const QString &name)
{
    if (FLoading || name == FKnownName) {
        // Read from the worksheet text, or renamed through Rename, which told the worksheet.
        const bool renamed = !FLoading;
        FKnownName = name;
        if (renamed)
            LoadSync();
        return;
    }
    if (!FKnownName.isEmpty()) {
        // Renamed from outside: the data objects still know the old name and must hear it.
        const QString newName = name;
        {
            // SendFilterChange reads the object name, so the old one is put back for that moment.
            // The blocker keeps both setObjectName calls from emitting objectNameChanged and
            // entering this method again.
            const QSignalBlocker blocker(this);
            setObjectName(FKnownName);
            SendFilterChange();
            setObjectName(newName);
        }
    }
    FKnownName = name;
    LoadSync();
}

void TIntFilterControl::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    const QRect area = rect();
    // The default colour stands for no colour of its own: the widget style then draws the button,
    // sunken while it is pressed. Any other colour gives a flat, bordered area.
    if (FColor == 0xFF000000) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    } else {
        painter.save();
        painter.fillRect(area, QColor::fromRgba(FColor));
        painter.setPen(QPen(QColor::fromRgba(BorderColor), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel border inside the widget: at a width of 100 the
        // rectangle runs from 0.5 to 99.5, so the right line covers 99 to 100.
        painter.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
    painter.setFont(FTextSettings->Font()->QtFont(font()));
    painter.setPen(QColor::fromRgba(FTextSettings->FontColor()));
    int flags = static_cast<int>(FTextSettings->Alignment());
    if (FTextSettings->WordWrap())
        flags |= Qt::TextWordWrap;
    // The text keeps 6 pixels free at the sides and 3 above and below.
    painter.drawText(area.adjusted(TextInset, TextInset / 2, -TextInset, -TextInset / 2), flags,
                     FText);
}

void TIntFilterControl::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    if (!DesktopMode) {
        FPressed = true;
        update();
        return;
    }
    // On the desktop the dialog opens on the press itself, but only when DesignMousePress returns
    // false. FPressed stays unset, so the release does nothing more.
    QWidget *selection = SelectionControl();
    if (!DesignMousePress(selection, event))
        OpenDialog();
}

void TIntFilterControl::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    if (!FPressed)
        return;
    // Reset before the dialog opens, so that the button is not left sunken behind it. A release
    // outside the button resets it too but opens nothing.
    FPressed = false;
    update();
    // The phone layout opens the dialog on a click: press and release on the button.
    if (!DesktopMode && rect().contains(event->position().toPoint()))
        OpenDialog();
}

void TIntFilterControl::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

QWidget *TIntFilterControl::SelectionControl()
{
    return this;
}

// --- TIntLinesFilter ---------------------------------------------------------------------------

TIntLinesFilter::TIntLinesFilter(QWidget *parent)
    : TIntFilterControl(parent)
{
}

TIntLinesFilter::~TIntLinesFilter() = default;

// Stores the lines without a message, sorted where the filter keeps sorted items; the button text
// follows with the next UpdateText.
void TIntLinesFilter::SetItemsProperty(const QStringList &value)
{
    StoreItems(value);
    update();
}

bool TIntLinesFilter::SetItems(const QStringList &items)
{
    // The lines are compared joined, so their order and case count.
    if (items.join(u'\n') == FItems.join(u'\n'))
        return false;
    StoreItems(items);
    UpdateFilter();
    return true;
}

bool TIntLinesFilter::SetItems(const QString &givenItem)
{
    // Blank text becomes an empty list rather than a list with one empty line; Clear relies on
    // this.
    const QString item = givenItem.trimmed();
    return SetItems(item.isEmpty() ? QStringList() : QStringList{item});
}

bool TIntLinesFilter::Clear()
{
    return SetItems(QString());
}

void TIntLinesFilter::SetOrientation(TFilterOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    // The orientation changes how the entries are shown and not what is selected, so no message is
    // sent.
    if (!IsLoading())
        UpdateText();
}

bool TIntLinesFilter::ItemsText(bool info, QString &text) const
{
    return FrameItemsText(info, text);
}

void TIntLinesFilter::LoadSettings(TRegistryIni &registry)
{
    if (!LoadSaveSettings())
        return;
    const QString section = FilterSettingsSection(SettingsPrefix(), objectName(), Reference());
    if (!registry.SectionExists(section))
        return;
    QString text = registry.ReadString(section, u"Items"_s, QString());
    text.replace(u'\t', u'\n');
    // Trimmed in the same way as SaveSettings does, so that blanks at the ends do not pass for a
    // difference.
    if (text == FItems.join(u'\n').trimmed())
        return;
    QStringList lines;
    // Splitting an empty text yields one empty line; dropping blank lines turns it into an empty
    // selection.
    for (const QString &line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    StoreItems(lines);
    UpdateText();
}

void TIntLinesFilter::SaveSettings(TRegistryIni &registry) const
{
    if (!LoadSaveSettings())
        return;
    const QString section = FilterSettingsSection(SettingsPrefix(), objectName(), Reference());
    QString text = FItems.join(u'\n').trimmed();
    // Tabs hold the whole list in one line of the settings: the lines a and b are stored as a, a
    // tab and b, and LoadSettings turns the tabs back into line breaks.
    text.replace(u'\n', u'\t');
    registry.WriteString(section, u"Items"_s, text);
}

void TIntLinesFilter::AssignSelection(const TIntFilterControl &source)
{
    FItems = static_cast<const TIntLinesFilter &>(source).FItems;
}

// TruncateItems can do without this step, since a sorted list stays sorted when its end is cut
// off.
void TIntLinesFilter::StoreItems(const QStringList &lines)
{
    // One sort for the whole list: a stored selection may hold hundreds of thousands of lines.
    FItems = SortedItems() ? SortedTextNoCase(lines, true) : lines;
}

QString TIntLinesFilter::NameOfLine(const QString &line)
{
    return KeyOf(line);
}

// Returns the index of the first line whose name matches, or -1. Both sides are trimmed and
// compared in upper case, so a1 finds a line named A1.
int TIntLinesFilter::FindLineByName(const QString &givenFind) const
{
    const QString find = givenFind.trimmed().toUpper();
    for (int i = 0; i < FItems.size(); ++i) {
        if (NameOfLine(FItems.at(i)).trimmed().toUpper() == find)
            return i;
    }
    return -1;
}

void TIntLinesFilter::TruncateItems(qsizetype count)
{
    // Without the check, resize would pad a shorter list with empty lines.
    if (FItems.size() > count)
        FItems.resize(count);
}

// --- TIntListFilter ----------------------------------------------------------------------------

TIntListFilter::TIntListFilter(QWidget *parent)
    : TIntLinesFilter(parent)
{
}

TIntListFilter::~TIntListFilter() = default;

void TIntListFilter::SetMultiSelect(bool value)
{
    if (value == FMultiSelect)
        return;
    FMultiSelect = value;
    // Only a switch to single selection with two or more lines changes anything: the first line
    // stays, the rest go, and the filter notifies. Otherwise the selection stands and no message
    // is needed.
    if (IsLoading() || value || Items().size() < 2)
        return;
    TruncateItems(1);
    UpdateFilter();
}

void TIntListFilter::SetNotEmpty(bool value)
{
    if (value == FNotEmpty)
        return;
    FNotEmpty = value;
    // Sends a message but leaves the text alone; SetFormat does the reverse, as a format concerns
    // only the display.
    if (!IsLoading())
        SendLocalEdit();
}

void TIntListFilter::SetFormat(TFilterFormat value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    if (!IsLoading())
        UpdateText();
}

QString TIntListFilter::ItemsString() const
{
    QStringList names;
    names.reserve(Items().size());
    for (const QString &line : Items())
        names.append(NameOfLine(line));
    return names.join(u',');
}

namespace {

// The item with its caption as the server knows it ("item=caption"), or the bare item when the
// server does not answer with exactly one caption.
QString ItemWithCaption(const QString &dimension, const QString &item)
{
    TCommand command;
    if (!command.Run({QStringLiteral("SHOW ITEM"), u"DIMENSION=" + dimension, u"ITEM=" + item},
                     false))
        return item;
    const TCommandTable &table = command.Table();
    const int field = table.FindFieldIndex(QStringLiteral("Caption1"));
    if (table.RecordCount() != 1 || field < 0)
        return item;
    // Item 100 with the caption North gives 100=North.
    return item + u'=' + table.Value(0, field).ToText();
}

} // namespace

// Makes one item the selection of a filter of whatever kind; blank text clears it. Lines of the
// other filters have the form item=caption, so a bare item is completed first: with an empty
// caption for attributes and tree filters, with the server's caption for an items filter.
void SelectFilterItem(QObject *filter, const QString &text)
{
    if (!qobject_cast<IIntFilter *>(filter))
        return;
    QString item = text.trimmed();
    const bool bare = !item.isEmpty() && !item.contains(u'=');
    // Handled before the completion below, because in a field filter the "=" separates operator
    // and value.
    if (auto *field = qobject_cast<TIntFieldFilter *>(filter)) {
        field->SetItem(item);
        return;
    }
    if (bare) {
        if (qobject_cast<TIntAttributesFilter *>(filter) || qobject_cast<TIntTreeFilter *>(filter))
            item += u'=';
        else if (qobject_cast<TIntItemsFilter *>(filter)) {
            QString reference;
            if (GetFilterReference(filter, reference))
                item = ItemWithCaption(reference, item);
        }
    }
    // The item replaces the whole previous selection, also in a filter that allows several lines.
    if (auto *lines = qobject_cast<TIntLinesFilter *>(filter))
        lines->SetItems(item.isEmpty() ? QStringList() : QStringList{item});
}
