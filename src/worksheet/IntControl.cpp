/*
 * Places child controls inside their parent by alignment, margins, position and size, and holds
 * the font and text settings that controls share. A changed value object emits Changed, which
 * makes its control post a LayoutRequest to the parent; the parent's event handler then runs
 * AlignControls over its children. A resize runs the same layout at once. Font changes travel a
 * similar way, from TFont through TTextSettings to whoever listens there.
 */
#include "IntControl.h"

#include "UtilValue.h"

#include <QStackedWidget>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Stores the value; true when it changed.
bool Assign(double &field, double value)
{
    // The comparison is exact, so the smallest difference counts as a change. NaN is never equal
    // to itself and is reported as changed each time.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

TBounds::TBounds(QObject *parent)
    : QObject(parent)
{
}

void TBounds::SetLeft(double value)
{
    if (Assign(FLeft, value))
        emit Changed();
}

void TBounds::SetTop(double value)
{
    if (Assign(FTop, value))
        emit Changed();
}

void TBounds::SetRight(double value)
{
    if (Assign(FRight, value))
        emit Changed();
}

void TBounds::SetBottom(double value)
{
    if (Assign(FBottom, value))
        emit Changed();
}

void TBounds::SetAll(double value)
{
    // Compared before the assignment, so that four changed sides give one signal instead of four.
    const bool changed = FLeft != value || FTop != value || FRight != value || FBottom != value;
    FLeft = FTop = FRight = FBottom = value;
    if (changed)
        emit Changed();
}

bool TBounds::AllEqual(double value) const
{
    return FLeft == value && FTop == value && FRight == value && FBottom == value;
}

TPosition::TPosition(QObject *parent)
    : QObject(parent)
{
}

void TPosition::SetX(double value)
{
    if (Assign(FX, value))
        emit Changed();
}

void TPosition::SetY(double value)
{
    if (Assign(FY, value))
        emit Changed();
}

TControlSize::TControlSize(QObject *parent)
    : QObject(parent)
{
}

void TControlSize::SetWidth(double value)
{
    if (Assign(FWidth, value))
        emit Changed();
}

void TControlSize::SetHeight(double value)
{
    if (Assign(FHeight, value))
        emit Changed();
}

TControl::TControl(QWidget *parent)
    : QWidget(parent)
    , FPosition(new TPosition(this))
    , FSize(new TControlSize(this))
    , FMargins(new TBounds(this))
{
    // These objects are children of the control and can be changed without its setters, so their
    // signals are what keeps the layout up to date.
    connect(FPosition, &TPosition::Changed, this, &TControl::RequestParentRealign);
    connect(FSize, &TControlSize::Changed, this, &TControl::RequestParentRealign);
    connect(FMargins, &TBounds::Changed, this, &TControl::RequestParentRealign);
}

void TControl::SetAlign(TAlignLayout value)
{
    if (FAlign == value)
        return;
    FAlign = value;
    RequestParentRealign();
}

void TControl::SetSize(double width, double height)
{
    // Each dimension signals on its own, so this can post two requests; Qt merges layout requests
    // still waiting for the same receiver.
    FSize->SetWidth(width);
    FSize->SetHeight(height);
}

void TControl::AlignChildren()
{
    AlignControls(this, contentsRect());
}

void TControl::RequestParentRealign()
{
    // Posted rather than sent, so that a series of property changes is laid out once, after
    // control returns to the event loop. A control without a parent has nobody to place it.
    if (QWidget *parent = parentWidget())
        QCoreApplication::postEvent(parent, new QEvent(QEvent::LayoutRequest));
}

void TControl::RequestRealign()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TControl::StoredVisible() const
{
    // A stacked widget hides every page but the current one, so a page's hidden state says nothing
    // about the value to store.
    if (qobject_cast<const QStackedWidget *>(parentWidget()))
        return true;
    // A widget that was never shown is hidden too, but without the explicit attribute. Only a
    // deliberate hide is stored as invisible.
    return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TControl::SetStoredVisible(bool value)
{
    // The stack decides which page shows; setting the visibility here would interfere with it.
    if (!qobject_cast<const QStackedWidget *>(parentWidget()))
        setVisible(value);
}

bool TControl::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        AlignChildren();
        return true;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The layout has to wait: ChildAdded arrives while the child's QObject constructor runs,
        // when a cast to TControl would still fail and the child would be left out.
        RequestRealign();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AlignChildren();
}

void TControl::mousePressEvent(QMouseEvent *event)
{
    // QWidget ignores mouse events by default and they would go on to the parent. Accepting them
    // keeps a click on a control from also acting on its container.
    event->accept();
}

void TControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void AlignControls(QWidget *container, const QRect &area)
{
    if (!container)
        return;
    QList<TControl *> controls;
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<TControl *>(child);
        // Hidden controls take no space. The order of the children matters below: of two controls
        // with the same alignment, the earlier lies nearer the edge.
        if (control && !control->isHidden())
            controls.append(control);
    }
    double left = area.left();
    double top = area.top();
    // Not QRect::right(), which for historical reasons is left + width - 1 and would lose a pixel.
    double right = area.left() + area.width();
    double bottom = area.top() + area.height();
    const auto place = [](TControl *control, double x1, double y1, double x2, double y2) {
        const TBounds *m = control->Margins();
        // Margins larger than the slot give a size of 0 instead of a negative one.
        const double w = std::max(0.0, x2 - x1 - m->Left() - m->Right());
        const double h = std::max(0.0, y2 - y1 - m->Top() - m->Bottom());
        control->setGeometry(SaneInt(x1 + m->Left()), SaneInt(y1 + m->Top()), SaneInt(w),
                             SaneInt(h));
    };
    const auto outerHeight = [](const TControl *c) {
        return c->Size()->Height() + c->Margins()->Top() + c->Margins()->Bottom();
    };
    const auto outerWidth = [](const TControl *c) {
        return c->Size()->Width() + c->Margins()->Left() + c->Margins()->Right();
    };
    const auto pass = [&](TControl::TAlignLayout vertical1, TControl::TAlignLayout vertical2,
                          TControl::TAlignLayout horizontal1, TControl::TAlignLayout horizontal2) {
        // Vertical controls go first and take the full remaining width; horizontal ones then share
        // the height between them. In an area of 200 by 100, a Top control of height 20 gets 200
        // by 20, a Left one of width 50 gets 50 by 80 below it, and 150 by 80 is left for Client,
        // all without margins.
        for (TControl *c : std::as_const(controls)) {
            // Limited to the room left: with 30 remaining, a control of 50 gets 30 and later ones
            // get 0, so top never passes bottom.
            const double h = std::min(outerHeight(c), std::max(0.0, bottom - top));
            if (c->Align() == vertical1) {
                place(c, left, top, right, top + h);
                top += h;
            } else if (c->Align() == vertical2) {
                place(c, left, bottom - h, right, bottom);
                bottom -= h;
            }
        }
        for (TControl *c : std::as_const(controls)) {
            const double w = std::min(outerWidth(c), std::max(0.0, right - left));
            if (c->Align() == horizontal1) {
                place(c, left, top, left + w, bottom);
                left += w;
            } else if (c->Align() == horizontal2) {
                place(c, right - w, top, right, bottom);
                right -= w;
            }
        }
    };
    // The Most alignments go first and so lie outside the plain ones, whatever the order of the
    // children.
    pass(TControl::MostTop, TControl::MostBottom, TControl::MostLeft, TControl::MostRight);
    pass(TControl::Top, TControl::Bottom, TControl::Left, TControl::Right);
    for (TControl *c : std::as_const(controls)) {
        switch (c->Align()) {
        case TControl::Client:
            // Client does not use up the space, so several such controls cover the same rectangle.
            place(c, left, top, right, bottom);
            break;
        case TControl::Contents:
            // Takes the whole area, including the parts already given to aligned controls.
            place(c, area.left(), area.top(), area.left() + area.width(),
                  area.top() + area.height());
            break;
        case TControl::Center: {
            const double w = c->Size()->Width();
            const double h = c->Size()->Height();
            // Centred in the space left over, without regard to margins. With x from 50 to 200 and
            // a width of 50, the control starts at 50 + (150 - 50) / 2 = 100. One larger than the
            // space sticks out equally on both sides.
            const double x = left + (right - left - w) / 2;
            const double y = top + (bottom - top - h) / 2;
            c->setGeometry(SaneInt(x), SaneInt(y), SaneInt(w), SaneInt(h));
            break;
        }
        case TControl::None:
            // Uses the container's own coordinates: neither the origin of the area nor the margins
            // are added.
            c->setGeometry(SaneInt(c->Position()->X()), SaneInt(c->Position()->Y()),
                           SaneInt(c->Size()->Width()), SaneInt(c->Size()->Height()));
            break;
        default:
            break;
        }
    }
}

