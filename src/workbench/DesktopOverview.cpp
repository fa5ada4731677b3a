/*
 * Draws a lightened picture of the main window with a named box on each filter and data object,
 * joined by coloured lines, and lets the user drag between two boxes to add or remove a filter
 * link. OpenOverview runs the dialog modally; Load takes the picture and BuildOverview makes the
 * boxes, fills their link lists and paints the lines. Links are text entries of the form
 * name=colour, read from the data objects first and mirrored to the filters afterwards. The labels
 * forward their mouse events to the form, which owns the drag line and, on release, toggles the
 * link and refreshes the two lists.
 */
#include "DesktopOverview.h"

#include "IntChart.h"
#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntSpark.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilFile.h"
#include "UtilGroupCaption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Added to each colour channel and capped at 255, so 100 becomes 155 and 220 becomes 255.
constexpr int LightenAmount = 55;
constexpr int LineWidth = 2;
// Fills the boxes and colours the drag line as well as every link whose value is neither Green nor
// Yellow.
constexpr QRgb BoxColor = 0xFFC00000;

// The classes whose filter list the overview shows and changes.
constexpr std::array<const char *, 6> DataClasses = {"TIntChart", "TIntMapChart", "TIntSpark",
                                                     "TIntTable", "TIntTree",     "TIntValue"};

// The property a box shows under the component name, by class.
constexpr std::array<std::pair<const char *, const char *>, 11> KeyProperties = {{
    {"TIntAttributesFilter", "Reference"},
    {"TIntFieldFilter", "Reference"},
    {"TIntItemsFilter", "Reference"},
    {"TIntTreeFilter", "Reference"},
    {"TIntChart", "Table"},
    {"TIntMapChart", "Table"},
    {"TIntSpark", "Table"},
    {"TIntTable", "Table"},
    {"TIntTree", "Table"},
    {"TIntValue", "Table"},
    {"TIntButton", "Parameter1"},
}};

// The filter list of a data object: the collection its "Filters" (the chart: "Filter") holds.
TIntFilterCollection *FilterCollection(const QObject *object)
{
    // A property the object lacks yields an invalid variant and so a null pointer, which lets the
    // loop go on to the second name.
    for (const char *name : {"Filters", "Filter"}) {
        if (auto *collection =
                qobject_cast<TIntFilterCollection *>(object->property(name).value<QObject *>()))
            return collection;
    }
    return nullptr;
}

// Adds the object's drilldown targets in green. A table can name one per column; an object that
// casts to none of these classes adds nothing.
void AddDrilldownLinks(const QObject *object, QStringList &list)
{
    const QString green = u"Green"_s;
    if (const auto *chart = qobject_cast<const TIntChart *>(object)) {
        chart->CopyDrilldownNames(list, green);
    } else if (const auto *spark = qobject_cast<const TIntSpark *>(object)) {
        spark->CopyDrilldownNames(list, green);
    } else if (const auto *table = qobject_cast<const TIntTable *>(object)) {
        for (const TIntTableColumn *column : table->Columns())
            AddOverviewLink(list, column->DrilldownFilter(), green);
    } else if (const auto *tree = qobject_cast<const TIntTree *>(object)) {
        tree->CopyDrilldownName(list, green);
    }
}

bool CaseInsensitiveLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

bool OverviewIsFilter(const QObject *object)
{
    return object && qobject_cast<const IIntFilter *>(object);
}

// Matching by class name with inherits also accepts subclasses of the listed classes. Null gives
// false.
bool OverviewIsDataObject(const QObject *object)
{
    if (!object)
        return false;
    return std::any_of(DataClasses.begin(), DataClasses.end(),
                       [object](const char *name) { return object->inherits(name); });
}

// The object must not be null. A table object named Chart1 whose key property holds Sales gives
// "Chart1", a line break and "(Sales)".
QString OverviewText(const QObject *object)
{
    QString text = object->objectName();
    for (const auto &[className, property] : KeyProperties) {
        if (!object->inherits(className))
            continue;
        const QString key = object->property(property).toString();
        if (!key.isEmpty())
            text += u"\n("_s + key + u')';
        // The first matching class ends the search even when its property is empty, so the box
        // then shows the name alone.
        break;
    }
    return text;
}

// Gives an empty list for anything that is not a data object. Filter links are marked Red,
// drilldowns Green.
QStringList OverviewDataLinks(const QObject *object)
{
    QStringList list;
    if (!OverviewIsDataObject(object))
        return list;
    if (const TIntFilterCollection *filters = FilterCollection(object))
        filters->CopyNames(list, u"Red"_s);
    AddDrilldownLinks(object, list);
    // Sorting also decides which entry OverviewLinkValue finds first: if a list holds both
    // Region=Green and Region=Red, the green one wins.
    std::sort(list.begin(), list.end(), CaseInsensitiveLess);
    return list;
}

