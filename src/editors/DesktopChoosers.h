#pragma once

#include "ObjectChoosers.h"

// Opens the desktop's pickers for worksheet buttons and trees: each is loaded with the object and
// its sender, shown modally and freed when it closes.
class TDesktopChoosers : public IObjectChoosers
{
public:
    void OpenDivision(QObject *sender, const QString &name) override;
    void OpenSubtable(QObject *object, QObject *sender) override;
    void OpenSubtree(QObject *tree, QObject *sender) override;
    void OpenTree(QObject *tree, QObject *sender) override;
};

// Makes worksheet buttons and trees of the desktop layout open these pickers; called once at
// start-up (and by tests).
void RegisterDesktopChoosers();
