/*
 * Lets the user edit one record of a table: choosers pick an item for each dimension, and a
 * two-column list holds the editors of the input fields. TInputDialog does the work for both the
 * desktop form and the phone page. LoadTable builds choosers and editors and then reads the
 * record; a confirmed chooser reads it again, and a finished edit is sent at once as its own SET
 * RECORD command. FUpdate keeps reading from triggering writes, and FModified tells the form on
 * closing whether a value was sent. The openers at the end choose the form by DesktopMode.
 */
#include "InputDialog.h"

#include "Command.h"
#include "DialogsRegistration.h"
#include "IntDataObject.h"
#include "ItemFilterDialog.h"
#include "Language.h"
#include "RegistryIni.h"
#include "TextDialog.h"
#include "UtilGlobals.h"
#include "UtilInput.h"
#include "UtilLookup.h"
#include "UtilValue.h"
#include "ZoomDialog.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Dynamic properties of each editor: whether it holds a number, and the field it shows and writes.
const char *const NumberProperty = "NumberEdit";
const char *const FieldProperty = "TagString";

QTreeWidget *NewInputTree(QWidget *parent, int margin)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(u"TreeInput"_s);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setColumnWidth(0, margin);
    tree->header()->setStretchLastSection(true);
    return tree;
}

QWidget *NewPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(u"PanelDimensions"_s);
    return panel;
}

void RequeryObject(QObject *object)
{
    if (auto *data = qobject_cast<IIntDataObject *>(object))
        data->CheckConnect();
}

} // namespace

// Columns are the width, rows the height: 3 dimensions give 3 x 1, 4 give 4 x 1 and 5 give 4 x 2,
// since adding 3 before the division rounds up.
QSize InputPanelGrid(int dimensions)
{
    if (dimensions <= 0)
        return QSize(0, 0);
    return QSize(std::min(dimensions, 4), (dimensions + 3) / 4);
}

// Lives as a child of the panel and is destroyed with it. The event filter on the viewport lets
// FitMargin follow the list's resizes.
TInputDialog::TInputDialog(QWidget *panel, QTreeWidget *tree, int margin)
    : QObject(panel)
    , FPanel(panel)
    , FTree(tree)
    , FMargin(margin)
{
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->viewport()->installEventFilter(this);
    FitMargin();
}

bool TInputDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes are looked at: the list may be half destroyed when its viewport's last
    // events arrive.
    if (event->type() == QEvent::Resize && FTree && watched == FTree->viewport())
        FitMargin();
    return QObject::eventFilter(watched, event);
}

void TInputDialog::FitMargin()
{
    // The field names take at most half the list: a margin of 150 stays 150 in a viewport 400 wide
    // and becomes 100 in one 200 wide. The inner 1 keeps the width positive while the viewport has
    // none.
    if (FTree)
        FTree->setColumnWidth(0, std::min(FMargin, std::max(1, FTree->viewport()->width() / 2)));
}

bool TInputDialog::IsNumberEdit(const QLineEdit *edit)
{
    return edit && edit->property(NumberProperty).toBool();
}

// The order matters: AddChoosers and AddEditors read FComponent and the field lists, and
// UpdateRecord needs the choosers' items and the editors to fill.
void TInputDialog::LoadTable(QObject *object, const QString &table, int record)
{
    FComponent = object;
    FTable = table;
    FRecord = record;
    LoadTableFields(table, &FDimensions, &FDoubles, &FStrings, nullptr, nullptr, false);
    AddChoosers();
    AddEditors();
    UpdateRecord();
}

