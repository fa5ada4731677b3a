/*
 * Shows a chart or waterfall enlarged by having the object render itself at the size of an image
 * label. RenderOf wraps the object in a function that the forms store and call, so drawing does
 * not depend on the object's type. Each form filters the events of its label and draws again on
 * every resize; on the phone a tap on the picture also closes the page. Closing clears the stored
 * function, after which DrawZoomImage does nothing.
 */
#include "ZoomDialog.h"

#include "UtilGlobals.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QLabel *NewImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setObjectName(u"Image"_s);
    // Together with the Ignored policy this lets the label shrink again. Otherwise the size of the
    // picture last set would count as its size hint and hold the window open.
    image->setMinimumSize(1, 1);
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image->setAlignment(Qt::AlignCenter);
    // The parent has to be the form that draws, since its eventFilter gets the label's Resize
    // events.
    image->installEventFilter(parent);
    return image;
}

// Draws the object as long as it exists.
template<class T>
TZoomRender RenderOf(const T *object)
{
    // The QPointer is captured, not the bare pointer: once the object is destroyed the function
    // gives a null image instead of reaching into freed memory.
    return [object = QPointer<const T>(object)](const QSize &size, TAlphaColor background) {
        return object ? object->RenderImage(size, background) : QImage();
    };
}

// The zoom of the layout in force: the desktop dialog, or the phone page while the object
// takes no clicks.
template<class T>
void OpenZoomOf(T *object)
{
    if (!object)
        return;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopZoomForm>();
        form->LoadZoom(object);
        form->exec();
        return;
    }
    // Capturing the plain pointer is enough, because ShowAppZoom calls the function before it
    // returns and does not keep it.
    ShowAppZoom(object, [object](TAppZoomForm &page) { page.LoadZoom(object); });
}

} // namespace

// The object must not be null. It is disabled before the page is built and enabled again once
// ShowPage returns, so further clicks cannot open a second page in between. Loading comes before
// showing, so that the page can already draw when it gets its size.
void ShowAppZoom(QWidget *object, const std::function<void(TAppZoomForm &)> &load)
{
    object->setEnabled(false);
    auto *page = new TAppZoomForm;
    load(*page);
    page->ShowPage();
    object->setEnabled(true);
}

void DrawZoomImage(const TIntChart *chart, QLabel *image, TAlphaColor background)
{
    if (chart)
        DrawZoomImage(RenderOf(chart), image, background);
}

void DrawZoomImage(const TZoomRender &render, QLabel *image, TAlphaColor background)
{
    if (!render || !image || image->width() <= 0 || image->height() <= 0)
        return;
    const QImage drawn = render(image->size(), background);
    // A null image, as from a destroyed object, leaves the last picture in place.
    if (drawn.isNull())
        return;
    image->setUpdatesEnabled(false);
    image->setPixmap(QPixmap::fromImage(drawn));
    image->setUpdatesEnabled(true);
}

TDesktopZoomForm::TDesktopZoomForm()
    : TDesktopForm(u"DesktopZoomForm"_s, true)
{
    setWindowTitle(u"Zoom"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    FImage = NewImage(this);
    layout->addWidget(FImage, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FButtonClose = new QPushButton(u"Close"_s, this);
    FButtonClose->setObjectName(u"ButtonClose"_s);
    buttons->addWidget(FButtonClose);
    layout->addLayout(buttons);
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopZoomForm::ButtonCloseClick);
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TDesktopZoomForm::LoadZoom(TIntChart *chart)
{
    Load(chart, RenderOf(chart));
}

void TDesktopZoomForm::LoadZoom(TIntWaterfall *waterfall)
{
    Load(waterfall, RenderOf(waterfall));
}

void TDesktopZoomForm::Load(QWidget *object, const TZoomRender &render)
{
    FObject = object;
    FRender = render;
    // Draws at the label's present size; when the layout later resizes the label, the event filter
    // draws again to fit.
    DrawZoomImage(FRender, FImage, BackColor);
}

void TDesktopZoomForm::ButtonCloseClick()
{
    done(mrOk);
}

// Clearing the function first means that a resize during or after closing no longer draws.
void TDesktopZoomForm::FormClose()
{
    FObject = nullptr;
    FRender = nullptr;
    TDesktopForm::FormClose();
}

bool TDesktopZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage && event->type() == QEvent::Resize)
        DrawZoomImage(FRender, FImage, BackColor);
    return TDesktopForm::eventFilter(watched, event);
}

TAppZoomForm::TAppZoomForm()
    : TAppForm(u"AppZoomForm"_s)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FImage = NewImage(this);
    layout->addWidget(FImage, 1);
    FormCreate();
}

void TAppZoomForm::LoadZoom(TIntChart *chart)
{
    Load(chart, RenderOf(chart));
}

void TAppZoomForm::LoadZoom(TIntWaterfall *waterfall)
{
    Load(waterfall, RenderOf(waterfall));
}

void TAppZoomForm::Load(QWidget *object, const TZoomRender &render)
{
    FObject = object;
    FRender = render;
    WatchObject(object);
    DrawZoomImage(FRender, FImage, 0xFFFFFFFF);
}

void TAppZoomForm::FormClose()
{
    FObject = nullptr;
    FRender = nullptr;
    FImage->setEnabled(false);
}

bool TAppZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage) {
        // Closing waits for the release, so the tap is complete before the page goes away. Both
        // events still go on to the base class.
        if (event->type() == QEvent::Resize)
            DrawZoomImage(FRender, FImage, 0xFFFFFFFF);
        else if (event->type() == QEvent::MouseButtonRelease)
            close();
    }
    return TAppForm::eventFilter(watched, event);
}

void TChartZoomOpener::ZoomChart(TIntChart *chart)
{
    OpenZoomOf(chart);
}

void TWaterfallZoomOpener::ZoomWaterfall(TIntWaterfall *waterfall)
{
    OpenZoomOf(waterfall);
}
