#pragma once

#include "DirectLinkHolder.h"
#include "IntControl.h"
#include "IntDirectLink.h"
#include "IntGridSpark.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "UtilButtonAction.h"

#include <array>

struct TDragItem;

// A key-figure tile: a coloured rectangle with up to six short texts at its corners and edges
// and a spark line across its middle. Texts and colour may follow values of other data objects
// of the worksheet (direct links), re-read when those objects announce new data; the spark shows
// one number column of a record table. A click runs its button action.
class TIntTile : public TControl,
                 public IMessengerReceiver,
                 public ITemplateObject,
                 public IDirectLinkHolder
{
    Q_OBJECT
    Q_INTERFACES(IDirectLinkHolder)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF1BA1E2")
    Q_PROPERTY(TAlphaColor GreaterColor READ GreaterColor WRITE SetGreaterColor)
    Q_CLASSINFO("Default.GreaterColor", "0xFF1BA1E2")
    Q_PROPERTY(double GreaterValue READ GreaterValue WRITE SetGreaterValue)
    Q_PROPERTY(TAlphaColor LessColor READ LessColor WRITE SetLessColor)
    Q_CLASSINFO("Default.LessColor", "0xFF1BA1E2")
    Q_PROPERTY(double LessValue READ LessValue WRITE SetLessValue)
    Q_PROPERTY(TIntDirectLink *ColorLink READ ColorLink)
    Q_PROPERTY(QString Text1 READ Text1 WRITE SetText1)
    Q_PROPERTY(QString Text2 READ Text2 WRITE SetText2)
    Q_PROPERTY(QString Text3 READ Text3 WRITE SetText3)
    Q_PROPERTY(QString Text4 READ Text4 WRITE SetText4)
    Q_PROPERTY(QString Text5 READ Text5 WRITE SetText5)
    Q_PROPERTY(QString Text6 READ Text6 WRITE SetText6)
    Q_PROPERTY(TIntDirectLink *Text1Link READ Text1Link)
    Q_PROPERTY(TIntDirectLink *Text2Link READ Text2Link)
    Q_PROPERTY(TIntDirectLink *Text3Link READ Text3Link)
    Q_PROPERTY(TIntDirectLink *Text4Link READ Text4Link)
    Q_PROPERTY(TIntDirectLink *Text5Link READ Text5Link)
    Q_PROPERTY(TIntDirectLink *Text6Link READ Text6Link)
    Q_PROPERTY(double Text1Size READ Text1Size WRITE SetText1Size)
    Q_PROPERTY(double Text2Size READ Text2Size WRITE SetText2Size)
    Q_PROPERTY(double Text3Size READ Text3Size WRITE SetText3Size)
    Q_PROPERTY(double Text4Size READ Text4Size WRITE SetText4Size)
    Q_PROPERTY(double Text5Size READ Text5Size WRITE SetText5Size)
    Q_PROPERTY(double Text6Size READ Text6Size WRITE SetText6Size)
    Q_PROPERTY(QString SparkLink READ SparkLink WRITE SetSparkLink)
    Q_PROPERTY(bool SparkLines READ SparkLines WRITE SetSparkLines)
    Q_CLASSINFO("Default.SparkLines", "False")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)

