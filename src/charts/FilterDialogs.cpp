#include "FilterDialogs.h"

namespace {

// Registered once at start-up by the libraries above; never owned here.
IFilterDialogs *Dialogs = nullptr;
IFilterReferenceEditors *ReferenceEditors = nullptr;

} // namespace

void SetFilterDialogs(IFilterDialogs *dialogs)
{
    Dialogs = dialogs;
}

IFilterDialogs *FilterDialogs()
{
    return Dialogs;
}

void SetFilterReferenceEditors(IFilterReferenceEditors *editors)
{
    ReferenceEditors = editors;
}

IFilterReferenceEditors *FilterReferenceEditors()
{
    return ReferenceEditors;
}
