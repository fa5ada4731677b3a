#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What a button, a picture or another object does when the user clicks it. The stored
// worksheet format uses these names; the values are fixed.
namespace ButtonActions {
Q_NAMESPACE

enum TButtonAction
{
    baClear,
    baCustomize,
    baDimension,
    baDivision,
    baDrilldown,
    baEdit,
    baFilter,
    baInput,
    baLoadSettings,
    baNone,
    baOpen,
    baOpenExclusive,
    baRefresh,
    baSaveSettings,
    baScrollDown,
    baScrollLeft,
    baScrollRight,
    baScrollUp,
    baShare,
    baSparkDimension,
    baStart,
    baSubtable,
    baSubtree,
    baText,
    baTree,
    baZoom
};
Q_ENUM_NS(TButtonAction)

} // namespace ButtonActions

using TButtonAction = ButtonActions::TButtonAction;

// Carries out an action for the sender. The routine that knows every action is installed by
// the part of the program that has it; without one nothing happens.
using TButtonActionRunner = std::function<void(
    QObject *sender, TButtonAction action, const QString &parameter1, const QString &parameter2)>;
void SetButtonActionRunner(TButtonActionRunner runner);
// The parameters are taken as copies: an action may close the sender's worksheet and free the
// sender with the texts it passed (an exclusive open closes every worksheet before it loads the
// file it was given).
void RunButtonAction(QObject *sender, TButtonAction action, QString parameter1, QString parameter2);
