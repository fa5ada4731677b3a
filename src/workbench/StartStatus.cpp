/*
 * Shows a status text cut to the width at hand. The whole text is stored apart from the shown one
 * and cut anew at each resize, so a wider window brings the hidden end back.
 */
#include "StartStatus.h"

#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

TStatusLabel::TStatusLabel(QWidget *parent)
    : QLabel(parent)
{
    // The layout gives the label whatever width is left and does not ask for its hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TStatusLabel::SetFullText(const QString &text)
{
    FFullText = text;
    setToolTip(text);
    Elide();
}

QSize TStatusLabel::sizeHint() const
{
    // Zero width, but the real height, so a long text cannot widen the window.
    return QSize(0, QLabel::sizeHint().height());
}

QSize TStatusLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TStatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void TStatusLabel::Elide()
{
    // An indent of -1 means that none was set; it counts as 0 here rather than adding 2 pixels of
    // room.
    const int room = contentsRect().width() - 2 * margin() - 2 * std::max(0, indent());
    setText(fontMetrics().elidedText(FFullText, Qt::ElideRight, std::max(0, room)));
}

TStatusLabel *BuildStatusBar(QMainWindow *window)
{
    auto *status = new QStatusBar(window);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setFixedHeight(22);
    status->setSizeGripEnabled(true);
    auto *label = new TStatusLabel(status);
    label->setObjectName(QStringLiteral("LabelStatus"));
    status->addWidget(label, 1);
    window->setStatusBar(status);
    return label;
}
