/*
 * Declares a line control and the stroke object that holds its colour and thickness. The line
 * creates its stroke and hands out the pointer, so callers change the look on the stroke itself,
 * whose signal tells the line to repaint.
 */
#pragma once

#include "IntControl.h"

// The stroke of a line (Stroke.Color, Stroke.Thickness).
class TStrokeBrush : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(double Thickness READ Thickness WRITE SetThickness)
    Q_CLASSINFO("Default.Thickness", "1")

public:
    explicit TStrokeBrush(QObject *parent = nullptr);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    double Thickness() const { return FThickness; }
    void SetThickness(double value);

signals:
    // Emitted after the new value is stored, so a receiver already reads it.
    void Changed();

private:
    TAlphaColor FColor = 0xFF000000;
    // Kept as given; painting skips values that are not finite or not above 0 and caps the pen at
    // 1000.
    double FThickness = 1;
};

// A line: a building block of the phone layout (the spacer rows of a stacked worksheet).
class TIntLine : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TLineType LineType READ LineType WRITE SetLineType)
    Q_CLASSINFO("Default.LineType", "Diagonal")
    Q_PROPERTY(TStrokeBrush *Stroke READ Stroke)
    Q_PROPERTY(QString IntOptions READ IntOptions)

public:
    enum TLineType
    {
        // From the top-left to the bottom-right corner.
        Diagonal,
        Top,
        Left,
        Bottom,
        Right
    };
    Q_ENUM(TLineType)

    explicit TIntLine(QWidget *parent = nullptr);
    TLineType LineType() const { return FLineType; }
    void SetLineType(TLineType value);
    TStrokeBrush *Stroke() const { return FStroke; }
    QString IntOptions() const { return QString(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TLineType FLineType = Diagonal;
    // A QObject child of the line, deleted with it.
    TStrokeBrush *FStroke;
};
