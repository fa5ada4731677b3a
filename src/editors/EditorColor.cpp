/*
 * Lets the user pick a colour with alpha, either in a tabbed dialog or from a small grid of tiles.
 * In the tabbed dialog the named list, the swatches, the colour panel and the text field all lead
 * to SetPanelColor, which keeps panel, text and preview in step. LoadColor sets the starting
 * colour and OK compares the choice with it. Recent colours and the last tab are read from the
 * settings in the constructor and written back in FormClose. Swatches only report their colour;
 * the form that made them decides what a click does.
 */
#include "EditorColor.h"

#include "Language.h"
#include "RegistryIni.h"
#include "UtilColor.h"
#include "UtilColorText.h"
#include "UtilGlobals.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Fills four rows of ten on the Recent page; the settings are read and written with the same
// limit.
constexpr int RecentCount = 40;
const QString Section = QStringLiteral("EditorColorForm");

// The design tab: rows 1 and 3 to 7 and 9, ten columns each.
constexpr TAlphaColor DesignRows[7][10] = {
    {0xFFFFFFFF, 0xFF000000, 0xFF8CB4D2, 0xFF8B0000, 0xFFFF0000, 0xFF0000FF, 0xFF2F6B55, 0xFF800080,
     0xFF00FFFF, 0xFF00A5FF},
    {0xFFF2F2F2, 0xFF808080, 0xFFE6EFF6, 0xFFE8BABA, 0xFFFFCCCC, 0xFFCCCCFF, 0xFFC8E1D8, 0xFFE6B8E6,
     0xFFCCFFFF, 0xFFCCEDFF},
    {0xFFD9D9D9, 0xFF595959, 0xFFCDDFED, 0xFFD17D7D, 0xFFFF9999, 0xFF9999FF, 0xFF98C4B4, 0xFFCC7ACC,
     0xFF99FFFF, 0xFF99DBFF},
    {0xFFBFBFBF, 0xFF404040, 0xFFB6D0E4, 0xFFB94A4A, 0xFFFF6666, 0xFF6666FF, 0xFF6EA692, 0xFFB348B3,
     0xFF66FFFF, 0xFF66C9FF},
    {0xFFA6A6A6, 0xFF262626, 0xFF4F7C9E, 0xFF680000, 0xFFBF0000, 0xFF0000BF, 0xFF1A503C, 0xFF600060,
     0xFF00BFBF, 0xFF007CBF},
    {0xFF808080, 0xFF0D0D0D, 0xFF234B69, 0xFF450000, 0xFF800000, 0xFF000080, 0xFF0C3627, 0xFF400040,
     0xFF008080, 0xFF005380},
    {0xFFC00000, 0xFFFF0000, 0xFFFFC000, 0xFFFFFF00, 0xFF92D050, 0xFF00B050, 0xFF00B0F0, 0xFF0070C0,
     0xFF002060, 0xFF7030A0},
};
// Maps an index of DesignRows to its row on the page. The skipped rows 2 and 8 leave gaps that set
// off the first and last lines; index 1 lands on row 3.
constexpr int DesignRowNumbers[7] = {1, 3, 4, 5, 6, 7, 9};

const QString OpaqueWhiteText()
{
    return AlphaColorToString(0xFFFFFFFF);
}

} // namespace

const QList<TAlphaColor> &OfficePalette()
{
    static const QList<TAlphaColor> palette = ColorSchemaPalette(csColorful1);
    return palette;
}

const QList<TNamedColor> &TilePalette()
{
    // The tile scheme's colours under the names designers know them by.
    static const QList<TNamedColor> palette = [] {
        static constexpr const char16_t *names[] = {
            u"Lime",   u"Green", u"Emberald", u"Teal",    u"Cyan",  u"Cobalt", u"Indigo",
            u"Violet", u"Pink",  u"Magenta",  u"Crimson", u"Red",   u"Orange", u"Amber",
            u"Yellow", u"Brown", u"Olive",    u"Steel",   u"Mauve", u"Taupe"};
        const QList<TAlphaColor> colors = ColorSchemaPalette(csTiles);
        QList<TNamedColor> named;
        // Names and colours are paired by position, so the order of the names matters. The loop
        // stops at the shorter list, and a colour beyond the last name is left out.
        for (qsizetype i = 0; i < colors.size() && i < qsizetype(std::size(names)); ++i)
            named.append({names[i], colors.at(i)});
        return named;
    }();
    return palette;
}

const QList<TNamedColor> &OfficeNamedColors()
{
    static const QList<TNamedColor> colors = {{u"Office Green", 0xFF00B050},
                                              {u"Office Yellow", 0xFFFFC100},
                                              {u"Office Red", 0xFFC00000},
                                              {u"Office Blue", 0xFF0070C0}};
    return colors;
}