QColor OverviewLinkColor(const QString &value)
{
    if (value == u"Green"_s)
        return QColor::fromRgba(0xFF00B050);
    if (value == u"Yellow"_s)
        return QColor::fromRgba(0xFFFFC100);
    return QColor::fromRgba(BoxColor);
}

// Returns the colour of the first entry for that name, ignoring case, or an empty string, which
// the callers take as "not linked".
QString OverviewLinkValue(const QStringList &links, const QString &name)
{
    // The equals sign belongs to the prefix so that Region does not match an entry such as
    // Region2=Red.
    const QString prefix = name + u'=';
    for (const QString &link : links) {
        if (link.startsWith(prefix, Qt::CaseInsensitive))
            return link.mid(prefix.size());
    }
    return {};
}

// Exactly one of the two objects must be a filter; their order does not matter. Returns true only
// when the data object's collection was changed, so the caller knows whether to refresh its
// labels.
bool ToggleOverviewFilterLink(QObject *first, QObject *second)
{
    if (!first || !second || first == second || OverviewIsFilter(first) == OverviewIsFilter(second))
        return false;
    QObject *data = OverviewIsFilter(first) ? second : first;
    const QObject *filter = data == first ? second : first;
    TIntFilterCollection *filters = OverviewIsDataObject(data) ? FilterCollection(data) : nullptr;
    if (!filters)
        return false;
    const QString name = filter->objectName();
    // An index of -1 means the filter is not linked yet and gets a new entry; otherwise its entry
    // is deleted. Repeating the same drag therefore undoes it.
    const int index = filters->FindName(name);
    if (index != -1)
        filters->Delete(index);
    else
        filters->Add()->CreateName(name);
    if (auto *query = qobject_cast<IIntDataObject *>(data))
        query->CheckConnect();
    DesignAddModified();
    return true;
}

// Climbs the parents up to the frame and fails at the first tab page that is not the one its tab
// control shows. This covers nested tab controls, where an inner page may be current while its
// outer page is hidden.
bool OverviewOnShownPage(const QWidget *object, const QWidget *frame)
{
    for (const QWidget *widget = object; widget && widget != frame;
         widget = widget->parentWidget()) {
        const auto *page = qobject_cast<const TIntTab *>(widget);
        if (page && page->TabControl() && page->TabControl()->ShownPage() != page)
            return false;
    }
    return true;
}

