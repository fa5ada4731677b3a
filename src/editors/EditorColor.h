#pragma once

#include "EditorFrame.h"
#include "UtilTypes.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

// One colour rectangle of a picker: a click chooses it, a double click confirms it.
class TColorSwatch : public QFrame
{
    Q_OBJECT

public:
    TColorSwatch(TAlphaColor color, QWidget *parent);
    TAlphaColor Color() const { return FColor; }

signals:
    void Clicked(TAlphaColor color);
    void DoubleClicked(TAlphaColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TAlphaColor FColor;
};

// The palettes the pickers offer.
const QList<TAlphaColor> &OfficePalette(); // 32 colours, numbered from 1
struct TNamedColor
{
    const char16_t *Name;
    TAlphaColor Color;
};
const QList<TNamedColor> &TilePalette();       // 20 named tile colours
const QList<TNamedColor> &OfficeNamedColors(); // "Office Green", "Office Yellow", ...
// The name a designer sees for a colour: "Office 4", "Tile Lime", "Office Yellow" or its text.
QString ColorDisplayName(TAlphaColor color);

// The colour picker of a colour row: standard, design, office, tile, recent and custom colours.
// It remembers the active tab and the forty most recent colours.
class TEditorColorForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorColorForm();
    // The colour to start from; after OK, Color() is the new one.
    void LoadColor(TAlphaColor color);
    TAlphaColor Color() const { return FButtonColor; }
    // The panel's colour: the one chosen so far.
    TAlphaColor PanelColor() const { return FPanelColor; }
    void SetPanelColor(TAlphaColor color);

    void ButtonOkClick() override;

    QTabWidget *TabControl() const { return FTabControl; }
    QLineEdit *EditColor() const { return FEditColor; }
    QLabel *LabelCurrent() const { return FLabelCurrent; }
    QLabel *LabelNew() const { return FLabelNew; }
    const QStringList &Recent() const { return FRecent; }
    // The swatches of a tab page.
    QList<TColorSwatch *> Swatches(int tab) const;

protected:
    void FormClose() override;

private:
    QWidget *NewSwatchPage(const QString &name, const QString &caption);
    void AddSwatch(QWidget *page, int column, int row, TAlphaColor color);
    void FillSwatches();
    void ShowPreview(QLabel *label, QWidget *preview, const QString &word, TAlphaColor color);

    QPointer<QTabWidget> FTabControl;
    QPointer<QListWidget> FColorListBox;
    QPointer<QColorDialog> FColorPanel;
    QPointer<QLineEdit> FEditColor;
    QPointer<QLabel> FLabelCurrent;
    QPointer<QLabel> FLabelNew;
    QPointer<QWidget> FEditCurrent;
    QPointer<QWidget> FEditNew;
    QList<QPointer<QWidget>> FPages;
    QStringList FRecent;
    TAlphaColor FButtonColor = 0xFF000000;
    TAlphaColor FPanelColor = 0xFF000000;
    bool FUpdate = false;
};

// The tile colour picker: twenty tile colours; a click chooses and closes. "None" (opaque black,
// the tile's "no colour of its own") only where the opener offers it.
class TEditorTileColorForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorTileColorForm();
    void LoadColor(TAlphaColor color, bool none);
    TAlphaColor Color() const { return FColor; }
    void ButtonOkClick() override {}
    void ButtonNoneClick() override;
    QList<TColorSwatch *> Swatches() const;

private:
    TAlphaColor FColor = 0xFF000000;
};
