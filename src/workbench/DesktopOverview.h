#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;
class TDesktopOverviewForm;
class TIntFrame;

// What the overview reads from and does to the worksheet objects, apart from the window.

// Whether the object is a filter (the side of a link that data objects obey).
bool OverviewIsFilter(const QObject *object);
// Whether the object is a data object whose filter list the overview can show and change.
bool OverviewIsDataObject(const QObject *object);
// The box text: the component name, and under it the key property in brackets when it is set
// ("Reference" of a filter, "Table" of a data object, "Parameter1" of a button).
QString OverviewText(const QObject *object);
// The links of a data object: each obeyed filter "=Red", each drill-down filter "=Green", a
// name that is both "=Yellow"; sorted. Empty for any other object.
QStringList OverviewDataLinks(const QObject *object);
// The colour word of a link list entry ("name=Red"...) as a line colour.
QColor OverviewLinkColor(const QString &value);
// The value of the entry named name (any case) in a link list; null when there is none.
QString OverviewLinkValue(const QStringList &links, const QString &name);
// The data object obeys the filter from now on when it did not, and no longer when it did; it
// re-queries and the worksheet is flagged modified. False (nothing changed) unless exactly one of
// the two is a filter and the other a data object.
bool ToggleOverviewFilterLink(QObject *first, QObject *second);
// Whether the object lies on no hidden page of a tab control below the worksheet.
bool OverviewOnShownPage(const QWidget *object, const QWidget *frame);
// Every pixel's red, green and blue raised by amount and capped at 255; alpha kept.
QImage LightenImage(const QImage &image, int amount);

// The dark-red box the overview puts on the centre of one worksheet object. Pressing it starts a
// connector to another box.
class TOverviewLabel : public QWidget
{
    Q_OBJECT

public:
    TOverviewLabel(TDesktopOverviewForm *overview, QObject *link);

    // Text and size from the object; centred on the object's centre in the overview.
    void Init();
    QObject *Link() const { return FLink; }
    QString Text() const { return FText; }
    const QStringList &LinkList() const { return FLinkList; }
    QPoint Centre() const { return geometry().center(); }

    void UpdateLinks();
    void LinkData();
    // Adds the links of the other boxes' data objects that name this filter.
    void LinkFilter();
    // The picture shows only this box's lines.
    void UpdateLines();
    // The lines between this box and every other box whose links name this box's object.
    void PaintLines(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<TDesktopOverviewForm> FOverview;
    QPointer<QObject> FLink;
    QString FText;
    QStringList FLinkList;
};

// The connector being dragged from a box.
class TOverviewLine : public QWidget
{
    Q_OBJECT

public:
    TOverviewLine(QWidget *parent, QPoint start);

    QPoint StartPoint() const { return FStartPoint; }
    QPoint EndPoint() const { return FEndPoint; }
    // The end follows the pointer (in the window's coordinates).
    void MouseMove(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint FStartPoint;
    QPoint FEndPoint;
};

// The overview over the focused worksheet: a lightened picture of the main window with a box on
// every object that takes part and lines between each data object and the filters it obeys or
// drills into. Dragging from a box to another connects a data object to a filter or disconnects
// it. A click on the picture or Enter, Escape, Space or F8 closes it.
class TDesktopOverviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDesktopOverviewForm(QWidget *parent = nullptr);
    ~TDesktopOverviewForm() override;

    // Closes the tool windows and content editors, takes the picture of the main window the
    // worksheet is shown in, covers it and puts up the boxes.
    void Load(TIntFrame *frame);

    // The main window whose picture the overview shows.
    QWidget *Main() const { return FMain; }
    const QImage &Screen() const { return FScreen; }
    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &picture);
    const QList<QPointer<TOverviewLabel>> &Labels() const { return FList; }
    TOverviewLabel *LabelOf(const QObject *object) const;
    TOverviewLine *Line() const { return FOverviewLine; }

    void BeginLine(TOverviewLabel *label);
    void MoveLine(QPoint point);
    void EndLine(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QWidget> FMain;
    QImage FScreen;
    QImage FPicture;
    QList<QPointer<TOverviewLabel>> FList;
    QPointer<TOverviewLine> FOverviewLine;
    QPointer<TOverviewLabel> FStartLabel;
    QPointer<TOverviewLabel> FEndLabel;

    void BuildOverview(TIntFrame *frame);
    void ToggleFilterLink();
};

// The designer's overview command: the overview over the worksheet, modal.
void OpenOverview(TIntFrame *frame);
