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
    image->setMinimumSize(1, 1);
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image->setAlignment(Qt::AlignCenter);
    image->installEventFilter(parent);
    return image;
}

} // namespace

void DrawZoomImage(const TIntChart *chart, QLabel *image, TAlphaColor background)
{
    if (!chart || !image || image->width() <= 0 || image->height() <= 0)
        return;
    image->setUpdatesEnabled(false);
    image->setPixmap(QPixmap::fromImage(chart->RenderImage(image->size(), background)));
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
    FObject = chart;
    DrawZoomImage(FObject, FImage, BackColor);
}

void TDesktopZoomForm::ButtonCloseClick()
{
    done(mrOk);
}

void TDesktopZoomForm::FormClose()
{
    FObject = nullptr;
    TDesktopForm::FormClose();
}

bool TDesktopZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage && event->type() == QEvent::Resize)
        DrawZoomImage(FObject, FImage, BackColor);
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
    FObject = chart;
    WatchObject(chart);
    DrawZoomImage(FObject, FImage, 0xFFFFFFFF);
}

void TAppZoomForm::FormClose()
{
    FObject = nullptr;
    FImage->setEnabled(false);
}

bool TAppZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage) {
        if (event->type() == QEvent::Resize)
            DrawZoomImage(FObject, FImage, 0xFFFFFFFF);
        else if (event->type() == QEvent::MouseButtonRelease)
            close();
    }
    return TAppForm::eventFilter(watched, event);
}

void TChartZoomOpener::ZoomChart(TIntChart *chart)
{
    if (!chart)
        return;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopZoomForm>();
        form->LoadZoom(chart);
        form->exec();
        return;
    }
    chart->setEnabled(false);
    auto *page = new TAppZoomForm;
    page->LoadZoom(chart);
    page->ShowPage();
    chart->setEnabled(true);
}
