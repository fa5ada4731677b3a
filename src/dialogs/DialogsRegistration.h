#pragma once

// Wires the dialogs into the hooks the lower libraries declare: a click on an items or tree
// filter opens its dialog; record tables and worksheets open their column settings and
// saved views dialogs; worksheet buttons and trees on the phone open the chooser pages.
// Called by main() (and the tests) at start-up.
void RegisterDialogs();
