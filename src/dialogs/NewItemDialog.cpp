/*
 * Collects a key and ten captions in eleven edits and sends them as one request that creates an
 * item of a dimension. The desktop dialog builds its edits in the constructor, the phone page in
 * LoadDimension; both then read them in order, and CreateItem turns them into request lines and
 * runs the command. The order of the edits is what ties a text to its keyword, so Labels,
 * NewItemKeywords and FEdits must stay in step. A failed request leaves the form open with its
 * texts.
 */
#include "NewItemDialog.h"

#include "Command.h"
#include "ItemFilterDialog.h"
#include "Language.h"
#include "UtilParse.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Drops the keys that would break a request value.
class TBracketKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Compares the character the key produces, not the key code, so it works on any keyboard
    // layout. Returning true swallows the key press before the edit sees it. A paste by shortcut
    // does not produce these characters as key text and gets through, which is why NewItemRequest
    // strips them again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text == u"="_s || text == u"["_s || text == u"]"_s)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs parallel to NewItemKeywords: index 0 is the key, index n is caption n.
QStringList Labels()
{
    QStringList labels{u"Item"_s};
    for (int number = 1; number <= 10; ++number)
        labels.append(u"Caption "_s + QString::number(number));
    return labels;
}

QStringList EditTexts(const QList<QLineEdit *> &edits)
{
    QStringList texts;
    for (const QLineEdit *edit : edits)
        texts.append(edit->text());
    return texts;
}

// Sends the request; true when the item was made (a failure has been shown).
bool CreateItem(const QString &dimension, const QStringList &texts)
{
    TCommand command;
    command.Input() = NewItemRequest(dimension, texts);
    return command.Run(true);
}

} // namespace

QStringList NewItemKeywords()
{
    QStringList keywords{u"ITEM"_s};
    for (int number = 1; number <= 10; ++number)
        keywords.append(u"CAPTION"_s + QString::number(number));
    return keywords;
}

// Gives thirteen lines: the command, the dimension and one line for each keyword, empty texts
// included. If the first text is "A=[1]" once RequestLineText has handled it, its line is
// ITEM=[A1]; the stray signs would otherwise end the bracketed value early. A list with fewer than
// eleven texts is allowed, since value() gives an empty string past its end.
QStringList NewItemRequest(const QString &dimension, const QStringList &texts)
{
    QStringList lines{u"CREATE ITEM"_s, u"DIMENSION=["_s + dimension + u']'};
    const QStringList keywords = NewItemKeywords();
    for (int index = 0; index < keywords.size(); ++index) {
        QString text = RequestLineText(texts.value(index));
        text.remove(u'=');
        text.remove(u'[');
        text.remove(u']');
        lines.append(keywords.at(index) + u"=["_s + text + u']');
    }
    return lines;
}

void RefuseBracketKeys(QLineEdit *edit)
{
    // The filter is the edit's child and lives exactly as long as it.
    edit->installEventFilter(new TBracketKeyFilter(edit));
}

// ---------------------------------------------------------------------------------------------
// Desktop

TDesktopNewItemForm::TDesktopNewItemForm()
    : TDesktopForm(u"DesktopNewItemForm"_s, false)
{
    setWindowTitle(u"New Item"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const QStringList labels = Labels();
    for (int index = 0; index < labels.size(); ++index) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(index == 0 ? u"EditItem"_s : u"EditCaption"_s + QString::number(index));
        edit->setMinimumWidth(240);
        RefuseBracketKeys(edit);
        auto *label = new QLabel(labels.at(index), this);
        // Cuts off "Edit" and keeps the rest: EditCaption3 gets the label LabelCaption3.
        label->setObjectName(u"Label"_s + edit->objectName().mid(4));
        form->addRow(label, edit);
        FEdits.append(edit);
    }
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FButtonOk = new QPushButton(u"OK"_s, this);
    FButtonOk->setObjectName(u"ButtonOk"_s);
    FButtonCancel = new QPushButton(u"Cancel"_s, this);
    FButtonCancel->setObjectName(u"ButtonCancel"_s);
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addLayout(buttons);
    // The size is fixed only now because the hint counts just the rows and buttons already in the
    // layout.
    setFixedSize(sizeHint());
    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopNewItemForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesktopNewItemForm::ButtonCancelClick);
    BindEditKeys(QList<QWidget *>(FEdits.cbegin(), FEdits.cend()));
    FormCreate();
}

void TDesktopNewItemForm::LoadDimension(const QString &dimension)
{
    FDimension = dimension;
    FEdits.first()->setFocus();
}

void TDesktopNewItemForm::ButtonOkClick()
{
    // Takes the focus out of the edit being typed in, so that whatever it does on losing focus is
    // done before the texts are read.
    FButtonOk->setFocus();
    if (!CreateItem(FDimension, EditTexts(FEdits)))
        return;
    // Set only after success, so ResultText stays empty after a refusal or Cancel.
    FResult = FEdits.first()->text();
    done(mrOk);
}

void TDesktopNewItemForm::ButtonCancelClick()
{
    done(mrCancel);
}

// ---------------------------------------------------------------------------------------------
// Phone

TAppNewItemForm::TAppNewItemForm()
    : TAppForm(u"AppNewItemForm"_s)
{
    setWindowTitle(u"New Item"_s);
    auto *layout = new QVBoxLayout(this);
    FButtonCancel = new QPushButton(u"Cancel"_s, this);
    FButtonCancel->setObjectName(u"ButtonCancel"_s);
    FButtonOk = new QPushButton(u"OK"_s, this);
    FButtonOk->setObjectName(u"ButtonOk"_s);
    layout->addLayout(NewAppTitleBar(this, Ln(u"New Item"_s), FButtonCancel, FButtonOk));
    FTreeItem = new QTreeWidget(this);
    FTreeItem->setObjectName(u"TreeItem"_s);
    FTreeItem->setColumnCount(2);
    FTreeItem->setHeaderHidden(true);
    FTreeItem->setRootIsDecorated(false);
    FTreeItem->setColumnWidth(0, 200);
    layout->addWidget(FTreeItem, 1);
    connect(FButtonOk, &QPushButton::clicked, this, &TAppNewItemForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppNewItemForm::ButtonCancelClick);
    FormCreate();
}

// Creates the edits, so it must run before OK, and once per page: each call appends another eleven
// rows and edits.
void TAppNewItemForm::LoadDimension(TAppItemFilterForm *form, const QString &dimension)
{
    FForm = form;
    FDimension = dimension;
    const QStringList labels = Labels();
    const QStringList keywords = NewItemKeywords();
    for (int index = 0; index < labels.size(); ++index) {
        auto *row = new QTreeWidgetItem(FTreeItem, {Ln(labels.at(index))});
        auto *edit = new QLineEdit;
        // Only a tag on the edit; the request here goes by the position in FEdits.
        edit->setProperty("TagString", keywords.at(index));
        RefuseBracketKeys(edit);
        // Enter ends the editing of this row and does not send the request.
        connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
        // The tree takes ownership of the edit here, so FEdits only borrows it.
        FTreeItem->setItemWidget(row, 1, edit);
        FEdits.append(edit);
    }
}

void TAppNewItemForm::ButtonOkClick()
{
    FButtonOk->setFocus();
    if (!CreateItem(FDimension, EditTexts(FEdits)))
        return;
    // The filter page may have been destroyed meanwhile; the item is made all the same and only
    // the update of its list is left out.
    if (FForm)
        FForm->UpdateList(FEdits.first()->text());
    close();
}

void TAppNewItemForm::ButtonCancelClick()
{
    close();
}
