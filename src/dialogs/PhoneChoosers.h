#pragma once

#include "ObjectChoosers.h"

// Opens the phone's chooser pages: each is loaded and shown without waiting, and frees itself
// when it closes.
class TPhoneChoosers : public IObjectChoosers
{
public:
    void OpenDivision(QObject *sender, const QString &name) override;
    void OpenSubtable(QObject *object, QObject *sender) override;
    void OpenSubtree(QObject *tree, QObject *sender) override;
    void OpenTree(QObject *tree, QObject *sender) override;
};

// Makes worksheet buttons and trees on the phone open these pages; called once at start-up
// (and by tests).
void RegisterPhoneChoosers();
