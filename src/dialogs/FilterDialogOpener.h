#pragma once

#include "FilterDialogs.h"

// Opens the runtime dialogs of the filters in the layout in force: on the
// desktop the modal dialog, which is freed once it has closed (also when it could not be
// loaded), after which the main window comes to the front; on the phone the page, which frees
// itself when closed and is closed at once when it could not be loaded.
class TFilterDialogOpener : public IFilterDialogs
{
public:
    void OpenItemsFilter(TIntItemsFilter *filter) override;
    void OpenTreeFilter(TIntTreeFilter *filter) override;
    void OpenFieldFilter(TIntFieldFilter *filter) override;
    void OpenAttributesFilter(TIntAttributesFilter *filter) override;
};

// Makes the filter objects open these dialogs; called once at start-up (and by tests).
void RegisterFilterDialogs();
