/*
 * Builds the window around a TAttributesFilterDialog: the form supplies the tree, menus and
 * buttons, and the helper lists the attributes and writes the values. LoadFilter belongs before
 * showing the form, since it sets title and position from the filter and then reports whether the
 * attributes could be listed. OK confirms and closes with mrOk, Cancel closes with mrCancel and
 * leaves the filter unwritten, and both Clear actions end in one handler.
 */
#include "DesktopAttributesFilter.h"

#include "FilterDialogControls.h"
#include "IntAttributesFilter.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The room left of the edits for the attribute names.
constexpr int NameWidth = 150;

} // namespace

TDesktopAttributesFilterForm::TDesktopAttributesFilterForm()
    : TDesktopForm(u"DesktopAttributesFilterForm"_s, true)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpDesktopFilterForm(this, 394);

    FMenuBarAttributes = new QMenuBar(this);
    FMenuBarAttributes->setObjectName(u"MenuBarAttributes"_s);
    FMenuAttributesClear = NewFilterAction(this, u"MenuAttributesClear"_s, u"Clear"_s);
    FMenuBarAttributes->addAction(FMenuAttributesClear);
    layout->setMenuBar(FMenuBarAttributes);

    FTreeAttributes = new QTreeWidget(this);
    FTreeAttributes->setObjectName(u"TreeAttributes"_s);
    FTreeAttributes->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTreeAttributes, 1);

    FPopupAttributes = new QMenu(this);
    FPopupAttributes->setObjectName(u"PopupAttributes"_s);
    FPopupAttributesClear = NewFilterAction(this, u"PopupAttributesClear"_s, u"Clear"_s, 81);
    FPopupAttributes->addAction(FPopupAttributesClear);

    TFilterButtonPanel buttons;
    buttons.BuildDesktop(this);
    FPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FPanelBottom);

    // Needs the tree to exist, because the helper's constructor sets its columns and header at
    // once.
    FDialog = std::make_unique<TAttributesFilterDialog>(FTreeAttributes, NameWidth, false);

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopAttributesFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this,
            &TDesktopAttributesFilterForm::ButtonCancelClick);
    for (QAction *clear : {FMenuAttributesClear.data(), FPopupAttributesClear.data()}) {
        connect(clear, &QAction::triggered, this,
                &TDesktopAttributesFilterForm::MenuAttributesClearClick);
    }
    // The position arrives in viewport coordinates, as for other Qt scroll areas, so it is mapped
    // from the viewport. Mapping it from the tree would shift the menu by the tree's frame.
    connect(FTreeAttributes, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupAttributes->popup(FTreeAttributes->viewport()->mapToGlobal(pos));
    });

    FormCreate();
}

bool TDesktopAttributesFilterForm::LoadFilter(TIntAttributesFilter *filter)
{
    // Tested here as well as in the helper, because the title is read from the filter before the
    // helper sees it.
    if (!filter)
        return false;
    setWindowTitle(filter->Header());
    PlaceFilterForm(this, filter);
    return FDialog->LoadFilter(filter);
}

void TDesktopAttributesFilterForm::ButtonOkClick()
{
    FDialog->Confirm();
    done(mrOk);
}

void TDesktopAttributesFilterForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopAttributesFilterForm::MenuAttributesClearClick()
{
    FDialog->ClearValues();
}