// The first match wins, so a colour found in several lists takes its office number before a tile
// or office name. Numbers start at one: index 4 is shown as "Office 5". The comparison includes
// alpha, so a translucent variant of a listed colour falls through to its plain text.
QString ColorDisplayName(TAlphaColor color)
{
    const qsizetype office = OfficePalette().indexOf(color);
    if (office >= 0)
        return Ln(QStringLiteral("Office")) + u' ' + QString::number(office + 1);
    for (const TNamedColor &tile : TilePalette()) {
        if (tile.Color == color)
            return Ln(QStringLiteral("Tile")) + u' ' + QString::fromUtf16(tile.Name);
    }
    for (const TNamedColor &named : OfficeNamedColors()) {
        if (named.Color == color)
            return Ln(QString::fromUtf16(named.Name));
    }
    return AlphaColorToString(color);
}

TColorSwatch::TColorSwatch(TAlphaColor color, QWidget *parent)
    : QFrame(parent)
    , FColor(color)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(ColorDisplayName(color));
}

void TColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(FColor));
    painter.setPen(QColor::fromRgba(0xFF808080));
    // The outline is drawn one pixel beyond the rectangle's size at the right and bottom, so it is
    // shrunk by one; otherwise those two edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked(FColor);
}

void TColorSwatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a normal press before the double click, so Clicked has already been emitted for
    // the same swatch when this signal follows.
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked(FColor);
}

TEditorColorForm::TEditorColorForm()
    : TEditorForm(QStringLiteral("EditorColorForm"), QStringLiteral("Color"), false)
{
    FTabControl = new QTabWidget(PanelClient());
    FTabControl->setObjectName(QStringLiteral("TabControl"));
    ClientLayout()->addWidget(FTabControl, 1);

    auto *standard = new QWidget;
    standard->setObjectName(QStringLiteral("TabStandard"));
    auto *standardLayout = new QVBoxLayout(standard);
    FColorListBox = new QListWidget(standard);
    FColorListBox->setObjectName(QStringLiteral("ColorListBox"));
    for (const QString &name : QColor::colorNames()) {
        auto *item = new QListWidgetItem(name, FColorListBox);
        // The number is what the selection handler reads back, with alpha in the top byte: "red"
        // is stored as 0xFFFF0000. The decoration role only draws the sample beside the name.
        item->setData(Qt::UserRole, QColor(name).rgba());
        item->setData(Qt::DecorationRole, QColor(name));
    }
    standardLayout->addWidget(FColorListBox);
    FTabControl->addTab(standard, QStringLiteral("Standard"));
    // FPages must stay in tab order, because pages are addressed by number: FillSwatches fills 1
    // to 4, while 0 is the named list and 5 the custom page.
    FPages.append(standard);
    FPages.append(NewSwatchPage(QStringLiteral("TabDesign"), QStringLiteral("Design")));
    FPages.append(NewSwatchPage(QStringLiteral("TabOffice"), QStringLiteral("Office")));
    FPages.append(NewSwatchPage(QStringLiteral("TabTiles"), QStringLiteral("Tiles")));
    FPages.append(NewSwatchPage(QStringLiteral("TabRecent"), QStringLiteral("Recent")));

    auto *custom = new QWidget;
    custom->setObjectName(QStringLiteral("TabCustom"));
    auto *customLayout = new QVBoxLayout(custom);
    FColorPanel = new QColorDialog(custom);
    FColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    // Turns the dialog into an ordinary child widget inside the page. It also has to be Qt's own
    // dialog, as a native one could not be embedded, and it needs no buttons since the form has
    // its own.
    FColorPanel->setWindowFlags(Qt::Widget);
    FColorPanel->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel |
                            QColorDialog::DontUseNativeDialog);
    customLayout->addWidget(FColorPanel);
    // Enter in the colour text commits it; it must not press a button of the panel (one of
    // them picks a colour off the screen).
    for (QPushButton *button : FColorPanel->findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    FEditColor = new QLineEdit(custom);
    FEditColor->setObjectName(QStringLiteral("EditColor"));
    customLayout->addWidget(FEditColor);
    FTabControl->addTab(custom, QStringLiteral("Custom"));
    FPages.append(custom);

    auto *previews = new QWidget(PanelClient());
    auto *grid = new QGridLayout(previews);
    FLabelCurrent = new QLabel(previews);
    FLabelCurrent->setObjectName(QStringLiteral("LabelCurrent"));
    FLabelNew = new QLabel(previews);
    FLabelNew->setObjectName(QStringLiteral("LabelNew"));
    FEditCurrent = new QWidget(previews);
    FEditCurrent->setObjectName(QStringLiteral("EditCurrent"));
    FEditNew = new QWidget(previews);
    FEditNew->setObjectName(QStringLiteral("EditNew"));
    for (QWidget *preview : {FEditCurrent.data(), FEditNew.data()}) {
        preview->setFixedHeight(28);
        // Without this the Window colour that ShowPreview sets in the palette would not be
        // painted.
        preview->setAutoFillBackground(true);
    }
    grid->addWidget(FLabelCurrent, 0, 0);
    grid->addWidget(FLabelNew, 0, 1);
    grid->addWidget(FEditCurrent, 1, 0);
    grid->addWidget(FEditNew, 1, 1);
    ClientLayout()->addWidget(previews);
    setFixedSize(470, 520);

    connect(FColorPanel, &QColorDialog::currentColorChanged, this, [this](const QColor &color) {
        if (!FUpdate)
            SetPanelColor(color.rgba());
    });
    // Only text typed by the user counts: setText clears the modified flag, so leaving the field
    // with a display name such as "Office 5" in it does not parse that name as a colour.
    connect(FEditColor, &QLineEdit::editingFinished, this, [this] {
        // Text that names no colour gives black.
        if (FEditColor->isModified()) {
            FEditColor->setModified(false);
            SetPanelColor(StringToAlphaColor(FEditColor->text()));
        }
    });
    connect(FColorListBox, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && !FUpdate)
            SetPanelColor(item->data(Qt::UserRole).toUInt());
    });
    connect(FColorListBox, &QListWidget::itemDoubleClicked, this, &TEditorColorForm::ButtonOkClick);

    // All slots are filled, the missing ones with opaque white, so the list is complete before
    // FillSwatches reads it.
    TRegistryIni settings(SettingsFileName);
    for (int i = 0; i < RecentCount; ++i)
        FRecent.append(
            settings.ReadString(Section, QStringLiteral("Color%1").arg(i), OpaqueWhiteText()));
    FillSwatches();
    const int tab = settings.ReadInteger(Section, QStringLiteral("Tab"), 1);
    // A stored index outside the existing tabs falls back to 1, the design page, which is also the
    // default when nothing is stored.
    FTabControl->setCurrentIndex(tab >= 0 && tab < FTabControl->count() ? tab : 1);
    FormCreate();
}

