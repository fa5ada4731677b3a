#pragma once

#include "EditorFrame.h"
#include "EditorListPage.h"

#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>

// The captions of the number columns of the grid that owns the column (a table's or a tree's
// column), in grid order.
QStringList GridNumberCaptions(const QObject *column);
// The caption of a table or tree column; empty for anything else.
QString GridColumnCaption(const QObject *column);
// Writes a string list property of a column: through its setter when the class publishes a
// writable property of that name, else into strings (when given).
void WriteColumnStrings(QObject *object, const QString &name, QStringList *strings,
                        const QStringList &lines);

// The columns whose values a table or tree column draws as a small chart: the grid's number
// columns on the left, the chosen ones in drawing order on the right.
class TEditorSparkFieldsForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorSparkFieldsForm();
    // object: the column; name: the property; strings: its list where no setter writes it.
    void LoadSparkFields(QObject *object, const QString &name, QStringList *strings);

    void ButtonOkClick() override;

    // Adds the selected field of the left tree as the last line, unless it is listed already.
    void TreeFieldsDblClick();
    void MenuFieldsAllClick();
    void MenuSparksDeleteClick();
    void MoveSpark(TListMove move);

    QTreeWidget *TreeFields() const { return FTreeFields; }
    TEditorListPage *PageSparks() const { return FPageSparks; }
    QStringList Lines() const;

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Listed(const QString &text) const;
    void AppendLine(const QString &text);

    QPointer<QObject> FObject;
    QString FName;
    QStringList *FStrings = nullptr;
    QPointer<QSplitter> FSplitter;
    QPointer<QWidget> FPanelLeft;
    QPointer<QTreeWidget> FTreeFields;
    QPointer<TEditorListPage> FPageSparks;
};
