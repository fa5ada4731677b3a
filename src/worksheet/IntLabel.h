#pragma once

#include "IntControl.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilTypes.h"

// The text object of a worksheet.
class TIntLabel : public TControl, public IMessengerReceiver, public ITemplateObject
{
    Q_OBJECT
    Q_PROPERTY(
        TextStyling::TStyledSettings StyledSettings READ StyledSettings WRITE SetStyledSettings)
    Q_CLASSINFO("Default.StyledSettings", "[]")
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("Default.BorderColor", "0xFF000000")
    Q_PROPERTY(double BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")

public:
    explicit TIntLabel(QWidget *parent = nullptr);

    using TStyledSettings = TextStyling::TStyledSettings;
    TStyledSettings StyledSettings() const { return FStyledSettings; }
    void SetStyledSettings(TStyledSettings value);
    QString Text() const { return FText; }
    void SetText(const QString &value);
    TTextSettings *TextSettings() const { return FTextSettings; }
    QString IntOptions() const;
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor value);
    double BorderWidth() const { return FBorderWidth; }
    // Clamped to 0..10; 0 draws no border.
    void SetBorderWidth(double value);
    bool Margin() const;
    void SetMargin(bool value);

    // A label just created by the designer: fills its cell, "Label" centred, size 14, white.
    void Init();
    // Right after the designer dropped it: asks for the text; false when the user cancels.
    bool AfterDrop();
    void LoadTemplate() override {}

    void SetMessenger(const TMessenger &messenger) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TStyledSettings FStyledSettings;
    QString FText;
    TTextSettings *FTextSettings;
    TAlphaColor FColor = 0xFF000000;
    TAlphaColor FBorderColor = 0xFF000000;
    double FBorderWidth = 0;
};

// The IntOptions of labels, pictures and tab controls.
QString PlainObjectIntOptions();
