#pragma once

// Wires the dialogs into the hooks the lower libraries declare: a click on an items or tree
// filter opens its dialog; record tables and worksheets open their column settings and
// saved views dialogs; worksheet buttons and trees on the phone open the chooser pages; record
// tables open their input and text dialogs, single-item filters their item dialog, and charts
// their zoom.
// Called by main() (and the tests) at start-up.
void RegisterDialogs();
