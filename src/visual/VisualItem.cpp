/*
 * Implements one node of the canvas: its anchor geometry, links to other nodes, editing, saved
 * text form and drawing. Init picks a kind from the node's name and lays out the input anchors,
 * and that kind then decides which fields are shown, read and written. An input refers to its
 * source node by id text rather than by pointer, so links survive saving. AddInput and SaveVisual
 * are mirror images that depend on the position of each value, so a change to one needs the same
 * change in the other. Double-clicking goes through the group's editor and repaints only after a
 * change.
 */
#include "VisualItem.h"

#include "Language.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilValue.h"
#include "VisualEditorHost.h"
#include "VisualGroup.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

// Upper must be written in capitals, because VisualKindOf capitalises the name before comparing
// and a mixed-case entry would never match.
struct TKindName
{
    QStringView Upper;
    TVisualKind Kind;
};

// The array length is spelled out, so an added kind needs the count raised too. Operators are
// absent on purpose: they fall through to Other, which stores nothing but input ids.
constexpr std::array<TKindName, 11> KindNames = {{{u"CASE", TVisualKind::Case},
                                                  {u"FIELD", TVisualKind::Field},
                                                  {u"CUMULATEDSUM", TVisualKind::CumulatedSum},
                                                  {u"FIELDMAX", TVisualKind::FieldMax},
                                                  {u"FIELDMIN", TVisualKind::FieldMin},
                                                  {u"FIELDSUM", TVisualKind::FieldSum},
                                                  {u"FILTER", TVisualKind::Filter},
                                                  {u"IN", TVisualKind::In},
                                                  {u"LOOKUP", TVisualKind::Lookup},
                                                  {u"NUMBER", TVisualKind::Number},
                                                  {u"TEXT", TVisualKind::Text}}};

// The operators, whose dialog switches within a family; matched exactly.
bool IsOperatorName(const QString &name)
{
    static const QStringList operators = {QStringLiteral("Addition"),
                                          QStringLiteral("Subtraction"),
                                          QStringLiteral("Multiplication"),
                                          QStringLiteral("Division"),
                                          QStringLiteral("Percent"),
                                          QStringLiteral("PercentDeviation"),
                                          QStringLiteral("Equal"),
                                          QStringLiteral("Unequal"),
                                          QStringLiteral("Greater"),
                                          QStringLiteral("GreaterEqual"),
                                          QStringLiteral("Lower"),
                                          QStringLiteral("LowerEqual"),
                                          QStringLiteral("And"),
                                          QStringLiteral("Or")};
    return operators.contains(name);
}

// A whole decimal number, or 0 for any other text.
int WholeNumber(const QString &text)
{
    // A whole number too large for int also ends as 0, because toInt returns 0 when it fails.
    return IsIntegerText(text) ? text.toInt() : 0;
}

// The position written for a coordinate: the nearest whole number, halves to even.
QString PositionText(double value)
{
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    const double rounded = std::nearbyint(value);
    // Infinity and NaN have no integer form, and converting them to qint64 would be undefined, so
    // they are written as position 0.
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    // The clamp keeps the value within qint64 and below 2^53, where a double still holds every
    // whole number exactly.
    return QString::number(qint64(std::clamp(rounded, -9.0e15, 9.0e15)));
}

QColor Argb(quint32 value)
{
    // fromRgba keeps the alpha byte; constructing QColor directly from the number would ignore it
    // and make the colour opaque.
    return QColor::fromRgba(value);
}

} // namespace

// Matches without regard to case or surrounding spaces, so " fieldsum " gives FieldSum. A name not
// in the table, including an empty one, gives Other. DoDblClick is stricter and compares the name
// exactly.
TVisualKind VisualKindOf(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    for (const TKindName &entry : KindNames) {
        if (upper == entry.Upper)
            return entry.Kind;
    }
    return TVisualKind::Other;
}

