/*
 * Builds the side panels and their splitters, and carries the panel sizes between the kept values
 * and the splitters. SetSplitters comes first; until then Apply and Note do nothing. Apply gives
 * the kept sizes out, and Note takes them back when a handle is moved. After the first Apply the
 * event filter answers resizes as well: the main splitter's queue a new Apply, a side splitter's
 * restore its lower panel's height at once.
 */
#include "StartPanels.h"

#include "RegistryIni.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

QWidget *NewSidePanel(const QString &name, const QString &caption, QMenuBar *menuBar)
{
    // Made without a parent: the splitter it is added to becomes its owner.
    auto *panel = new QWidget;
    panel->setObjectName(name);
    panel->setMinimumHeight(PanelMinimum);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(caption, panel);
    // Drops the first five characters of the name: "PanelFiles" gives "LabelFiles".
    label->setObjectName(QStringLiteral("Label") + name.mid(5));
    label->setContentsMargins(6, 4, 6, 4);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xD6, 0xDE, 0xE8));
    label->setPalette(palette);
    layout->addWidget(label);
    menuBar->setParent(panel);
    // Without this, macOS would move the bar out of the panel to the top of the screen.
    menuBar->setNativeMenuBar(false);
    layout->addWidget(menuBar);
    // The panel's tree takes the rest of the panel.
    auto *body = new QWidget(panel);
    body->setObjectName(name + QStringLiteral("Body"));
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    layout->addWidget(body, 1);
    return panel;
}

QSplitter *NewPanelSplitter(const QString &name, QWidget *upper, QWidget *lower)
{
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    splitter->setMinimumWidth(PanelMinimum);
    // The order matters: the second widget added is widget(1), which Note reads as the lower
    // panel. The splitter takes ownership of both.
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    return splitter;
}

TPanelSizes::TPanelSizes(QObject *parent)
    : QObject(parent)
{
}

// All three must exist, as they are used at once. The members turn null by themselves when a
// splitter is destroyed.
void TPanelSizes::SetSplitters(QSplitter *main, QSplitter *left, QSplitter *right)
{
    FMain = main;
    FLeft = left;
    FRight = right;
    for (QSplitter *splitter : {main, left, right})
        splitter->installEventFilter(this);
    // The signal comes from moved handles and not from setSizes, so Apply does not set off Note.
    for (QSplitter *splitter : {main, left, right})
        connect(splitter, &QSplitter::splitterMoved, this, &TPanelSizes::Note);
}

void TPanelSizes::Set(double leftWidth, double rightWidth, double filesHeight, double objectsHeight)
{
    FLeftWidth = std::max<double>(leftWidth, PanelMinimum);
    FRightWidth = std::max<double>(rightWidth, PanelMinimum);
    FFilesHeight = std::max<double>(filesHeight, PanelMinimum);
    FObjectsHeight = std::max<double>(objectsHeight, PanelMinimum);
    Apply();
}

void TPanelSizes::ApplyHeight(QSplitter *splitter, double lowerHeight) const
{
    // From the splitter's own height less its handle: a larger total (the window's height) would
    // be scaled down to the splitter, and the lower panel would shrink a little at every switch.
    const int room = splitter->height() - splitter->handleWidth();
    // With a height of 605, a handle of 5 and a lower height of 313 the room is 600 and the sizes
    // are 287 and 313.
    const int lower = int(lowerHeight);
    splitter->setSizes({std::max(room - lower, PanelMinimum), lower});
}

QPair<int, int> TPanelSizes::PanelWidths(int room, int window) const
{
    int left = int(FLeftWidth);
    int right = int(FRightWidth);
    // What the panels may share once half the window, rounded up, is set aside. In a window of 800
    // with a room of 790 that is 390, so two kept widths of 244 (488 together) become 195 each.
    const int panels = std::max(room - (window + 1) / 2, 2 * PanelMinimum);
    if (left + right > panels) {
        left = std::max(PanelMinimum, int(left * double(panels) / (left + right)));
        right = std::max(PanelMinimum, panels - left);
    }
    return {left, right};
}

void TPanelSizes::Apply()
{
    if (!FMain || !FLeft || !FRight)
        return;
    // The two handles between the three parts take width that setSizes does not count.
    const int total = FMain->width() - 2 * FMain->handleWidth();
    const auto [left, right] = PanelWidths(total, FMain->window()->width());
    FMain->setSizes({left, std::max(total - left - right, PanelMinimum), right});
    // The widths given, not the kept ones: if 244 was narrowed to 195, Note finds 195 and leaves
    // the 244 alone.
    FGivenLeft = left;
    FGivenRight = right;
    ApplyHeight(FLeft, FFilesHeight);
    ApplyHeight(FRight, FObjectsHeight);
    FApplied = true;
}

void TPanelSizes::Note()
{
    if (!FLeft || !FRight)
        return;
    // A panel as wide as it was given keeps its width for a wider window; one the user moved
    // keeps the new width.
    if (FLeft->isVisible()) {
        if (FLeft->width() != FGivenLeft)
            FLeftWidth = FLeft->width();
        if (FLeft->count() > 1)
            FFilesHeight = FLeft->widget(1)->height();
    }
    if (FRight->isVisible()) {
        if (FRight->width() != FGivenRight)
            FRightWidth = FRight->width();
        if (FRight->count() > 1)
            FObjectsHeight = FRight->widget(1)->height();
    }
}

void TPanelSizes::FitLater()
{
    if (FFitPending)
        return;
    // Several resizes before the queued call runs lead to one Apply. The call is dropped if this
    // object is destroyed first.
    FFitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FFitPending = false;
            // Asked when the call runs, since the panels may have been hidden after it was queued.
            if (FLeft && FRight && FLeft->isVisible() && FRight->isVisible())
                Apply();
        },
        Qt::QueuedConnection);
}

bool TPanelSizes::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the event before the splitter does, so the parts still have their old widths
    // here; hence the later call.
    if (event->type() == QEvent::Resize && FApplied && watched == FMain) {
        // The splitter gives a new width to the worksheets alone; the panels may have to narrow.
        FitLater();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize && FApplied && (watched == FLeft || watched == FRight)) {
        // The splitter has its height now: the panels take their kept heights from it.
        auto *splitter = static_cast<QSplitter *>(watched);
        ApplyHeight(splitter, splitter == FLeft ? FFilesHeight : FObjectsHeight);
    }
    return QObject::eventFilter(watched, event);
}

void TPanelSizes::Load(const TRegistryIni &ini, const QString &section)
{
    // A value missing from the settings keeps its current size, and Set raises small ones to
    // PanelMinimum.
    Set(ini.ReadFloat(section, QStringLiteral("LeftWidth"), FLeftWidth),
        ini.ReadFloat(section, QStringLiteral("RightWidth"), FRightWidth),
        ini.ReadFloat(section, QStringLiteral("FilesHeight"), FFilesHeight),
        ini.ReadFloat(section, QStringLiteral("ObjectsHeight"), FObjectsHeight));
}

void TPanelSizes::Save(TRegistryIni &ini, const QString &section) const
{
    // Writes the kept widths, not those a narrow window has forced on the panels.
    ini.WriteFloat(section, QStringLiteral("LeftWidth"), FLeftWidth);
    ini.WriteFloat(section, QStringLiteral("RightWidth"), FRightWidth);
    ini.WriteFloat(section, QStringLiteral("FilesHeight"), FFilesHeight);
    ini.WriteFloat(section, QStringLiteral("ObjectsHeight"), FObjectsHeight);
}
