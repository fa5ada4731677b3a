#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Forms are built with English texts; before a form is shown its creation passes them through
// the text table and gives its menus the main window's menu images.

// A widget inside a form that owns its own components (a worksheet, a phone page over the main
// window): translating the form does not reach inside it; giving the form its menu images does.
class IFormFrame
{
public:
    virtual ~IFormFrame() = default;
};
#define IFormFrame_iid "Korvel.IFormFrame/3B0F6D0A-7C1E-4E55-9C62-0E6A1D2B9F41"
Q_DECLARE_INTERFACE(IFormFrame, IFormFrame_iid)

// A tab control whose tab texts are names of files, never translated (the tabs of open
// worksheets).
class IUntranslatedTabs
{
public:
    virtual ~IUntranslatedTabs() = default;
};
#define IUntranslatedTabs_iid "Korvel.IUntranslatedTabs/8C2E41F7-5A93-4B0D-A1E6-2F7B9C3D6E18"
Q_DECLARE_INTERFACE(IUntranslatedTabs, IUntranslatedTabs_iid)

// Passes the visible texts of the form and of every component it owns through Ln: its window
// title; the texts of buttons, check boxes, radio buttons, tool buttons and labels; combo box
// items; table headers; tab texts; and, in the desktop layout only, every item of its main
// menu, its menu bars (whose margins then become 1) and its pop-up menus. Components of a
// frame (IFormFrame) inside the form are left to the frame.
void TranslateForm(QWidget *form);
// The same, skipping every component in the list (by identity).
void TranslateComponents(QWidget *form, const QList<const QObject *> &excluded);

// The name of the dynamic property that holds a menu item's image index in the main window's
// shared list of menu images (-1 or missing: no image).
inline constexpr char MenuImageIndexProperty[] = "MenuImageIndex";

// Gives the menus of the form (main menu, menu bars, pop-up menus, also those of frames on it)
// the shared menu images: each item shows the image its index names. Nothing for a form whose
// object name begins with "App" (the phone layout).
void SetMenuImages(QWidget *form);
