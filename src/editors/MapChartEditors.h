#pragma once

// Registers the map chart's designer dialogs (content editor, dimension picker, field adder,
// direct fields) with the charts library. Called by RegisterEditors.
void RegisterMapChartEditors();
