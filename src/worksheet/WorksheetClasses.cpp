#include "WorksheetClasses.h"

#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntLabel.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntVertScrollBox.h"
#include "PrintDialog.h"

QList<TClassRegistration> WorksheetClassRegistrations()
{
    return {ClassRegistration<TIntButton>(),        ClassRegistration<TIntFrame>(),
            ClassRegistration<TIntGrid>(),          ClassRegistration<TIntImage>(),
            ClassRegistration<TIntLabel>(),         ClassRegistration<TIntLine>(),
            ClassRegistration<TIntPanel>(),         ClassRegistration<TIntPanelSplitter>(),
            ClassRegistration<TIntTable>(),         ClassRegistration<TIntTableColumn>(),
            ClassRegistration<TIntTree>(),          ClassRegistration<TIntTreeColumn>(),
            ClassRegistration<TIntTab>(),           ClassRegistration<TIntTabControl>(),
            ClassRegistration<TIntVertScrollBox>(), ClassRegistration<TPrintDialog>()};
}

void RegisterWorksheetClasses()
{
    RegisterClasses(WorksheetClassRegistrations());
}
