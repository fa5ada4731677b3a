#pragma once

#include "IntFrame.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "TreeCellOperations.h"

// Opens the column settings dialogs of record tables and sparkline grids, the settings dialog of
// trees and the saved views dialogs of worksheets in the layout in force: on the desktop the modal
// dialog, freed once it has closed; on the phone the page, which frees itself when closed.
class TViewDialogOpener : public ITableColumnsDialog,
                          public ISparkColumnsDialog,
                          public ITreeSettingsDialog,
                          public IFrameSettingsDialogs
{
public:
    void OpenTableColumns(TIntTable *table) override;
    void OpenSparkColumns(TIntSpark *spark) override;
    void OpenTreeSettings(TIntTree *tree) override;
    void OpenLoadSettings(TIntFrame *frame) override;
    void OpenSaveSettings(TIntFrame *frame) override;
};

// Makes record tables and worksheets open these dialogs; called by RegisterDialogs.
void RegisterViewDialogs();
