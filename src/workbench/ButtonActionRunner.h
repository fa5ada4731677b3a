#pragma once

#include "UtilButtonAction.h"

#include <QPointer>

class TDesignTabControl;
class TStartForm;

// What the program does when a button, a picture or another object with an action is clicked.
// The targets are looked up by name among the objects of the sender's worksheet; a missing
// target, or one the action cannot use, is skipped without a word.
class TWorkbenchButtonActions
{
public:
    // The main window whose tab control opens and closes worksheets and whose refresh command
    // refreshes; it may be built after this is made.
    explicit TWorkbenchButtonActions(TStartForm *form);

    void Run(QObject *sender, TButtonAction action, const QString &parameter1,
             const QString &parameter2) const;

    // The steps of a scroll action for a grid of that size.
    static QPoint ScrollStep(TButtonAction action, const QSize &size);

private:
    QPointer<TStartForm> FForm;

    TDesignTabControl *Tabs() const;

    void Open(const QString &fileName, bool exclusive) const;
    void Start(QObject *sender) const;
};
