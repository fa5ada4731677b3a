/*
 * Walks the user through stacked pages that fill in a direct link. Data objects take part through
 * a process-wide registry of field readers keyed by stored class name. Loading copies the link's
 * values into the widgets, which hold the interim state from then on; moving forward refills the
 * field and filter pages from the object chosen before, keeping earlier entries that still fit.
 * The link itself is written on Finish or None. The free grid functions at the end convert between
 * table rows and "Field=Text" lines.
 */
#include "EditorDirectLink.h"

#include "ClassRegistry.h"
#include "IntDirectLink.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilWorksheet.h"

#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The table is built on the first call, so a class can register its reader during static
// initialization of another source file whatever the order.
QHash<QString, TDirectFieldsReader> &Readers()
{
    static QHash<QString, TDirectFieldsReader> readers;
    return readers;
}

// Looks up the exact stored class name, without trying base classes. The pointer leads into the
// hash and is good only until the next registration or clearing.
const TDirectFieldsReader *ReaderOf(const QObject *object)
{
    const auto found = Readers().constFind(GlobalClassRegistry().StoredClassName(object));
    return found == Readers().cend() ? nullptr : &found.value();
}

int IndexOfText(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return i;
    }
    return -1;
}

} // namespace

// A second registration under the same class name replaces the first.
void RegisterDirectFields(const QString &className, const TDirectFieldsReader &reader)
{
    Readers().insert(className, reader);
}

void ClearDirectFields()
{
    Readers().clear();
}

bool HasDirectFields(const QString &className)
{
    return Readers().contains(className);
}

// The reader appends to the list; a null object or a class without a reader leaves it empty.
QStringList DirectFieldsOf(const QObject *object, const TFieldKindArray &kinds)
{
    QStringList list;
    if (const TDirectFieldsReader *reader = object ? ReaderOf(object) : nullptr)
        (*reader)(object, kinds, list);
    return list;
}

void SortTextNoCase(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return CompareTextNoCase(a, b) < 0;
    });
}

// The pages are added in the order of TPage, because ShowPage uses the enum value directly as the
// index in the stack. A new page needs its place in both.
TEditorDirectLinkForm::TEditorDirectLinkForm()
    : TEditorForm(QStringLiteral("EditorDirectLinkForm"), QStringLiteral("Link"), true)
{
    FPages = new QStackedWidget(PanelClient());
    FPages->setObjectName(QStringLiteral("TabControl"));
    ClientLayout()->addWidget(FPages);

    QWidget *functions = NewPage(QStringLiteral("Function"));
    FEditValue = new QRadioButton(Ln(QStringLiteral("Value")), functions);
    FEditValue->setObjectName(QStringLiteral("EditFunctionsValue"));
    FEditSum = new QRadioButton(Ln(QStringLiteral("Sum")), functions);
    FEditSum->setObjectName(QStringLiteral("EditFunctionsSum"));
    functions->layout()->addWidget(FEditValue);
    functions->layout()->addWidget(FEditSum);
    // QLayout itself has no addStretch; the cast holds because NewPage gives each page a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(functions->layout())->addStretch();
    FEditValue->setChecked(true);

    QWidget *objects = NewPage(QStringLiteral("Object"));
    FListObjects = new QListWidget(objects);
    FListObjects->setObjectName(QStringLiteral("ListObjects"));
    objects->layout()->addWidget(FListObjects);

    QWidget *fields = NewPage(QStringLiteral("Value"));
    FListFields = new QListWidget(fields);
    FListFields->setObjectName(QStringLiteral("ListFields"));
    fields->layout()->addWidget(FListFields);

    QWidget *filters = NewPage(QStringLiteral("Filter"));
    FGridFilters = NewDirectFilterGrid(QStringLiteral("GridFilters"), filters);
    FEditUseName = new QCheckBox(Ln(QStringLiteral("Use Item Name")), filters);
    FEditUseName->setObjectName(QStringLiteral("EditUseName"));
    filters->layout()->addWidget(FGridFilters);
    filters->layout()->addWidget(FEditUseName);

    QWidget *format = NewPage(QStringLiteral("Format"));
    FEditFormat = new QLineEdit(format);
    FEditFormat->setObjectName(QStringLiteral("EditFormat"));
    auto *title = new QLineEdit(Ln(QStringLiteral("Default")), format);
    title->setObjectName(QStringLiteral("EditFormatDefault"));
    title->setEnabled(false);
    title->setAlignment(Qt::AlignCenter);
    FListFormatDefault = new QListWidget(format);
    FListFormatDefault->setObjectName(QStringLiteral("ListFormatDefault"));
    FListFormatDefault->addItems({QStringLiteral("#,##0"), QStringLiteral("#,##0.0"),
                                  QStringLiteral("#,##0.00"), QStringLiteral("#,##0.0000"),
                                  QStringLiteral("#,##0 %"), QStringLiteral("#,##0.0 %"),
                                  QStringLiteral("#,##0.00 %")});
    format->layout()->addWidget(FEditFormat);
    format->layout()->addWidget(title);
    format->layout()->addWidget(FListFormatDefault);
    // The clicked format is copied into the edit field and selected, so that typing replaces it.
    connect(FListFormatDefault, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        FEditFormat->setText(item->text());
        FEditFormat->selectAll();
    });

    // A double click selects the line first, so it can act as Next, or as Finish on the format
    // page.
    for (QListWidget *list : {FListObjects.data(), FListFields.data(), FListFormatDefault.data()})
        connect(list, &QListWidget::itemDoubleClicked, this, &TEditorDirectLinkForm::ButtonOkClick);

    ButtonOk()->setObjectName(QStringLiteral("ButtonNext"));
    ButtonOk()->setText(Ln(QStringLiteral("Next")));
    ButtonOk()->setDefault(false);
    ButtonOk()->setAutoDefault(false);
    AddButtonNone();
    auto *buttons = static_cast<QHBoxLayout *>(ButtonOk()->parentWidget()->layout());
    FButtonBack = new QPushButton(Ln(QStringLiteral("Back")), ButtonOk()->parentWidget());
    FButtonBack->setObjectName(QStringLiteral("ButtonBack"));
    buttons->insertWidget(buttons->indexOf(ButtonOk()), FButtonBack);
    connect(FButtonBack, &QPushButton::clicked, this, &TEditorDirectLinkForm::ButtonBackClick);
    resize(420, 380);
    FormCreate();
    // Needs the Back button to exist already, since it sets that button's state.
    ShowPage(TabFunctions);
}

