#pragma once

class TIntItemsFilter;
class TIntTreeFilter;

// What the filter objects need of the higher libraries: their runtime dialogs and the designer's
// reference pickers. Those live above this library and register themselves at start-up; without
// a registration a click on a filter opens nothing and a picker counts as cancelled.

// The runtime dialogs of the filters. An implementation chooses the desktop or the phone variant,
// loads the filter into it (LoadFilter) and shows it only when loading succeeded: modally on the
// desktop (then frees it and brings the main window to the front), without waiting on the phone.
// The dialog applies the user's choice through the filter's SetItems.
class IFilterDialogs
{
public:
    virtual ~IFilterDialogs() = default;
    virtual void OpenItemsFilter(TIntItemsFilter *filter) = 0;
    virtual void OpenTreeFilter(TIntTreeFilter *filter) = 0;
};
// Registers the dialogs (none: clicks open nothing). Not owned.
void SetFilterDialogs(IFilterDialogs *dialogs);
IFilterDialogs *FilterDialogs();

// The designer's modal pickers of what a filter filters. Each writes the chosen reference into
// the filter's Reference and returns true when the user confirmed.
class IFilterReferenceEditors
{
public:
    virtual ~IFilterReferenceEditors() = default;
    // The dimension picker of an items filter.
    virtual bool EditDimensionReference(TIntItemsFilter *filter) = 0;
    // The dimension-and-tree picker of a tree filter.
    virtual bool EditTreeFilterReference(TIntTreeFilter *filter) = 0;
};
// Registers the pickers (none: every picker counts as cancelled). Not owned.
void SetFilterReferenceEditors(IFilterReferenceEditors *editors);
IFilterReferenceEditors *FilterReferenceEditors();
