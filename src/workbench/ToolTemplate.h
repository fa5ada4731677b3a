#pragma once

#include "UtilColor.h"
#include "UtilFile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

// The designer's template tool: edits the current worksheet template (TemplateValues: the colour
// scheme and whether tables draw grid lines), keeps templates as files below "AppTemplates",
// opens them again and applies the template to the focused worksheet or to every open one.
// Non-modal; it frees itself when closed.
class TToolTemplateForm : public QWidget, public IToolTemplate
{
    Q_OBJECT
    Q_INTERFACES(IToolTemplate)

public:
    static inline const QString TemplateRoot = QStringLiteral("AppTemplates");

    TToolTemplateForm();
    ~TToolTemplateForm() override;

    // Fills the controls from the current template (its defaults when it is empty) and lists
    // the root folder.
    void LoadTemplate();
    // The controls from TemplateValues, and TemplateValues from the controls.
    void LoadList();
    void SaveList();
    void ClearChanged() override { FChanged = false; }

    // Asks "Save changes?" when an open file has changes; true when the caller may go on.
    bool AskSaveChanges();
    // Fetches the template file and makes it the current template and the open file; false
    // when nothing could be read (the open file and the values stay).
    bool OpenTemplateFile(const QString &name);
    // Stores the current template under the name; true on success.
    bool SaveTemplateFile(const QString &name);
    // Sends the template to the focused worksheet, or with all to every open worksheet.
    void ApplyTemplate(bool all);
    void SetTemplateDefaults();

    void MenuTemplateSaveClick();
    void MenuTemplateSaveAsClick();
    void MenuTemplateOpenClick();
    void MenuTemplateDefaultClick();
    void MenuFilesBackClick();
    void MenuFilesRenameClick();
    void MenuFilesDeleteClick();
    void MenuFilesRefreshClick();

    bool Changed() const { return FChanged; }
    QString File() const { return FFile; }
    TColorSchema ColorSchema() const { return FColorSchema; }
    QRadioButton *ColorSchemaButton(TColorSchema schema) const;
    QCheckBox *EditTableGridLines() const { return FEditTableGridLines; }
    QTreeWidget *TreeFiles() const { return FTreeFiles; }
    QLabel *LabelFilesPath() const { return FLabelFilesPath; }
    QWidget *ColorSchemaSample(int index) const { return FSamples.value(index); }
    QAction *MenuItem(const QString &name) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildFiles(QWidget *panel);
    void BuildTemplate(QWidget *panel);
    void UpdateSamples();
    void EditColorSchemaClick(TColorSchema schema);
    void EditChange();
    void ListFiles();
    void TreeFilesDblClick(QTreeWidgetItem *item);
    QAction *NewMenuItem(QWidget *menu, const QString &name, const QString &text);

    bool FUpdate = false;
    bool FChanged = false;
    QStringList FPath;
    QString FFile;
    TColorSchema FColorSchema = csColorful1;
    QList<QPointer<QRadioButton>> FSchemaButtons;
    QList<QPointer<QWidget>> FSamples;
    QPointer<QCheckBox> FEditTableGridLines;
    QPointer<QTreeWidget> FTreeFiles;
    QPointer<QLabel> FLabelFilesPath;
    QPointer<QTabWidget> FTabControl;
};

// Opens the one template tool (brings it to the front when it is open); the main window's
// "Template" command.
void OpenTemplateTool();
