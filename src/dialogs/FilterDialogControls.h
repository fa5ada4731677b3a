#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QHBoxLayout;
class QMenu;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Pieces that the filter dialogs build alike.

// The client size of the desktop and phone filter forms as designed.
inline constexpr int DesktopFilterFormWidth = 272;
inline constexpr int PhoneFilterFormWidth = 496;
inline constexpr int PhoneFilterFormHeight = 394;
// Row heights of the lists: one line, and with a second line of details.
inline constexpr int FilterRowHeight = 24;
inline constexpr int FilterDetailRowHeight = 44;

// A menu entry with its component name and, when image is not -1, its image in the shared list
// of menu images.
QAction *NewFilterAction(QObject *parent, const QString &name, const QString &text, int image = -1);

// The OK and Cancel buttons of a filter dialog in their panel: on the desktop a panel of height
// 42 with both buttons (81 x 25) at its right; on the phone a panel of height 48 with two equal
// cells, Cancel left and OK right, each filling its cell. withNone adds a None button: at the
// desktop panel's left, in a first phone cell.
struct TFilterButtonPanel
{
    QPointer<QWidget> Panel;
    QPointer<QPushButton> ButtonNone;
    QPointer<QPushButton> ButtonOk;
    QPointer<QPushButton> ButtonCancel;

    void BuildDesktop(QWidget *parent, bool withNone = false);
    void BuildPhone(QWidget *parent, bool withNone = false);
};

// The desktop form's window: a dialog with title and close button that stays on top, of the
// designed width and the given height. Returns its column layout, without margins or spacing.
QVBoxLayout *SetUpDesktopFilterForm(QWidget *form, int height);
// The phone form at its designed size when it is a window of its own. Returns its column layout,
// without margins or spacing.
QVBoxLayout *SetUpPhoneFilterForm(QWidget *form);

// The phone form's tool bar, 48 high, with the All and None buttons at its left; the form adds
// the rest of its buttons to the bar's layout.
struct TFilterToolBar
{
    QPointer<QWidget> Bar;
    QHBoxLayout *Layout = nullptr;
    QPointer<QPushButton> ButtonAll;
    QPointer<QPushButton> ButtonNone;

    void Build(QWidget *parent);
};

// The desktop form's context menu of its list, with All and None.
struct TFilterPopup
{
    QPointer<QMenu> Menu;
    QPointer<QAction> All;
    QPointer<QAction> None;

    void Build(QWidget *parent);
};

// A tool-bar button of the phone pages, 96 wide.
QPushButton *NewFilterToolButton(QWidget *parent, const QString &name, const QString &text);

// Puts the desktop form's top-left corner on the control's top-left corner (on Windows 7 pixels
// further left), then keeps the form on the screen.
void PlaceFilterForm(QWidget *form, const QWidget *control);