public:
    static constexpr int TextCount = 6;

    explicit TIntTile(QWidget *parent = nullptr);

    // A tile just placed by the designer: fills its cell, "Tile" at the top left.
    void Init();
    // Asks for the first text; false when the user cancels.
    bool AfterDrop();
    // Re-reads the links that name the object (all for an empty name), then the colour.
    void UpdateLinks(const QString &name);
    // All links, after the designer set one of them.
    void UpdateLinks() override { UpdateLinks(QString()); }
    // Rebuilds the spark from its table unless a name is given that is not the spark's table.
    void UpdateSpark(const QString &name);
    void UpdateColor();
    void LoadTemplate() override {}
    // What the designer drops on the tile: a worksheet file opens on a click, another object
    // becomes the action's target. False for anything else.
    bool DropItem(const TDragItem &item);

    TAlphaColor DrawColor() const { return FDrawColor; }
    const TIntGridSpark &Spark() const { return FSpark; }
    // The rectangle of text i (0..5) and of the spark within the tile.
    QRectF TextRect(int index) const;
    QRectF SparkRect() const;

    QString IntOptions() const;
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TAlphaColor GreaterColor() const { return FGreaterColor; }
    void SetGreaterColor(TAlphaColor value);
    double GreaterValue() const { return FGreaterValue; }
    void SetGreaterValue(double value);
    TAlphaColor LessColor() const { return FLessColor; }
    void SetLessColor(TAlphaColor value);
    double LessValue() const { return FLessValue; }
    void SetLessValue(double value);
    TIntDirectLink *ColorLink() const { return FColorLink; }
    QString Text(int index) const { return FTexts.at(index); }
    void SetText(int index, const QString &value);
    TIntDirectLink *TextLink(int index) const { return FTextLinks.at(index); }
    double TextSize(int index) const { return FTextSizes.at(index); }
    void SetTextSize(int index, double value);
    QString SparkLink() const { return FSparkLink; }
    void SetSparkLink(const QString &value);
    bool SparkLines() const { return FSparkLines; }
    void SetSparkLines(bool value);
    bool Margin() const;
    void SetMargin(bool value);
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }

    // The numbered accessors the text form and the inspector see.
    QString Text1() const { return Text(0); }
    void SetText1(const QString &value) { SetText(0, value); }
    QString Text2() const { return Text(1); }
    void SetText2(const QString &value) { SetText(1, value); }
    QString Text3() const { return Text(2); }
    void SetText3(const QString &value) { SetText(2, value); }
    QString Text4() const { return Text(3); }
    void SetText4(const QString &value) { SetText(3, value); }
    QString Text5() const { return Text(4); }
    void SetText5(const QString &value) { SetText(4, value); }
    QString Text6() const { return Text(5); }
    void SetText6(const QString &value) { SetText(5, value); }
    TIntDirectLink *Text1Link() const { return TextLink(0); }
    TIntDirectLink *Text2Link() const { return TextLink(1); }
    TIntDirectLink *Text3Link() const { return TextLink(2); }
    TIntDirectLink *Text4Link() const { return TextLink(3); }
    TIntDirectLink *Text5Link() const { return TextLink(4); }
    TIntDirectLink *Text6Link() const { return TextLink(5); }
    double Text1Size() const { return TextSize(0); }
    void SetText1Size(double value) { SetTextSize(0, value); }
    double Text2Size() const { return TextSize(1); }
    void SetText2Size(double value) { SetTextSize(1, value); }
    double Text3Size() const { return TextSize(2); }
    void SetText3Size(double value) { SetTextSize(2, value); }
    double Text4Size() const { return TextSize(3); }
    void SetText4Size(double value) { SetTextSize(3, value); }
    double Text5Size() const { return TextSize(4); }
    void SetText5Size(double value) { SetTextSize(4, value); }
    double Text6Size() const { return TextSize(5); }
    void SetText6Size(double value) { SetTextSize(5, value); }

    void SetMessenger(const TMessenger &messenger) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TAlphaColor FColor = 0xFF1BA1E2;
    TAlphaColor FGreaterColor = 0xFF000000;
    double FGreaterValue = 0;
    TAlphaColor FLessColor = 0xFF000000;
    double FLessValue = 0;
    TIntDirectLink *FColorLink; // owned as Qt child
    std::array<QString, TextCount> FTexts;
    std::array<TIntDirectLink *, TextCount> FTextLinks{}; // owned as Qt children
    std::array<double, TextCount> FTextSizes{};
    QString FSparkLink;
    bool FSparkLines = false;
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;

    TAlphaColor FDrawColor = 0xFF1BA1E2;
    TIntGridSpark FSpark;
    bool FPressed = false;

    // The font at the text's stored size, and as drawn (smaller where the row is crowded).
    QFont StoredFont(int index) const;
    QFont TextFont(int index) const;
    // The text's width on one line at its stored size (its widest line); 0 when empty.
    double NaturalWidth(int index) const;
    // Whether the row's texts (first 0 or 3), at the scale of their sizes, would meet.
    bool RowMeets(int first, double scale) const;
    // The scale of the row's text sizes: 1, or less where the texts would meet.
    double RowScale(int first) const;
    // The width each text of the row starting at first (0 or 3) may take.
    std::array<double, 3> RowRoom(int first) const;
    // The text as drawn in its room: wrapped where it may be, cut with the mark where it must.
    QString FittedText(int index) const;
    QSizeF TextExtent(int index) const;
    bool WorksheetLoading() const;
    // Points every link at the worksheet the tile is on (none while it is on none).
    void AttachLinks();
    void RunAction();
};

// The IntOptions of a tile.
QString TileIntOptions();
