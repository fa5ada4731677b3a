#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <array>

// The application's own style with one shortcut: the arrows of a tool bar's extension button
// (asked for by every QToolBar when it is made) are read as the PNGs they are. The base style
// reads them through QIcon::addFile, whose format probe loads every image format plugin (and
// QtSvg with them) just to learn that a ".png" is a PNG: at start-up, before the main window
// shows anything. Everything else, and every pixel drawn, is the base style's.
class TStartStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // The base style is made from its name (the style the application would use anyway).
    explicit TStartStyle(const QString &baseStyleName);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // Every tool bar asks again: read each set of arrows once (horizontal, right-to-left,
    // vertical).
    QIcon ExtensionIcon(int kind) const;

    mutable std::array<QIcon, 3> FExtensionIcons;
};

// Puts TStartStyle over the application's current style, once; does nothing without an
// application or when it is already in place.
void InstallStartStyle();
