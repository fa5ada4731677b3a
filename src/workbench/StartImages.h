#pragma once

#include <QIcon>
#include <QPixmap>

class TStartForm;

// Images of the shared list besides the busy glyph (0) and the node images that the panels and
// editors use (17 file, 41 folder, 36 dimension, 49 fixed dimension, 50 variable, 51 number
// field, 52 calculation command, 53 text field).
enum TIconImage
{
    imNew = 1,
    imOpen,
    imSave,
    imSaveAs,
    imSaveAll,
    imClose,
    imCloseAll,
    imPrint,
    imSelectParent,
    imLogon,
    imRefresh,
    imTemplate,
    imObjects,
    imOverview,
    imDesigner
};

// The image of the shared list with that index, drawn from the style's standard icons and
// lettered glyphs (the program ships no image files); empty for an index without one.
QPixmap StartImage(int index);

// An icon of the shared list that the window draws (and keeps) only when it is first painted.
QIcon LazyStartImage(const TStartForm *form, int index);