void TInputDialog::AddChoosers()
{
    delete FPanel->layout();
    auto *grid = new QGridLayout(FPanel);
    grid->setContentsMargins(2, 2, 2, 2);
    const QSize size = InputPanelGrid(static_cast<int>(FDimensions.size()));
    for (int column = 0; column < size.width(); ++column)
        grid->setColumnStretch(column, 1);
    for (int row = 0; row < size.height(); ++row)
        grid->setRowStretch(row, 1);
    for (int index = 0; index < FDimensions.size(); ++index) {
        auto *filter = new TIntItemFilter(FPanel);
        filter->setObjectName(u"ItemFilter"_s + QString::number(index + 1));
        filter->SetReference(FDimensions.at(index));
        // Preset from the record's cell before Confirmed is connected, so that nothing emitted
        // here can start a read while choosers are still missing.
        filter->SetItem(GetCellFilterTexts(FComponent, FRecord, FDimensions.at(index)));
        connect(filter, &TIntItemFilter::Confirmed, this, &TInputDialog::UpdateRecord);
        grid->addWidget(filter, index / 4, index % 4);
        FFilters.append(filter);
    }
}

void TInputDialog::AddEditors()
{
    FTree->setUpdatesEnabled(false);
    for (const QString &field : std::as_const(FDoubles)) {
        // A field gets an editor only when the object has an input column for it; UpdateRecord
        // still asks for every field.
        if (FindInputColumn(FComponent, field) >= 0)
            FEdits.append(NewEditor(field, true));
    }
    for (const QString &field : std::as_const(FStrings)) {
        if (FindInputColumn(FComponent, field) >= 0)
            FEdits.append(NewEditor(field, false));
    }
    FTree->setUpdatesEnabled(true);
}

QLineEdit *TInputDialog::NewEditor(const QString &field, bool number)
{
    auto *row = new QTreeWidgetItem(FTree, {field});
    auto *edit = new QLineEdit;
    edit->setObjectName(u"Edit"_s + field);
    edit->setProperty(FieldProperty, field);
    edit->setProperty(NumberProperty, number);
    if (number) {
        // No range: amounts beyond the 32-bit integers show and write as they are.
        auto *validator = new QDoubleValidator(edit);
        // No exponents, a point as decimal separator whatever the system's language, and at most
        // four decimals: 1.2345 can be typed, 1.23456 cannot. While the validator does not accept
        // the text, editingFinished is not emitted and nothing is written.
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setDecimals(4);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        edit->setAlignment(Qt::AlignRight);
    }
    connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { WriteValue(edit); });
    FTree->setItemWidget(row, 1, edit);
    return edit;
}

// Reads the record picked by the choosers into the editors. With a chooser still empty the list is
// disabled and no command runs; without any choosers the list stays enabled. When the command
// fails, the editors keep their texts.
void TInputDialog::UpdateRecord()
{
    // Disabling the list can take the focus from an editor, whose editingFinished would then write
    // a value; WriteValue does nothing while this is set.
    FUpdate = true;
    bool enabled = true;
    for (const TIntItemFilter *filter : std::as_const(FFilters))
        enabled = enabled && !filter->Item().isEmpty();
    FTree->setEnabled(enabled);
    if (enabled) {
        TCommand command;
        QStringList &lines = command.Input();
        lines = {u"SHOW RECORDS"_s, u"TABLE=["_s + FTable + u']'};
        for (const TIntItemFilter *filter : std::as_const(FFilters))
            filter->FilterQuery(lines);
        for (const QStringList *fields : {&FDoubles, &FStrings}) {
            for (const QString &field : *fields)
                lines.append(u"FIELD=["_s + field + u']');
        }
        if (command.Run(true))
            FillEditors(command.Table());
    }
    FUpdate = false;
}

// Takes the first record of the reply. Each editor is reset, also when the reply has no record or
// lacks the field, so no value of the previous record stays behind; a number editor then shows 0,
// a text editor nothing.
void TInputDialog::FillEditors(const TCommandTable &table)
{
    FTree->setUpdatesEnabled(false);
    for (QLineEdit *edit : std::as_const(FEdits)) {
        const int field = table.FindFieldIndex(edit->property(FieldProperty).toString());
        QString text;
        if (table.RecordCount() > 0 && field >= 0) {
            const TVariant value = table.GetValue(0, field);
            double number = 0;
            if (!IsNumberEdit(edit))
                text = value.ToText();
            else if (value.TryToDouble(number))
                text = FloatToText(number);
        }
        if (IsNumberEdit(edit) && text.isEmpty())
            text = u"0"_s;
        edit->setText(text);
        edit->setModified(false);
    }
    FTree->setUpdatesEnabled(true);
}

