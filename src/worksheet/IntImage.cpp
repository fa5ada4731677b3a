#include "IntImage.h"

#include "IntLabel.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilGlobals.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

TIntImage::TIntImage(QWidget *parent)
    : TControl(parent)
{
    AttachDesignerPopup(this);
}

void TIntImage::SetBitmap(const QByteArray &value)
{
    FBitmap = value;
    FPicture = QImage();
    if (!FBitmap.isEmpty())
        FPicture.loadFromData(FBitmap); // unreadable data shows the placeholder
    update();
}

void TIntImage::SetPicture(const QImage &image)
{
    QByteArray bytes;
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
    QImage picture = FPicture;
    if (picture.isNull())
        DrawEmptyImage(picture); // shown like a picture of its own
    DrawFittedImage(painter, QRectF(rect()), picture);
}

void TIntImage::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    if (!DesktopMode)
        return;
    if (DesignMousePress(this, event))
        return;
    RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntImage::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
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
