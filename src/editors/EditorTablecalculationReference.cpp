/*
 * Lists the calculations of an object's table and shows the fields of the selected one in a
 * read-only memo. LoadTablecalculation stores the table and fills the list; from then on a
 * selection change runs ShowFields, which looks up the fields by table and calculation. The width
 * of the list is read when the form is built and written when it closes, both only in desktop
 * mode.
 */
#include "EditorTablecalculationReference.h"

#include "Language.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"

#include <algorithm>

namespace {

constexpr int DefaultListWidth = 244;
constexpr int MinimumListWidth = 100;
const QString WidthKey = QStringLiteral("TablecalculationsWidth");

} // namespace

TEditorTablecalculationReferenceForm::TEditorTablecalculationReferenceForm()
    : TEditorReferenceForm(
          QStringLiteral("EditorTablecalculationReferenceForm"), QStringLiteral("Tablecalculation"),
          QStringLiteral("ListTablecalculations"), QStringLiteral("Tablecalculation"),
          QStringLiteral("No tablecalculation selected."), true)
{
    FSplitter = new QSplitter(PanelClient());
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    // Neither side can be dragged shut, so the width that FormClose stores is never that of a
    // collapsed panel.
    FSplitter->setChildrenCollapsible(false);
    FPanelLeft = NewHeaderListPanel(QStringLiteral("EditTablecalculation"),
                                    QStringLiteral("Tablecalculation"), List(), FSplitter);
    FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    FPanelLeft->setMinimumWidth(MinimumListWidth);
    FSplitter->addWidget(FPanelLeft);
    FMemoFields = new QPlainTextEdit(FSplitter);
    FMemoFields->setObjectName(QStringLiteral("MemoFields"));
    FMemoFields->setReadOnly(true);
    FSplitter->addWidget(FMemoFields);
    // The fields take what the window gives beyond the list's kept width.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    ClientLayout()->addWidget(FSplitter);
    BuildMenuEdit();
    // The memo has no other source than this signal, so selecting by code or by mouse fills it in
    // the same way.
    connect(List(), &QListWidget::itemSelectionChanged, this,
            &TEditorTablecalculationReferenceForm::ShowFields);
    double width = DefaultListWidth;
    if (DesktopMode)
        width = TRegistryIni(SettingsFileName).ReadFloat(objectName(), WidthKey, width);
    // A stored width below the panel's minimum is raised: 60 becomes 100, while 300 stays 300.
    width = std::max<double>(width, MinimumListWidth);
    FSplitter->setSizes({static_cast<int>(width), DefaultListWidth});
}

void TEditorTablecalculationReferenceForm::BuildMenuEdit()
{
    FMenuEdit = new QMenu(Ln(QStringLiteral("Edit")), FMemoFields);
    FMenuEdit->setObjectName(QStringLiteral("MenuEdit"));
    QAction *copy = FMenuEdit->addAction(Ln(QStringLiteral("Copy")), QKeySequence::Copy,
                                         FMemoFields.data(), &QPlainTextEdit::copy);
    copy->setObjectName(QStringLiteral("MenuEditCopy"));
    QAction *selectAll =
        FMenuEdit->addAction(Ln(QStringLiteral("Select All")), QKeySequence::SelectAll,
                             FMemoFields.data(), &QPlainTextEdit::selectAll);
    selectAll->setObjectName(QStringLiteral("MenuEditSelectAll"));
    // The custom policy makes the memo send a signal instead of opening its built-in menu.
    FMemoFields->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FMemoFields, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // A scroll area reports the point in the coordinates of its viewport, so it is mapped from
        // there and not from the memo itself.
        FMenuEdit->popup(FMemoFields->viewport()->mapToGlobal(point));
    });
}

void TEditorTablecalculationReferenceForm::FormClose()
{
    // Section and key must be the ones the constructor reads, or the width is not found again.
    if (DesktopMode)
        TRegistryIni(SettingsFileName).WriteFloat(objectName(), WidthKey, FPanelLeft->width());
    TEditorReferenceForm::FormClose();
}

void TEditorTablecalculationReferenceForm::LoadTablecalculation(QObject *object)
{
    SetObject(object, nullptr);
    // The table has to be known before SelectName below, because the selection change makes
    // ShowFields look up the fields with FTable.
    FTable = ObjectText(QStringLiteral("Table"));
    QStringList names;
    LoadTableCalculations(FTable, names);
    AddSortedNames(names);
    SelectName(ObjectText(QStringLiteral("Tablecalculation")));
}

void TEditorTablecalculationReferenceForm::ShowFields()
{
    QStringList fields;
    const QString calculation = SelectedName();
    // Without a selection the list stays empty, and the memo is cleared instead of keeping the
    // fields of the calculation shown before.
    if (!calculation.isEmpty())
        LoadTableCalculationFields(FTable, calculation, fields);
    FMemoFields->setPlainText(fields.join(u'\n'));
}
