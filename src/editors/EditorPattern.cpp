/*
 * Offers one clickable tile per pattern and writes the chosen one into a named property of an
 * object. The constructor builds the tiles from the enum's meta data and stores each pattern's key
 * text on its label; the event filter reads that key back and passes it to Choose, where "None"
 * ends too. LoadPattern must run first, as it sets the object and property that Choose writes to.
 */
#include "EditorPattern.h"

#include "CellDrawing.h"
#include "UtilDesign.h"
#include "UtilDraw.h"

#include <QGridLayout>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int TileSize = 48;

QPixmap PatternTile(TPattern pattern)
{
    QPixmap pixmap(TileSize, TileSize);
    // A new pixmap has undefined content, so it is filled before painting.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), QBrush(CreatePatternBitmap(pattern)));
    painter.setPen(QColor::fromRgba(0xFF808080));
    // An outline drawn by drawRect extends one pixel beyond the rectangle's size; 47 by 47 keeps
    // the right and bottom edges inside the 48 pixel tile.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

TEditorPatternForm::TEditorPatternForm()
    : TEditorForm(QStringLiteral("EditorPatternForm"), QStringLiteral("Pattern"), false)
{
    RemoveButtonOk();
    AddButtonNone();
    auto *tiles = new QWidget(PanelClient());
    auto *grid = new QGridLayout(tiles);
    const QMetaEnum patterns = QMetaEnum::fromType<TPattern>();
    // Counts tiles, not enum keys, so skipping ptNone leaves no hole in the grid.
    int index = 0;
    for (int i = 0; i < patterns.keyCount(); ++i) {
        const auto pattern = static_cast<TPattern>(patterns.value(i));
        if (pattern == ptNone)
            continue;
        const QString key = QString::fromLatin1(patterns.key(i));
        auto *image = new QLabel(tiles);
        // The two-letter prefix is cut: ptHorizontalDark becomes ImageHorizontalDark. Image()
        // builds the same name to find the tile.
        image->setObjectName(QStringLiteral("Image") + key.mid(2));
        image->setProperty("Pattern", key);
        image->setPixmap(PatternTile(pattern));
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
        // Seven tiles a row: index 9 lands in row 1, column 2.
        grid->addWidget(image, index / 7, index % 7);
        ++index;
    }
    ClientLayout()->addWidget(tiles);
    // Room for two rows of seven, 408 by 188 pixels; patterns beyond fourteen would need a larger
    // size.
    setFixedSize(7 * (TileSize + 6) + 30, 2 * (TileSize + 6) + 80);
    FormCreate();
}

void TEditorPatternForm::LoadPattern(QObject *object, const QString &name)
{
    FObject = object;
    FName = name;
}

QLabel *TEditorPatternForm::Image(const QString &pattern) const
{
    return findChild<QLabel *>(QStringLiteral("Image") + pattern.mid(2));
}

void TEditorPatternForm::Choose(const QString &pattern)
{
    if (FObject)
        FObject->setProperty(FName.toLatin1().constData(), pattern);
    DesignAddModified();
    done(mrOk);
}

void TEditorPatternForm::ButtonNoneClick()
{
    Choose(QStringLiteral("ptNone"));
}

bool TEditorPatternForm::eventFilter(QObject *watched, QEvent *event)
{
    // The property test singles out the tiles. A handled press is consumed; other events go on to
    // the base class.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        watched->property("Pattern").isValid()) {
        Choose(watched->property("Pattern").toString());
        return true;
    }
    return TEditorForm::eventFilter(watched, event);
}
