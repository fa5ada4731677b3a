/*
 * Keeps a picture as encoded bytes together with its decoded image, paints the image by wrap mode
 * and opacity, and runs a button action from the mouse. SetPicture encodes to PNG and goes through
 * SetBitmap, which replaces bytes and image together, so painting needs no decoding. DesktopMode
 * decides which mouse event starts the action: the press when it is set, otherwise the release.
 */
#include "IntImage.h"

#include "IntLabel.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilGlobals.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

// For a 200x100 picture in a 100x100 control, Fit and Place both scale to 100x50, placed at (0,
// 25). A 40x20 picture stays that size at (30, 40) under Place, while Fit enlarges it to 100x50.
QRectF ImageWrapTarget(TImageWrapMode mode, const QRectF &rect, const QSizeF &picture)
{
    const auto centred = [&rect](const QSizeF &size) {
        return QRectF(rect.left() + (rect.width() - size.width()) / 2,
                      rect.top() + (rect.height() - size.height()) / 2, size.width(),
                      size.height());
    };
    switch (mode) {
    case ImageEnums::Original:
    case ImageEnums::Tile:
        return QRectF(rect.topLeft(), picture);
    case ImageEnums::Stretch:
        return rect;
    case ImageEnums::Center:
        return centred(picture);
    case ImageEnums::Place:
        if (picture.width() <= rect.width() && picture.height() <= rect.height())
            return centred(picture);
        break;
    case ImageEnums::Fit:
        break;
    }
    return centred(picture.scaled(rect.size(), Qt::KeepAspectRatio));
}

TIntImage::TIntImage(QWidget *parent)
    : TControl(parent)
{
    AttachDesignerPopup(this);
}

void TIntImage::SetBitmap(const QByteArray &value)
{
    FBitmap = value;
    // Reset first, so that empty bytes leave a null image and not the previous picture.
    FPicture = QImage();
    if (!FBitmap.isEmpty())
        FPicture.loadFromData(FBitmap); // unreadable data shows the placeholder
    update();
}

void TIntImage::SetPicture(const QImage &image)
{
    QByteArray bytes;
    // A null image leaves the bytes empty, which SetBitmap stores as no picture.
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    SetBitmap(bytes);
}

QString TIntImage::IntOptions() const
{
    return PlainObjectIntOptions();
}

bool TIntImage::Margin() const
{
    return ControlMargin(this);
}

void TIntImage::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntImage::SetOpacity(double value)
{
    // Clamped before the comparison, so setting 1.5 at an opacity of 1 causes no repaint.
    value = std::clamp(value, 0.0, 1.0);
    if (value == FOpacity)
        return;
    FOpacity = value;
    update();
}

void TIntImage::SetWrapMode(TImageWrapMode value)
{
    if (value == FWrapMode)
        return;
    FWrapMode = value;
    update();
}

void TIntImage::Init()
{
    SetAlign(Client);
    SetBitmap(QByteArray());
}

void TIntImage::OpenEditor()
{
    if (!DesignMode || !WorksheetEditors())
        return;
    if (WorksheetEditors()->EditImage(this))
        DesignAddModified();
}

void TIntImage::SetMessenger(const TMessenger &messenger)
{
    if (messenger.Kind() == mkTemplate)
        LoadTemplate();
}

void TIntImage::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    // Works on a shared copy, so the placeholder stays out of FPicture and Picture() remains null.
    QImage picture = FPicture;
    if (picture.isNull())
        DrawEmptyImage(picture); // shown like a picture of its own
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    painter.setOpacity(FOpacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = ImageWrapTarget(FWrapMode, QRectF(rect()), QSizeF(picture.size()));
    // Tiles start at the control's top-left corner at the picture's own size, so the target is not
    // needed here.
    if (FWrapMode == ImageEnums::Tile)
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(picture));
    else
        painter.drawImage(target, picture);
}

void TIntImage::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    if (!DesktopMode)
        return;
    // A press handled by the designer must not run the action as well.
    if (DesignMousePress(this, event))
        return;
    RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntImage::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // Counts as a click only if the press began on this control and the pointer is still inside
    // it; sliding off before the release cancels.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && !DesktopMode)
        RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (DesktopMode)
        OpenEditor();
}

void TIntImage::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}
