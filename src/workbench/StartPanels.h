#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSplitter>
#include <QString>

class QMenuBar;
class TRegistryIni;

// The least width and height of a side panel and of the worksheets between them.
inline constexpr int PanelMinimum = 100;

// A side panel of the main window: a bold caption, the panel's menu bar and an empty body (named
// after the panel with "Body") that the panel's tree fills later.
QWidget *NewSidePanel(const QString &name, const QString &caption, QMenuBar *menuBar);

// The left or right side of the main window: two side panels one above the other.
QSplitter *NewPanelSplitter(const QString &name, QWidget *upper, QWidget *lower);

// The sizes of the main window's side panels: the widths of the left and right panels and the
// heights of the files and objects panels below the database and inspector panels. They are kept
// while design mode hides the panels, read from and written to the settings, and given back to
// the splitters when the panels show again, so that the panels stand where the user left them
// however often design mode is switched. In a narrow window the panels narrow alike (not below
// PanelMinimum) so that the worksheets keep at least half the window's width; the kept widths
// stay for a wider window.
//
// The main splitter holds the left splitter, the worksheets and the right splitter; the files
// and objects panels are the second parts of the left and right splitters.
class TPanelSizes : public QObject
{
public:
    explicit TPanelSizes(QObject *parent = nullptr);

    // The splitters whose sizes these are; moving a splitter's handle keeps the new sizes.
    void SetSplitters(QSplitter *main, QSplitter *left, QSplitter *right);

    double LeftWidth() const { return FLeftWidth; }
    double RightWidth() const { return FRightWidth; }
    double FilesHeight() const { return FFilesHeight; }
    double ObjectsHeight() const { return FObjectsHeight; }
    // Keeps the sizes (at least PanelMinimum each) and gives them to the splitters.
    void Set(double leftWidth, double rightWidth, double filesHeight, double objectsHeight);
    // Gives the kept sizes to the splitters: the worksheets and the upper panels get what is
    // left of each splitter's own length.
    void Apply();
    // The widths the left and right panels take in a main splitter with that room for the three
    // parts, in a window of that width.
    QPair<int, int> PanelWidths(int room, int window) const;
    // Keeps the sizes of the panels in sight.
    void Note();

    void Load(const TRegistryIni &ini, const QString &section);
    void Save(TRegistryIni &ini, const QString &section) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QSplitter> FMain;
    QPointer<QSplitter> FLeft;
    QPointer<QSplitter> FRight;
    // Once sizes were given, a splitter that is resized (laid out when first shown, or with the
    // window) keeps its lower panel's height and gives the difference to the upper one.
    bool FApplied = false;
    double FLeftWidth = 244;
    double FRightWidth = 244;
    double FFilesHeight = 313;
    double FObjectsHeight = 313;
    // The panel widths Apply gave last: a panel of that width was not resized by the user.
    int FGivenLeft = -1;
    int FGivenRight = -1;
    bool FFitPending = false;

    void ApplyHeight(QSplitter *splitter, double lowerHeight) const;
    // Apply once the main splitter has its new width, while the panels are in sight.
    void FitLater();
};
