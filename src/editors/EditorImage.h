#pragma once

#include "EditorFrame.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

class TIntImage;

// The picture of an image object: a copy is shown and replaced by "Load"; OK gives it to the
// image object, Cancel leaves the object as it was.
class TEditorImageForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorImageForm();
    void LoadImage(TIntImage *image);

    void ButtonOkClick() override;
    // "Load": asks for a file and loads it (LoadFile).
    void MenuLoadClick();
    // Loads the file into the picture and asks whether white becomes transparent; a file that
    // cannot be read says so and keeps the picture. False when nothing was loaded.
    bool LoadFile(const QString &path);

    QImage Picture() const { return FPicture; }

private:
    void ShowPicture();

    QPointer<TIntImage> FImage;
    QPointer<QLabel> FLabel;
    QImage FPicture;
};
