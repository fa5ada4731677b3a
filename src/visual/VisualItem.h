#pragma once

#include "UtilColor.h"

#include <QGraphicsItem>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class TVisualGroup;

// The kinds of node the client knows by name; every other catalogue command is an operator-like
// vkOther. Recognised by the trimmed name without regard to case.
enum class TVisualKind
{
    Case,
    Field,
    CumulatedSum,
    FieldMax,
    FieldMin,
    FieldSum,
    Filter,
    In,
    Lookup,
    Number,
    Text,
    Other
};

TVisualKind VisualKindOf(const QString &name);

// Geometry of a node, in the node's own units. Inputs sit on anchors 0, 1 and 2 of the top edge,
// the output on anchor 3 of the bottom edge. A node of more than three inputs gives each input an
// anchor of its own, spread evenly across the top edge (indices 0, 1, 2, 4, 5, ...), so that
// a link to one input is stored in that input alone.
namespace VisualGeometry {
inline constexpr int Width = 120;
inline constexpr int Height = 48;
inline constexpr int OutputIndex = 3;

// The anchor index of input `input` (from 0) of a node with `count` inputs.
int InputPointIndex(int input, int count);
// The anchor point `pointIndex` of a node with `count` inputs.
QPointF AnchorPoint(int pointIndex, int count);
// Rectangles of a connector on point p: what is drawn and where a press hits it.
QRectF InputDrawRect(QPointF p);
QRectF InputClickRect(QPointF p);
QRectF OutputDrawRect(QPointF p);
QRectF OutputClickRect(QPointF p);
// Left and top inclusive, right and bottom exclusive.
bool InRect(const QRectF &rect, QPointF point);
} // namespace VisualGeometry

struct TVisualItemInput
{
    QString Id;
    int PointIndex = 0;
    QRectF DrawRect;
    QRectF ClickRect;
};

struct TVisualItemOutput
{
    int Index = VisualGeometry::OutputIndex;
    QRectF DrawRect;
    QRectF ClickRect;
};

// One node of a calculation graph on a canvas: its kind, id, colour, inputs and parameters, and
// how it draws and is hit. Its position is the item's position on the canvas's scene.
class TVisualItem : public QGraphicsItem
{
public:
    // A node with a fresh id; a reader that supplies the id asks for none.
    explicit TVisualItem(bool freshId = true);
    ~TVisualItem() override;

    // Sets name, caption and inputs, lays out the connectors and sets the kind's defaults.
    void Init(const QString &name, const QString &caption, int count);

    TVisualGroup *Group() const;
    void SetGroup(TVisualGroup *group);
    // The worksheet of the node, kept by its canvas.
    QObject *NodeFrame() const;

    QString Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption) { FCaption = caption; }
    TVisualKind Kind() const { return FKind; }
    QString Id() const { return FId; }
    void SetId(const QString &id) { FId = id; }
    TMainColor Color() const { return FColor; }
    void SetColor(TMainColor color);
    int Count() const { return FCount; }
    const std::vector<TVisualItemInput> &Inputs() const { return FInputs; }
    const TVisualItemOutput &Output() const { return FOutput; }
    QString TextHeader() const { return FTextHeader; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool selected);

    // Parameters by kind.
    QString Filter() const { return FFilter; }
    void SetFilter(const QString &value) { FFilter = value; }
    QString Table() const { return FTable; }
    void SetTable(const QString &value) { FTable = value; }
    QString Field() const { return FField; }
    void SetField(const QString &value) { FField = value; }
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value) { FFormat = value; }
    QString ValueCalc() const { return FValueCalc; }
    void SetValueCalc(const QString &value) { FValueCalc = value; }
    QString DateCalc() const { return FDateCalc; }
    void SetDateCalc(const QString &value) { FDateCalc = value; }
    int DateOffset() const { return FDateOffset; }
    void SetDateOffset(int value) { FDateOffset = value; }
    QString Transfers() const { return FTransfers; }
    void SetTransfers(const QString &value) { FTransfers = value; }
    QString Items() const { return FItems; }
    void SetItems(const QString &value) { FItems = value; }
    QString Filters() const { return FFilters; }
    void SetFilters(const QString &value) { FFilters = value; }
    QString Attributes() const { return FAttributes; }
    void SetAttributes(const QString &value) { FAttributes = value; }
    QString Strings() const { return FStrings; }
    void SetStrings(const QString &value) { FStrings = value; }
    const QStringList &List() const { return FList; }
    QStringList &List() { return FList; }
    double Double() const { return FDouble; }
    void SetDouble(double value) { FDouble = value; }

    // Every input on that anchor takes the id.
    void InputId(const QString &id, int pointIndex);
    // Every input fed by that id forgets it.
    void DeleteLink(const QString &id);
    // Renames input ids: an id found in the map becomes its value.
    void RenameInputIds(const QHash<QString, QString> &renames);

    // The anchor hit by a point in the node's own units: an input's anchor, 3 for the output,
    // -1 for neither.
    int LocalHitIndex(QPointF local) const;
    // Whether a point of the scene lies on the node (left and top inclusive).
    bool PointInItem(QPointF scenePoint) const;
    // Anchor `index` in scene coordinates.
    QPointF ScenePoint(int index) const;

    // The text the node shows.
    QString DisplayText() const;

    // Opens the kind's dialog; `isNew` when the node was just dropped from the command tree.
    void DoDblClick(bool isNew);

    // Takes the value of the next "ITEMINPUT" line read for this node.
    void AddInput(const QString &value);
    // Appends the node's lines, "ITEM" to "ITEMY".
    void SaveVisual(QStringList &list) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString InputIdAt(int input) const;
    void SetInputIdAt(int input, const QString &id);
    QString ListText() const;

    QPointer<TVisualGroup> FGroup;
    QString FName;
    QString FCaption;
    TVisualKind FKind = TVisualKind::Other;
    QString FId;
    TMainColor FColor = mcDefault;
    int FCount = 0;
    std::vector<TVisualItemInput> FInputs;
    TVisualItemOutput FOutput;
    QString FFilter;
    QString FTable;
    QString FField;
    QString FFormat;
    QString FValueCalc;
    QString FDateCalc;
    int FDateOffset = 0;
    QString FTransfers;
    QString FItems;
    QString FFilters;
    QString FAttributes;
    QString FStrings;
    QStringList FList;
    double FDouble = 0;
    QString FTextHeader;
    bool FSelected = false;
    int FLastInput = 0;
};
