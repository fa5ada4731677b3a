/*
 * Opens a new page for each request to choose a division, subtable, subtree or tree. The four
 * methods differ only in page class and load call; ShowChooser does the rest, and
 * RegisterPhoneChoosers installs the object they are called on.
 */
#include "PhoneChoosers.h"

#include "AppDivision.h"
#include "AppSubtableReference.h"
#include "AppSubtreeReference.h"
#include "AppTreeReference.h"

namespace {

// A new page of the class, loaded, shown without waiting; it frees itself when it closes.
template<typename TPage, typename TLoad>
void ShowChooser(const TLoad &load)
{
    auto *page = new TPage;
    // Loading comes before showing, so the page appears filled. It also runs within this call,
    // which is why the callers' lambdas may capture their arguments by reference.
    load(*page);
    page->ShowPage();
}

} // namespace

void TPhoneChoosers::OpenDivision(QObject *sender, const QString &name)
{
    ShowChooser<TAppDivisionForm>([&](TAppDivisionForm &page) { page.LoadDivision(sender, name); });
}

void TPhoneChoosers::OpenSubtable(QObject *object, QObject *sender)
{
    ShowChooser<TAppSubtableReferenceForm>(
        [&](TAppSubtableReferenceForm &page) { page.LoadSubtable(object, sender); });
}

void TPhoneChoosers::OpenSubtree(QObject *tree, QObject *sender)
{
    ShowChooser<TAppSubtreeReferenceForm>(
        [&](TAppSubtreeReferenceForm &page) { page.LoadTree(tree, sender); });
}

void TPhoneChoosers::OpenTree(QObject *tree, QObject *sender)
{
    ShowChooser<TAppTreeReferenceForm>(
        [&](TAppTreeReferenceForm &page) { page.LoadTree(tree, sender); });
}

void RegisterPhoneChoosers()
{
    // Static because its address is handed over and must stay valid after this function returns.
    static TPhoneChoosers choosers;
    SetObjectChoosers(false, &choosers);
}
