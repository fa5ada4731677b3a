#pragma once

// Switches design mode in the desktop layout and tells the whole program (mkDesignerChange);
// leaving it empties the design selection. Nothing happens in the phone layout.
void SetDesignMode(bool on);
