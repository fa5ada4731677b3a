/*
 * Draws a worksheet button, runs its action and lets a designer link it by drag and drop.
 * DesktopMode decides whether the press or the release leads to RunAction, and FPressed carries
 * the state between the two events and into the painting. Drags and drops are judged by one shared
 * rule, and DropItem is handed to the design helper as the callback that fills in the action's
 * properties. Setters that change the look ask for a repaint, while those for the action and its
 * parameters only store.
 */
#include "IntButton.h"

#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The classes whose objects a button names in Parameter1 when one is dropped onto it.
bool LinksToButton(const QWidget *object)
{
    static const QStringList classes = {QStringLiteral("TIntAttributesFilter"),
                                        QStringLiteral("TIntChart"),
                                        QStringLiteral("TIntFieldFilter"),
                                        QStringLiteral("TIntItemsFilter"),
                                        QStringLiteral("TIntMapChart"),
                                        QStringLiteral("TIntSpark"),
                                        QStringLiteral("TIntTable"),
                                        QStringLiteral("TIntTree"),
                                        QStringLiteral("TIntTreeFilter"),
                                        QStringLiteral("TIntValue")};
    // Matched on the exact class name, so a subclass with its own meta-object is not linked unless
    // it is listed as well.
    return object && classes.contains(QLatin1StringView(object->metaObject()->className()));
}

TDropRule ButtonDropRule()
{
    TDropRule rule;
    rule.Files = true;
    rule.Option = QStringLiteral("DropToButton");
    return rule;
}

} // namespace

TIntButton::TIntButton(QWidget *parent)
    : TControl(parent)
    , FTextSettings(new TButtonTextSettings(this))
{
    AttachDesignerPopup(this);
    setAcceptDrops(true);
    // The text settings are changed through their own object, bypassing the button's setters, so
    // this signal is what brings the repaint.
    connect(FTextSettings, &TTextSettings::Changed, this, qOverload<>(&QWidget::update));
}

void TIntButton::SetStyledSettings(TStyledSettings value)
{
    FStyledSettings = value;
    update();
}

void TIntButton::SetText(const QString &value)
{
    if (FText == value)
        return;
    FText = value;
    update();
}

QString TIntButton::IntOptions() const
{
    return QStringLiteral("ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,"
                          "ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioOverview,ioPopup");
}

void TIntButton::SetColor(TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

bool TIntButton::Margin() const
{
    return ControlMargin(this);
}

void TIntButton::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntButton::Init()
{
    SetAlign(Client);
    SetText(Ln(QStringLiteral("Button")));
    FTextSettings->SetWordWrap(true);
}

bool TIntButton::AfterDrop()
{
    IWorksheetEditors *editors = WorksheetEditors();
    if (!editors)
        return true; // no dialog to ask with: the button keeps its text
    QString result;
    if (!editors->EditString(QStringLiteral("Text"), FText, false, result))
        return false;
    SetText(result);
    return true;
}

bool TIntButton::DropItem(const TDragItem &item)
{
    // A file sets the action, the path as its parameter and the caption. A control sets only
    // Parameter1, so the action and the text chosen earlier stay.
    if (item.Source == TDragItem::FileItem && item.Kind == FileItemTag) {
        SetAction(ButtonActions::baOpen);
        SetParameter1(item.Path);
        SetText(item.Text);
    } else if (item.Source == TDragItem::Control && LinksToButton(item.Dragged)) {
        SetParameter1(item.Dragged->objectName());
    } else {
        // Leaves before the inspector update and the modified flag, because nothing has changed.
        return false;
    }
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    // Closing the worksheet would otherwise drop the new link unasked.
    DesignAddModified();
    return true;
}

void TIntButton::SetMessenger(const TMessenger &messenger)
{
    // Messengers of any other kind leave the button as it is.
    if (messenger.Kind() == mkTemplate)
        LoadTemplate();
}

void TIntButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStylePainter painter(this);
    const QRectF area = QRectF(rect());
    if (!LabelStyle()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    } else {
        painter.save();
        painter.fillRect(area, QColor::fromRgba(FColor));
        QPen pen(QColor::fromRgba(OutlineColor), 1);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is one unit wide and centred on its path, so the half-unit inset keeps the
        // outline inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the line
        // covers 0 to 100.
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
    painter.setFont(FTextSettings->Font()->QtFont(font()));
    painter.setPen(QColor::fromRgba(FTextSettings->FontColor()));
    int flags = static_cast<int>(FTextSettings->Alignment());
    if (FTextSettings->WordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(area.adjusted(4, 2, -4, -2), flags, FText);
}

void TIntButton::RunAction()
{
    RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntButton::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    update();
    // Outside desktop mode the action waits for the release, so the user can still cancel by
    // moving off the button.
    if (!DesktopMode)
        return;
    // The design helper is asked first; when it returns true, the press ends here and the action
    // does not run.
    if (DesignMousePress(this, event))
        return;
    RunAction();
}

void TIntButton::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // Evaluated before the flag is cleared. A double-click arrives as press, release,
    // double-click, release; the double-click handler does not set FPressed, so the second release
    // is no click and the action runs once.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    update();
    if (click && !DesktopMode)
        RunAction();
}

void TIntButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    // The edited text comes back through SetText, so an unchanged text causes no repaint.
    DesignEditText(this, FText, [this](const QString &text) { SetText(text); });
}

void TIntButton::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

void TIntButton::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter, move and drop must use the same rule, or the cursor would promise a drop that is then
    // refused.
    DesignDragMove(event, ButtonDropRule(), this);
}

void TIntButton::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, ButtonDropRule(), this);
}

void TIntButton::dropEvent(QDropEvent *event)
{
    DesignDropItem(event, ButtonDropRule(), this,
                   [this](const TDragItem &item) { return DropItem(item); });
}