// Sends one edited value. Passing through an editor without typing sends nothing, nor does an edit
// that ends while the record is being read or the list is not visible.
void TInputDialog::WriteValue(QLineEdit *edit)
{
    if (FUpdate || !edit->isModified() || !FTree->isVisible())
        return;
    // Cleared before the command runs: Return ends the edit through the lost focus and again by
    // itself, and the second editingFinished then finds nothing to write.
    edit->setModified(false);
    QString value = edit->text();
    if (IsNumberEdit(edit)) {
        value = FloatToText(TextToFloat(value, 0));
    } else {
        value = EscapeInputText(value);
    }
    TCommand command;
    QStringList &lines = command.Input();
    lines = {u"SET RECORD"_s, u"TABLE=["_s + FTable + u']'};
    for (const TIntItemFilter *filter : std::as_const(FFilters))
        filter->ItemQuery(lines);
    lines.append(u"VALUE=["_s + edit->property(FieldProperty).toString() + u"].["_s + value + u']');
    command.Run(true);
    FModified = true;
}

// ---------------------------------------------------------------------------------------------
// Desktop

TDesktopInputForm::TDesktopInputForm()
    : TDesktopForm(u"DesktopInputForm"_s, true)
{
    setWindowTitle(u"Input"_s);
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"MenuBarInput"_s);
    QAction *refresh = menuBar->addAction(u"Refresh"_s);
    refresh->setObjectName(u"MenuInputRefresh"_s);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    layout->setMenuBar(menuBar);
    FSplitterTree = new QSplitter(Qt::Horizontal, this);
    FSplitterTree->setObjectName(u"SplitterTree"_s);
    FPanelDimensions = NewPanel(FSplitterTree);
    FPanelDimensions->setMinimumWidth(100);
    FTreeInput = NewInputTree(FSplitterTree, 150);
    FTreeInput->setMinimumWidth(100);
    FTreeInput->setContextMenuPolicy(Qt::CustomContextMenu);
    FSplitterTree->addWidget(FPanelDimensions);
    FSplitterTree->addWidget(FTreeInput);
    layout->addWidget(FSplitterTree, 1);
    auto *popup = new QMenu(this);
    popup->setObjectName(u"PopupInput"_s);
    QAction *popupRefresh = popup->addAction(u"Refresh"_s);
    popupRefresh->setObjectName(u"PopupInputRefresh"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FButtonClose = new QPushButton(u"Close"_s, this);
    FButtonClose->setObjectName(u"ButtonClose"_s);
    // Return commits an editor's value; it must not close the dialog as well.
    FButtonClose->setAutoDefault(false);
    buttons->addWidget(FButtonClose);
    layout->addLayout(buttons);
    FDialog = new TInputDialog(FPanelDimensions, FTreeInput, 150);

    for (QAction *action : {refresh, popupRefresh})
        connect(action, &QAction::triggered, this, &TDesktopInputForm::UpdateRecord);
    connect(FTreeInput, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) {
                // A scroll area reports the position in its viewport's coordinates, so the
                // viewport maps it.
                popup->popup(FTreeInput->viewport()->mapToGlobal(pos));
            });
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopInputForm::ButtonCloseClick);
    FormCreate();
    if (DesktopMode) {
        const double width = TRegistryIni(SettingsFileName)
                                 .ReadFloat(objectName(), u"DimensionsWith"_s, this->width() / 2);
        const int panel = std::max(100, static_cast<int>(width));
        // Both sides get at least 100, their minimum width: in a form 640 wide, a width of 320
        // gives 320 and 320, and 600 gives 600 and 100, which the splitter scales to fit.
        FSplitterTree->setSizes({panel, std::max(100, this->width() - panel)});
    }
}

void TDesktopInputForm::LoadTable(QObject *object, const QString &table, int record)
{
    setWindowTitle(Ln(u"Input"_s) + u": "_s + table);
    FDialog->LoadTable(object, table, record);
}

void TDesktopInputForm::ButtonCloseClick()
{
    done(FDialog->Modified() ? mrOk : mrCancel);
}

