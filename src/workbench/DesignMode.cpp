#include "DesignMode.h"

#include "Messenger.h"
#include "UtilGlobals.h"

void SetDesignMode(bool on)
{
    if (!DesktopMode)
        return;
    DesignMode = on;
    if (!on && GlobalDesignSelection)
        GlobalDesignSelection->Clear();
    SendGlobalKind(mkDesignerChange);
}
