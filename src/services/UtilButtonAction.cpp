/*
 * Keeps the installed runner in a function-local static built on first use, so installing it works
 * even during static initialisation.
 */
#include "UtilButtonAction.h"

namespace {

TButtonActionRunner &Runner()
{
    static TButtonActionRunner runner;
    return runner;
}

} // namespace

void SetButtonActionRunner(TButtonActionRunner runner)
{
    Runner() = std::move(runner);
}

void RunButtonAction(QObject *sender, TButtonAction action, QString parameter1, QString parameter2)
{
    if (Runner())
        Runner()(sender, action, parameter1, parameter2);
}
