/*
 * Runs the window that edits the template's colour scheme and grid lines and manages its files on
 * the server. The template itself lives in TemplateValues as "Name=Value" lines: edits go there
 * through SaveList, and LoadList brings the lines back to the widgets. FUpdate silences the edit
 * handlers while code sets the widgets. FFile and FChanged decide whether to ask before changes
 * are lost, on opening another file or on closing. LoadTemplate has to follow the constructor,
 * which leaves the template widgets and the file tree unfilled.
 */
#include "ToolTemplate.h"

#include "Command.h"
#include "DesignSaveFileForm.h"
#include "IntFrame.h"
#include "Language.h"
#include "Messenger.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilForm.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilValue.h"
#include "WorkFiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString TemplateTabSection = QStringLiteral("TabControlTemplate");

// The radio buttons' captions in the order of the colour schemes.
QString SchemaCaption(TColorSchema schema)
{
    switch (schema) {
    case csBrowser:
        return QStringLiteral("Browser");
    case csCold:
        return QStringLiteral("Cold");
    case csFall:
        return QStringLiteral("Fall");
    case csModern:
        return QStringLiteral("Modern");
    case csTiles:
        return QStringLiteral("Tiles");
    default:
        break;
    }
    // "Colorful1" -> "Colorful 1", "Monochromatic13" -> "Monochromatic 13".
    const QString key = ColorSchemaText(schema);
    // Walks back over the trailing digits: "Colorful1" has 9 characters and stops at 8, giving
    // "Colorful" and "1". A key without digits would end in a blank, so such schemes need a case
    // above.
    qsizetype digits = key.size();
    while (digits > 0 && key.at(digits - 1).isDigit())
        --digits;
    return key.left(digits) + u' ' + key.mid(digits);
}

QString TemplateValue(const QString &name, const QString &defaultValue)
{
    // With the "=" in the prefix, "Table" does not match "TableGridLines=True". The first matching
    // line wins, and a line with nothing after the "=" gives an empty text, not the default.
    const QString prefix = name + u'=';
    for (const QString &line : std::as_const(TemplateValues)) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return defaultValue;
}

QString TemplateFileLine(const QString &file)
{
    return QStringLiteral("FILE=[") + TToolTemplateForm::TemplateRoot + u'\\' + file + u']';
}

} // namespace

TToolTemplateForm::TToolTemplateForm()
{
    setObjectName(QStringLiteral("ToolTemplateForm"));
    // The window deletes itself once a close is accepted, so no pointer to it may be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Collection"));
    move(50, 50);
    resize(744, 458);

    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("SplitterLeft"));
    auto *left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("PanelLeft"));
    auto *right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("PanelRight"));
    // The right part takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    BuildFiles(left);
    BuildTemplate(right);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    SetMenuImages(this);
    TranslateForm(this);
    const TRegistryIni ini(SettingsFileName);
    ini.LoadForm(this);
    // Needs the tabs, so it has to come after BuildTemplate.
    ini.LoadTabControl(TemplateTabSection, QStringLiteral("Index"), FTabControl);
}

TToolTemplateForm::~TToolTemplateForm() = default;

// The menu or bar owns the action, and the object name is what MenuItem finds it by.
QAction *TToolTemplateForm::NewMenuItem(QWidget *menu, const QString &name, const QString &text)
{
    auto *item = new QAction(text, menu);
    item->setObjectName(name);
    menu->addAction(item);
    return item;
}

void TToolTemplateForm::BuildFiles(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FLabelFilesPath = new QLabel(panel);
    FLabelFilesPath->setObjectName(QStringLiteral("LabelFilesPath"));
    auto *bar = new QMenuBar(panel);
    bar->setObjectName(QStringLiteral("MenuBarFiles"));
    bar->setNativeMenuBar(false);
    auto *popup = new QMenu(panel);
    popup->setObjectName(QStringLiteral("PopupFiles"));
    // Makes each command twice, once in the bar and once in the context menu, with the same
    // handler. A command with inBar false still has its bar action, only hidden, so it can be
    // found by name.
    const auto both = [this, bar, popup](const QString &name, const QString &text,
                                         void (TToolTemplateForm::*handler)(), bool inBar) {
        QAction *item = NewMenuItem(bar, QStringLiteral("MenuFiles") + name, text);
        item->setVisible(inBar);
        connect(item, &QAction::triggered, this, handler);
        connect(NewMenuItem(popup, QStringLiteral("PopupFiles") + name, text), &QAction::triggered,
                this, handler);
    };
    both(QStringLiteral("Back"), QStringLiteral("Back"), &TToolTemplateForm::MenuFilesBackClick,
         true);
    both(QStringLiteral("Rename"), QStringLiteral("Rename"),
         &TToolTemplateForm::MenuFilesRenameClick, true);
    both(QStringLiteral("Delete"), QStringLiteral("Delete"),
         &TToolTemplateForm::MenuFilesDeleteClick, true);
    both(QStringLiteral("Refresh"), QStringLiteral("Refresh"),
         &TToolTemplateForm::MenuFilesRefreshClick, false);
    FTreeFiles = new QTreeWidget(panel);
    FTreeFiles->setObjectName(QStringLiteral("TreeFiles"));
    FTreeFiles->setHeaderHidden(true);
    FTreeFiles->setRootIsDecorated(false);
    // With this policy the tree emits the signal below instead of handling the menu itself.
    FTreeFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeFiles, &QTreeWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &point) {
                // The point is relative to the viewport, not to the tree's frame, so the viewport
                // has to map it.
                popup->popup(FTreeFiles->viewport()->mapToGlobal(point));
            });
    connect(FTreeFiles, &QTreeWidget::itemDoubleClicked, this,
            &TToolTemplateForm::TreeFilesDblClick);
    layout->addWidget(FLabelFilesPath);
    layout->addWidget(bar);
    layout->addWidget(FTreeFiles, 1);
}

