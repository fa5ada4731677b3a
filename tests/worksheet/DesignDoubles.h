/*
 * Stands in for the designer by implementing its interfaces with plain lists, counters and text
 * lines. A test installs an object of each class in the matching global hook, acts on a worksheet
 * object and then compares what was recorded. Some answers steer the object under test: the shift
 * key decides the result of a click, and Answer and Ok decide how an edit ends. Controls are kept
 * as bare pointers without ownership, so they may be compared only while the controls live.
 */
#pragma once

#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"

#include <QList>
#include <QStringList>

// Doubles of the designer around the worksheet objects: they record what the objects ask.

// The designer's selection as the objects see it: records what they ask.
class TRecordingSelection : public IDesignSelection
{
public:
    bool ControlClick(QWidget *control, Qt::MouseButton, Qt::KeyboardModifiers shift) override
    {
        // The control is recorded whatever the keys. The result is true only with Shift held, and
        // a caller that gets true leaves out the object's own action.
        Clicked.append(control);
        return shift.testFlag(Qt::ShiftModifier);
    }
    void PlaceControl(QWidget *control) override { Placed.append(control); }
    void ControlResize(QWidget *control) override { Resized.append(control); }
    void ShowCatcher() override {}
    void Clear() override {}
    void EditClear() override {}
    QList<QWidget *> Clicked;
    QList<QWidget *> Placed;
    QList<QWidget *> Resized;
};

class TRecordingTabs : public IDesignTabs
{
public:
    void AddModified() override { ++Modified; }
    void CheckTabs() override {}
    // No worksheet ever counts as focused here.
    TIntFrame *FocusedFrame() const override { return nullptr; }
    void ShowPanelButtons(bool, bool) override {}
    int Modified = 0;
};

class TRecordingEditors : public IWorksheetEditors
{
public:
    bool EditString(const QString &caption, const QString &text, bool allowEmpty,
                    QString &result) override
    {
        Captions.append(caption);
        Texts.append(text);
        AllowEmpty = allowEmpty;
        // The answer is written even when Ok is false, so a caller must go by the returned value
        // and not by the text.
        result = Answer;
        return Ok;
    }
    bool EditImage(TIntImage *) override
    {
        ++Images;
        return Ok;
    }
    void OpenGridEditor(TIntGrid *grid) override { Grids.append(grid); }
    void UpdateInspector() override { ++Inspector; }
    QStringList Captions;
    QStringList Texts;
    // Starts as true so that a false found later must have come from a call.
    bool AllowEmpty = true;
    QString Answer = QStringLiteral("Edited");
    bool Ok = true;
    int Images = 0;
    int Inspector = 0;
    QList<TIntGrid *> Grids;
};

class TRecordingDrop : public IDesignDrop
{
public:
    void DropDatabaseItem(QWidget *target, int kind, const QString &name, const QString &,
                          const QString &, const QPointF &) override
    {
        // One line per call, with the position and the last two names left out, so tests compare
        // short text such as "file Grid Overview Sales\Overview" from the file drop below.
        Calls.append(
            QStringLiteral("database %1 %2 %3").arg(target->objectName()).arg(kind).arg(name));
    }
    void DropFileItem(TIntGrid *grid, const QString &text, const QString &path,
                      const QPointF &) override
    {
        Calls.append(QStringLiteral("file %1 %2 %3").arg(grid->objectName(), text, path));
    }
    void DropObjectKind(QWidget *target, const QString &kindName, const QPointF &) override
    {
        Calls.append(QStringLiteral("object %1 %2").arg(target->objectName(), kindName));
    }
    void DropMoveControl(QWidget *control, QWidget *target, const QPointF &) override
    {
        Calls.append(QStringLiteral("move %1 %2").arg(control->objectName(), target->objectName()));
    }
    QStringList Calls;
};
