#pragma once

#include "CellDrawing.h"
#include "IntValueItem.h"
#include "QueryObject.h"
#include "UtilButtonAction.h"

#include <QStringList>

struct TDragItem;
class TIntValue;

// The designer's content editor of a key-figure value (in a higher library), registered at
// start-up. Without it a double click opens nothing.
class IValueEditors
{
public:
    virtual ~IValueEditors() = default;
    // The editor of the value's items and filters (not modal, one per value): one that already
    // edits the value comes to the front instead of a second one.
    virtual void OpenValueEditor(TIntValue *value) = 0;
};
void SetValueEditors(IValueEditors *editors);
IValueEditors *ValueEditors();

namespace ValueDisplayEnums {
Q_NAMESPACE

// Where a key-figure value draws its arrow.
enum TArrowPosition : int
{
    apNone,
    apLeft,
    apRight
};
Q_ENUM_NS(TArrowPosition)

} // namespace ValueDisplayEnums

using ValueDisplayEnums::TArrowPosition;
using enum ValueDisplayEnums::TArrowPosition;

// The key-figure value of a worksheet: asks the server for one consolidated record of its value
// items and shows one of them under a header, coloured and marked with an arrow by two
// thresholds, optionally over a ring chart of the value as a percentage. A click runs its
// button action.
class TIntValue : public TValueItemsObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject IIntValueHost)
    Q_PROPERTY(
        TextStyling::TStyledSettings StyledSettings READ StyledSettings WRITE SetStyledSettings)
    Q_CLASSINFO("Default.StyledSettings", "[]")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("Default.BorderColor", "0xFF000000")
    Q_PROPERTY(double BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_CLASSINFO("Default.BorderWidth", "0")
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tablecalculation READ Tablecalculation WRITE SetTablecalculation)
    Q_PROPERTY(QString Header READ Header WRITE SetHeader)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QString ColorValue READ ColorValue WRITE SetColorValue)
    Q_PROPERTY(TAlphaColor ArrowColor READ ArrowColor WRITE SetArrowColor)
    Q_CLASSINFO("Default.ArrowColor", "0xFFFFC100")
    Q_PROPERTY(
        ValueDisplayEnums::TArrowPosition ArrowPosition READ ArrowPosition WRITE SetArrowPosition)
    Q_CLASSINFO("Default.ArrowPosition", "apNone")
    Q_PROPERTY(CellDrawingEnums::TArrowSize ArrowSize READ ArrowSize WRITE SetArrowSize)
    Q_CLASSINFO("Default.ArrowSize", "as32")
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_CLASSINFO("Default.TextColor", "0xFF000000")
    Q_PROPERTY(CellDrawingEnums::TArrow GreaterArrow READ GreaterArrow WRITE SetGreaterArrow)
    Q_CLASSINFO("Default.GreaterArrow", "arNone")
    Q_PROPERTY(TAlphaColor GreaterArrowColor READ GreaterArrowColor WRITE SetGreaterArrowColor)
    Q_CLASSINFO("Default.GreaterArrowColor", "0xFF00B050")
    Q_PROPERTY(TAlphaColor GreaterTextColor READ GreaterTextColor WRITE SetGreaterTextColor)
    Q_CLASSINFO("Default.GreaterTextColor", "0xFF000000")
    Q_PROPERTY(double GreaterValue READ GreaterValue WRITE SetGreaterValue)
    Q_CLASSINFO("Default.GreaterValue", "0")
    Q_PROPERTY(CellDrawingEnums::TArrow LessArrow READ LessArrow WRITE SetLessArrow)
    Q_CLASSINFO("Default.LessArrow", "arNone")
    Q_PROPERTY(TAlphaColor LessArrowColor READ LessArrowColor WRITE SetLessArrowColor)
    Q_CLASSINFO("Default.LessArrowColor", "0xFFC00000")
    Q_PROPERTY(TAlphaColor LessTextColor READ LessTextColor WRITE SetLessTextColor)
    Q_CLASSINFO("Default.LessTextColor", "0xFF000000")
    Q_PROPERTY(double LessValue READ LessValue WRITE SetLessValue)
    Q_CLASSINFO("Default.LessValue", "0")
    Q_PROPERTY(bool ChartVisible READ ChartVisible WRITE SetChartVisible)
    Q_CLASSINFO("Default.ChartVisible", "False")
    Q_PROPERTY(TAlphaColor ChartColor READ ChartColor WRITE SetChartColor)
    Q_CLASSINFO("Default.ChartColor", "0xFF4472C4")
    Q_PROPERTY(int ChartMargin READ ChartMargin WRITE SetChartMargin)
    Q_CLASSINFO("Default.ChartMargin", "0")
    Q_PROPERTY(TAlphaColor ChartPercentColor READ ChartPercentColor WRITE SetChartPercentColor)
    Q_CLASSINFO("Default.ChartPercentColor", "0xFFED7D31")
    Q_PROPERTY(int ChartSize READ ChartSize WRITE SetChartSize)
    Q_CLASSINFO("Default.ChartSize", "16")
    Q_PROPERTY(TIntValueCollection *Values READ Values)
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)

