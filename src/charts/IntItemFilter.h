#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

class TIntItemFilter;

// The item dialog of a single-item filter lives in the dialogs library; it registers itself here
// at start-up. Without it a click opens nothing.
class IItemFilterDialog
{
public:
    virtual ~IItemFilterDialog() = default;
    // Opens the dialog of the layout in force for the filter. Desktop: modal; true when the user
    // confirmed a choice. Phone: the page is shown (when it could be loaded); false, and the page
    // calls Confirm itself after OK.
    virtual bool OpenItemFilter(TIntItemFilter *filter) = 0;
};
void SetItemFilterDialog(IItemFilterDialog *dialog);
IItemFilterDialog *ItemFilterDialog();

// A button that holds exactly one item of one dimension. It is no worksheet filter: the record
// input dialogs make one per dimension of the record and build their requests from them; a click
// lets the user pick another item.
class TIntItemFilter : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(QString Item READ Item WRITE SetItem)
    Q_PROPERTY(QString ItemName READ ItemName)
    Q_PROPERTY(QString ItemCaption READ ItemCaption)

public:
    explicit TIntItemFilter(QWidget *parent = nullptr);

    QString Reference() const { return FReference; }
    void SetReference(const QString &value);
    // Name "=" caption; empty when none.
    QString Item() const { return FItem; }
    void SetItem(const QString &value);
    QString ItemName() const;
    QString ItemCaption() const;

    // The dimension, ":", a line break, then the item by name and caption, or "(None)".
    QString Caption() const;
    // "FILTER=[Reference].[ItemName]" when an item is chosen.
    void FilterQuery(QStringList &list) const;
    // "ITEM=[Reference].[ItemName]" when an item is chosen.
    void ItemQuery(QStringList &list) const;
    // The item dialog; a confirmed choice emits Confirmed.
    void Open();
    // The dialog's choice was confirmed (the phone page calls it after OK).
    void Confirm();

signals:
    // The user confirmed an item in the dialog: the owner reads its record again.
    void Confirmed();

private:
    QString FReference;
    QString FItem;
    QLabel *FLabel; // the wrapped caption, a child

    void UpdateText();
};
