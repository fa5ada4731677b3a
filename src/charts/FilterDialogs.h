#pragma once

class TIntAttributesFilter;
class TIntFieldFilter;
class TIntItemsFilter;
class TIntTableFilter;
class TIntTreeFilter;

// What the filter objects need of the higher libraries: their runtime dialogs and the designer's
// reference pickers. Those live above this library and register themselves at start-up; without
// a registration a click on a filter opens nothing and a picker counts as cancelled.

// The runtime dialogs of the filters. An implementation chooses the desktop or the phone variant,
// loads the filter into it (LoadFilter) and shows it only when loading succeeded: modally on the
// desktop (then frees it and brings the main window to the front), without waiting on the phone.
// The dialog applies the user's choice through the filter's SetItems (SetItem).
class IFilterDialogs
{
public:
    virtual ~IFilterDialogs() = default;
    virtual void OpenItemsFilter(TIntItemsFilter *filter) = 0;
    virtual void OpenTreeFilter(TIntTreeFilter *filter) = 0;
    virtual void OpenFieldFilter(TIntFieldFilter *filter) = 0;
    virtual void OpenAttributesFilter(TIntAttributesFilter *filter) = 0;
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
    // The pickers below came later than the two above; an implementation that lacks one
    // answers as cancelled (or opens nothing).
    // The field picker of a field filter: writes Reference and FilterKind.
    virtual bool EditFieldFilterReference(TIntFieldFilter *) { return false; }
    // The dimension picker of an attributes filter.
    virtual bool EditAttributesDimensionReference(TIntAttributesFilter *) { return false; }
    // The table picker of a table filter: writes its Table.
    virtual bool EditTableReference(TIntTableFilter *) { return false; }
    // The chooser of a table filter's dimensions, which adds them through AddFilter.
    virtual bool EditTableFilterReference(TIntTableFilter *) { return false; }
    // The table filter's own editor (not modal; one per table filter).
    virtual void OpenTableFilterEditor(TIntTableFilter *) {}
};
// Registers the pickers (none: every picker counts as cancelled). Not owned.
void SetFilterReferenceEditors(IFilterReferenceEditors *editors);
IFilterReferenceEditors *FilterReferenceEditors();