TControl *ParentControl(const QWidget *widget)
{
    // The search starts at the parent, so a control never finds itself, and plain widgets in
    // between are skipped.
    for (QWidget *p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *control = qobject_cast<TControl *>(p))
            return control;
    }
    return nullptr;
}

TFont::TFont(QObject *parent)
    : QObject(parent)
{
}

void TFont::SetFamily(const QString &value)
{
    if (FFamily == value)
        return;
    FFamily = value;
    emit Changed();
}

void TFont::SetSize(double value)
{
    // Written as a negated range test so that NaN, for which both comparisons fail, is rejected
    // too. A size out of range leaves the old one in place.
    if (!(value >= MinSize && value <= MaxSize))
        return;
    if (Assign(FSize, value))
        emit Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    emit Changed();
}

QFont TFont::QtFont(const QFont &base) const
{
    QFont font = base;
    // Without a family of its own, the font keeps the one of the base font passed in.
    if (!FFamily.isEmpty())
        font.setFamily(FFamily);
    // At 96 such pixels and 72 points to the inch, a size of 16 becomes 12 points.
    font.setPointSizeF(FSize * 0.75); // sizes are given in device-independent pixels
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    return font;
}

TTextSettings::TTextSettings(QObject *parent)
    : QObject(parent)
    , FFont(new TFont(this))
{
    // Passes font changes on, so that a listener needs to connect only to the text settings.
    connect(FFont, &TFont::Changed, this, &TTextSettings::Changed);
}

