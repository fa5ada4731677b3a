/*
 * Keeps one pointer for the whole program; a later registration replaces the earlier.
 */
#include "InputDialogs.h"

namespace {

IInputDialogs *RegisteredInputDialogs = nullptr;

} // namespace

void SetInputDialogs(IInputDialogs *dialogs)
{
    RegisteredInputDialogs = dialogs;
}

IInputDialogs *InputDialogs()
{
    return RegisteredInputDialogs;
}