public:
    explicit TIntValue(QWidget *parent = nullptr);
    ~TIntValue() override;

    // A value just placed by the designer: size 14, centred, white background.
    void Init();
    // The dialogs that complete a value the designer has just placed: table, then fields; with
    // defaultFilter the worksheet's filters of the table are added before the fields. The last
    // chosen value becomes both header and shown value. False when a dialog is not confirmed.
    bool AfterDrop(bool defaultFilter);
    // Recomputes the shown text, its colour and the arrow from the last reply.
    void UpdateValue();

    // Designer edits; each flags the worksheet modified.
    // What the designer drops on the value: a dimension of the database panel adds a counted
    // value, a number field a summed one, a table or subtable becomes the value's table; a
    // worksheet file makes a click open it, a filter object is obeyed. False for anything else.
    bool DropItem(const TDragItem &item);
    // The content editor (design mode only).
    void OpenEditor();

    void DirectFields(const TFieldKindArray &kinds, QStringList &list) const;
    void LoadTemplate() override;

    // The text shown (header, line break, value) and the state chosen by the last update.
    QString ShownText() const { return FText; }
    double ShownDouble() const { return FDouble; }
    TArrow ActiveArrow() const { return FActiveArrow; }
    TAlphaColor ActiveArrowColor() const { return FActiveArrowColor; }
    TAlphaColor ActiveTextColor() const { return FActiveTextColor; }
    // The left and right text margins the arrow takes.
    QMarginsF TextMargins() const;

    using TStyledSettings = TextStyling::TStyledSettings;
    TStyledSettings StyledSettings() const { return FStyledSettings; }
    void SetStyledSettings(TStyledSettings value);
    TTextSettings *TextSettings() const { return FTextSettings; }
    QString IntOptions() const;
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor value);
    double BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(double value);
    bool Margin() const;
    void SetMargin(bool value);
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }
    QString Header() const { return FHeader; }
    void SetHeader(const QString &value);
    QString Value() const { return FValue; }
    void SetValue(const QString &value);
    QString ColorValue() const { return FColorValue; }
    void SetColorValue(const QString &value);
    TAlphaColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TAlphaColor value);
    TArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TArrowPosition value);
    TArrowSize ArrowSize() const { return FArrowSize; }
    void SetArrowSize(TArrowSize value);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor value);
    TArrow GreaterArrow() const { return FGreaterArrow; }
    void SetGreaterArrow(TArrow value);
    TAlphaColor GreaterArrowColor() const { return FGreaterArrowColor; }
    void SetGreaterArrowColor(TAlphaColor value);
    TAlphaColor GreaterTextColor() const { return FGreaterTextColor; }
    void SetGreaterTextColor(TAlphaColor value);
    double GreaterValue() const { return FGreaterValue; }
    void SetGreaterValue(double value);
    TArrow LessArrow() const { return FLessArrow; }
    void SetLessArrow(TArrow value);
    TAlphaColor LessArrowColor() const { return FLessArrowColor; }
    void SetLessArrowColor(TAlphaColor value);
    TAlphaColor LessTextColor() const { return FLessTextColor; }
    void SetLessTextColor(TAlphaColor value);
    double LessValue() const { return FLessValue; }
    void SetLessValue(double value);
    bool ChartVisible() const { return FChartVisible; }
    void SetChartVisible(bool value);
    TAlphaColor ChartColor() const { return FChartColor; }
    void SetChartColor(TAlphaColor value);
    int ChartMargin() const { return FChartMargin; }
    void SetChartMargin(int value);
    TAlphaColor ChartPercentColor() const { return FChartPercentColor; }
    void SetChartPercentColor(TAlphaColor value);
    int ChartSize() const { return FChartSize; }
    void SetChartSize(int value);

protected:
    void BuildRequest(QStringList &lines) override;
    void ShowReply() override { UpdateValue(); }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TTextSettings *FTextSettings; // owned as Qt child
    TStyledSettings FStyledSettings;
    TAlphaColor FColor = 0xFF000000;
    TAlphaColor FBorderColor = 0xFF000000;
    double FBorderWidth = 0;
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;
    QString FHeader;
    QString FValue;
    QString FColorValue;
    TAlphaColor FArrowColor = 0xFFFFC100;
    TArrowPosition FArrowPosition = apNone;
    TArrowSize FArrowSize = CellDrawingEnums::as32;
    TAlphaColor FTextColor = 0xFF000000;
    TArrow FGreaterArrow = CellDrawingEnums::arUp;
    TAlphaColor FGreaterArrowColor = 0xFF00B050;
    TAlphaColor FGreaterTextColor = 0xFF000000;
    double FGreaterValue = 0;
    TArrow FLessArrow = CellDrawingEnums::arDown;
    TAlphaColor FLessArrowColor = 0xFFC00000;
    TAlphaColor FLessTextColor = 0xFF000000;
    double FLessValue = 0;
    bool FChartVisible = false;
    TAlphaColor FChartColor = 0xFF4472C4;
    int FChartMargin = 0;
    TAlphaColor FChartPercentColor = 0xFFED7D31;
    int FChartSize = 16;
    bool FPressed = false;
    double FDouble = 0;
    QString FText;
    TArrow FActiveArrow = CellDrawingEnums::arNone;
    TAlphaColor FActiveArrowColor = 0xFF000000;
    TAlphaColor FActiveTextColor = 0xFF000000;

    bool OneRecord() const;
    double ItemNumber(int item) const;
    void RunAction();
    void PaintRing(QPainter &painter) const;
    void PaintArrow(QPainter &painter) const;
};

// The IntOptions of a key-figure value.
QString ValueIntOptions();
