#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QObject;
class QPushButton;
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
// cells, Cancel left and OK right, each filling its cell.
struct TFilterButtonPanel
{
    QPointer<QWidget> Panel;
    QPointer<QPushButton> ButtonOk;
    QPointer<QPushButton> ButtonCancel;

    void BuildDesktop(QWidget *parent);
    void BuildPhone(QWidget *parent);
};

// A tool-bar button of the phone pages, 96 wide.
QPushButton *NewFilterToolButton(QWidget *parent, const QString &name, const QString &text);

// Puts the desktop form's top-left corner on the control's top-left corner (on Windows 7 pixels
// further left), then keeps the form on the screen.
void PlaceFilterForm(QWidget *form, const QWidget *control);