void TTextSettings::SetFontColor(TAlphaColor value)
{
    if (FFontColor == value)
        return;
    FFontColor = value;
    emit Changed();
}

void TTextSettings::SetHorzAlign(TTextAlign value)
{
    if (FHorzAlign == value)
        return;
    FHorzAlign = value;
    emit Changed();
}

void TTextSettings::SetVertAlign(TTextAlign value)
{
    if (FVertAlign == value)
        return;
    FVertAlign = value;
    emit Changed();
}

void TTextSettings::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    emit Changed();
}

TButtonTextSettings::TButtonTextSettings(QObject *parent)
    : TTextSettings(parent)
{
    SetHorzAlign(Center);
}

TFilterTextSettings::TFilterTextSettings(QObject *parent)
    : TTextSettings(parent)
{
    SetVertAlign(Leading);
}

Qt::Alignment TTextSettings::Alignment() const
{
    Qt::Alignment result;
    // One enumeration serves both directions: Leading is left here and top in the second switch,
    // Trailing right and bottom. The two flags are combined into one value.
    switch (FHorzAlign) {
    case Center:
        result |= Qt::AlignHCenter;
        break;
    case Leading:
        result |= Qt::AlignLeft;
        break;
    case Trailing:
        result |= Qt::AlignRight;
        break;
    }
    switch (FVertAlign) {
    case Center:
        result |= Qt::AlignVCenter;
        break;
    case Leading:
        result |= Qt::AlignTop;
        break;
    case Trailing:
        result |= Qt::AlignBottom;
        break;
    }
    return result;
}

QRect PixelRect(const QRectF &rect)
{
    // A negative width or height becomes 0, so the result is at worst empty.
    return QRect(SaneInt(rect.x()), SaneInt(rect.y()), std::max(0, SaneInt(rect.width())),
                 std::max(0, SaneInt(rect.height())));
}