namespace VisualGeometry {

// Turns an input's position in the list into its anchor index. Index 3 belongs to the output, so
// larger nodes skip it: five inputs get 0, 1, 2, 4, 5. Up to three inputs use the slots left,
// middle, right: a single input takes the middle (1), and two take the outer ones (0 and 2).
int InputPointIndex(int input, int count)
{
    if (count > 3)
        return input < OutputIndex ? input : input + 1;
    if (count == 1)
        return 1;
    if (count == 2)
        return input == 0 ? 0 : 2;
    return input;
}

// Gives an anchor in the node's own coordinates: the output at the middle of the bottom edge,
// inputs along the top. It must be given the same count that produced the index, since the spacing
// depends on it.
QPointF AnchorPoint(int pointIndex, int count)
{
    if (pointIndex == OutputIndex)
        return {Width / 2.0, double(Height)};
    if (count > 3) {
        // Undoes the skip made by InputPointIndex, then spaces the inputs evenly with a gap at
        // both ends. With five inputs, index 4 is input 3 and sits at 4/6 of the width.
        const int input = pointIndex < OutputIndex ? pointIndex : pointIndex - 1;
        return {double(Width) * (input + 1) / (count + 1), 0.0};
    }
    // Slots 0, 1 and 2 lie at one, two and three quarters of the width, so one input is centred
    // and two are symmetrical.
    return {Width / 4.0 * (pointIndex + 1), 0.0};
}

QRectF InputDrawRect(QPointF p)
{
    return QRectF(QPointF(p.x() - 8, p.y() - 1), QPointF(p.x() + 8, p.y() + 7));
}

// Larger than the drawn marker, 28 by 14 against 16 by 8, so that an anchor is easier to hit. Both
// start one unit above the edge and reach down into the node.
QRectF InputClickRect(QPointF p)
{
    return QRectF(QPointF(p.x() - 14, p.y() - 1), QPointF(p.x() + 14, p.y() + 13));
}

QRectF OutputDrawRect(QPointF p)
{
    return QRectF(QPointF(p.x() - 8, p.y() - 7), QPointF(p.x() + 8, p.y() + 1));
}

// Mirrors the input's click area at the bottom edge: it reaches 13 units up into the node and one
// unit below it.
QRectF OutputClickRect(QPointF p)
{
    return QRectF(QPointF(p.x() - 14, p.y() - 13), QPointF(p.x() + 14, p.y() + 1));
}

// Half-open test: the left and top edges count, the right and bottom do not. Two areas that touch
// therefore never both claim a point, whereas QRectF::contains accepts all its edges.
bool InRect(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace VisualGeometry

using namespace VisualGeometry;

TVisualItem::TVisualItem(bool freshId)
{
    // Without a fresh id the reader has to supply one, because other nodes' inputs name this node
    // by it.
    if (freshId)
        FId = NewGuidString();
}

TVisualItem::~TVisualItem() = default;

// Sets the node up for its name and input count. The count and kind come first, since the anchor
// layout and the defaults below rest on them. The inputs are rebuilt, so any ids they held are
// lost.
void TVisualItem::Init(const QString &name, const QString &caption, int count)
{
    FName = name;
    FCaption = caption;
    // A negative count is treated as no inputs, which also keeps the reserve below valid.
    FCount = std::max(count, 0);
    FKind = VisualKindOf(name);
    FInputs.clear();
    FInputs.reserve(FCount);
    for (int i = 0; i < FCount; ++i) {
        TVisualItemInput input;
        input.PointIndex = InputPointIndex(i, FCount);
        // Draw and click areas are worked out once, in local coordinates, so moving the node does
        // not touch them.
        const QPointF p = AnchorPoint(input.PointIndex, FCount);
        input.DrawRect = InputDrawRect(p);
        input.ClickRect = InputClickRect(p);
        FInputs.push_back(input);
    }
    const QPointF out = AnchorPoint(OutputIndex, FCount);
    FOutput.DrawRect = OutputDrawRect(out);
    FOutput.ClickRect = OutputClickRect(out);
    switch (FKind) {
    case TVisualKind::Lookup:
        FTable = Ln(QStringLiteral("Table"));
        FField = Ln(QStringLiteral("Field"));
        FValueCalc = QStringLiteral("Sum");
        FDateCalc = QStringLiteral("None");
        FDateOffset = 0;
        FTextHeader = caption;
        break;
    case TVisualKind::Number:
        FDouble = 0;
        FTextHeader = caption;
        break;
    // No header text is needed here, because DisplayText shows the caption itself for this kind.
    case TVisualKind::Other:
        break;
    default:
        FTextHeader = caption;
        break;
    }
    update();
}

TVisualGroup *TVisualItem::Group() const
{
    return FGroup.data();
}

void TVisualItem::SetGroup(TVisualGroup *group)
{
    FGroup = group;
}

QObject *TVisualItem::NodeFrame() const
{
    return FGroup ? FGroup->Frame() : nullptr;
}

void TVisualItem::SetColor(TMainColor color)
{
    if (FColor == color)
        return;
    FColor = color;
    update();
}

void TVisualItem::SetSelected(bool selected)
{
    if (FSelected == selected)
        return;
    FSelected = selected;
    update();
}

// Here pointIndex is the anchor index, not the position in the list: the second of two inputs is
// found under 2. An index that matches no input changes nothing.
void TVisualItem::InputId(const QString &id, int pointIndex)
{
    for (TVisualItemInput &input : FInputs) {
        if (input.PointIndex == pointIndex)
            input.Id = id;
    }
}

// Clears every input fed by that source, so a node linked twice to the same source loses both ids.
void TVisualItem::DeleteLink(const QString &id)
{
    for (TVisualItemInput &input : FInputs) {
        if (input.Id == id)
            input.Id.clear();
    }
}

// Looks each input up once, in its old state, so renames do not chain: with A to B and B to C, an
// input holding A ends as B. Ids missing from the map stay as they are.
void TVisualItem::RenameInputIds(const QHash<QString, QString> &renames)
{
    for (TVisualItemInput &input : FInputs) {
        const auto found = renames.constFind(input.Id);
        if (found != renames.constEnd())
            input.Id = found.value();
    }
}

// Returns the anchor index under a local point, or -1. Inputs are tried in order before the
// output, so where click areas overlap the earlier input wins.
int TVisualItem::LocalHitIndex(QPointF local) const
{
    for (const TVisualItemInput &input : FInputs) {
        if (InRect(input.ClickRect, local))
            return input.PointIndex;
    }
    return InRect(FOutput.ClickRect, local) ? FOutput.Index : -1;
}

bool TVisualItem::PointInItem(QPointF scenePoint) const
{
    // Subtracting pos() gives local coordinates as long as the node has no parent item, rotation
    // or scale.
    return InRect(QRectF(0, 0, Width, Height), scenePoint - pos());
}

QPointF TVisualItem::ScenePoint(int index) const
{
    return pos() + AnchorPoint(index, FCount);
}

// Shows the first entry only, with dots when there are more: a list of "a" and "b" reads "Header:
// a...", an empty one just "Header:".
QString TVisualItem::ListText() const
{
    QString text = FTextHeader + u':';
    if (!FList.isEmpty()) {
        text += u' ' + FList.first();
        if (FList.size() > 1)
            text += QStringLiteral("...");
    }
    return text;
}

QString TVisualItem::DisplayText() const
{
    switch (FKind) {
    case TVisualKind::Field:
    case TVisualKind::CumulatedSum:
    case TVisualKind::FieldMax:
    case TVisualKind::FieldMin:
    case TVisualKind::FieldSum:
        return FTextHeader + u":\n" + FField;
    case TVisualKind::Filter:
        return FTextHeader + u":\n" + FFilter;
    case TVisualKind::Lookup: {
        // The slash appears only between two non-empty parts; if just one of table and field is
        // set, it stands alone.
        QString source = FTable + u'/' + FField;
        if (FField.isEmpty())
            source = FTable;
        else if (FTable.isEmpty())
            source = FField;
        return FTextHeader + u":\n" + source;
    }
    case TVisualKind::Number:
        return FTextHeader + u":\n" + FormatNumber(QStringLiteral("#,##0.####"), FDouble);
    case TVisualKind::Case:
    case TVisualKind::In:
    case TVisualKind::Text:
        return ListText();
    case TVisualKind::Other:
        break;
    }
    return FCaption;
}

// Opens the dialog that suits the node's name and repaints if it reports a change. Without a group
// or editor nothing happens.
void TVisualItem::DoDblClick(bool isNew)
{
    IVisualEditor *editor = FGroup ? FGroup->Editor() : nullptr;
    if (!editor)
        return;
    // The dialogs belong to the kinds spelled exactly as the catalogue spells them.
    bool changed = false;
    static const QStringList fieldKinds = {QStringLiteral("Field"), QStringLiteral("FieldSum"),
                                           QStringLiteral("FieldMax"), QStringLiteral("FieldMin"),
                                           QStringLiteral("CumulatedSum")};
    static const QStringList listKinds = {QStringLiteral("Case"), QStringLiteral("In"),
                                          QStringLiteral("Text")};
    if (fieldKinds.contains(FName)) {
        // The dialog's results go into locals first, so the node keeps its old field and format
        // when the edit is not accepted.
        QString field;
        QString format;
        changed = editor->EditFieldNode(FField, FFormat, field, format);
        if (changed) {
            FField = field;
            FFormat = format;
        }
    } else if (FName == u"Filter") {
        changed = editor->EditFilterNode(*this);
    } else if (FName == u"Lookup") {
        changed = editor->EditLookupNode(*this);
    } else if (FName == u"Number") {
        double value = FDouble;
        changed = editor->EditNumberNode(FDouble, value);
        if (changed)
            FDouble = value;
    } else if (listKinds.contains(FName)) {
        // An operator that was just added opens no dialog; the other kinds with a dialog open it
        // for new nodes too.
        changed = editor->EditListNode(FName, FList);
    } else if (IsOperatorName(FName) && !isNew) {
        changed = editor->EditOperatorNode(*this);
    }
    if (changed)
        update();
}

// A position past the last input gives an empty id, so SaveVisual can write a fixed number of
// lines even for a node with fewer inputs. Negative positions are not checked.
QString TVisualItem::InputIdAt(int input) const
{
    return input < int(FInputs.size()) ? FInputs.at(input).Id : QString();
}

void TVisualItem::SetInputIdAt(int input, const QString &id)
{
    if (input < int(FInputs.size()))
        FInputs.at(input).Id = id;
}

// Takes the next saved value of a node; its meaning depends solely on how many came before. Call
// it after Init, once per ITEMINPUT value, in the order SaveVisual writes them and with empty
// values included.
void TVisualItem::AddInput(const QString &value)
{
    // The counter advances even for values the kind ignores, which keeps the later ones in step.
    const int n = FLastInput++;
    switch (FKind) {
    case TVisualKind::Case:
        if (n < 2)
            SetInputIdAt(n, value);
        else
            FList.append(value);
        break;
    case TVisualKind::Field:
    case TVisualKind::CumulatedSum:
    case TVisualKind::FieldMax:
    case TVisualKind::FieldMin:
    case TVisualKind::FieldSum:
        if (n == 0)
            FField = value;
        else if (n == 1)
            FFormat = value;
        break;
    case TVisualKind::Filter:
        // The first three values are placeholders that SaveVisual writes empty; the filter text is
        // the fourth.
        if (n == 3)
            FFilter = value;
        break;
    case TVisualKind::In:
        if (n == 0)
            SetInputIdAt(0, value);
        else
            FList.append(value);
        break;
    case TVisualKind::Lookup:
        // Positions 1 and 2 are unused placeholders. A seventh value of "12" arrives with n = 6
        // and sets the date offset to 12.
        switch (n) {
        case 0:
            SetInputIdAt(0, value);
            break;
        case 3:
            FTable = value;
            break;
        case 4:
            FField = value;
            break;
        case 5:
            FValueCalc = value;
            break;
        case 6:
            FDateOffset = WholeNumber(value);
            break;
        case 7:
            FTransfers = value;
            break;
        case 8:
            FItems = value;
            break;
        case 9:
            FFilters = value;
            break;
        case 10:
            FDateCalc = value;
            break;
        case 11:
            FAttributes = value;
            break;
        case 12:
            FStrings = value;
            break;
        default:
            break;
        }
        break;
    case TVisualKind::Number:
        if (n == 0)
            FDouble = TextToFloat(value, 0.0);
        break;
    case TVisualKind::Text:
        FList.append(value);
        break;
    case TVisualKind::Other:
        SetInputIdAt(n, value);
        break;
    }
}

// Appends the node as "KEY=value" lines: name, id, inputs, colour, position. The inputs carry no
// index of their own, so an empty value must still be written to hold its place.
void TVisualItem::SaveVisual(QStringList &list) const
{
    const auto input = [&list](const QString &value) { list.append(u"ITEMINPUT=" + value); };
    list.append(u"ITEM=" + FName);
    list.append(u"ITEMID=" + FId);
    switch (FKind) {
    case TVisualKind::Case:
        input(InputIdAt(0));
        input(InputIdAt(1));
        for (const QString &line : FList)
            input(line);
        break;
    case TVisualKind::Field:
        input(FField);
        input(FFormat);
        break;
    case TVisualKind::CumulatedSum:
    case TVisualKind::FieldMax:
    case TVisualKind::FieldMin:
    case TVisualKind::FieldSum:
        input(FField);
        break;
    case TVisualKind::Filter:
        // These three empty lines keep the filter at position 3, where AddInput looks for it.
        input(QString());
        input(QString());
        input(QString());
        input(FFilter);
        break;
    case TVisualKind::In:
        input(InputIdAt(0));
        for (const QString &line : FList)
            input(line);
        break;
    case TVisualKind::Lookup:
        input(InputIdAt(0));
        input(QString());
        input(QString());
        input(FTable);
        input(FField);
        input(FValueCalc);
        input(QString::number(FDateOffset));
        input(FTransfers);
        input(FItems);
        input(FFilters);
        input(FDateCalc);
        input(FAttributes);
        input(FStrings);
        break;
    case TVisualKind::Number:
        input(FloatToText(FDouble));
        break;
    case TVisualKind::Text:
        for (const QString &line : FList)
            input(line);
        break;
    case TVisualKind::Other:
        for (const TVisualItemInput &each : FInputs)
            input(each.Id);
        break;
    }
    // The default colour is left out, so a node saved without an ITEMCOLOR line is one in the
    // default colour.
    if (FColor != mcDefault)
        list.append(u"ITEMCOLOR=" + ItemColorText(FColor));
    list.append(u"ITEMX=" + PositionText(pos().x()));
    list.append(u"ITEMY=" + PositionText(pos().y()));
}

QRectF TVisualItem::boundingRect() const
{
    // The margin covers the frame of a selected node: a pen 3 wide, centred half a unit inside,
    // reaches from -1 to Width + 2. Anything painted outside this rectangle could leave traces
    // when the node moves.
    return QRectF(-2, -2, Width + 4, Height + 4);
}

void TVisualItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(0, 0, Width, Height);
    const bool coloured = FColor != mcDefault;
    const QColor line = Argb(LineColor);
    painter->fillRect(box, Argb(coloured ? ItemColorValue(FColor) : BackColor));
    painter->setPen(QPen(line, FSelected ? 3 : 1));
    painter->setBrush(Qt::NoBrush);
    // The half-unit shift centres a pen of width 1 on whole pixels at normal scale, which keeps
    // the frame sharp.
    painter->drawRect(box.translated(0.5, 0.5));
    // The text keeps clear of the markers: 8 units at the bottom for the output, and 8 at the top
    // only if there are inputs.
    QRectF textBox = box.adjusted(0, 0, 0, -8);
    if (FCount > 0)
        textBox.setTop(8);
    painter->setPen(coloured ? QColor(Qt::white) : line);
    painter->drawText(textBox, Qt::AlignCenter, DisplayText());
    painter->setPen(Qt::NoPen);
    painter->setBrush(line);
    for (const TVisualItemInput &input : FInputs) {
        const QRectF &r = input.DrawRect;
        // A triangle pointing down into the node: its base lies on the top edge, 16 wide, and its
        // tip is 8 units below the anchor.
        painter->drawPolygon(
            QPolygonF({QPointF(r.left(), r.top() + 1), QPointF(r.right(), r.top() + 1),
                       QPointF(r.left() + 8, r.bottom() + 1)}));
    }
    painter->fillRect(FOutput.DrawRect, line);
}