QWidget *TEditorDirectLinkForm::NewPage(const QString &heading)
{
    auto *page = new QWidget(FPages);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(Ln(heading), page);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    FPages->addWidget(page);
    return page;
}

// The order matters: the kind decides which fields are listed, and the selected object supplies
// both the fields and the filter rows. Without a link the pages stay as the constructor left them.
void TEditorDirectLinkForm::LoadDirectLink(TIntDirectLink *link, QObject *owner)
{
    FLink = link;
    FOwner = owner ? owner : (link ? link->Owner() : nullptr);
    if (!link)
        return;
    (link->Kind() == dkSum ? FEditSum : FEditValue)->setChecked(true);
    FillObjects();
    FillFields(true);
    FillFilters(true);
    FEditFormat->setText(link->Format());
}

void TEditorDirectLinkForm::FillObjects()
{
    FListObjects->clear();
    FObjects.clear();
    if (!FOwner)
        return;
    QList<QObject *> candidates;
    // The search covers nested children too. Unnamed objects are left out because the link refers
    // to its object by name.
    for (QObject *object : FOwner->findChildren<QObject *>()) {
        if (ReaderOf(object) && !object->objectName().isEmpty())
            candidates.append(object);
    }
    // An object Chart1 with the Table property "Sales" is listed as "Chart1 (Sales)".
    for (QObject *object : candidates) {
        auto *item = new QListWidgetItem(object->objectName() + QStringLiteral(" (") +
                                             object->property("Table").toString() + u')',
                                         FListObjects);
        // The position in FObjects travels with the item, so the sorting below cannot separate a
        // line from its object: the third object found keeps 2 even when its line ends up first.
        item->setData(Qt::UserRole, static_cast<int>(FObjects.size()));
        FObjects.append(object);
    }
    // takeItem hands the items over to this function; addItem below gives them back to the list.
    QList<QListWidgetItem *> items;
    while (FListObjects->count() > 0)
        items.append(FListObjects->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [](const auto *a, const auto *b) {
        return CompareTextNoCase(a->text(), b->text()) < 0;
    });
    // The first line is the fallback when no object bears the link's name; an empty list selects
    // nothing.
    int select = items.isEmpty() ? -1 : 0;
    for (int i = 0; i < items.size(); ++i) {
        FListObjects->addItem(items.at(i));
        const QObject *object = FObjects.value(items.at(i)->data(Qt::UserRole).toInt());
        if (object && object->objectName() == FLink->Name())
            select = i;
    }
    FListObjects->setCurrentRow(select);
}

// FObjects holds guarded pointers, so an object destroyed while the wizard is open comes back as
// null, just like no selection.
QObject *TEditorDirectLinkForm::SelectedObject() const
{
    const QList<QListWidgetItem *> selected = FListObjects->selectedItems();
    return selected.isEmpty() ? nullptr
                              : FObjects.value(selected.first()->data(Qt::UserRole).toInt());
}

