/*
 * Lets the designer drop things onto a panel, with a rule that depends on whether it already holds
 * a worksheet object. The rule is built anew for each drag and drop event, so it follows the
 * children present at that moment.
 */
#include "IntPanel.h"

#include <QDropEvent>

TIntPanel::TIntPanel(QWidget *parent)
    : TControl(parent)
{
    AttachDesignerPopup(this);
    // Without this Qt delivers no drag or drop events to the panel.
    setAcceptDrops(true);
}

void TIntPanel::Init()
{
    SetAlign(MostLeft);
}

bool TIntPanel::CheckEmpty() const
{
    return HasNoIntChild(this);
}

TDropRule TIntPanel::DropRule() const
{
    TDropRule rule;
    rule.Condition = CheckEmpty();
    rule.DatabaseKinds = ControlDatabaseKinds();
    rule.Objects = true;
    rule.Option = QStringLiteral("DropToPanel");
    return rule;
}

void TIntPanel::dragEnterEvent(QDragEnterEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntPanel::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntPanel::dropEvent(QDropEvent *event)
{
    DesignDrop(event, DropRule(), this);
}

bool HasNoIntChild(const QWidget *parent, const QStringList &exceptions)
{
    if (!parent)
        return true;
    for (const QObject *child : parent->children()) {
        // children() also lists layouts and other objects that are not widgets.
        if (!child->isWidgetType())
            continue;
        const QString name = QString::fromLatin1(child->metaObject()->className());
        // Exceptions must match the class name in exact case, unlike the prefix test below.
        if (exceptions.contains(name))
            continue;
        if (name.startsWith(QLatin1String("TInt"), Qt::CaseInsensitive))
            return false;
    }
    return true;
}
