#pragma once

#include "DesignFileForm.h"

// The open dialog: picks an existing file below the root folder. "None" (only when asked for)
// hands back an empty name.
class TDesignLoadFileForm : public TDesignFileForm
{
    Q_OBJECT

public:
    TDesignLoadFileForm();

    // Opens in the folder of the focus file (the root for an empty one); withNone keeps the
    // "None" button.
    void LoadFile(const QString &root, const QString &focus, bool withNone);

    void ButtonOkClick() override;
    void ButtonNoneClick();

    QPushButton *ButtonNone() const { return FButtonNone; }

protected:
    void FileDoubleClick(QTreeWidgetItem *item) override;

private:
    QPointer<QPushButton> FButtonNone;
};