QString TEditorDirectLinkForm::SelectedField() const
{
    const QList<QListWidgetItem *> selected = FListFields->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// With load the field to select comes from the link, otherwise from the list itself, and it must
// be read before the list is cleared.
void TEditorDirectLinkForm::FillFields(bool load)
{
    const QString preselect = load ? FLink->Field() : SelectedField();
    FListFields->clear();
    if (const QObject *object = SelectedObject()) {
        // Text fields are offered for Value only. If a text field was selected and the user goes
        // back to choose Sum, it is no longer found and the first number field is selected
        // instead.
        TFieldKindArray kinds = {fkDouble, fkCalcDouble};
        if (FEditValue->isChecked())
            kinds += {fkString, fkCalcString};
        QStringList fields = DirectFieldsOf(object, kinds);
        SortTextNoCase(fields);
        FListFields->addItems(fields);
    }
    const int found = IndexOfText(FListFields, preselect);
    FListFields->setCurrentRow(found >= 0 ? found : (FListFields->count() > 0 ? 0 : -1));
}

QStringList TEditorDirectLinkForm::FilterLines() const
{
    return DirectFilterLines(FGridFilters);
}

// The texts are collected before the grid is rebuilt, so after a change of object they survive for
// dimensions of the same name; the others are dropped.
void TEditorDirectLinkForm::FillFilters(bool load)
{
    const QStringList kept = load ? FLink->Filters() : FilterLines();
    if (load)
        FEditUseName->setChecked(FLink->UseName());
    const QObject *object = SelectedObject();
    FillDirectFilterGrid(FGridFilters,
                         object ? DirectFieldsOf(object, {fkDimension}) : QStringList(), kept);
    if (FGridFilters->rowCount() > 0 && FGridFilters->currentRow() != 0) {
        FGridFilters->setCurrentCell(0, 1);
        FGridFilters->scrollToTop();
    }
}

void TEditorDirectLinkForm::ShowPage(int page)
{
    FPages->setCurrentIndex(page);
    FButtonBack->setEnabled(page != TabFunctions);
    ButtonOk()->setText(Ln(page == TabFormat ? QStringLiteral("Finish") : QStringLiteral("Next")));
}

// Each page is refilled just before it is shown, from the choices made so far. Back refills
// nothing.
void TEditorDirectLinkForm::ButtonOkClick()
{
    switch (PageIndex()) {
    case TabFunctions:
        ShowPage(TabObjects);
        break;
    case TabObjects:
        if (!SelectedObject()) {
            ShowError(Ln(QStringLiteral("Nothing selected.")));
            return;
        }
        FillFields(false);
        ShowPage(TabFields);
        break;
    case TabFields:
        if (SelectedField().isEmpty()) {
            ShowError(Ln(QStringLiteral("Nothing selected.")));
            return;
        }
        FillFilters(false);
        ShowPage(TabFilters);
        break;
    // No check here: a link may have no filters at all.
    case TabFilters:
        ShowPage(TabFormat);
        break;
    default:
        Finish();
        break;
    }
}

void TEditorDirectLinkForm::ButtonBackClick()
{
    if (PageIndex() > TabFunctions)
        ShowPage(PageIndex() - 1);
}

// The guarded pointer is tested because the link may have been destroyed while the wizard was
// open.
void TEditorDirectLinkForm::Finish()
{
    if (FLink) {
        FLink->SetKind(FEditValue->isChecked() ? dkValue : dkSum);
        const QObject *object = SelectedObject();
        FLink->SetName(object ? object->objectName() : QString());
        FLink->SetField(SelectedField());
        FLink->SetFormat(FEditFormat->text());
        FLink->SetUseName(FEditUseName->isChecked());
        FLink->SetFilters(FilterLines());
    }
    DesignAddModified();
    done(mrOk);
}

// The widgets are ignored here: the link gets the kind dkNone, empty texts and filters, the format
// "#,##0" and UseName on.
void TEditorDirectLinkForm::ButtonNoneClick()
{
    if (FLink) {
        FLink->SetKind(dkNone);
        FLink->SetName(QString());
        FLink->SetField(QString());
        FLink->SetFormat(QStringLiteral("#,##0"));
        FLink->SetUseName(true);
        FLink->SetFilters({});
    }
    DesignAddModified();
    done(mrOk);
}

QTableWidget *NewDirectFilterGrid(const QString &name, QWidget *parent)
{
    auto *grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({Ln(QStringLiteral("Field")), Ln(QStringLiteral("Filter"))});
    // The columns share the grid's width; the user does not resize them.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    return grid;
}

// The first line of a field wins: "Region=North" followed by "Region=South" shows North. Lines for
// fields not listed get no row.
void FillDirectFilterGrid(QTableWidget *grid, const QStringList &fields, const QStringList &lines)
{
    QHash<QString, QString> texts;
    for (const QString &line : lines) {
        QString field, text;
        SplitKeyValue(line, field, text);
        if (!texts.contains(field))
            texts.insert(field, text);
    }
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(fields.size()));
    for (int row = 0; row < fields.size(); ++row) {
        auto *field = new QTableWidgetItem(fields.at(row));
        // The field column is locked because DirectFilterLines reads the key of each line back
        // from it.
        field->setFlags(field->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 0, field);
        grid->setItem(row, 1, new QTableWidgetItem(texts.value(fields.at(row))));
    }
}

// A row Region with " North " gives "Region=North"; a row holding only spaces gives no line.
QStringList DirectFilterLines(const QTableWidget *grid)
{
    QStringList lines;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *field = grid->item(row, 0);
        const QTableWidgetItem *text = grid->item(row, 1);
        const QString filter = text ? text->text().trimmed() : QString();
        if (field && !filter.isEmpty())
            lines.append(field->text() + u'=' + filter);
    }
    return lines;
}
