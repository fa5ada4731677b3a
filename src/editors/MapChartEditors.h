#pragma once

// Registers the map chart's designer dialogs (dimension picker, field adder, direct fields and,
// where it exists, the content editor) with the charts library. Called by RegisterEditors.
void RegisterMapChartEditors();