void TToolTemplateForm::BuildTemplate(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QMenuBar(panel);
    bar->setObjectName(QStringLiteral("MenuBarTemplate"));
    bar->setNativeMenuBar(false);
    // The handler may be a member function or a lambda. The action is returned so that a shortcut
    // can be added.
    const auto item = [this, bar](const QString &name, const QString &text, auto handler) {
        QAction *action = NewMenuItem(bar, QStringLiteral("MenuTemplate") + name, text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item(QStringLiteral("Open"), QStringLiteral("Open"), &TToolTemplateForm::MenuTemplateOpenClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    item(QStringLiteral("Save"), QStringLiteral("Save"), &TToolTemplateForm::MenuTemplateSaveClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    item(QStringLiteral("SaveAs"), QStringLiteral("Save As"),
         &TToolTemplateForm::MenuTemplateSaveAsClick);
    item(QStringLiteral("Apply"), QStringLiteral("Apply"), [this] { ApplyTemplate(false); });
    item(QStringLiteral("ApplyAll"), QStringLiteral("Apply All"), [this] { ApplyTemplate(true); });
    item(QStringLiteral("Default"), QStringLiteral("Default"),
         &TToolTemplateForm::MenuTemplateDefaultClick);
    layout->addWidget(bar);

    FTabControl = new QTabWidget(panel);
    FTabControl->setObjectName(QStringLiteral("TabControlTemplate"));
    auto *schemes = new QWidget;
    auto *grid = new QGridLayout(schemes);
    for (int i = 0; i < ColorSchemaCount; ++i) {
        const auto schema = static_cast<TColorSchema>(i);
        auto *button = new QRadioButton(SchemaCaption(schema), schemes);
        // Named by the scheme's key, not by its caption, so the name has no blank.
        button->setObjectName(QStringLiteral("EditColorSchema") + ColorSchemaText(schema));
        // clicked, unlike toggled, is not emitted when code checks the button.
        connect(button, &QRadioButton::clicked, this,
                [this, schema] { EditColorSchemaClick(schema); });
        // Fills columns of 11: scheme 13 goes to row 2 of column 1.
        grid->addWidget(button, i % 11, i / 11);
        // Appended in the order of the enum, since ColorSchemaButton uses the scheme's value as
        // the index.
        FSchemaButtons.append(button);
    }
    auto *samples = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto *sample = new QWidget(schemes);
        sample->setObjectName(QStringLiteral("EditColorSchemaSample%1").arg(i + 1));
        sample->setFixedSize(40, 24);
        sample->setAutoFillBackground(true);
        samples->addWidget(sample);
        FSamples.append(sample);
    }
    samples->addStretch();
    // Row 11 lies below the button rows 0 to 10, and the samples span two columns, enough for 22
    // schemes.
    grid->addLayout(samples, 11, 0, 1, 2);
    FTabControl->addTab(schemes, QStringLiteral("Color Schema"));
    auto *table = new QWidget;
    auto *tableLayout = new QVBoxLayout(table);
    FEditTableGridLines = new QCheckBox(QStringLiteral("Grid Lines"), table);
    FEditTableGridLines->setObjectName(QStringLiteral("EditTableGridLines"));
    // toggled also comes from setChecked, so the handler relies on FUpdate to tell a user's change
    // from a loaded value.
    connect(FEditTableGridLines, &QCheckBox::toggled, this, &TToolTemplateForm::EditChange);
    tableLayout->addWidget(FEditTableGridLines);
    tableLayout->addStretch();
    FTabControl->addTab(table, QStringLiteral("Table"));
    layout->addWidget(FTabControl, 1);
}

QAction *TToolTemplateForm::MenuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

QRadioButton *TToolTemplateForm::ColorSchemaButton(TColorSchema schema) const
{
    // A value outside the list gives a null pointer, which LoadList checks.
    return FSchemaButtons.value(static_cast<int>(schema));
}

void TToolTemplateForm::LoadTemplate()
{
    // An empty list is filled with the defaults; otherwise the values already in use are shown and
    // not changed.
    if (TemplateValues.isEmpty())
        SetTemplateDefaults();
    else
        LoadList();
    ListFiles();
}

void TToolTemplateForm::LoadList()
{
    // Without the flag, setting the check box would run EditChange, which writes the list back and
    // marks the template as changed although nobody edited it.
    FUpdate = true;
    // A template without the line gets Colorful1, and one without the grid line entry shows grid
    // lines.
    FColorSchema =
        ParseColorSchema(TemplateValue(QStringLiteral("ColorSchema"), QStringLiteral("Colorful1")));
    if (QRadioButton *button = ColorSchemaButton(FColorSchema))
        button->setChecked(true);
    UpdateSamples();
    FEditTableGridLines->setChecked(
        TextToBool(TemplateValue(QStringLiteral("TableGridLines"), QStringLiteral("True"))));
    FUpdate = false;
}

void TToolTemplateForm::SaveList()
{
    // Replaces the whole list: afterwards it holds just these two lines, whatever a loaded file
    // contained.
    TemplateValues = {QStringLiteral("ColorSchema=") + ColorSchemaText(FColorSchema),
                      QStringLiteral("TableGridLines=") +
                          BoolToText(FEditTableGridLines->isChecked())};
}

void TToolTemplateForm::SetTemplateDefaults()
{
    FUpdate = true;
    FColorSchema = csColorful1;
    ColorSchemaButton(FColorSchema)->setChecked(true);
    UpdateSamples();
    FEditTableGridLines->setChecked(true);
    FUpdate = false;
    // The handlers were silent, so the list is written here. FChanged is left alone: filling an
    // empty template is not an edit, and the Default command sets the flag itself.
    SaveList();
}

void TToolTemplateForm::UpdateSamples()
{
    for (int i = 0; i < FSamples.size(); ++i) {
        QPalette palette = FSamples.at(i)->palette();
        // The sample's position is the number of the colour within the scheme.
        palette.setColor(QPalette::Window, QColor::fromRgba(SchemaColor(FColorSchema, i)));
        FSamples.at(i)->setPalette(palette);
    }
}

void TToolTemplateForm::EditColorSchemaClick(TColorSchema schema)
{
    if (FUpdate)
        return;
    FColorSchema = schema;
    UpdateSamples();
    SaveList();
    FChanged = true;
}

void TToolTemplateForm::EditChange()
{
    if (FUpdate)
        return;
    SaveList();
    FChanged = true;
}

void TToolTemplateForm::MenuTemplateDefaultClick()
{
    SetTemplateDefaults();
    FChanged = true;
}

bool TToolTemplateForm::AskSaveChanges()
{
    // Without an open file there is nothing to save back to, so edits are given up without a
    // question.
    if (FFile.isEmpty() || !FChanged)
        return true;
    switch (ConfirmDialog(Ln(QStringLiteral("Save changes?")),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A failed save returns false, so the caller stops and the changes are not lost.
        return SaveTemplateFile(FFile);
    case QMessageBox::No:
        return true;
    // Cancel, or closing the question, stops the caller too.
    default:
        return false;
    }
}

bool TToolTemplateForm::OpenTemplateFile(const QString &name)
{
    // Asked before anything is read, because the reply replaces the edited values.
    if (!AskSaveChanges())
        return false;
    TCommand command;
    if (!command.Run({QStringLiteral("GET FILE"), TemplateFileLine(name)}, true))
        return false;
    // A reply without the text read nothing: the template and the open file stay.
    const TCommandTable &table = command.Table();
    const int textField = table.FindFieldIndex(QStringLiteral("Text"));
    if (textField < 0)
        return false;
    // Cleared only once the reply is known to have the text; each record is one line of the
    // template.
    TemplateValues.clear();
    for (int record = 0; record < table.RecordCount(); ++record)
        TemplateValues.append(table.Value(record, textField).ToText());
    // Sets the widgets with the handlers silent, so the list stays as read from the file.
    LoadList();
    FFile = name;
    setWindowTitle(Ln(QStringLiteral("Template")) + QStringLiteral(": ") + name);
    FChanged = false;
    return true;
}

// Sends the template as one command, a line for each value: "SET FILE", the FILE line, then for
// instance "TEXT=ColorSchema=Colorful1" and "TEXT=TableGridLines=True". FFile is not touched, and
// after a failure FChanged stays set, so the question comes again.
bool TToolTemplateForm::SaveTemplateFile(const QString &name)
{
    QStringList input = {QStringLiteral("SET FILE"), TemplateFileLine(name)};
    for (const QString &line : std::as_const(TemplateValues))
        input.append(QStringLiteral("TEXT=") + line);
    TCommand command;
    if (!command.Run(input, true))
        return false;
    FChanged = false;
    return true;
}

void TToolTemplateForm::MenuTemplateOpenClick()
{
    QString name;
    if (AskServerFileName(TemplateRoot, FFile, false, false, name))
        OpenTemplateFile(name);
}

void TToolTemplateForm::MenuTemplateSaveClick()
{
    // A template that has no file yet needs a name first.
    if (FFile.isEmpty())
        MenuTemplateSaveAsClick();
    else
        SaveTemplateFile(FFile);
}

void TToolTemplateForm::MenuTemplateSaveAsClick()
{
    QString name;
    if (!AskServerFileName(TemplateRoot, FFile, true, true, name))
        return;
    if (SaveTemplateFile(name)) {
        // The saved file is the open one now: a later "Save" must not overwrite the old one.
        FFile = name;
        setWindowTitle(Ln(QStringLiteral("Template")) + QStringLiteral(": ") + name);
    }
    // Reads the folder again so that a new file appears in the tree.
    ListFiles();
}

// Sends a template message for the focused worksheet frame, as a global message for "Apply All"
// and a local one for "Apply". The message carries no template values. Outside design mode nothing
// happens.
void TToolTemplateForm::ApplyTemplate(bool all)
{
    if (!DesignMode)
        return;
    IDesignTabs *tabs = DesignTabs();
    // Both the tabs and the focused frame may be missing, and both cases end in the same error.
    TIntFrame *frame = tabs ? tabs->FocusedFrame() : nullptr;
    if (!frame) {
        ShowError(Ln(QStringLiteral("No worksheet.")));
        return;
    }
    if (all)
        SendGlobalMessage(mkTemplate, frame, QString(), nullptr, {});
    else
        SendLocalMessage(mkTemplate, frame, QString(), {});
}

void TToolTemplateForm::ListFiles()
{
    // FPath holds the folder names below the root, outermost first: "A" and "B" are shown as
    // "A\B".
    FillFileTree(FTreeFiles, TemplateRoot, FPath);
    FLabelFilesPath->setText(FPath.join(u'\\'));
}

void TToolTemplateForm::TreeFilesDblClick(QTreeWidgetItem *item)
{
    // A folder is entered by adding its name to the path and listing again; a file is opened by
    // the path kept in its item. Other items do nothing.
    switch (FileItemTagOf(item)) {
    case FolderItemTag:
        FPath.append(item->text(0));
        ListFiles();
        break;
    case WorksheetItemTag:
        OpenTemplateFile(FileItemPathOf(item));
        break;
    default:
        break;
    }
}

void TToolTemplateForm::MenuFilesBackClick()
{
    // Already at the root, where removeLast on an empty list would not be allowed.
    if (FPath.isEmpty())
        return;
    FPath.removeLast();
    ListFiles();
}

void TToolTemplateForm::MenuFilesRefreshClick()
{
    ListFiles();
}

void TToolTemplateForm::MenuFilesRenameClick()
{
    // The tree is filled again only if the file was renamed, so a refused or failed rename keeps
    // the selection.
    if (RenameServerFile(TemplateRoot, SelectedFileItem(FTreeFiles)))
        ListFiles();
}

void TToolTemplateForm::MenuFilesDeleteClick()
{
    if (DeleteServerFile(TemplateRoot, SelectedFileItem(FTreeFiles)))
        ListFiles();
}

void TToolTemplateForm::closeEvent(QCloseEvent *event)
{
    // Cancel or a failed save keeps the window open, and its settings are not written.
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    TRegistryIni ini(SettingsFileName);
    ini.SaveForm(this);
    ini.SaveTabControl(TemplateTabSection, QStringLiteral("Index"), FTabControl);
    event->accept();
}

void OpenTemplateTool()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A closed window waits for its deletion and may still be in the list, so only a visible
        // one counts.
        if (auto *tool = qobject_cast<TToolTemplateForm *>(widget); tool && tool->isVisible()) {
            tool->raise();
            tool->activateWindow();
            return;
        }
    }
    // Nobody else owns the window: it has no parent and deletes itself on closing. It is filled
    // before it is shown.
    auto *tool = new TToolTemplateForm;
    tool->LoadTemplate();
    tool->show();
}
