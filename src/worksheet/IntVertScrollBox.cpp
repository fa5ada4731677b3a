#include "IntVertScrollBox.h"

#include "UtilValue.h"

#include <QChildEvent>
#include <QScrollArea>

namespace {

// The content of the box: lays out its children and is as tall as they need.
class TScrollContent : public TControl
{
public:
    using TControl::TControl;

    double NeededHeight() const
    {
        double height = 0;
        for (QObject *child : children()) {
            const auto *control = qobject_cast<TControl *>(child);
            if (!control || control->isHidden())
                continue;
            if (control->Align() == TControl::Top || control->Align() == TControl::MostTop ||
                control->Align() == TControl::Bottom || control->Align() == TControl::MostBottom)
                height += control->Size()->Height() + control->Margins()->Top() +
                          control->Margins()->Bottom();
        }
        return height;
    }
};

} // namespace

TIntVertScrollBox::TIntVertScrollBox(QWidget *parent)
    : TControl(parent)
    , FArea(new QScrollArea(this))
    , FContent(new TScrollContent)
{
    FArea->setFrameShape(QFrame::NoFrame);
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArea->setWidgetResizable(false);
    FArea->setWidget(FContent);
    // The column follows the viewport's width whenever the viewport gets it: a box resized while
    // its page was hidden lays out its viewport only once shown, after AlignChildren ran.
    FArea->viewport()->installEventFilter(this);
}

void TIntVertScrollBox::AddControl(QWidget *control)
{
    if (!control)
        return;
    control->setParent(FContent);
    control->show();
    AlignChildren();
}

void TIntVertScrollBox::AdoptChildren()
{
    bool moved = false;
    for (QObject *child : children()) {
        auto *control = qobject_cast<TControl *>(child);
        if (!control || control == FContent)
            continue;
        control->setParent(FContent);
        control->show();
        moved = true;
    }
    if (moved)
        AlignChildren();
}

void TIntVertScrollBox::AlignChildren()
{
    const QWidget *viewport = FArea->viewport();
    const QSize before = viewport->size();
    FArea->setGeometry(rect());
    // A shown viewport that took a new size has sized the content on its resize already.
    if (viewport->size() == before || !viewport->isVisible())
        SizeContent();
}

void TIntVertScrollBox::SizeContent()
{
    const auto *content = static_cast<TScrollContent *>(FContent);
    const int needed = SaneInt(content->NeededHeight());
    const QSize size(std::max(0, FArea->viewport()->width()),
                     std::max(needed, FArea->viewport()->height()));
    const bool resized = FContent->size() != size;
    FContent->resize(size);
    // A shown content lays itself out when resized; else it is laid out here.
    if (!resized || !FContent->isVisible())
        FContent->AlignChildren();
}

bool TIntVertScrollBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FArea->viewport() && event->type() == QEvent::Resize)
        SizeContent();
    return TControl::eventFilter(watched, event);
}

void TIntVertScrollBox::Loaded()
{
    AdoptChildren();
}

bool TIntVertScrollBox::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The child is not complete yet while it is being added: move it afterwards.
        QMetaObject::invokeMethod(
            this, [this] { AdoptChildren(); }, Qt::QueuedConnection);
    }
    return TControl::event(event);
}