void TDesktopInputForm::FormClose()
{
    if (DesktopMode) {
        TRegistryIni(SettingsFileName)
            .WriteFloat(objectName(), u"DimensionsWith"_s, FPanelDimensions->width());
    }
    TDesktopForm::FormClose();
}

// ---------------------------------------------------------------------------------------------
// Phone

TAppInputForm::TAppInputForm()
    : TAppForm(u"AppInputForm"_s)
{
    setWindowTitle(u"Input"_s);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *refresh = new QPushButton(u"Refresh"_s, this);
    refresh->setObjectName(u"ButtonRefresh"_s);
    auto *filters = new QPushButton(u"Filters"_s, this);
    filters->setObjectName(u"ButtonFilters"_s);
    bar->addWidget(refresh);
    bar->addWidget(filters);
    bar->addStretch(1);
    layout->addLayout(bar);
    FGridPanel = new QGridLayout;
    FPanelDimensions = NewPanel(this);
    FTreeInput = NewInputTree(this, 200);
    FGridPanel->addWidget(FPanelDimensions, 0, 0);
    FGridPanel->addWidget(FTreeInput, 0, 1);
    FGridPanel->setColumnStretch(0, 1);
    FGridPanel->setColumnStretch(1, 1);
    layout->addLayout(FGridPanel, 1);
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"ButtonOk"_s);
    ok->setMinimumHeight(40);
    layout->addWidget(ok);
    FDialog = new TInputDialog(FPanelDimensions, FTreeInput, 200);
    connect(refresh, &QPushButton::clicked, this, &TAppInputForm::UpdateRecord);
    connect(filters, &QPushButton::clicked, this, &TAppInputForm::ButtonFiltersClick);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    FormCreate();
}

void TAppInputForm::LoadTable(QObject *object, const QString &table, int record)
{
    setWindowTitle(Ln(u"Input"_s) + u": "_s + table);
    WatchObject(object);
    FDialog->LoadTable(object, table, record);
}

void TAppInputForm::ButtonFiltersClick()
{
    const bool shown = FPanelDimensions->isVisible();
    FPanelDimensions->setVisible(!shown);
    // Without stretch the hidden column gets no share, and the list takes the whole width.
    FGridPanel->setColumnStretch(0, shown ? 0 : 1);
}

// On the phone OpenInput has returned before the page closes, so the object is requeried from here
// and not by the caller.
void TAppInputForm::FormClose()
{
    if (FDialog->Modified())
        RequeryObject(FDialog->Component());
}

// ---------------------------------------------------------------------------------------------
// Openers

bool TInputDialogOpener::OpenInput(QObject *object, const QString &table, int record)
{
    if (!object)
        return false;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopInputForm>();
        form->LoadTable(object, table, record);
        return form->exec() == mrOk;
    }
    // The page stays open after this returns, so false says nothing about a change; FormClose
    // handles that.
    auto *page = new TAppInputForm;
    page->LoadTable(object, table, record);
    page->ShowPage();
    return false;
}

// On the desktop, result is set only when the dialog ends with mrOk and is left as it was
// otherwise. The phone page outlives the call, so it gets the object, column and row instead, and
// result is not touched.
bool TInputDialogOpener::OpenText(QObject *object, int column, int row, const QString &caption,
                                  const QString &text, bool readOnly, QString &result)
{
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopTextForm>();
        form->LoadText(caption, text, readOnly);
        if (form->exec() != mrOk)
            return false;
        result = form->ResultText();
        return true;
    }
    auto *page = new TAppTextForm;
    page->LoadText(object, column, row, caption, text, readOnly);
    page->ShowPage();
    return false;
}

void RegisterInputDialogs()
{
    // The setters receive addresses, so the openers have to outlive this call; registering again
    // passes the same four objects.
    static TInputDialogOpener inputs;
    static TItemFilterDialogOpener items;
    static TChartZoomOpener zoom;
    static TWaterfallZoomOpener waterfallZoom;
    SetInputDialogs(&inputs);
    SetItemFilterDialog(&items);
    SetChartZoom(&zoom);
    SetWaterfallZoom(&waterfallZoom);
}
