#include "WorksheetClasses.h"

#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntLabel.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntSpark.h"
#include "IntSparkColumn.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTile.h"
#include "IntValue.h"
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
            ClassRegistration<TIntSpark>(),         ClassRegistration<TIntSparkColumn>(),
            ClassRegistration<TIntTable>(),         ClassRegistration<TIntTableColumn>(),
            ClassRegistration<TIntTree>(),          ClassRegistration<TIntTreeColumn>(),
            ClassRegistration<TIntTab>(),           ClassRegistration<TIntTabControl>(),
            ClassRegistration<TIntVertScrollBox>(), ClassRegistration<TPrintDialog>(),
            ClassRegistration<TIntTile>(),          ClassRegistration<TIntValue>()};
}

void RegisterWorksheetClasses()
{
    RegisterClasses(WorksheetClassRegistrations());
}
