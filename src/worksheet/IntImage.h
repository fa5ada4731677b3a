#pragma once

#include "IntControl.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilButtonAction.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

namespace ImageEnums {
Q_NAMESPACE
// How a picture is laid into its control: at its own size in the top-left corner (Original),
// scaled to fit keeping its proportions (Fit), filling the control (Stretch), repeated from the
// top-left corner (Tile), at its own size in the middle (Center), or fitted only when it is
// larger than the control and else at its own size, in the middle (Place).
enum TImageWrapMode
{
    Original,
    Fit,
    Stretch,
    Tile,
    Center,
    Place
};
Q_ENUM_NS(TImageWrapMode)
} // namespace ImageEnums
using ImageEnums::TImageWrapMode;

// Where a picture of the size is drawn in the rectangle by the wrap mode; for Tile the first
// tile's place (the tiles repeat from there).
QRectF ImageWrapTarget(TImageWrapMode mode, const QRectF &rect, const QSizeF &picture);

// The picture object of a worksheet; a press (desktop) or click (phone) runs its action.
class TIntImage : public TControl, public IMessengerReceiver, public ITemplateObject
{
    Q_OBJECT
    Q_PROPERTY(QByteArray Bitmap READ Bitmap WRITE SetBitmap)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)
    Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)
    Q_CLASSINFO("Default.Opacity", "1")
    Q_PROPERTY(ImageEnums::TImageWrapMode WrapMode READ WrapMode WRITE SetWrapMode)
    Q_CLASSINFO("Default.WrapMode", "Fit")

public:
    explicit TIntImage(QWidget *parent = nullptr);

    // The picture as stored: PNG (or any format Qt reads) bytes; empty for none.
    QByteArray Bitmap() const { return FBitmap; }
    void SetBitmap(const QByteArray &value);
    // Stores the picture as PNG.
    void SetPicture(const QImage &image);
    QImage Picture() const { return FPicture; }
    QString IntOptions() const;
    bool Margin() const;
    void SetMargin(bool value);
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }
    // How opaque the picture is drawn, from 0 (invisible) to 1; other values are kept within.
    double Opacity() const { return FOpacity; }
    void SetOpacity(double value);
    TImageWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TImageWrapMode value);

    // A picture just created by the designer: fills its cell and shows the empty placeholder.
    void Init();
    // The picture editor, in design mode only.
    void OpenEditor();
    void LoadTemplate() override {}

    void SetMessenger(const TMessenger &messenger) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QByteArray FBitmap;
    QImage FPicture;
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;
    double FOpacity = 1.0;
    TImageWrapMode FWrapMode = ImageEnums::Fit;
    bool FPressed = false;
};
