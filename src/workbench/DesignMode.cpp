#include "DesignMode.h"

#include "DesignSelection.h"
#include "Messenger.h"
#include "UtilGlobals.h"

void SetDesignMode(bool on)
{
    if (!DesktopMode)
        return;
    DesignMode = on;
    if (!on && GlobalDesignSelection)
        GlobalDesignSelection->Clear();
    if (!on && DesignSelection() && DesignSelection()->Inspector())
        DesignSelection()->Inspector()->CloseEditors();
    SendGlobalKind(mkDesignerChange);
}
