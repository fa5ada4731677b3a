#pragma once

#include "IntControl.h"
#include "UtilTypes.h"

#include <QFont>
#include <QObject>
#include <QString>

// The font and fill of the charting library's texts and areas, kept with the chart objects that
// hold them (axes, value captions, legends, titles). Each tells its holder when something
// changed.

namespace ChartFontEnums {
Q_NAMESPACE

// How a brush fills: not at all, in its colour, with a gradient, with a picture.
enum TBrushKind : int
{
    bkNone,
    bkSolid,
    bkGradient,
    bkBitmap
};
Q_ENUM_NS(TBrushKind)

} // namespace ChartFontEnums

using ChartFontEnums::TBrushKind;
using enum ChartFontEnums::TBrushKind;

// The fill of a chart text or area. The chart is drawn with the colour; a gradient is kept and
// drawn flat, as the drawing library offers none.
class TTeeBrush : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(bool Gradient READ Gradient WRITE SetGradient)
    Q_CLASSINFO("Default.Gradient", "False")
    Q_PROPERTY(ChartFontEnums::TBrushKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Default.Kind", "bkSolid")

public:
    explicit TTeeBrush(QObject *parent = nullptr);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    bool Gradient() const { return FGradient; }
    void SetGradient(bool value);
    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind value);

signals:
    void Changed();

private:
    TAlphaColor FColor = 0xFF000000;
    bool FGradient = false;
    TBrushKind FKind = bkSolid;
};

// The font of a chart text: family, size in device-independent pixels, style, and the brush
// whose colour the text takes (black unless set).
class TTeeFont : public QObject
{
    Q_OBJECT
    // Older texts named the family "Family".
    Q_CLASSINFO("Older.Family", "Name")
    Q_PROPERTY(TTeeBrush *Brush READ Brush)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_CLASSINFO("Default.Size", "12")
    Q_PROPERTY(TFont::TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default.Style", "[]")

public:
    // The sizes a font takes; another keeps the size it has.
    static constexpr double MinimumSize = 1;
    static constexpr double MaximumSize = 1000;

    explicit TTeeFont(QObject *parent = nullptr);
    TTeeBrush *Brush() const { return FBrush; }
    // The family; empty: the drawing library's own.
    QString Name() const { return FName; }
    void SetName(const QString &value);
    double Size() const { return FSize; }
    void SetSize(double value);
    TFont::TFontStyles Style() const { return FStyle; }
    void SetStyle(TFont::TFontStyles value);
    TAlphaColor Color() const { return FBrush->Color(); }
    // Whether anything differs from a new font, so that the drawing library's font stays.
    bool IsDefault() const;
    // The Qt font of these settings on top of the base font.
    QFont QtFont(const QFont &base) const;
    void Assign(const TTeeFont &source);

signals:
    void Changed();

private:
    TTeeBrush *FBrush; // owned as Qt child
    QString FName;
    double FSize = 12;
    TFont::TFontStyles FStyle;
};
