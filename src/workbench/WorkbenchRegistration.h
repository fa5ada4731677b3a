#pragma once

class TStartForm;

// Wires the workbench into the hooks the lower libraries declare: the design selection and the
// side-panel fly-out the globals make, and the main window as the bus's main window, the host of
// message boxes and menu images, the tabs of open worksheets and the designer pop-up of every
// worksheet object; and the dialogs and pages of the main window's commands. Called by main() (and
// the tests) between making the window and building it.
void RegisterWorkbench(TStartForm &form);
