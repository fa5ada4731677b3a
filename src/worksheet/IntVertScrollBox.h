#pragma once

#include "ComponentProperties.h"
#include "IntControl.h"

#include <QPointer>

class QScrollArea;

// A vertical scroll box: a building block of the phone layout that holds a stacked worksheet.
// Its children sit on a content control as tall as their aligned heights; the box scrolls it.
class TIntVertScrollBox : public TControl, public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)

public:
    explicit TIntVertScrollBox(QWidget *parent = nullptr);
    QString IntOptions() const { return QString(); }

    // The control that holds the box's children.
    TControl *Content() const { return FContent; }
    // Makes the control a child of the box.
    void AddControl(QWidget *control);

    void AlignChildren() override;
    void Loading() override {}
    void Loaded() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *FArea;
    TControl *FContent;

    // Moves controls that were made children of the box itself onto its content.
    void AdoptChildren();
    // Makes the content as wide as the viewport and as tall as its children need, and lays it out.
    void SizeContent();
};
