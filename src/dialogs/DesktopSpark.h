#pragma once

#include "DesktopColumns.h"
#include "SparkColumnsDialog.h"

// The desktop column settings dialog of a sparkline grid ("Customize"): one row per grid column
// with its visibility and width.
class TDesktopSparkForm : public TDesktopColumnsForm
{
    Q_OBJECT

public:
    TDesktopSparkForm();

    void LoadSpark(TIntSpark *spark);
    void Load(TIntSpark *spark) { LoadSpark(spark); }

    TSparkColumnsDialog &Dialog() { return FDialog; }

protected:
    QStringList SettingLabels() const override;
    int EntryCount() const override { return FDialog.ColumnCount(); }
    int FocusEntry() const override { return FDialog.FocusIndex(); }
    void AddColumnEntry(int index) override;
    bool MoveColumn(int index, int delta) override;

private:
    TSparkColumnsDialog FDialog;
};
