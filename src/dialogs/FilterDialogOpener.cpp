/*
 * Opens the dialog of a filter object as a modal desktop form or as a phone page, depending on
 * DesktopMode. The four overrides differ only in the form types they hand to one template, which
 * loads the filter and then shows the form or discards it. RegisterFilterDialogs passes the one
 * opener to SetFilterDialogs.
 */
#include "FilterDialogOpener.h"

#include "AppAttributesFilter.h"
#include "AppFieldFilter.h"
#include "AppItemsFilter.h"
#include "AppTreeFilter.h"
#include "DesktopAttributesFilter.h"
#include "DesktopFieldFilter.h"
#include "DesktopItemsFilter.h"
#include "DesktopTreeFilter.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "UtilGlobals.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

void BringMainWindowToFront()
{
    IMainWindowHost *host = MainWindowHost();
    if (QWidget *window = host ? host->HostWindow() : nullptr) {
        window->raise();
        window->activateWindow();
    }
}

template<typename TDesktop, typename TApp, typename TFilter>
void OpenFilterDialog(TFilter *filter)
{
    // A fixed filter opens nothing, and the main window is not raised either.
    if (!filter || filter->Fixed())
        return;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktop>();
        if (form->LoadFilter(filter))
            form->exec();
        // Reached also when loading failed and exec was skipped.
        BringMainWindowToFront();
        return;
    }
    QPointer<TApp> page = new TApp;
    if (page->LoadFilter(filter))
        page->ShowPage();
    else
        page->close();
}

} // namespace

void TFilterDialogOpener::OpenItemsFilter(TIntItemsFilter *filter)
{
    OpenFilterDialog<TDesktopItemsFilterForm, TAppItemsFilterForm>(filter);
}

void TFilterDialogOpener::OpenTreeFilter(TIntTreeFilter *filter)
{
    OpenFilterDialog<TDesktopTreeFilterForm, TAppTreeFilterForm>(filter);
}

void TFilterDialogOpener::OpenFieldFilter(TIntFieldFilter *filter)
{
    OpenFilterDialog<TDesktopFieldFilterForm, TAppFieldFilterForm>(filter);
}

void TFilterDialogOpener::OpenAttributesFilter(TIntAttributesFilter *filter)
{
    OpenFilterDialog<TDesktopAttributesFilterForm, TAppAttributesFilterForm>(filter);
}

void RegisterFilterDialogs()
{
    // Static, because the registered pointer must stay valid after this function returns.
    static TFilterDialogOpener opener;
    SetFilterDialogs(&opener);
}
