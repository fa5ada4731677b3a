#include "InfoLabels.h"

#include "UtilFile.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QLabel *NewInfoLabel(QLabel *label, const QString &name, QVBoxLayout *layout)
{
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
}

} // namespace

void TInfoLabels::Build(QWidget *parent, QVBoxLayout *layout)
{
    LabelApp = NewInfoLabel(new QLabel(AppName(), parent), QStringLiteral("LabelApp"), layout);
    QFont font = LabelApp->font();
    font.setBold(true);
    // Relative to the label's own font: 10 points become 16.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    LabelApp->setFont(font);
    LabelVersion =
        NewInfoLabel(new QLabel(VersionText(), parent), QStringLiteral("LabelVersion"), layout);
    LabelCopyright =
        NewInfoLabel(new QLabel(CopyrightText(), parent), QStringLiteral("LabelCopyright"), layout);
    LabelUrl = NewInfoLabel(new TUrlLabel(Url(), parent), QStringLiteral("LabelUrl"), layout);
}

QList<const QObject *> TInfoLabels::Untranslated() const
{
    return {LabelApp.data(), LabelVersion.data(), LabelCopyright.data(), LabelUrl.data()};
}

TUrlLabel::TUrlLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    // Takes the link colour from the palette in force when the label is made.
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenUrl(text());
}