QWidget *TEditorColorForm::NewSwatchPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    FTabControl->addTab(page, caption);
    return page;
}

void TEditorColorForm::AddSwatch(QWidget *page, int column, int row, TAlphaColor color)
{
    auto *swatch = new TColorSwatch(color, page);
    // Columns and rows count from one and are placed without a layout, 44 by 27 pixels apart.
    // Column 3, row 5 gives x = 2 * 44 + 8 = 96 and y = 4 * 27 + 8 = 116.
    swatch->setGeometry((column - 1) * 44 + 8, (row - 1) * 27 + 8, 40, 24);
    connect(swatch, &TColorSwatch::Clicked, this, &TEditorColorForm::SetPanelColor);
    connect(swatch, &TColorSwatch::DoubleClicked, this, [this](TAlphaColor color) {
        SetPanelColor(color);
        ButtonOkClick();
    });
}

void TEditorColorForm::FillSwatches()
{
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 10; ++c)
            AddSwatch(FPages.at(1), c + 1, DesignRowNumbers[r], DesignRows[r][c]);
    }
    // The office palette must hold at least 30 colours, shown as three rows of ten. Entry 17 goes
    // to column 8, row 2.
    for (int i = 0; i < 30; ++i)
        AddSwatch(FPages.at(2), i % 10 + 1, i / 10 + 1, OfficePalette().at(i));
    // Row 4 stays empty to separate the named colours from the palette above.
    for (int i = 0; i < OfficeNamedColors().size(); ++i)
        AddSwatch(FPages.at(2), i + 1, 5, OfficeNamedColors().at(i).Color);
    for (int i = 0; i < TilePalette().size(); ++i)
        AddSwatch(FPages.at(3), i % 10 + 1, i / 10 + 1, TilePalette().at(i).Color);
    for (int i = 0; i < FRecent.size(); ++i) {
        TAlphaColor color = 0xFFFFFFFF;
        // Stored text that is no colour is shown as opaque white, while the text itself stays in
        // FRecent.
        if (!TryStringToAlphaColor(FRecent.at(i), color))
            color = 0xFFFFFFFF;
        AddSwatch(FPages.at(4), i % 10 + 1, i / 10 + 1, color);
    }
}

