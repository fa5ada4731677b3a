#pragma once

#include "IntControl.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilButtonAction.h"
#include "UtilTypes.h"

struct TDragItem;

// The action button of a worksheet: a press (desktop) or click (phone) runs its action. A
// designer links it to an object by dropping the object onto it.
class TIntButton : public TControl, public IMessengerReceiver, public ITemplateObject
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
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)
    Q_PROPERTY(bool ReplaceText READ ReplaceText WRITE SetReplaceText)
    Q_CLASSINFO("Default.ReplaceText", "False")

public:
    explicit TIntButton(QWidget *parent = nullptr);

    using TStyledSettings = TextStyling::TStyledSettings;
    TStyledSettings StyledSettings() const { return FStyledSettings; }
    void SetStyledSettings(TStyledSettings value);
    QString Text() const { return FText; }
    void SetText(const QString &value);
    TTextSettings *TextSettings() const { return FTextSettings; }
    QString IntOptions() const;
    TAlphaColor Color() const { return FColor; }
    // Any colour but 0xFF000000 gives the plain, label-like look with fill and outline.
    void SetColor(TAlphaColor value);
    bool Margin() const;
    void SetMargin(bool value);
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }
    bool ReplaceText() const { return FReplaceText; }
    void SetReplaceText(bool value) { FReplaceText = value; }

    // Whether the button is drawn as a plain coloured area instead of the default button.
    bool LabelStyle() const { return FColor != DefaultColor; }

    // A button just created by the designer: fills its cell, "Button", word wrap on.
    void Init();
    // Right after the designer dropped it: asks for the text; false when the user cancels.
    bool AfterDrop();
    void LoadTemplate() override {}

    // What a drop of the item does to the button; true when a rule applied (the worksheet is
    // then flagged as modified and the inspector re-reads the button).
    bool DropItem(const TDragItem &item);

    void SetMessenger(const TMessenger &messenger) override;

    static constexpr TAlphaColor DefaultColor = 0xFF000000;
    static constexpr TAlphaColor OutlineColor = 0xA0909090;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TStyledSettings FStyledSettings;
    QString FText;
    TTextSettings *FTextSettings;
    TAlphaColor FColor = DefaultColor;
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;
    bool FReplaceText = false;
    bool FPressed = false;

    void RunAction();
};
