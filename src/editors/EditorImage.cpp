/*
 * Lets the user replace the picture of an image object by way of a working copy. LoadImage takes
 * the copy from the object, LoadFile exchanges it for the picture of a file, and both redraw the
 * label through ShowPicture. The object itself is written only in ButtonOkClick, so closing the
 * form in another way leaves it unchanged.
 */
#include "EditorImage.h"

#include "IntImage.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilMessage.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The file dialog's filter: every picture format the program can read.
QString ImageFilter()
{
    // Each readable format becomes one pattern: png and bmp alone would give "Images (*.png
    // *.bmp)", with the first word translated.
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(u"*." + QString::fromLatin1(format));
    return Ln(QStringLiteral("Images")) + u" (" + patterns.join(u' ') + u')';
}

} // namespace

TEditorImageForm::TEditorImageForm()
    : TEditorForm(QStringLiteral("EditorImageForm"), QStringLiteral("Image"), true)
{
    auto *menuBar = new QMenuBar(PanelClient());
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    // Keeps the bar inside the dialog; a native one would move to the system menu bar on macOS.
    menuBar->setNativeMenuBar(false);
    auto *load = new QAction(Ln(QStringLiteral("Load")), this);
    load->setObjectName(QStringLiteral("Load"));
    connect(load, &QAction::triggered, this, &TEditorImageForm::MenuLoadClick);
    menuBar->addAction(load);
    ClientLayout()->addWidget(menuBar);
    // The picture fills a colour box of the colour "Null": nothing is painted behind it, so its
    // transparent parts show the dialog through.
    auto *colorBox = new QWidget(PanelClient());
    colorBox->setObjectName(QStringLiteral("ColorBox"));
    colorBox->setProperty("Color", QStringLiteral("Null"));
    colorBox->setAutoFillBackground(false);
    auto *boxLayout = new QVBoxLayout(colorBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    FLabel = new QLabel(colorBox);
    FLabel->setObjectName(QStringLiteral("Image"));
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setMinimumSize(64, 64);
    // The label offers its own actions as its context menu, so one action serves the menu bar and
    // the right click.
    FLabel->setContextMenuPolicy(Qt::ActionsContextMenu);
    FLabel->addAction(load);
    boxLayout->addWidget(FLabel);
    ClientLayout()->addWidget(colorBox, 1);
    resize(400, 320);
    FormCreate();
}

void TEditorImageForm::LoadImage(TIntImage *image)
{
    FImage = image;
    FPicture = image ? image->Picture() : QImage();
    ShowPicture();
}

void TEditorImageForm::ShowPicture()
{
    FLabel->setPixmap(FPicture.isNull() ? QPixmap() : QPixmap::fromImage(FPicture));
}

void TEditorImageForm::MenuLoadClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), ImageFilter());
    if (!path.isEmpty())
        LoadFile(path);
}

bool TEditorImageForm::LoadFile(const QString &path)
{
    // Loading into a local image keeps FPicture intact when the file cannot be read.
    QImage loaded;
    if (!loaded.load(path)) {
        ShowError(Ln(QStringLiteral("Error loading file.")));
        return false;
    }
    // Taken over before the question, so the answer No keeps the picture as loaded.
    FPicture = loaded;
    if (ConfirmDialog(Ln(QStringLiteral("Convert white to transparent?")),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        PrepareTemplateBitmap(FPicture, true, false);
    ShowPicture();
    return true;
}

void TEditorImageForm::ButtonOkClick()
{
    // The guarded pointer is null when no object was given or when it was destroyed while the form
    // was open.
    if (FImage)
        FImage->SetPicture(FPicture);
    DesignAddModified();
    done(mrOk);
}