QList<TColorSwatch *> TEditorColorForm::Swatches(int tab) const
{
    if (tab < 0 || tab >= FPages.size() || !FPages.at(tab))
        return {};
    // Children come in the order FillSwatches made them, so the position in the result matches the
    // palette index. The named list and the custom page give an empty list.
    return FPages.at(tab)->findChildren<TColorSwatch *>(Qt::FindDirectChildrenOnly);
}

void TEditorColorForm::ShowPreview(QLabel *label, QWidget *preview, const QString &word,
                                   TAlphaColor color)
{
    label->setText(Ln(word) + u"\n(" + ColorDisplayName(color) + u')');
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(color));
    preview->setPalette(palette);
}

void TEditorColorForm::LoadColor(TAlphaColor color)
{
    // Remembered as the reference for OK, which reports a change only against this colour.
    FButtonColor = color;
    ShowPreview(FLabelCurrent, FEditCurrent, QStringLiteral("Current"), color);
    SetPanelColor(color);
    // SetPanelColor has just put the display name into the field; the starting colour is shown as
    // its plain colour text instead.
    FEditColor->setText(AlphaColorToString(color));
}

void TEditorColorForm::SetPanelColor(TAlphaColor color)
{
    if (FUpdate)
        return;
    // Setting the panel's colour emits currentColorChanged at once, which would lead back here.
    // The flag stops that, so FPanelColor keeps exactly the value passed in. It must be cleared on
    // the way out, or later picks would be ignored.
    FUpdate = true;
    FPanelColor = color;
    FColorPanel->setCurrentColor(QColor::fromRgba(color));
    FEditColor->setText(ColorDisplayName(color));
    ShowPreview(FLabelNew, FEditNew, QStringLiteral("New"), color);
    FUpdate = false;
}

void TEditorColorForm::ButtonOkClick()
{
    const QString text = AlphaColorToString(FPanelColor);
    // Removing the colour before putting it in front moves a known one up instead of listing it
    // twice. A new one makes the list one longer than the limit, and FormClose then drops the
    // oldest.
    FRecent.removeAll(text);
    FRecent.prepend(text);
    // Confirming the starting colour counts as a cancel, so the caller sees no change; the recent
    // list has been updated all the same.
    if (FPanelColor == FButtonColor) {
        done(mrCancel);
        return;
    }
    FButtonColor = FPanelColor;
    done(mrOk);
}

void TEditorColorForm::FormClose()
{
    TRegistryIni settings(SettingsFileName);
    settings.WriteInteger(Section, QStringLiteral("Tab"), FTabControl->currentIndex());
    for (int i = 0; i < FRecent.size() && i < RecentCount; ++i)
        settings.WriteString(Section, QStringLiteral("Color%1").arg(i), FRecent.at(i));
    TEditorForm::FormClose();
}

TEditorTileColorForm::TEditorTileColorForm()
    : TEditorForm(QStringLiteral("EditorTileColorForm"), QStringLiteral("Color"), false)
{
    RemoveButtonOk();
    AddButtonNone();
    auto *tiles = new QWidget(PanelClient());
    tiles->setObjectName(QStringLiteral("PanelTiles"));
    // Room for five columns and four rows of 48 pixels plus the margin, 248 by 200. Tile 7 sits in
    // column 2, row 1, counted from zero, at x = 104 and y = 56.
    tiles->setFixedSize(5 * 48 + 8, 4 * 48 + 8);
    for (int i = 0; i < TilePalette().size(); ++i) {
        auto *swatch = new TColorSwatch(TilePalette().at(i).Color, tiles);
        swatch->setGeometry((i % 5) * 48 + 8, (i / 5) * 48 + 8, 41, 41);
        connect(swatch, &TColorSwatch::Clicked, this, [this](TAlphaColor color) {
            // One click both chooses and closes, so this dialog has no OK button.
            FColor = color;
            done(mrOk);
        });
    }
    ClientLayout()->addWidget(tiles);
    setFixedSize(270, 270);
    FormCreate();
}

void TEditorTileColorForm::LoadColor(TAlphaColor color, bool none)
{
    FColor = color;
    // When no colour is not an allowed answer, the button is removed altogether rather than
    // disabled.
    if (!none)
        delete ButtonNone();
}

void TEditorTileColorForm::ButtonNoneClick()
{
    // None is reported as opaque black with mrOk, so the result alone does not distinguish it from
    // a chosen black.
    FColor = 0xFF000000;
    done(mrOk);
}

QList<TColorSwatch *> TEditorTileColorForm::Swatches() const
{
    // The search goes through all levels, because the swatches are children of the tile panel, not
    // of the client panel itself.
    return PanelClient()->findChildren<TColorSwatch *>();
}