QImage LightenImage(const QImage &image, int amount)
{
    // This format lets each scan line be read as QRgb values and keeps colours unmultiplied by
    // alpha, so channels can be raised while alpha stays as it was. Writing through scanLine
    // detaches the copy, leaving the caller's image unchanged.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] =
                qRgba(std::min(qRed(pixel) + amount, 255), std::min(qGreen(pixel) + amount, 255),
                      std::min(qBlue(pixel) + amount, 255), qAlpha(pixel));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// TOverviewLabel

TOverviewLabel::TOverviewLabel(TDesktopOverviewForm *overview, QObject *link)
    : QWidget(overview)
    , FOverview(overview)
    , FLink(link)
{
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
}

// Sizes the box to its text and centres it on the linked widget. Main's coordinates serve directly
// as the form's, because Load gives the form the same origin and size. A box of 80 by 20 for a
// centre at (200, 100) moves to (160, 90).
void TOverviewLabel::Init()
{
    FText = OverviewText(FLink);
    const QSize size = QFontMetrics(font())
                           .boundingRect(QRect(), Qt::AlignCenter, FText)
                           .size()
                           .grownBy(QMargins(3, 1, 3, 1));
    QPoint centre;
    auto *widget = qobject_cast<QWidget *>(FLink.data());
    QWidget *main = FOverview ? FOverview->Main() : nullptr;
    // mapTo needs main to be the widget itself or one of its ancestors. For any other link, centre
    // stays at the origin.
    if (widget && main && (widget == main || main->isAncestorOf(widget)))
        centre = widget->mapTo(main, widget->rect().center());
    resize(size);
    move(centre - QPoint(size.width() / 2, size.height() / 2));
}

void TOverviewLabel::UpdateLinks()
{
    // LinkFilter appends to the list, so entries from before a change must go first.
    FLinkList.clear();
    LinkData();
    LinkFilter();
}

void TOverviewLabel::LinkData()
{
    if (OverviewIsDataObject(FLink))
        FLinkList = OverviewDataLinks(FLink);
}

// Builds a filter's list by reversing the data labels' lists: if Chart1 holds Region=Red, the
// filter Region gets Chart1=Red. LinkData must already have run on the data labels, or nothing is
// found.
void TOverviewLabel::LinkFilter()
{
    if (!FOverview || !OverviewIsFilter(FLink))
        return;
    const QString name = FLink->objectName();
    for (const QPointer<TOverviewLabel> &other : FOverview->Labels()) {
        if (!other || other == this || OverviewIsFilter(other->Link()))
            continue;
        const QString value = OverviewLinkValue(other->LinkList(), name);
        const QString entry = other->Link()->objectName() + u'=' + value;
        if (!value.isEmpty() && !FLinkList.contains(entry, Qt::CaseInsensitive))
            FLinkList.append(entry);
    }
    std::sort(FLinkList.begin(), FLinkList.end(), CaseInsensitiveLess);
}

void TOverviewLabel::UpdateLines()
{
    if (!FOverview)
        return;
    // Starting from the picture without lines removes those drawn before, so only this label's
    // links remain visible.
    QImage picture = FOverview->Screen();
    QPainter painter(&picture);
    PaintLines(painter);
    painter.end();
    FOverview->SetPicture(picture);
}

// Looks for its own name in the other labels' lists rather than reading its own, so those lists
// must be up to date before it is called.
void TOverviewLabel::PaintLines(QPainter &painter) const
{
    if (!FOverview || !FLink)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QString name = FLink->objectName();
    for (const QPointer<TOverviewLabel> &other : FOverview->Labels()) {
        if (!other || other == this)
            continue;
        const QString value = OverviewLinkValue(other->LinkList(), name);
        if (value.isEmpty())
            continue;
        painter.setPen(QPen(OverviewLinkColor(value), LineWidth));
        painter.drawLine(Centre(), other->Centre());
    }
}

void TOverviewLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(BoxColor));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, FText);
}

// The event stays accepted because the base class is not called, so a press on a label does not
// reach the form's handler, which would close the dialog. A plain click shows this label's links:
// the drag ends where it began, and an object is not linked to itself.
void TOverviewLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !FOverview)
        return;
    UpdateLines();
    FOverview->BeginLine(this);
}

// Qt keeps sending moves to the pressed label even outside its area, so the position is mapped to
// the form's coordinates, which the line uses.
void TOverviewLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (FOverview)
        FOverview->MoveLine(mapTo(FOverview, event->position().toPoint()));
}

// The release also arrives at the label where the drag began; EndLine finds the target from the
// position.
void TOverviewLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && FOverview)
        FOverview->EndLine(mapTo(FOverview, event->position().toPoint()));
}

// ---------------------------------------------------------------------------------------------
// TOverviewLine

TOverviewLine::TOverviewLine(QWidget *parent, QPoint start)
    : QWidget(parent)
    , FStartPoint(start)
    , FEndPoint(start)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::CrossCursor);
    MouseMove(start);
}

void TOverviewLine::MouseMove(QPoint point)
{
    FEndPoint = point;
    // The end may lie left of or above the start, hence the normalizing. The two extra pixels on
    // each side leave room for the pen width and its smoothed edges.
    setGeometry(QRect(FStartPoint, FEndPoint).normalized().adjusted(-2, -2, 2, 2));
    update();
}

void TOverviewLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(BoxColor), LineWidth));
    // Both points are in the parent's coordinates, while painting is relative to this widget. With
    // the start at (100, 50) and the end below and to the right, pos() is (98, 48) and the line
    // begins at (2, 2).
    painter.drawLine(FStartPoint - pos(), FEndPoint - pos());
}

// ---------------------------------------------------------------------------------------------
// TDesktopOverviewForm

TDesktopOverviewForm::TDesktopOverviewForm(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"DesktopOverviewForm"_s);
    setWindowTitle(Ln(u"Overview"_s));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TDesktopOverviewForm::~TDesktopOverviewForm() = default;

