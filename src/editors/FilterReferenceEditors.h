#pragma once

#include "FilterDialogs.h"

// The designer's pickers that the filter objects open right after they were dropped: each is
// the modal picker the inspector opens for the same property, and counts as confirmed on OK.
class TFilterReferenceEditors : public IFilterReferenceEditors
{
public:
    bool EditDimensionReference(TIntItemsFilter *filter) override;
    bool EditTreeFilterReference(TIntTreeFilter *filter) override;
    bool EditFieldFilterReference(TIntFieldFilter *filter) override;
    bool EditAttributesDimensionReference(TIntAttributesFilter *filter) override;
    bool EditTableReference(TIntTableFilter *container) override;
    bool EditTableFilterReference(TIntTableFilter *container) override;
    void OpenTableFilterEditor(TIntTableFilter *container) override;
};
