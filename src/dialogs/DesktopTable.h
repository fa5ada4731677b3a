#pragma once

#include "DesktopColumns.h"
#include "TableColumnsDialog.h"

// The desktop column settings dialog of a record table ("Customize"): one row per grid column
// with its visibility, grouping, sum, width and sort.
class TDesktopTableForm : public TDesktopColumnsForm
{
    Q_OBJECT

public:
    TDesktopTableForm();

    void LoadTable(TIntTable *table);
    void Load(TIntTable *table) { LoadTable(table); }

    TTableColumnsDialog &Dialog() { return FDialog; }

protected:
    QStringList SettingLabels() const override;
    int EntryCount() const override { return FDialog.ColumnCount(); }
    int FocusEntry() const override { return FDialog.FocusIndex(); }
    void AddColumnEntry(int index) override;
    // The table shows its columns in their new order at once.
    bool MoveColumn(int index, int delta) override;

private:
    TTableColumnsDialog FDialog;
};
