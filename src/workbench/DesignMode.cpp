/*
 * Leaving design mode clears the selection and closes the content editors before the change is
 * broadcast to receivers.
 */
#include "DesignMode.h"

#include "Messenger.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"

void SetDesignMode(bool on)
{
    if (!DesktopMode)
        return;
    DesignMode = on;
    if (!on) {
        if (GlobalDesignSelection)
            GlobalDesignSelection->Clear();
        CloseContentEditors();
    }
    SendGlobalKind(mkDesignerChange);
}
