#pragma once

#include "DialogFrame.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

class TAppItemFilterForm;

// The keywords of the new item's eleven texts: the key, then the ten captions.
QStringList NewItemKeywords();
// The request that makes the item: the dimension, then the eleven texts in order, each without
// "=", "[" and "]" (they cannot be typed; pasted ones are dropped here).
QStringList NewItemRequest(const QString &dimension, const QStringList &texts);
// Discards the characters "=", "[" and "]" typed into the edit.
void RefuseBracketKeys(QLineEdit *edit);

// The desktop new item dialog: the key and ten captions of a new item of a dimension. OK makes
// it on the server; on success the key as typed is the dialog's result.
class TDesktopNewItemForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopNewItemForm();

    void LoadDimension(const QString &dimension);
    QString ResultText() const { return FResult; }

    void ButtonOkClick() override;
    void ButtonCancelClick() override;

    // The key's edit, then the captions'.
    const QList<QLineEdit *> &Edits() const { return FEdits; }

private:
    QString FDimension;
    QList<QLineEdit *> FEdits; // children
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QString FResult;
};

// The phone new item page: the eleven edits in a list; OK makes the item and has the item
// filter page that opened it select the new item; Cancel closes it without a request.
class TAppNewItemForm : public TAppForm
{
    Q_OBJECT

public:
    TAppNewItemForm();

    void LoadDimension(TAppItemFilterForm *form, const QString &dimension);
    void ButtonOkClick();
    void ButtonCancelClick();

    const QList<QLineEdit *> &Edits() const { return FEdits; }

private:
    QPointer<TAppItemFilterForm> FForm;
    QString FDimension;
    QPointer<QTreeWidget> FTreeItem;
    QList<QLineEdit *> FEdits; // owned by the tree's rows
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
