#pragma once

#include <QLabel>
#include <QString>

class QMainWindow;

// The text of the main window's status line: the connection's user, database and host. However
// long they are, the line never asks the window for more width: the text is cut at its end to
// the label's width, with the whole text as the tool tip.
class TStatusLabel : public QLabel
{
public:
    explicit TStatusLabel(QWidget *parent);

    // The whole text; text() is what is shown of it.
    QString FullText() const { return FFullText; }
    void SetFullText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString FFullText;

    void Elide();
};

// Gives the window its status line, holding the status label, and returns the label.
TStatusLabel *BuildStatusBar(QMainWindow *window);
