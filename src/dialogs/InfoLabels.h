#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

class QVBoxLayout;

// What the information box and the phone settings page tell alike: the product name, version,
// copyright line and the maker's web address, which opens in the browser when clicked. These
// texts are never translated.
struct TInfoLabels
{
    QPointer<QLabel> LabelApp;
    QPointer<QLabel> LabelVersion;
    QPointer<QLabel> LabelCopyright;
    QPointer<QLabel> LabelUrl;

    static QString AppName() { return QStringLiteral("Korvel"); }
    static QString VersionText() { return QStringLiteral("Version 5.1.1"); }
    static QString CopyrightText() { return QStringLiteral("Copyright © 2026 Korvel"); }
    static QString Url() { return QStringLiteral("https://korvel.example"); }

    // Builds the four labels, centred, in the layout.
    void Build(QWidget *parent, QVBoxLayout *layout);
    // The labels that translating the form leaves alone.
    QList<const QObject *> Untranslated() const;
};

// A label that opens its text as a web address when clicked, with a hand cursor.
class TUrlLabel : public QLabel
{
    Q_OBJECT

public:
    TUrlLabel(const QString &text, QWidget *parent);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
