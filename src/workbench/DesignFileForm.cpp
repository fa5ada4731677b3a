/*
 * Runs a folder browser from two values, a root and a list of folder names below it. Stepping into
 * a folder, Back and Root each change that list and then call FillTree, which rebuilds the tree
 * and the path line from it. A double-click on a file goes to the subclass, which ends the dialog
 * through Choose. The subclass sets the root and the path before its first FillTree.
 */
#include "DesignFileForm.h"

#include "LogonControls.h"
#include "UtilGlobals.h"
#include "WorkFiles.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TDesignFileForm::TDesignFileForm(const QString &name, const QString &caption)
    : TDesktopForm(name, true)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(272, 394);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMenuBarFiles = new QMenuBar(this);
    FMenuBarFiles->setObjectName(QStringLiteral("MenuBarFiles"));
    // Keeps the bar inside this dialog on platforms that would otherwise move it to the system's
    // global menu bar.
    FMenuBarFiles->setNativeMenuBar(false);
    FMenuFilesBack = FMenuBarFiles->addAction(QStringLiteral("Back"));
    FMenuFilesBack->setObjectName(QStringLiteral("MenuFilesBack"));
    FMenuFilesRoot = FMenuBarFiles->addAction(QStringLiteral("Root"));
    FMenuFilesRoot->setObjectName(QStringLiteral("MenuFilesRoot"));
    layout->addWidget(FMenuBarFiles);

    FPopupFiles = new QMenu(this);
    FPopupFiles->setObjectName(QStringLiteral("PopupFiles"));
    QAction *popupBack = FPopupFiles->addAction(QStringLiteral("Back"));
    popupBack->setObjectName(QStringLiteral("PopupFilesBack"));
    QAction *popupRoot = FPopupFiles->addAction(QStringLiteral("Root"));
    popupRoot->setObjectName(QStringLiteral("PopupFilesRoot"));

    FEditPath = new QLineEdit(this);
    FEditPath->setObjectName(QStringLiteral("EditPath"));
    // The path line only displays; the folder changes through the tree and the menus, so the text
    // cannot drift from FPath.
    FEditPath->setEnabled(false);
    FEditPath->setAlignment(Qt::AlignCenter);
    layout->addWidget(FEditPath);

    FTreeFiles = new QTreeWidget(this);
    FTreeFiles->setObjectName(QStringLiteral("TreeFiles"));
    FTreeFiles->setHeaderHidden(true);
    FTreeFiles->setColumnCount(1);
    FTreeFiles->setRootIsDecorated(false);
    FTreeFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    FTreeFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTreeFiles, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    FBottomLayout = new QVBoxLayout(bottom);
    FBottomLayout->setContentsMargins(8, 8, 8, 8);
    auto *buttons = new QHBoxLayout;
    FButtonsLayout = buttons;
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), bottom);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), bottom);
    buttons->addStretch();
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    // The button row goes in last; a subclass that wants a control above it has to insert it
    // before this item instead of appending it.
    FBottomLayout->addLayout(buttons);
    layout->addWidget(bottom);

    connect(FMenuFilesBack, &QAction::triggered, this, &TDesignFileForm::MenuFilesBackClick);
    connect(FMenuFilesRoot, &QAction::triggered, this, &TDesignFileForm::MenuFilesRootClick);
    connect(popupBack, &QAction::triggered, this, &TDesignFileForm::MenuFilesBackClick);
    connect(popupRoot, &QAction::triggered, this, &TDesignFileForm::MenuFilesRootClick);
    connect(FTreeFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // A scroll area such as the tree reports this point in viewport coordinates, so the
        // viewport has to do the mapping; the tree itself would be off by its frame.
        FPopupFiles->popup(FTreeFiles->viewport()->mapToGlobal(point));
    });
    connect(FTreeFiles, &QTreeWidget::itemDoubleClicked, this, &TDesignFileForm::TreeFilesDblClick);
    // ButtonOkClick is virtual, so this connection made in the base class reaches the subclass's
    // override.
    connect(FButtonOk, &QPushButton::clicked, this, &TDesignFileForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesignFileForm::ButtonCancelClick);
}

void TDesignFileForm::FillTree()
{
    FillFileTree(FTreeFiles, FRoot, FPath);
    // For the list "Sales", "2024" the line shows Sales\2024; at the root it is empty.
    FEditPath->setText(FPath.join(u'\\'));
}

void TDesignFileForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesignFileForm::MenuFilesBackClick()
{
    // removeLast must not be called on an empty list, and the root has no folder above it to show.
    if (FPath.isEmpty())
        return;
    FPath.removeLast();
    FillTree();
}

void TDesignFileForm::MenuFilesRootClick()
{
    FPath.clear();
    FillTree();
}

void TDesignFileForm::TreeFilesDblClick(QTreeWidgetItem *item)
{
    switch (FileItemTagOf(item)) {
    case FolderItemTag:
        // The name is copied out of the item before FillTree refills the tree that the item
        // belongs to.
        FPath.append(item->text(0));
        FillTree();
        break;
    case WorksheetItemTag:
        FileDoubleClick(item);
        break;
    default:
        break;
    }
}

void TDesignFileForm::Choose(const QString &path)
{
    // Stored before done ends the dialog, so the opener finds it when exec returns.
    DialogResultText = path;
    done(mrOk);
}
