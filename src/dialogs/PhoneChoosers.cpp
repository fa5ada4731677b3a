#include "PhoneChoosers.h"

#include "AppDivision.h"
#include "AppSubtableReference.h"
#include "AppSubtreeReference.h"
#include "AppTreeReference.h"

void TPhoneChoosers::OpenDivision(QObject *sender, const QString &name)
{
    auto *page = new TAppDivisionForm;
    page->LoadDivision(sender, name);
    page->ShowPage();
}

void TPhoneChoosers::OpenSubtable(QObject *object, QObject *sender)
{
    auto *page = new TAppSubtableReferenceForm;
    page->LoadSubtable(object, sender);
    page->ShowPage();
}

void TPhoneChoosers::OpenSubtree(QObject *tree, QObject *sender)
{
    auto *page = new TAppSubtreeReferenceForm;
    page->LoadTree(tree, sender);
    page->ShowPage();
}

void TPhoneChoosers::OpenTree(QObject *tree, QObject *sender)
{
    auto *page = new TAppTreeReferenceForm;
    page->LoadTree(tree, sender);
    page->ShowPage();
}

void RegisterPhoneChoosers()
{
    static TPhoneChoosers choosers;
    SetObjectChoosers(false, &choosers);
}
