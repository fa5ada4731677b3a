#pragma once

#include "UtilGlobals.h"
#include "UtilList.h"

#include <QApplication>
#include <QStyle>

// Stands in for the main window's shared image list while a test shows file trees without a main
// window: the folder and file images, registered for the lifetime of the object.
class TFileImagesHost : public IMainWindowHost
{
public:
    TFileImagesHost() { SetMainWindowHost(this); }
    ~TFileImagesHost() override
    {
        if (MainWindowHost() == this)
            SetMainWindowHost(nullptr);
    }
    TFileImagesHost(const TFileImagesHost &) = delete;
    TFileImagesHost &operator=(const TFileImagesHost &) = delete;

    QWidget *HostWindow() const override { return nullptr; }
    QPixmap MenuImage(int index) const override
    {
        QStyle *style = QApplication::style();
        if (index == FolderImageIndex)
            return style->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16);
        if (index == FileImageIndex)
            return style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
        return {};
    }
};
