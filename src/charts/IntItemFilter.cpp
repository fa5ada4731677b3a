/*
 * Runs a push button that holds one item of one dimension and writes it as request lines. Changing
 * the reference or the item rebuilds the label; a click goes through the registered dialog, and a
 * confirmed choice leaves as the Confirmed signal. The dialog pointer is shared by all these
 * buttons and is null until one is registered.
 */
#include "IntItemFilter.h"

#include "Language.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilParse.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

IItemFilterDialog *RegisteredItemFilterDialog = nullptr;

} // namespace

void SetItemFilterDialog(IItemFilterDialog *dialog)
{
    RegisteredItemFilterDialog = dialog;
}

IItemFilterDialog *ItemFilterDialog()
{
    return RegisteredItemFilterDialog;
}

TIntItemFilter::TIntItemFilter(QWidget *parent)
    : QPushButton(parent)
    , FLabel(new QLabel(this))
{
    FLabel->setObjectName(u"LabelCaption"_s);
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label lies over the button, so it lets mouse events through to the button, whose clicked
    // signal opens the dialog.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(FLabel);
    setMinimumHeight(48);
    // Inside a dialog, Return belongs to the editors: it must not open the item dialog.
    setAutoDefault(false);
    AttachDesignerPopup(this);
    connect(this, &QPushButton::clicked, this, &TIntItemFilter::Open);
    UpdateText();
}

void TIntItemFilter::SetReference(const QString &value)
{
    if (value == FReference)
        return;
    FReference = value;
    UpdateText();
}

void TIntItemFilter::SetItem(const QString &value)
{
    // A new value redraws the label without emitting Confirmed, so an owner that sets the item
    // from code gets no signal.
    if (value == FItem)
        return;
    FItem = value;
    UpdateText();
}

QString TIntItemFilter::ItemName() const
{
    return KeyOf(FItem);
}

QString TIntItemFilter::ItemCaption() const
{
    return ValueOf(FItem);
}

QString TIntItemFilter::Caption() const
{
    const QString item = FItem.isEmpty() ? u'(' + Ln(u"None"_s) + u')'
                                         : FilterItemText(ffNameCaption, ItemName(), ItemCaption());
    return FReference + u":\n"_s + item;
}

void TIntItemFilter::UpdateText()
{
    FLabel->setText(Caption());
    setAccessibleName(Caption());
}

void TIntItemFilter::FilterQuery(QStringList &list) const
{
    if (!FItem.isEmpty())
        list.append(u"FILTER=["_s + FReference + u"].["_s + ItemName() + u']');
}

void TIntItemFilter::ItemQuery(QStringList &list) const
{
    if (!FItem.isEmpty())
        list.append(u"ITEM=["_s + FReference + u"].["_s + ItemName() + u']');
}

void TIntItemFilter::Open()
{
    IItemFilterDialog *dialog = ItemFilterDialog();
    // A null dialog ends the test before the call. False emits nothing here, because the phone
    // page calls Confirm itself after OK.
    if (dialog && dialog->OpenItemFilter(this))
        Confirm();
}

void TIntItemFilter::Confirm()
{
    emit Confirmed();
}
