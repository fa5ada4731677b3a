/*
 * Edits a string list as plain text. LoadList joins the list into the memo with line feeds and
 * keeps a pointer to it; ButtonOkClick splits the text at the line feeds and refills that same
 * list. Until OK runs, the list is not changed.
 */
#include "EditorVisualList.h"

#include <QMenuBar>

TEditorVisualListForm::TEditorVisualListForm()
    : TEditorForm(QStringLiteral("EditorVisualListForm"), QStringLiteral("List"), true)
{
    FMemo = new QPlainTextEdit(PanelClient());
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setFont(QFont(QStringLiteral("Courier New")));
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *bar = new QMenuBar(PanelClient());
    bar->setNativeMenuBar(false);
    QMenu *edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    // Takes a pointer to a QPlainTextEdit slot, so commands that map straight to one share these
    // lines.
    const auto add = [this, edit](const QString &name, const QString &text, const QKeySequence &key,
                                  void (QPlainTextEdit::*run)()) {
        QAction *item = edit->addAction(text);
        item->setObjectName(name);
        item->setShortcut(key);
        // Narrower than the default window context: while the memo has the focus, its built-in
        // handling of these keys does the work.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(item, &QAction::triggered, this, [this, run] {
            FMemo->setFocus();
            (FMemo->*run)();
        });
    };
    add(QStringLiteral("MenuEditUndo"), QStringLiteral("Undo"), QKeySequence::Undo,
        &QPlainTextEdit::undo);
    edit->addSeparator();
    add(QStringLiteral("MenuEditCut"), QStringLiteral("Cut"), QKeySequence::Cut,
        &QPlainTextEdit::cut);
    add(QStringLiteral("MenuEditCopy"), QStringLiteral("Copy"), QKeySequence::Copy,
        &QPlainTextEdit::copy);
    add(QStringLiteral("MenuEditPaste"), QStringLiteral("Paste"), QKeySequence::Paste,
        &QPlainTextEdit::paste);
    // Built by hand, because QPlainTextEdit::clear would empty the whole text, while this command
    // removes only the selection.
    QAction *clear = edit->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("MenuEditClear"));
    connect(clear, &QAction::triggered, this, [this] {
        FMemo->setFocus();
        FMemo->textCursor().removeSelectedText();
    });
    add(QStringLiteral("MenuEditSelectAll"), QStringLiteral("Select All"), QKeySequence::SelectAll,
        &QPlainTextEdit::selectAll);
    ClientLayout()->setMenuBar(bar);
    ClientLayout()->addWidget(FMemo);
    resize(272, 394);
    FormCreate();
}

void TEditorVisualListForm::LoadList(const QString &caption, QStringList &list)
{
    FList = &list;
    // The caption is the node's kind, shown as written.
    setWindowTitle(caption);
    FMemo->setPlainText(list.join(u'\n'));
}

void TEditorVisualListForm::ButtonOkClick()
{
    if (FList) {
        FList->clear();
        const QStringList lines = FMemo->toPlainText().split(u'\n');
        for (const QString &line : lines) {
            // Empty lines are dropped: "a", "" and "b" come back as two values, and an empty memo
            // gives an empty list. A line of spaces is kept.
            if (!line.isEmpty())
                FList->append(line);
        }
    }
    done(mrOk);
}
