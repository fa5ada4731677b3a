/*
 * Fills in the main window's hooks that open the information and password dialogs and the two
 * phone pages.
 */
#include "StartPages.h"

#include "AppLoadFile.h"
#include "AppSettings.h"
#include "DesktopEditPassword.h"
#include "DesktopInfo.h"
#include "StartCommands.h"

void RegisterStartPages()
{
    // Changes a copy of the present hooks and sets it back, so hooks not named here keep their
    // values.
    TStartHooks hooks = StartHooks();
    hooks.Info = [] {
        TDesktopInfoForm form;
        form.exec();
    };
    hooks.EditPassword = [] {
        TDesktopEditPasswordForm form;
        form.exec();
    };
    hooks.AppSettings = [] {
        // A page on the heap outlives this call, unlike the dialogs above.
        auto *page = new TAppSettingsForm;
        page->ShowPage();
    };
    hooks.AppLoadFile = [](const QString &root, const QString &file) {
        auto *page = new TAppLoadFileForm;
        page->LoadFile(root, file);
        page->ShowPage();
    };
    SetStartHooks(hooks);
}
