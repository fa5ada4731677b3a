/*
 * Offers a copy of the editor's field tree on one page and a dimension format on another, and
 * hands both picks back as text. The constructor builds the pages and restores the one last open,
 * LoadField fills them for one node, and ButtonOkClick checks the current entry and the format
 * before it publishes the results. The format list is only a source of ready texts: a click copies
 * one into the edit, and the edit is what OK reads.
 */
#include "EditorVisualField.h"

#include "EditorVisual.h"
#include "Language.h"
#include "RegistryIni.h"
#include "RequestLine.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "VisualEditorHost.h"

#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Loading in the constructor and saving in FormClose must use the same section and key, or the
// open page is not found again.
const QString TabSection = QStringLiteral("TabControl");
const QString TabIdent = QStringLiteral("Index");

} // namespace

TEditorVisualFieldForm::TEditorVisualFieldForm()
    : TEditorForm(QStringLiteral("EditorVisualFieldForm"), QStringLiteral("Field"), true)
{
    FTabControl = new QTabWidget(PanelClient());
    FTabControl->setObjectName(QStringLiteral("TabControl"));

    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("TabFields"));
    FTreeFields = new QTreeWidget(fields);
    FTreeFields->setObjectName(QStringLiteral("TreeFields"));
    FTreeFields->setHeaderHidden(true);
    auto *bar = new QMenuBar(fields);
    bar->setNativeMenuBar(false);
    auto *popup = new QMenu(FTreeFields);
    FTreeFields->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeFields, &QTreeWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint &pos) { popup->popup(FTreeFields->mapToGlobal(pos)); });
    // Each pass builds one command twice, for the menu bar and for the context menu, and both run
    // the same lambda.
    for (const auto &[name, text, expand] :
         {std::tuple{u"Expand", u"Expand", true}, std::tuple{u"Collapse", u"Collapse", false}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the flag is first copied
        // into a plain variable.
        const bool open = expand;
        const auto run = [this, open] {
            open ? FTreeFields->expandAll() : FTreeFields->collapseAll();
        };
        QAction *item = bar->addAction(QString::fromUtf16(text));
        item->setObjectName(u"MenuFields" + QString::fromUtf16(name));
        connect(item, &QAction::triggered, this, run);
        QAction *popupItem = popup->addAction(QString::fromUtf16(text));
        popupItem->setObjectName(u"PopupFields" + QString::fromUtf16(name));
        connect(popupItem, &QAction::triggered, this, run);
    }
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setMenuBar(bar);
    fieldsLayout->addWidget(FTreeFields);
    FTabControl->addTab(fields, QStringLiteral("Fields"));

    auto *format = new QWidget;
    format->setObjectName(QStringLiteral("TabFormat"));
    FEditFormat = new QLineEdit(format);
    FEditFormat->setObjectName(QStringLiteral("EditFormat"));
    FListFormat = new QListWidget(format);
    FListFormat->setObjectName(QStringLiteral("ListFormat"));
    for (const char16_t *text : {u"Name", u"Caption1", u"Caption2", u"Caption3", u"Attribute="})
        FListFormat->addItem(QString::fromUtf16(text));
    auto *formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(FEditFormat);
    formatLayout->addWidget(FListFormat);
    FTabControl->addTab(format, QStringLiteral("Dimension Format"));
    ClientLayout()->addWidget(FTabControl);

    // A click on the entry that is already current still copies its text, which a signal for a
    // changed row would miss.
    connect(FListFormat, &QListWidget::itemClicked, this,
            &TEditorVisualFieldForm::ListFormatChange);
    connect(FTreeFields, &QTreeWidget::itemDoubleClicked, this,
            &TEditorVisualFieldForm::ButtonOkClick);
    resize(272, 394);
    FormCreate();
    // Comes after both addTab calls, since a stored page can only be opened once it exists.
    TRegistryIni(SettingsFileName).LoadTabControl(TabSection, TabIdent, FTabControl.data());
}

void TEditorVisualFieldForm::FormClose()
{
    // Closed before the dialog's place is saved, so that it cannot write an older copy back.
    TRegistryIni(SettingsFileName).SaveTabControl(TabSection, TabIdent, FTabControl.data());
    TEditorForm::FormClose();
}

void TEditorVisualFieldForm::LoadField(const QTreeWidget *treeView, const QString &field,
                                       const QString &format, bool visible)
{
    FTreeFields->clear();
    QTreeWidgetItem *found = nullptr;
    if (treeView) {
        for (int i = 0; i < treeView->topLevelItemCount(); ++i) {
            // The clone takes the children along, so the dialog owns its own tree and the editor's
            // entries stay where they are.
            QTreeWidgetItem *copy = treeView->topLevelItem(i)->clone();
            FTreeFields->addTopLevelItem(copy);
            // Only the children of top-level entries are compared; a top-level entry with the same
            // text is no match.
            for (int j = 0; j < copy->childCount(); ++j) {
                if (SameTextNoCase(copy->child(j)->text(0), field.trimmed()))
                    found = copy->child(j);
            }
        }
    }
    FTreeFields->expandAll();
    if (found)
        FTreeFields->setCurrentItem(found);
    FEditFormat->setText(format);
    if (!visible) {
        // The page restored from the settings may be the format page, so the field page is opened
        // before the other one is hidden.
        FTabControl->setCurrentIndex(0);
        FTabControl->tabBar()->hide();
        FTabControl->setTabVisible(1, false);
    }
}

void TEditorVisualFieldForm::ListFormatChange(QListWidgetItem *item)
{
    if (!item)
        return;
    FEditFormat->setText(item->text());
    // With the whole text selected and the focus in the edit, typing replaces the copied text at
    // once.
    FEditFormat->selectAll();
    FEditFormat->setFocus();
}

void TEditorVisualFieldForm::ButtonOkClick()
{
    const QTreeWidgetItem *entry = FTreeFields->currentItem();
    if (!entry) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    // A folder can be the current entry too, also after a double click, which runs this method.
    if (entry->data(0, VisualTagRole).toInt() == VisualFolderTag) {
        ShowError(Ln(QStringLiteral("No field selected.")));
        return;
    }
    // The format reaches the server as a node input line: a line break in it would start a
    // request line of its own.
    if (HasLineBreak(FEditFormat->text())) {
        ShowError(Ln(QStringLiteral("Format must not contain line breaks.")));
        return;
    }
    DialogResultText = entry->data(0, VisualValueRole).toString();
    ResultFormat = FEditFormat->text();
    done(mrOk);
}
