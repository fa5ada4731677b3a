#pragma once

// Registers the property editors with the layers below: the dialogs behind the inspector's row
// buttons, the text prompt and the worksheet notes editor. Running it twice changes nothing.
void RegisterEditors();
