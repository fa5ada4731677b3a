/*
 * Turns an index of the shared image list into a small picture, taken from the style's standard
 * icons or painted as a white letter on a coloured square; index 0 gives the larger busy ring.
 * StartImage draws afresh at each call and keeps nothing. LazyStartImage makes no picture at all:
 * its icon engine holds the form and the index, and asks the form's MenuImage once Qt wants
 * pixels. The engine then fits the picture to the wanted size and greys it for disabled entries.
 */
#include "StartImages.h"

#include "Start.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "WorkObjects.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

namespace {

// The worksheet and panel kinds, which the palette does not offer.
constexpr int WorksheetImageIndex = 65;
constexpr int PanelImageIndex = 67;

QPixmap GlyphImage(const QString &text, const QColor &color)
{
    QPixmap image(16, 16);
    // A new pixmap holds undefined pixels; without this the corners outside the rounded square
    // would show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // The square was drawn without a pen and so has no outline, but drawText needs one for the
    // letter.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Sized in pixels rather than points, so that the letter fits the 16 pixel square at any
    // screen resolution.
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QPixmap BusyGlyph()
{
    QPixmap image(WaitGlyphSize, WaitGlyphSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 8 pixel pen runs along the middle of the ring's line and reaches 4 pixels beyond this
    // rectangle, so the inset of 8 leaves 4 pixels free at each edge.
    const QRectF ring(8, 8, WaitGlyphSize - 16, WaitGlyphSize - 16);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 8));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(0x1E, 0x6F, 0xC8), 8, Qt::SolidLine, Qt::RoundCap));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock. The arc starts at
    // 90 degrees (twelve o'clock) and the negative span runs 110 degrees clockwise, to 20 degrees
    // past three o'clock.
    painter.drawArc(ring, 90 * 16, -110 * 16);
    return image;
}

} // namespace

QPixmap StartImage(int index)
{
    QStyle *style = QApplication::style();
    const auto standard = [style](QStyle::StandardPixmap pixmap) {
        return style->standardIcon(pixmap).pixmap(16, 16);
    };
    switch (index) {
    case 0:
        return BusyGlyph();
    case FileImageIndex:
        return standard(QStyle::SP_FileIcon);
    case FolderImageIndex:
        return standard(QStyle::SP_DirIcon);
    // Some letters serve more than one index and only the colour tells them apart: D is green
    // here, brown for 49 and red for imDesigner.
    case 36:
        return GlyphImage(QStringLiteral("D"), QColor(0x2E, 0x7D, 0x32));
    case 49: // a fixed dimension
        return GlyphImage(QStringLiteral("D"), QColor(0x8D, 0x6E, 0x63));
    case 50: // a variable of a calculation
        return GlyphImage(QStringLiteral("V"), QColor(0xEF, 0x6C, 0x00));
    case 52: // a command of the calculation catalogue
        return GlyphImage(QStringLiteral("f"), QColor(0x00, 0x83, 0x8F));
    case 51:
        return GlyphImage(QStringLiteral("#"), QColor(0x15, 0x65, 0xC0));
    case 53:
        return GlyphImage(QStringLiteral("T"), QColor(0x6A, 0x1B, 0x9A));
    // The enum runs from 1 to 15 (imDesigner) and the node images start at 17, so one more value
    // fits before two case labels would clash.
    case imNew:
        return standard(QStyle::SP_FileIcon);
    case imOpen:
        return standard(QStyle::SP_DialogOpenButton);
    case imSave:
        return standard(QStyle::SP_DialogSaveButton);
    case imSaveAs:
        return standard(QStyle::SP_DriveFDIcon);
    case imSaveAll:
        return standard(QStyle::SP_DriveHDIcon);
    case imClose:
        return standard(QStyle::SP_DialogCloseButton);
    case imCloseAll:
        return standard(QStyle::SP_DialogDiscardButton);
    case imPrint:
        return GlyphImage(QStringLiteral("P"), QColor(0x55, 0x55, 0x55));
    case imSelectParent:
        return standard(QStyle::SP_ArrowUp);
    case imLogon:
        return GlyphImage(QStringLiteral("L"), QColor(0x2E, 0x7D, 0x32));
    case imRefresh:
        return standard(QStyle::SP_BrowserReload);
    case imTemplate:
        return standard(QStyle::SP_FileDialogDetailedView);
    case imObjects:
        return standard(QStyle::SP_FileDialogListView);
    case imOverview:
        return standard(QStyle::SP_FileDialogContentsView);
    case imDesigner:
        return GlyphImage(QStringLiteral("D"), QColor(0xC6, 0x28, 0x28));
    case WorksheetImageIndex:
        return GlyphImage(QStringLiteral("W"), QColor(0x45, 0x5A, 0x64));
    case PanelImageIndex:
        return GlyphImage(QStringLiteral("P"), QColor(0x45, 0x5A, 0x64));
    default:
        break;
    }
    // The object kinds of the designer's palette, lettered by their captions.
    const QString kind = ObjectKindCaption(index);
    // An index with neither a case nor a caption gives a null pixmap rather than an empty square.
    return kind.isEmpty() ? QPixmap() : GlyphImage(kind.left(1), QColor(0x00, 0x69, 0x7C));
}

namespace {

// An image of the shared list that is made only when it is first painted: the menus and the
// icon bar are not shown at start-up, and making the images would cost start-up time.
class TLazyImageEngine : public QIconEngine
{
public:
    TLazyImageEngine(const TStartForm *host, int index)
        : FHost(host)
        , FIndex(index)
    {
    }

    // Painting goes through pixmap(), so a painted icon and a requested pixmap get the same
    // fitting and the same disabled look.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        // The form may be destroyed before an icon that refers to it; the QPointer is null then
        // and nothing is drawn.
        if (!FHost)
            return {};
        QPixmap image = FHost->MenuImage(FIndex);
        // The proportions stay: a 16 by 16 image wanted at 24 by 20 becomes 20 by 20.
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The style takes its greys from the option's palette, so that has to be set first. The
        // other modes show the plain image.
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            image = QApplication::style()->generatedIconPixmap(mode, image, &option);
        }
        return image;
    }

    // Never more than 16 by 16: a request for 24 by 24 is answered with 16 by 16, one for 12 by 12
    // with 12 by 12.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(mode);
        Q_UNUSED(state);
        return size.boundedTo(QSize(16, 16));
    }

    QIconEngine *clone() const override { return new TLazyImageEngine(FHost, FIndex); }

private:
    QPointer<const TStartForm> FHost;
    int FIndex;
};

} // namespace

QIcon LazyStartImage(const TStartForm *form, int index)
{
    // The icon owns the engine and deletes it with its last copy.
    return QIcon(new TLazyImageEngine(form, index));
}