// Without a parent the frame's window is used; with neither, the form stays empty. A null frame
// still gives the lightened picture, but no boxes.
void TDesktopOverviewForm::Load(TIntFrame *frame)
{
    CloseToolWindows();
    CloseContentEditors();
    QWidget *main = parentWidget();
    if (!main && frame)
        main = frame->window();
    if (!main)
        return;
    FMain = main;
    // The form is a top-level window, so it is placed in global coordinates, exactly over main's
    // area.
    setGeometry(QRect(main->mapToGlobal(QPoint(0, 0)), main->size()));
    QImage screen = main->grab().toImage();
    // On a scaled display the grab has more pixels than the widget has units: at a ratio of 2, an
    // 800 by 600 window gives 1600 by 1200. Dropping the ratio and scaling back makes one picture
    // pixel equal one widget unit, so lines meet the box centres.
    screen.setDevicePixelRatio(1);
    if (screen.size() != main->size())
        screen = screen.scaled(main->size());
    FScreen = LightenImage(screen, LightenAmount);
    FPicture = FScreen;
    if (frame)
        BuildOverview(frame);
}

void TDesktopOverviewForm::BuildOverview(TIntFrame *frame)
{
    QStringList names;
    QList<QObject *> objects;
    frame->LoadOptionObjects(names, objects, u"Overview"_s);
    for (QObject *object : std::as_const(objects)) {
        const auto *widget = qobject_cast<QWidget *>(object);
        // Filters get a box in any case; other objects need to be widgets on a shown tab page.
        if (!OverviewIsFilter(object) && !(widget && OverviewOnShownPage(widget, frame)))
            continue;
        auto *label = new TOverviewLabel(this, object);
        label->Init();
        FList.append(label);
    }
    // All data lists must be complete before the first filter reads them, so these two loops
    // cannot be merged.
    for (const QPointer<TOverviewLabel> &label : std::as_const(FList))
        label->LinkData();
    for (const QPointer<TOverviewLabel> &label : std::as_const(FList))
        label->LinkFilter();
    QImage picture = FScreen;
    QPainter painter(&picture);
    for (const QPointer<TOverviewLabel> &label : std::as_const(FList)) {
        // Painting from the non-filter side alone keeps a link between a filter and a data object
        // from being drawn twice.
        if (!OverviewIsFilter(label->Link()))
            label->PaintLines(painter);
    }
    painter.end();
    SetPicture(picture);
}

void TDesktopOverviewForm::SetPicture(const QImage &picture)
{
    FPicture = picture;
    update();
}

TOverviewLabel *TDesktopOverviewForm::LabelOf(const QObject *object) const
{
    for (const QPointer<TOverviewLabel> &label : FList) {
        if (label && label->Link() == object)
            return label;
    }
    return nullptr;
}

void TDesktopOverviewForm::BeginLine(TOverviewLabel *label)
{
    FStartLabel = label;
    FEndLabel = nullptr;
    delete FOverviewLine;
    FOverviewLine = new TOverviewLine(this, label->Centre());
    // A child created while its parent is already visible stays hidden until shown. The new line
    // lies above its siblings, so the start label is raised over it afterwards.
    FOverviewLine->show();
    label->raise();
}

void TDesktopOverviewForm::MoveLine(QPoint point)
{
    if (FOverviewLine)
        FOverviewLine->MouseMove(point);
}

// Where boxes overlap, the first one in FList that contains the point is the target. A release
// outside all boxes leaves FEndLabel null, and the toggle then does nothing.
void TDesktopOverviewForm::EndLine(QPoint point)
{
    if (!FOverviewLine)
        return;
    FEndLabel = nullptr;
    for (const QPointer<TOverviewLabel> &label : std::as_const(FList)) {
        if (label && label->geometry().contains(point)) {
            FEndLabel = label;
            break;
        }
    }
    delete FOverviewLine;
    ToggleFilterLink();
}

void TDesktopOverviewForm::ToggleFilterLink()
{
    if (!FStartLabel || !FEndLabel ||
        !ToggleOverviewFilterLink(FStartLabel->Link(), FEndLabel->Link()))
        return;
    // The data side first: the filter's links are read from it.
    const bool startIsFilter = OverviewIsFilter(FStartLabel->Link());
    TOverviewLabel *data = startIsFilter ? FEndLabel : FStartLabel;
    TOverviewLabel *filter = startIsFilter ? FStartLabel : FEndLabel;
    data->UpdateLinks();
    filter->UpdateLinks();
    // Repaints from the start label's view, which reads the other label's refreshed list, so a new
    // link appears at once and a removed one vanishes.
    FStartLabel->UpdateLines();
}

void TDesktopOverviewForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), FPicture);
}

// Reached by presses on the bare picture, since labels keep their own; a left click there closes
// the overview.
void TDesktopOverviewForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

void TDesktopOverviewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_F8:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Blocks until the dialog closes. The form lives on the stack and takes its labels with it when it
// is destroyed.
void OpenOverview(TIntFrame *frame)
{
    if (!frame)
        return;
    TDesktopOverviewForm form(frame->window());
    form.Load(frame);
    form.exec();
}
