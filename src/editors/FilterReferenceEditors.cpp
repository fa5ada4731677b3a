/*
 * Opens the modal pickers for filter references and reports whether they ended with mrOk. The
 * items and attributes filters share one helper, which needs no more than their common base
 * TIntFilterControl and its Reference(). The table filter's own editor differs: it is forwarded to
 * a free function and gives no result.
 */
#include "FilterReferenceEditors.h"

#include "EditorDimensionReference.h"
#include "EditorFieldFilterReference.h"
#include "EditorTableFilter.h"
#include "EditorTableFilterReference.h"
#include "EditorTableReference.h"
#include "EditorTreeFilterReference.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"

namespace {

bool EditDimension(TIntFilterControl *filter)
{
    TEditorDimensionReferenceForm form;
    // Without a filter the form still opens, with an empty reference; the test keeps Reference()
    // from being called on null.
    form.LoadDimension(filter, filter ? filter->Reference() : QString());
    return form.exec() == mrOk;
}

} // namespace

bool TFilterReferenceEditors::EditDimensionReference(TIntItemsFilter *filter)
{
    return EditDimension(filter);
}

bool TFilterReferenceEditors::EditTreeFilterReference(TIntTreeFilter *filter)
{
    TEditorTreeFilterReferenceForm form;
    form.LoadFilter(filter);
    return form.exec() == mrOk;
}

bool TFilterReferenceEditors::EditFieldFilterReference(TIntFieldFilter *filter)
{
    TEditorFieldFilterReferenceForm form;
    form.LoadFilter(filter);
    return form.exec() == mrOk;
}

bool TFilterReferenceEditors::EditAttributesDimensionReference(TIntAttributesFilter *filter)
{
    return EditDimension(filter);
}

bool TFilterReferenceEditors::EditTableReference(TIntTableFilter *container)
{
    TEditorTableReferenceForm form;
    form.LoadTable(container, container ? container->Table() : QString());
    return form.exec() == mrOk;
}

bool TFilterReferenceEditors::EditTableFilterReference(TIntTableFilter *container)
{
    TEditorTableFilterReferenceForm form;
    form.LoadTableFilter(container);
    return form.exec() == mrOk;
}

// The :: is required: the bare name would find this method again and recurse.
void TFilterReferenceEditors::OpenTableFilterEditor(TIntTableFilter *container)
{
    ::OpenTableFilterEditor(container);
}
