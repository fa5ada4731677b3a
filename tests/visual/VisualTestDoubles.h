#pragma once

#include "VisualEditorHost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TVisualItem;

// The editor window as canvases and nodes see it: a fixed catalogue and field list, both grid
// ticks, a drop entry to hand out, and node dialogs that record their calls and answer as told.
class TVisualEditorDouble : public IVisualEditor
{
public:
    TVisualEditorDouble();

    QString FindField(const QString &field) const override;
    bool FindCommand(const QString &command, TVisualItemCommand &found) const override;
    bool GridVisible() const override { return Grid; }
    bool AutomaticAlign() const override { return Automatic; }
    std::optional<TVisualDropEntry> DropEntry(const QDropEvent &event) const override;

    bool EditFieldNode(const QString &field, const QString &format, QString &newField,
                       QString &newFormat) override;
    bool EditNumberNode(double value, double &newValue) override;
    bool EditListNode(const QString &caption, QStringList &list) override;
    bool EditFilterNode(TVisualItem &item) override;
    bool EditLookupNode(TVisualItem &item) override;
    bool EditOperatorNode(TVisualItem &item) override;

    QList<TVisualItemCommand> Commands;
    QStringList Fields;
    bool Grid = true;
    bool Automatic = false;
    std::optional<TVisualDropEntry> Drop;
    // Each dialog call as "Kind:detail"; the dialogs answer OK when Accept is set.
    QStringList Dialogs;
    bool Accept = false;
    QString ResultField = QStringLiteral("Cost");
    QString ResultFormat = QStringLiteral("Name");
    double ResultNumber = 42;
};
