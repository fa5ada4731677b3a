#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "UtilTypes.h"

// The control properties that every worksheet object keeps in the text form besides its own:
// alignment in its parent, position, size, outer margins and visibility. Qt widgets publish
// none of these, so worksheet objects derive from this small base, which also lays out its
// aligned children.

// Outer margins of a control (Margins.Left …).
class TBounds : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Right READ Right WRITE SetRight)
    Q_PROPERTY(double Bottom READ Bottom WRITE SetBottom)

public:
    explicit TBounds(QObject *parent = nullptr);
    double Left() const { return FLeft; }
    void SetLeft(double value);
    double Top() const { return FTop; }
    void SetTop(double value);
    double Right() const { return FRight; }
    void SetRight(double value);
    double Bottom() const { return FBottom; }
    void SetBottom(double value);
    void SetAll(double value);
    bool AllEqual(double value) const;

signals:
    void Changed();

private:
    double FLeft = 0;
    double FTop = 0;
    double FRight = 0;
    double FBottom = 0;
};

// Position of a control that is not aligned (Position.X, Position.Y).
class TPosition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double X READ X WRITE SetX)
    Q_PROPERTY(double Y READ Y WRITE SetY)

public:
    explicit TPosition(QObject *parent = nullptr);
    double X() const { return FX; }
    void SetX(double value);
    double Y() const { return FY; }
    void SetY(double value);

signals:
    void Changed();

private:
    double FX = 0;
    double FY = 0;
};

// Designed size of a control (Size.Width, Size.Height). Aligned controls take the part of it
// their alignment keeps (the height of a top-aligned control, the width of a left-aligned one).
class TControlSize : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)

public:
    explicit TControlSize(QObject *parent = nullptr);
    double Width() const { return FWidth; }
    void SetWidth(double value);
    double Height() const { return FHeight; }
    void SetHeight(double value);

signals:
    void Changed();

private:
    double FWidth = 0;
    double FHeight = 0;
};

class TControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TAlignLayout Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Default.Align", "None")
    Q_PROPERTY(TPosition *Position READ Position)
    Q_PROPERTY(TControlSize *Size READ Size)
    Q_PROPERTY(TBounds *Margins READ Margins)
    Q_PROPERTY(bool Visible READ StoredVisible WRITE SetStoredVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    enum TAlignLayout
    {
        None,
        Top,
        Left,
        Right,
        Bottom,
        MostTop,
        MostBottom,
        MostLeft,
        MostRight,
        Client,
        Contents,
        Center
    };
    Q_ENUM(TAlignLayout)

    explicit TControl(QWidget *parent = nullptr);

    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout value);
    TPosition *Position() const { return FPosition; }
    TControlSize *Size() const { return FSize; }
    TBounds *Margins() const { return FMargins; }
    // Shown unless hidden explicitly; a control on a page that is not shown stays "visible".
    // A page of a tab control is shown and hidden by the control alone.
    bool StoredVisible() const;
    void SetStoredVisible(bool value);

    // Sets the designed width and height at once.
    void SetSize(double width, double height);

    // Lays out the children now (aligned children by their Align; a cell layout by its cells).
    virtual void AlignChildren();
    // Asks the parent to lay out its children again (once, on the next pass of the event loop).
    void RequestParentRealign();
    void RequestRealign();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Presses on a worksheet object are its own: they do not reach the object behind it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TAlignLayout FAlign = None;
    TPosition *FPosition;
    TControlSize *FSize;
    TBounds *FMargins;
};

// Lays out the direct children of the container that are controls, within the rectangle, by
// their alignment: most-top and most-bottom first, then most-left and most-right, top and
// bottom, left and right, and the client control in what is left; "Contents" takes the whole
// rectangle, "Center" is centred in what is left, "None" stands at its position.
void AlignControls(QWidget *container, const QRect &area);

// A rectangle in whole pixels by SaneInt; no negative size.
QRect PixelRect(const QRectF &rect);

// The first control among the ancestors of the widget (the widget itself not counted).
TControl *ParentControl(const QWidget *widget);

// Font of a text (TextSettings.Font.Size …).
class TFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Family READ Family WRITE SetFamily)
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_CLASSINFO("Default.Size", "12")
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default.Style", "[]")

public:
    enum TFontStyle
    {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4,
        fsStrikeOut = 8
    };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    static constexpr double MinSize = 1;
    static constexpr double MaxSize = 1000;

    explicit TFont(QObject *parent = nullptr);
    QString Family() const { return FFamily; }
    void SetFamily(const QString &value);
    double Size() const { return FSize; }
    // A size outside MinSize..MaxSize is ignored: the font keeps its size.
    void SetSize(double value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    // The Qt font of these settings on top of the base font.
    QFont QtFont(const QFont &base) const;

signals:
    void Changed();

private:
    QString FFamily;
    double FSize = 12;
    TFontStyles FStyle;
};

// How a text is shown (TextSettings.HorzAlign …).
class TTextSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TAlphaColor FontColor READ FontColor WRITE SetFontColor)
    Q_CLASSINFO("Default.FontColor", "0xFF000000")
    Q_PROPERTY(TTextAlign HorzAlign READ HorzAlign WRITE SetHorzAlign)
    Q_CLASSINFO("Default.HorzAlign", "Leading")
    Q_PROPERTY(TTextAlign VertAlign READ VertAlign WRITE SetVertAlign)
    Q_CLASSINFO("Default.VertAlign", "Center")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("Default.WordWrap", "False")

public:
    enum TTextAlign
    {
        Center,
        Leading,
        Trailing
    };
    Q_ENUM(TTextAlign)

    explicit TTextSettings(QObject *parent = nullptr);
    TFont *Font() const { return FFont; }
    TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor value);
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign value);
    TTextAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TTextAlign value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The Qt alignment flags of HorzAlign and VertAlign.
    Qt::Alignment Alignment() const;

signals:
    void Changed();

private:
    TFont *FFont;
    TAlphaColor FFontColor = 0xFF000000;
    TTextAlign FHorzAlign = Leading;
    TTextAlign FVertAlign = Center;
    bool FWordWrap = false;
};

// A button's caption: centred both ways unless the worksheet says otherwise.
class TButtonTextSettings : public TTextSettings
{
    Q_OBJECT
    Q_CLASSINFO("Default.HorzAlign", "Center")

public:
    explicit TButtonTextSettings(QObject *parent = nullptr);
};

// A filter button's text: from the top left corner unless the worksheet says otherwise.
class TFilterTextSettings : public TTextSettings
{
    Q_OBJECT
    Q_CLASSINFO("Default.VertAlign", "Leading")

public:
    explicit TFilterTextSettings(QObject *parent = nullptr);
};

// Which text settings of a text object come from the style instead of its own.
namespace TextStyling {
Q_NAMESPACE

enum TStyledSetting
{
    Family = 1,
    Size = 2,
    Style = 4,
    FontColor = 8,
    Other = 16
};
Q_DECLARE_FLAGS(TStyledSettings, TStyledSetting)
Q_FLAG_NS(TStyledSettings)

} // namespace TextStyling
